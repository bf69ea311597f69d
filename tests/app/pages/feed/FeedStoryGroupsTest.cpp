/*
 * Checks which stories feedStoryGroups puts in each of the feed's three groups, and the number
 * each group starts from, in both languages. In the Free view, five essential, three for-you and
 * two discovery stories take numbers 1–5, 6–8 and 9–10. The preview takes seven, eight and five
 * stories, numbered from 1, 8 and 16, so the numbering runs on without gaps.
 */
#include "content/StoryTables.h"
#include "pages/feed/FeedStoryGroups.h"

#include <support/TextPrinting.h>

#include <QStringList>

#include <gtest/gtest.h>

using briefing::AppLanguage;

namespace {

struct GroupsCase {
    bool isPlusPreview;
    // Expected story ids for each group; these are the items' own ids, not the numbers shown.
    std::array<QStringList, 3> ids;
    std::array<int, 3> startNumbers;
};

TEST(FeedStoryGroups, FreeViewAndPreviewTakeTheirStoriesAndNumberOnWithoutGaps)
{
    const GroupsCase cases[] = {
        {false, {QStringList{"01", "02", "03", "04", "05"}, {"06", "07", "08"}, {"16", "17"}}, {1, 6, 9}},
        {true,
         {QStringList{"01", "02", "03", "04", "05", "06", "07"},
          {"06", "07", "08", "09", "10", "11", "12", "13"},
          {"16", "17", "18", "19", "20"}},
         {1, 8, 16}},
    };
    for (const GroupsCase& c : cases) {
        for (AppLanguage language : {AppLanguage::ja, AppLanguage::en}) {
            const auto groups = briefing::feedStoryGroups(language, c.isPlusPreview);
            for (std::size_t g = 0; g < 3; ++g) {
                QStringList ids;
                for (const briefing::NewsItem& item : groups[g].items)
                    ids << item.id.toString();
                EXPECT_EQ(ids, c.ids[g]) << "preview " << c.isPlusPreview << ", group " << g;
                EXPECT_EQ(groups[g].startNumber, c.startNumbers[g]) << "preview " << c.isPlusPreview << ", group " << g;
            }
        }
    }
}

TEST(FeedStoryGroups, ThePreviewsEssentialGroupEndsWithTheExtraStoriesNotTheForYouOnes)
{
    for (AppLanguage language : {AppLanguage::ja, AppLanguage::en}) {
        const auto groups = briefing::feedStoryGroups(language, true);
        // Ids 06 and 07 appear in both the preview's essential group and its for-you group, so
        // headlines are compared to show that the essential group's sixth and seventh items come
        // from the extra essential table.
        EXPECT_EQ(groups[0].items[5].headline, briefing::extraEssentialStories(language)[0].headline);
        EXPECT_EQ(groups[0].items[6].headline, briefing::extraEssentialStories(language)[1].headline);
        EXPECT_EQ(groups[1].items[0].headline, briefing::forYouStories(language)[0].headline);
        EXPECT_EQ(groups[2].items[0].headline, briefing::discoveryStories(language)[0].headline);
    }
}

} // namespace
