#pragma once

#include "content/NewsItem.h"
#include "look/AppLanguage.h"

#include <array>
#include <vector>

namespace briefing {

// One of the feed's three groups: its stories in order and the number of its first card.
struct StoryGroup {
    std::vector<NewsItem> items;
    int startNumber = 1;
};

// Essential, for you and discovery: 5, 3 and 2 stories on the Free view, 7, 8 and 5 in
// the Corvalind+ preview, numbered on from one group to the next.
std::array<StoryGroup, 3> feedStoryGroups(AppLanguage language, bool isPlusPreview);

} // namespace briefing
