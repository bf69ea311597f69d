#pragma once

#include "content/NewsItem.h"
#include "look/AppLanguage.h"

#include <span>

namespace briefing {

// The fixed demonstration stories, each table in the version of the display
// language. Both versions of a table hold the same ids in the same order.
std::span<const NewsItem> essentialStories(AppLanguage language);      // 01-05
std::span<const NewsItem> extraEssentialStories(AppLanguage language); // 06-07
std::span<const NewsItem> forYouStories(AppLanguage language);         // 06-13
std::span<const NewsItem> discoveryStories(AppLanguage language);      // 16-20

} // namespace briefing
