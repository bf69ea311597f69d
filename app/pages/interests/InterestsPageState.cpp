/*
 * Keeps only which topic and area are open, and turns each tap into the toggles or the choice to
 * ask of the shell, judged from the selection sets as they are at the tap. tapTopic clears the
 * open area on every path, so an area chosen with chooseArea holds only until the next topic tap.
 */
#include "pages/interests/InterestsPageState.h"

#include "pages/interests/InterestRules.h"

namespace briefing {

QStringList InterestsPageState::tapTopic(const QString& topic, const OrderedStringSet& selectedGenres)
{
    QStringList toggles;
    // A tap on the open topic closes it and deselects it if it is selected. Example: "Sport" open
    // and selected, tap "Sport" gives ["Sport"], and nothing is left open.
    if (openTopic == topic) {
        if (selectedGenres.contains(topic))
            toggles << topic;
        openTopic.reset();
        openArea.reset();
        return toggles;
    }
    if (openTopic && selectedGenres.contains(*openTopic))
        toggles << *openTopic;
    openTopic = topic;
    openArea.reset();
    // Leaving another topic never changes whether this one is selected.
    if (!selectedGenres.contains(topic))
        toggles << topic;
    return toggles;
}

void InterestsPageState::chooseArea(const QString& area)
{
    if (openTopic)
        openArea = area;
}

DetailChoice InterestsPageState::selectDetail(const QString& detail, const OrderedStringSet& selectedDetails,
                                              bool isPlusPreview) const
{
    if (selectedDetails.contains(detail))
        return DetailChoice::toggle;
    // The limit check counts the details before this one is added. A detail that is already chosen
    // never reaches it, so a removal is never refused.
    if (freeLimitReached(isPlusPreview, selectedDetails.size()))
        return DetailChoice::refusedByFreeLimit;
    return DetailChoice::toggle;
}

} // namespace briefing
