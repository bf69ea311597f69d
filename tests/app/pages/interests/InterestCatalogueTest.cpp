/*
 * Checks the interest catalogue's tables and lookups and the English labels shown for its keys.
 * The catalogue has topics, each topic has areas, and each area has details. The tests rebuild the
 * full key lists through interestTopics, areasOfTopic and detailsOfArea, then compare them with
 * the raw tables, with each other and with the label table. Keys are compared as exact text
 * throughout.
 */
#include "content/InterestCatalogue.h"
#include "pages/interests/InterestsPage.h"

#include <QSet>

#include <gtest/gtest.h>

using briefing::AppLanguage;

namespace {

QString text(const char* utf8)
{
    // Test literals are UTF-8, so the Japanese keys are decoded explicitly.
    return QString::fromUtf8(utf8);
}

QStringList texts(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* item : utf8)
        list << text(item);
    return list;
}

QStringList allAreas()
{
    QStringList areas;
    // Concatenates areas topic by topic, so the list follows topic order.
    for (const QString& topic : briefing::interestTopics())
        areas << briefing::areasOfTopic(topic);
    return areas;
}

TEST(InterestCatalogue, TopicsComeInTheirFixedOrder)
{
    EXPECT_EQ(briefing::interestTopics(), texts({"ゲーム", "AI・PC", "スポーツ", "エンタメ", "お金・将来", "暮らし"}));
}

TEST(InterestCatalogue, AreaAndDetailTablesFollowTheTopicOrder)
{
    // The area table and the genre table are parallel: entry i of each names the same topic.
    ASSERT_EQ(briefing::interestAreas.size(), briefing::interestGenres.size());
    for (std::size_t i = 0; i < briefing::interestGenres.size(); ++i)
        EXPECT_EQ(briefing::interestAreas[i].topic, briefing::interestGenres[i]) << i;

    const QStringList areas = allAreas();
    ASSERT_EQ(areas.size(), 18);
    ASSERT_EQ(briefing::interestDetails.size(), 18u);
    // The detail table has one row per area, in the same order as allAreas.
    for (qsizetype i = 0; i < areas.size(); ++i)
        EXPECT_EQ(briefing::catalogueText(briefing::interestDetails[static_cast<std::size_t>(i)].area), areas.at(i)) << i;
    // Positions 6 to 8 hold the third topic's three areas, so the first two topics have six areas
    // between them.
    EXPECT_EQ(areas.mid(6, 3), texts({"野球", "サッカー", "バスケットボール"}));
    EXPECT_EQ(briefing::detailsOfArea(text("プログラミング")), texts({"Cross-platform UI", "Web開発", "開発ツール"}));
}

TEST(InterestCatalogue, HoldsSeventySevenDistinctKeysEachInOneRole)
{
    const QStringList topics = briefing::interestTopics();
    const QStringList areas = allAreas();
    QStringList details;
    for (const QString& area : areas)
        details << briefing::detailsOfArea(area);
    // Counted with repeats, since one detail sits under two areas.
    ASSERT_EQ(details.size(), 54);

    const QSet<QString> topicSet(topics.begin(), topics.end());
    const QSet<QString> areaSet(areas.begin(), areas.end());
    const QSet<QString> detailSet(details.begin(), details.end());
    EXPECT_EQ(topicSet.size(), 6);
    EXPECT_EQ(areaSet.size(), 18) << "every area belongs to exactly one topic";
    // There are 53 distinct details: 54 entries less the one repeat.
    EXPECT_EQ(detailSet.size(), 53);
    // 6 + 18 + 53 = 77, and since the three sets share no text, every key has exactly one role.
    EXPECT_EQ(topicSet.size() + areaSet.size() + detailSet.size(), 77);
    EXPECT_FALSE(topicSet.intersects(areaSet));
    EXPECT_FALSE(topicSet.intersects(detailSet));
    EXPECT_FALSE(areaSet.intersects(detailSet));

    // The one detail under two areas.
    QStringList repeated;
    for (const QString& detail : detailSet) {
        if (details.count(detail) > 1)
            repeated << detail;
    }
    EXPECT_EQ(repeated, texts({"日本代表"}));
    EXPECT_TRUE(briefing::detailsOfArea(text("サッカー")).contains(text("日本代表")));
    EXPECT_TRUE(briefing::detailsOfArea(text("バスケットボール")).contains(text("日本代表")));

    const QString other = text("その他");
    // The catch-all text is not a catalogue key at any level.
    EXPECT_FALSE(topicSet.contains(other) || areaSet.contains(other) || detailSet.contains(other));
}

TEST(InterestCatalogue, LabelsEveryKeyButTheElevenLatinDetails)
{
    QSet<QString> labelled;
    for (const briefing::InterestLabel& row : briefing::interestLabels)
        labelled.insert(briefing::catalogueText(row.key));
    // 66 distinct labelled keys, which is 77 less the eleven Latin details below that show as
    // themselves.
    EXPECT_EQ(labelled.size(), 66) << "no key is labelled twice";

    const QStringList topics = briefing::interestTopics();
    QSet<QString> keys(topics.begin(), topics.end());
    for (const QString& area : allAreas()) {
        keys.insert(area);
        for (const QString& detail : briefing::detailsOfArea(area))
            keys.insert(detail);
    }
    EXPECT_TRUE(keys.contains(labelled)) << "every label belongs to a catalogue key";
    const QStringList unlabelled = texts({"Nintendo Switch", "PlayStation", "Steam", "FPS", "ChatGPT", "Windows", "Mac",
                                          "Cross-platform UI", "MLB", "NBA", "NISA"});
    // The keys without a label are exactly these eleven.
    EXPECT_EQ(keys - labelled, QSet<QString>(unlabelled.begin(), unlabelled.end()));
}

TEST(InterestCatalogue, LooksUpOnlyExactKeys)
{
    EXPECT_EQ(briefing::areasOfTopic(text("スポーツ")), texts({"野球", "サッカー", "バスケットボール"}));
    // A trailing space makes a different text, so nothing is found.
    EXPECT_TRUE(briefing::areasOfTopic(text("スポーツ ")).isEmpty());
    EXPECT_TRUE(briefing::areasOfTopic(text("野球")).isEmpty()) << "an area is not a topic";
    EXPECT_TRUE(briefing::detailsOfArea(text("スポーツ")).isEmpty()) << "a topic is not an area";
    EXPECT_TRUE(briefing::detailsOfArea(QString()).isEmpty());
}

struct LabelCase {
    AppLanguage language;
    const char* key;
    const char* shown;
};

class InterestLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(InterestLabels, ShowKeysInJapaneseAndLabelsOrKeysInEnglish)
{
    const LabelCase& c = GetParam();
    // In Japanese, label returns the key. In English it returns the key's label, or the key itself
    // when it has none, and any text that is not a key comes back unchanged.
    EXPECT_EQ(briefing::InterestsPage::label(c.language, text(c.key)), text(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InterestLabels,
    ::testing::Values(LabelCase{AppLanguage::en, "お金・将来", "Money & Future"},
                      LabelCase{AppLanguage::ja, "お金・将来", "お金・将来"},
                      LabelCase{AppLanguage::en, "ガソリン", "Gas prices"}, LabelCase{AppLanguage::ja, "ガソリン", "ガソリン"},
                      LabelCase{AppLanguage::en, "AI・PC", "AI & Tech"},
                      LabelCase{AppLanguage::en, "アニメ・漫画", "Anime & Manga"}, LabelCase{AppLanguage::en, "MLB", "MLB"},
                      LabelCase{AppLanguage::en, "Cross-platform UI", "Cross-platform UI"},
                      LabelCase{AppLanguage::en, "日本代表", "Japan national team"},
                      // An own name that equals a labelled key reads as that key.
                      LabelCase{AppLanguage::en, "漫画", "Manga"},
                      // Texts that are not keys, exact-text comparison included.
                      LabelCase{AppLanguage::en, "将棋", "将棋"}, LabelCase{AppLanguage::ja, "Chess club", "Chess club"},
                      LabelCase{AppLanguage::en, " 漫画", " 漫画"}, LabelCase{AppLanguage::en, "ｍｌｂ", "ｍｌｂ"},
                      LabelCase{AppLanguage::en, "games", "games"}, LabelCase{AppLanguage::en, "その他", "その他"},
                      LabelCase{AppLanguage::en, "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
