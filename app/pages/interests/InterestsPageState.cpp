#include "pages/interests/InterestsPageState.h"

#include "pages/interests/InterestRules.h"
#include "pages/interests/InterestsPage.h"

namespace briefing {

namespace {

bool holds(const OrderedStringSet* set, const QString& value)
{
    return set && set->contains(value);
}

void toggle(const std::function<void(const QString&)>& onToggle, const QString& value)
{
    if (onToggle)
        fire(onToggle, value);
}

} // namespace

void InterestsPageState::tapTopic(const QString& tapped, const InterestsPageInputs& inputs)
{
    const QString topic = tapped;
    if (openTopic == topic) {
        if (holds(inputs.selectedGenres, topic))
            toggle(inputs.onToggleGenre, topic);
        openTopic.reset();
        openArea.reset();
        return;
    }
    if (openTopic) {
        const QString leaving = *openTopic;
        if (holds(inputs.selectedGenres, leaving))
            toggle(inputs.onToggleGenre, leaving);
    }
    openTopic = topic;
    openArea.reset();
    // Read again: the toggle above rebuilt the page with the shell's new set.
    if (!holds(inputs.selectedGenres, topic))
        toggle(inputs.onToggleGenre, topic);
}

void InterestsPageState::chooseArea(const QString& area)
{
    if (openTopic)
        openArea = area;
}

DetailChoice InterestsPageState::selectDetail(const QString& chosen, const InterestsPageInputs& inputs) const
{
    const QString detail = chosen;
    if (holds(inputs.selectedDetails, detail)) {
        toggle(inputs.onToggleDetail, detail);
        return DetailChoice::toggled;
    }
    const qsizetype count = inputs.selectedDetails ? inputs.selectedDetails->size() : 0;
    if (freeLimitReached(inputs.isPlusPreview, count))
        return DetailChoice::refusedByFreeLimit;
    toggle(inputs.onToggleDetail, detail);
    return DetailChoice::toggled;
}

} // namespace briefing
