/*
 * Checks the two text rules behind a news card: the shown number, and the detail text built from a
 * headline and its summary.
 */
#include "pages/feed/NewsCardRules.h"

#include <support/TextPrinting.h>

#include <gtest/gtest.h>

namespace {

TEST(CardNumberText, PadsToTwoDigitsAndLeavesLongerNumbersUnchanged)
{
    const std::pair<int, const char*> cases[] = {
        {1, "01"}, {9, "09"}, {10, "10"}, {16, "16"}, {20, "20"}, {99, "99"}, {100, "100"}, {1234, "1234"},
    };
    // Values below 10 gain a leading zero, and from 100 on the number is shown whole, so 1234
    // stays "1234".
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(briefing::cardNumberText(number), QString::fromLatin1(expected)) << number;
}

struct DetailCase {
    const char* name;
    const char16_t* headline;
    const char16_t* summary;
    const char16_t* expected;
};

TEST(DetailText, TheSummaryAloneOrFollowedByOneBlankAndTheExplanation)
{
    // The explanation is chosen by exact headline. The last case differs from the first only by an
    // ASCII space where the first has an ideographic one, and it gets the summary alone. English
    // headlines and the extra essential story have no explanation either.
    const DetailCase cases[] = {
        {"japanese with an explanation", u"福井で記録的大雨　雨が弱まっても土砂災害に警戒",
         u"福井では雨の後も土砂災害への警戒が続いています。",
         u"福井では雨の後も土砂災害への警戒が続いています。 "
         u"川や斜面の近くでは、雨が弱まった後も危険が残ることがあります。自治体の避難情報と気象情報を優先して確認しましょう。"},
        {"english", u"Record rainfall hits Fukui as landslide risk continues",
         u"Authorities continue to warn of landslides even after the rain eases.",
         u"Authorities continue to warn of landslides even after the rain eases."},
        {"extra essential", u"電力会社が節電の呼びかけを開始　夕方の使用量に注意", u"一文目。二文目。", u"一文目。二文目。"},
        {"ordinary blank in the key", u"福井で記録的大雨 雨が弱まっても土砂災害に警戒", u"要約。", u"要約。"},
    };
    for (const DetailCase& c : cases)
        EXPECT_EQ(briefing::detailText(c.headline, c.summary), QString::fromUtf16(c.expected)) << c.name;
}

} // namespace
