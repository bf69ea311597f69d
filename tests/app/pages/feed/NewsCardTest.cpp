/*
 * Tests for a single NewsCard. They check that the labels filled from one story show its number,
 * category, headline, details, key point and source in each language. They check that a second
 * setInputs call replaces all of those labels, and that across the twenty preview cards only two
 * Japanese ones lack an explanation. Cards are built from the story tables through inputsFor and
 * read back through their labels' object names.
 */
#include "FeedReading.h"
#include "content/StoryTables.h"
#include "pages/feed/FeedStoryGroups.h"
#include "pages/feed/NewsCard.h"
#include "pages/feed/NewsCardRules.h"

#include <support/TextPrinting.h>

#include <QLabel>

#include <gtest/gtest.h>

using briefing::AppLanguage;
using briefing::NewsCard;
using briefing::NewsItem;

namespace {

// Packs a story into the card's inputs in the order NewsCardInputs takes them, formatting the
// number with cardNumberText, so 8 becomes "08".
briefing::NewsCardInputs inputsFor(AppLanguage language, const NewsItem& item, int number)
{
    return {language,
            briefing::cardNumberText(number),
            item.category.toString(),
            item.headline.toString(),
            item.summary.toString(),
            item.source.toString()};
}

QString text(const NewsCard& card, const char* objectName)
{
    const auto* label = card.findChild<QLabel*>(QString::fromLatin1(objectName));
    // A missing label yields a placeholder that names it, so the comparison fails with a readable
    // message instead of dereferencing null.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(objectName));
}

struct CardCase {
    const char* name;
    AppLanguage language;
    // The story table whose first item the case uses, called with the case's language.
    std::function<std::span<const NewsItem>(AppLanguage)> table;
    int number;
    const char16_t* numberText;
    const char16_t* category;
    const char16_t* headline;
    const char16_t* detailsLabel;
    const char16_t* details;
    const char16_t* keyPointLabel;
    const char16_t* sourceLine;
    // Lets gtest print the case by its name instead of its raw bytes.
    friend void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }
};

class NewsCardContent : public ::testing::TestWithParam<CardCase> {};

TEST_P(NewsCardContent, ShowsNumberCategoryHeadlineDetailsKeyPointAndSource)
{
    const CardCase& c = GetParam();
    NewsCard card;
    // Every case uses the first item of its table, shown with the case's own number.
    card.setInputs(inputsFor(c.language, c.table(c.language)[0], c.number));
    EXPECT_EQ(text(card, "news-card-number"), QString::fromUtf16(c.numberText));
    EXPECT_EQ(text(card, "news-card-category"), QString::fromUtf16(c.category));
    EXPECT_EQ(text(card, "news-card-headline"), QString::fromUtf16(c.headline));
    EXPECT_EQ(text(card, "news-card-details-label"), QString::fromUtf16(c.detailsLabel));
    EXPECT_EQ(card.detailText(), QString::fromUtf16(c.details));
    // The details label must show exactly what detailText returns.
    EXPECT_EQ(text(card, "news-card-details"), card.detailText());
    EXPECT_EQ(text(card, "news-card-key-point-label"), QString::fromUtf16(c.keyPointLabel));
    // The key point repeats the headline.
    EXPECT_EQ(text(card, "news-card-key-point"), QString::fromUtf16(c.headline));
    EXPECT_EQ(text(card, "news-card-source"), QString::fromUtf16(c.sourceLine));
    // For example "01 Record rainfall hits Fukui as landslide risk continues".
    EXPECT_EQ(card.accessibleName(), QString::fromUtf16(c.numberText) + u' ' + QString::fromUtf16(c.headline));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, NewsCardContent,
    ::testing::Values(
        CardCase{"englishFirst", AppLanguage::en, briefing::essentialStories, 1, u"01", u"Society",
                 u"Record rainfall hits Fukui as landslide risk continues", u"DETAILS",
                 u"Authorities continue to warn of landslides even after the rain eases.", u"THE KEY POINT",
                 u"Source: Japan Meteorological Agency"},
        CardCase{
            "japaneseFirst", AppLanguage::ja, briefing::essentialStories, 1, u"01", u"社会",
            u"福井で記録的大雨　雨が弱まっても土砂災害に警戒", u"詳しく",
            u"福井では雨の後も土砂災害への警戒が続いています。 "
            u"川や斜面の近くでは、雨が弱まった後も危険が残ることがあります。自治体の避難情報と気象情報を優先して確認しましょう。",
            u"これだけわかればOK", u"出典: 気象庁"},
        // The first extra essential story has no explanation: its two sentences alone.
        CardCase{"japaneseExtraEssential", AppLanguage::ja, briefing::extraEssentialStories, 6, u"06", u"暮らし",
                 u"電力会社が節電の呼びかけを開始　夕方の使用量に注意", u"詳しく",
                 u"電力会社は需要が高まる時間帯を案内し、無理のない節電への協力を呼びかけました。"
                 u"家庭ではエアコンを適切に使いながら、不要な照明などを見直すことができます。",
                 u"これだけわかればOK", u"出典: 電力会社"},
        CardCase{"discoveryInEnglish", AppLanguage::en, briefing::discoveryStories, 16, u"16", u"Science",
                 u"NASA launches a new space telescope and begins observations", u"DETAILS",
                 u"NASA launched the telescope and started its first observation program.", u"THE KEY POINT", u"Source: NASA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewsCard, ARebuildInTheOtherLanguageRelabelsEverything)
{
    NewsCard card;
    const NewsItem& ja = briefing::forYouStories(AppLanguage::ja)[2];
    const NewsItem& en = briefing::forYouStories(AppLanguage::en)[2];
    // The same card is filled twice, and the second call must replace every text, including the
    // fixed labels, not only the story fields.
    card.setInputs(inputsFor(AppLanguage::ja, ja, 8));
    // Confirms that the Japanese text carries an explanation, so the English check below shows it
    // is dropped and not merely never added.
    ASSERT_TRUE(card.detailText().startsWith(ja.summary.toString() + u' '));
    card.setInputs(inputsFor(AppLanguage::en, en, 8));
    EXPECT_EQ(text(card, "news-card-headline"), en.headline.toString());
    EXPECT_EQ(card.detailText(), en.summary.toString());
    EXPECT_EQ(text(card, "news-card-details-label"), QStringLiteral("DETAILS"));
    EXPECT_EQ(text(card, "news-card-source"), QStringLiteral("Source: MLB"));
    EXPECT_EQ(text(card, "news-card-number"), QStringLiteral("08"));
}

// Of the twenty Japanese preview cards, only the two extra essential stories show
// their summary alone; every English card does.
TEST(NewsCard, OnlyTheTwoExtraEssentialJapaneseCardsLackAnExplanation)
{
    for (AppLanguage language : {AppLanguage::ja, AppLanguage::en}) {
        QStringList summaryAlone;
        // Numbers run on across groups from 1 to 20, matching the start numbers 1, 8 and 16 for
        // groups of seven, eight and five.
        int number = 1;
        for (const briefing::StoryGroup& group : briefing::feedStoryGroups(language, true)) {
            for (const NewsItem& item : group.items) {
                NewsCard card;
                card.setInputs(inputsFor(language, item, number++));
                const QString summary = item.summary.toString();
                // A detail text is either the bare summary or the summary followed by one space
                // and more text; anything else fails.
                if (card.detailText() == summary)
                    summaryAlone << card.findChild<QLabel*>(QStringLiteral("news-card-number"))->text();
                else
                    EXPECT_TRUE(card.detailText().startsWith(summary + u' ')) << card.detailText().toStdString();
            }
        }
        // In English every card, 01 through 20, shows its summary alone.
        EXPECT_EQ(summaryAlone, language == AppLanguage::ja ? (QStringList{"06", "07"}) : numbersFrom(1, 20));
    }
}

} // namespace
