/*
 * Checks the detail explanations against the story tables. Their headlines must be exactly the
 * Japanese headlines of the essential, for-you and discovery tables, in that order, and each must
 * have a non-empty text. The extra essential items and all English headlines must find nothing.
 * Lookup must match only the whole headline, character for character.
 */
#include "content/DetailExplanations.h"
#include "content/StoryTables.h"

#include <support/TextPrinting.h>

#include <QList>

#include <gtest/gtest.h>

using briefing::AppLanguage;
using briefing::NewsItem;

namespace {

TEST(DetailExplanations, OneEntryForEachJapaneseHeadlineOfTheThreeMainTablesInTheirOrder)
{
    QList<QStringView> expected;
    // The order of this list sets the expected order: essential, then for-you, then discovery.
    for (const auto& table : {briefing::essentialStories, briefing::forYouStories, briefing::discoveryStories}) {
        for (const NewsItem& item : table(AppLanguage::ja))
            expected << item.headline;
    }
    QList<QStringView> keys;
    for (const briefing::DetailExplanation& entry : briefing::detailExplanations()) {
        keys << entry.headline;
        EXPECT_FALSE(entry.explanation.isEmpty());
    }
    // 18 is the 5 essential, 8 for-you and 5 discovery stories, pinned apart from the tables so
    // that growing both lists together still fails.
    EXPECT_EQ(keys.size(), 18);
    EXPECT_EQ(keys, expected);
}

TEST(DetailExplanations, TheExtraEssentialAndEnglishHeadlinesHaveNone)
{
    for (const NewsItem& item : briefing::extraEssentialStories(AppLanguage::ja))
        EXPECT_FALSE(briefing::detailExplanation(item.headline).has_value()) << item.id.toString().toStdString();
    for (const auto& table :
         {briefing::essentialStories, briefing::extraEssentialStories, briefing::forYouStories, briefing::discoveryStories}) {
        for (const NewsItem& item : table(AppLanguage::en))
            EXPECT_FALSE(briefing::detailExplanation(item.headline).has_value()) << item.headline.toString().toStdString();
    }
}

TEST(DetailExplanations, TheKeyMustMatchExactly)
{
    EXPECT_EQ(
        briefing::detailExplanation(u"福井で記録的大雨　雨が弱まっても土砂災害に警戒"),
        QStringView(
            u"川や斜面の近くでは、雨が弱まった後も危険が残ることがあります。自治体の避難情報と気象情報を優先して確認しましょう。"));
    // An ordinary blank in place of the ideographic one is another headline.
    EXPECT_FALSE(briefing::detailExplanation(u"福井で記録的大雨 雨が弱まっても土砂災害に警戒").has_value());
    // A leading part of a keyed headline finds nothing, so lookup does not match on a prefix.
    EXPECT_FALSE(briefing::detailExplanation(u"福井で記録的大雨").has_value());
    EXPECT_FALSE(briefing::detailExplanation(u"").has_value());
}

} // namespace
