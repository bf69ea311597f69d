#pragma once

#include "support/OrderedStringSet.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace briefing {

// What a detail tap or an own name came to.
enum class DetailChoice {
    toggle,            // hand it to the shell: it is added, or removed
    refusedByFreeLimit // nothing changes; the page offers Corvalind+
};

// The interests page's own state: which topic and which area are open. The selections
// belong to the shell; these rules only say which toggles to ask of it, decided from
// the sets as they stand at the tap. (The text of the "Other" name field lives in its
// field.)
class InterestsPageState {
public:
    std::optional<QString> openTopic;
    // An area of openTopic, or otherAreaKey; none whenever openTopic is none.
    std::optional<QString> openArea;

    // A tap on a topic tile: the topics to toggle, in order. It deselects the one it
    // closes or leaves, then selects the one it opens; it never touches the details.
    QStringList tapTopic(const QString& topic, const OrderedStringSet& selectedGenres);
    // A tap on an area chip (otherAreaKey for "Other"); the open one stays open.
    void chooseArea(const QString& area);
    // A chosen detail is removed; a new one is added while Free has room, else refused.
    DetailChoice selectDetail(const QString& detail, const OrderedStringSet& selectedDetails, bool isPlusPreview) const;
};

} // namespace briefing
