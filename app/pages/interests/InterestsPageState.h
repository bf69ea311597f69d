#pragma once

#include <QString>

#include <optional>

namespace briefing {

struct InterestsPageInputs;

// What a detail tap or an own name came to.
enum class DetailChoice {
    toggled,           // handed to the shell: added, or removed
    refusedByFreeLimit // nothing changed; the page offers Corvalind+
};

// The interests page's own state: which topic and which area are open. The selections
// belong to the shell, which the page changes one toggle at a time. (The text of the
// "Other" name field lives in its field.)
//
// The rules read the shell's sets through the page's inputs at every step: each toggle
// rebuilds the page, which replaces the inputs while the rule is still running.
class InterestsPageState {
public:
    std::optional<QString> openTopic;
    // An area of openTopic, or otherAreaKey; none whenever openTopic is none.
    std::optional<QString> openArea;

    // A tap on a topic tile: selects the topic it opens and deselects the one it
    // closes or leaves. Never touches the details.
    void tapTopic(const QString& topic, const InterestsPageInputs& inputs);
    // A tap on an area chip (otherAreaKey for "Other"); the open one stays open.
    void chooseArea(const QString& area);
    // Removes a chosen detail, adds a new one while Free has room, else refuses it.
    DetailChoice selectDetail(const QString& detail, const InterestsPageInputs& inputs) const;
};

} // namespace briefing
