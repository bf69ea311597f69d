/*
 * Assembles the feed's three story groups from the content tables, taking more stories for the
 * preview. It then gives each group the number its first card starts from, so numbering runs on
 * across the groups.
 */
#include "pages/feed/FeedStoryGroups.h"

#include "content/StoryTables.h"

#include <algorithm>

namespace briefing {

namespace {

void append(std::vector<NewsItem>& to, std::span<const NewsItem> from, std::size_t count)
{
    // The count is capped at the table's size, so a short table yields fewer stories instead of
    // reading past its end.
    const auto taken = from.first(std::min(count, from.size()));
    to.insert(to.end(), taken.begin(), taken.end());
}

} // namespace

std::array<StoryGroup, 3> feedStoryGroups(AppLanguage language, bool isPlusPreview)
{
    std::array<StoryGroup, 3> groups;
    StoryGroup& essential = groups[0];
    StoryGroup& forYou = groups[1];
    StoryGroup& discovery = groups[2];

    const std::span<const NewsItem> all = essentialStories(language);
    append(essential.items, all, all.size());
    if (isPlusPreview)
        append(essential.items, extraEssentialStories(language), 2);
    append(forYou.items, forYouStories(language), isPlusPreview ? 8 : 3);
    append(discovery.items, discoveryStories(language), isPlusPreview ? 5 : 2);

    // This is a running total: groups of 7, 8 and 5 start at 1, 8 and 16.
    int next = 1;
    for (StoryGroup& group : groups) {
        group.startNumber = next;
        next += static_cast<int>(group.items.size());
    }
    return groups;
}

} // namespace briefing
