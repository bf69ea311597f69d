/*
 * Checks the story tables as data. Each table in kTables is run as its own case: both language
 * versions must list the expected ids in order, and every text must be filled, without outer
 * blanks or straight apostrophes, with one further blank check on the Japanese texts. Standalone
 * tests pin some texts of each language and check that the baseball story names the same player
 * throughout.
 */
#include "content/StoryTables.h"

#include <support/TextPrinting.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using briefing::AppLanguage;
using briefing::NewsItem;

namespace {

// One table under test: a name for the printed case, the accessor that takes a language, and the
// ids it must hold in order.
struct TableCase {
    const char* name;
    std::function<std::span<const NewsItem>(AppLanguage)> table;
    QStringList ids;
    // Makes gtest print the case name instead of the struct's bytes.
    friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

// Ids as a QStringList, so that two tables compare in one EXPECT with a readable diff.
QStringList idsOf(std::span<const NewsItem> items)
{
    QStringList ids;
    for (const NewsItem& item : items)
        ids << item.id.toString();
    return ids;
}

QList<QStringView> textsOf(const NewsItem& item)
{
    // The five texts checked per item; the id counts as a text, so it must pass the same checks.
    return {item.id, item.category, item.headline, item.summary, item.source};
}

class StoryTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(StoryTable, BothVersionsHoldTheTableIdsInOrder)
{
    const TableCase& c = GetParam();
    // The same id list in both languages means the two versions line up by position.
    EXPECT_EQ(idsOf(c.table(AppLanguage::ja)), c.ids);
    EXPECT_EQ(idsOf(c.table(AppLanguage::en)), c.ids);
}

TEST_P(StoryTable, EveryTextIsFilledAndUsesTheTypographicForms)
{
    for (AppLanguage language : {AppLanguage::ja, AppLanguage::en}) {
        for (const NewsItem& item : GetParam().table(language)) {
            for (QStringView text : textsOf(item)) {
                EXPECT_FALSE(text.trimmed().isEmpty()) << item.id.toString().toStdString();
                // A trimmed text equal to itself has no leading or trailing whitespace.
                EXPECT_EQ(text.trimmed(), text) << text.toString().toStdString();
                EXPECT_FALSE(text.contains(u'\'')) << "straight apostrophe in " << text.toString().toStdString();
                if (language == AppLanguage::ja) {
                    EXPECT_FALSE(text.contains(u' ')) << "the wide blank is U+3000 in " << text.toString().toStdString();
                }
            }
        }
    }
}

// forYou begins with 06 and 07, the ids of extraEssential, so the same id may appear in two
// tables.
const TableCase kTables[] = {
    {"essential", briefing::essentialStories, {"01", "02", "03", "04", "05"}},
    {"extraEssential", briefing::extraEssentialStories, {"06", "07"}},
    {"forYou", briefing::forYouStories, {"06", "07", "08", "09", "10", "11", "12", "13"}},
    {"discovery", briefing::discoveryStories, {"16", "17", "18", "19", "20"}},
};

// Each instance is named after its case, such as
// Tables/StoryTable.BothVersionsHoldTheTableIdsInOrder/essential.
INSTANTIATE_TEST_SUITE_P(Tables, StoryTable, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoryTables, TheLanguageChoosesTheVersion)
{
    EXPECT_EQ(briefing::essentialStories(AppLanguage::ja)[0].headline, u"福井で記録的大雨　雨が弱まっても土砂災害に警戒");
    EXPECT_EQ(briefing::essentialStories(AppLanguage::en)[0].headline, u"Record rainfall hits Fukui as landslide risk continues");
    EXPECT_EQ(briefing::discoveryStories(AppLanguage::en)[2].summary,
              u"The team released findings from a survey conducted along Japan’s coastline.");
    EXPECT_EQ(briefing::forYouStories(AppLanguage::en)[4].summary,
              u"Consumer prices in central Tokyo remain above last year’s level.");
}

// Story 08 names one invented player: the same name in all four texts, the English
// headline with the full name and the English summary with the family name.
TEST(StoryTables, TheBaseballStoryNamesOnePlayerInAllFourTexts)
{
    // Index 2 of forYou is 08 because the table runs 06, 07, 08; the ASSERTs below stop the test
    // if that order changes.
    const NewsItem& ja = briefing::forYouStories(AppLanguage::ja)[2];
    const NewsItem& en = briefing::forYouStories(AppLanguage::en)[2];
    ASSERT_EQ(ja.id, u"08");
    ASSERT_EQ(en.id, u"08");
    EXPECT_EQ(ja.category, u"スポーツ");
    EXPECT_EQ(en.category, u"Sports");

    const QStringView jaHeadlineEnd = u"が試合に出場　チームの得点に貢献";
    const QStringView jaSummaryEnd = u"は打者として出場し、チームの攻撃に貢献しました。";
    const QStringView enHeadlineEnd = u" plays and contributes to his team’s scoring";
    const QStringView enSummaryEnd = u" appeared as a hitter and helped create scoring opportunities.";
    ASSERT_TRUE(ja.headline.endsWith(jaHeadlineEnd));
    ASSERT_TRUE(ja.summary.endsWith(jaSummaryEnd));
    ASSERT_TRUE(en.headline.endsWith(enHeadlineEnd));
    ASSERT_TRUE(en.summary.endsWith(enSummaryEnd));

    // chopped drops the known ending and leaves the name in front of it.
    const QStringView jaName = ja.headline.chopped(jaHeadlineEnd.size());
    const QStringView fullName = en.headline.chopped(enHeadlineEnd.size());
    const QStringView familyName = en.summary.chopped(enSummaryEnd.size());
    EXPECT_FALSE(jaName.isEmpty());
    // The Japanese summary must open with the same name as the Japanese headline.
    EXPECT_EQ(ja.summary.chopped(jaSummaryEnd.size()), jaName);
    EXPECT_FALSE(familyName.isEmpty());
    // The full name must end in a blank and the family name, so "A B" with family name "B" passes
    // but "AB" does not.
    EXPECT_TRUE(fullName.endsWith(QString(u' ') + familyName.toString())) << fullName.toString().toStdString();
    EXPECT_EQ(ja.source, u"MLB公式");
    EXPECT_EQ(en.source, u"MLB");
}

} // namespace
