/*
 * Checks the rules behind the interests page's own-name entry and its selection count. trimOwnName
 * drops the characters isOwnNameBlank accepts from both ends of a typed name and keeps everything
 * inside. isOwnNameBlank is checked against its full list over every UTF-16 unit.
 * selectionCountText and freeLimitReached cover the count shown beside the choices and the Free
 * view's limit of three.
 */
#include "pages/interests/InterestRules.h"

#include <gtest/gtest.h>

using briefing::AppLanguage;

namespace {

struct TrimCase {
    const char* name;
    // What the user typed, and the name expected to remain after trimming.
    std::u16string_view typed;
    std::u16string_view kept;
    friend void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }
};

class OwnNameTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(OwnNameTrim, RemovesExactlyTheListedWhiteSpaceAtBothEnds)
{
    const TrimCase& c = GetParam();
    EXPECT_EQ(briefing::trimOwnName(QStringView(c.typed).toString()), QStringView(c.kept).toString());
}

INSTANTIATE_TEST_SUITE_P(Names, OwnNameTrim,
                         ::testing::Values(TrimCase{"plain", u"将棋", u"将棋"}, TrimCase{"blanks", u"  将棋  ", u"将棋"},
                                           TrimCase{"ideographicSpaces", u"\u3000\u3000将棋\u3000", u"将棋"},
                                           TrimCase{"innerBlanksStay", u" 将棋\u3000部 ", u"将棋\u3000部"},
                                           TrimCase{"controlsTabToReturn", u"\t\n\v\f\r将棋\r\n", u"将棋"},
                                           TrimCase{"nextLineAndNoBreak", u"\u0085\u00A0将棋\u00A0", u"将棋"},
                                           TrimCase{"ogham", u"\u1680将棋\u1680", u"将棋"},
                                           TrimCase{"enQuadToHairSpace", u"\u2000\u2005\u200A将棋\u2001\u2009", u"将棋"},
                                           TrimCase{"lineAndParagraphSeparators", u"\u2028将棋\u2029", u"将棋"},
                                           TrimCase{"narrowNoBreakAndMathSpace", u"\u202F将棋\u205F", u"将棋"},
                                           TrimCase{"byteOrderMark", u"\uFEFF将棋\uFEFF", u"将棋"},
                                           TrimCase{"onlyBlanks", u" \t\u3000\u00A0\uFEFF", u""}, TrimCase{"empty", u"", u""},
                                           // Characters outside the list are part of the name.
                                           TrimCase{"zeroWidthSpaceStays", u"\u200B将棋\u200B", u"\u200B将棋\u200B"},
                                           TrimCase{"mongolianVowelSeparatorStays", u"\u180E将棋", u"\u180E将棋"},
                                           TrimCase{"wordJoinerStays", u"将棋\u2060", u"将棋\u2060"},
                                           TrimCase{"informationSeparatorStays", u"\u001F将棋\u001C", u"\u001F将棋\u001C"},
                                           TrimCase{"supplementaryCharactersStay", u"\U0001F3AE将棋\U0001F3AE",
                                                    u"\U0001F3AE将棋\U0001F3AE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwnNameBlank, IsExactlyTheListedCharacters)
{
    // 26 characters, counting U+2000 to U+200A as eleven; the loop below checks that no other
    // UTF-16 unit counts.
    const std::u16string_view listed = u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
                                       u"\u2009\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF";
    int blanks = 0;
    // A char32_t counter can reach 0x10000 and end the loop, whereas a char16_t counter would wrap
    // to 0 and never stop.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const bool blank = briefing::isOwnNameBlank(static_cast<char16_t>(c));
        // Prints the failing code unit in hex.
        EXPECT_EQ(blank, listed.find(static_cast<char16_t>(c)) != std::u16string_view::npos) << std::hex << int(c);
        blanks += blank ? 1 : 0;
    }
    // Equal totals also show that the list holds no character twice.
    EXPECT_EQ(blanks, static_cast<int>(listed.size()));
}

struct CountCase {
    AppLanguage language;
    qsizetype count;
    bool preview;
    // Expected text in UTF-8, for example "Selected 2/3".
    const char* text;
};

class SelectionCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(SelectionCount, ReadsTheCountOverThreeInFreeAndOverInfinityInThePreview)
{
    const CountCase& c = GetParam();
    // Free counts read n/3 with no spaces and may go past 3, as 5/3 shows; preview counts read n /
    // ∞ with spaces.
    EXPECT_EQ(briefing::selectionCountText(c.language, c.count, c.preview), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Counts, SelectionCount,
                         ::testing::Values(CountCase{AppLanguage::en, 2, false, "Selected 2/3"},
                                           CountCase{AppLanguage::ja, 2, false, "選択中 2/3"},
                                           CountCase{AppLanguage::en, 5, true, "Selected 5 / ∞"},
                                           CountCase{AppLanguage::ja, 5, true, "選択中 5 / ∞"},
                                           CountCase{AppLanguage::en, 5, false, "Selected 5/3"},
                                           CountCase{AppLanguage::en, 12, true, "Selected 12 / ∞"}));

TEST(FreeLimit, IsReachedAtThreeInFreeOnly)
{
    // The limit is reached at 3 and stays reached above it, while in the preview it never is, even
    // at 50.
    EXPECT_FALSE(briefing::freeLimitReached(false, 0));
    EXPECT_FALSE(briefing::freeLimitReached(false, 2));
    EXPECT_TRUE(briefing::freeLimitReached(false, 3));
    EXPECT_TRUE(briefing::freeLimitReached(false, 5));
    EXPECT_FALSE(briefing::freeLimitReached(true, 3));
    EXPECT_FALSE(briefing::freeLimitReached(true, 50));
}

} // namespace
