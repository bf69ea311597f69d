/*
 * Checks the widget-free rule functions behind the account page. They decide whether the current
 * texts allow a submit in each mode, reduce age text to ASCII digits while moving the caret, pick
 * the send button's caption, decide when sending is allowed, and set the width thresholds of the
 * layout. Each table row is printed by its name, so a failure identifies its case.
 */
#include "pages/account/AccountRules.h"

#include <gtest/gtest.h>

using briefing::AccountMode;
using briefing::AppLanguage;
using briefing::EditedText;

namespace {

// The expected canSubmit result for a mode and three raw texts, passed without any trimming.
struct SubmitCase {
    const char* name;
    AccountMode mode;
    const char* email;
    const char* age;
    const char* password;
    bool canSubmit;
    friend void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }
};

class CanSubmit : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(CanSubmit, FollowsTheTextsAsTheyStand)
{
    const SubmitCase& c = GetParam();
    EXPECT_EQ(briefing::canSubmit(c.mode, QString::fromUtf8(c.email), QString::fromUtf8(c.age), QString::fromUtf8(c.password)),
              c.canSubmit);
}

// Any non-empty text counts, including blanks and a lone ideographic space. Age is required only
// in create mode.
INSTANTIATE_TEST_SUITE_P(Texts, CanSubmit,
                         ::testing::Values(SubmitCase{"createAllFilled", AccountMode::create, "a@b.jp", "30", "secret", true},
                                           SubmitCase{"createWithoutAge", AccountMode::create, "a@b.jp", "", "secret", false},
                                           SubmitCase{"createWithoutEmail", AccountMode::create, "", "30", "secret", false},
                                           SubmitCase{"createWithoutPassword", AccountMode::create, "a@b.jp", "30", "", false},
                                           SubmitCase{"blankEmailCounts", AccountMode::create, "   ", "30", "secret", true},
                                           SubmitCase{"ideographicSpaceEmailCounts", AccountMode::login, "\u3000", "", "secret",
                                                      true},
                                           SubmitCase{"blankPasswordCounts", AccountMode::login, "a@b.jp", "", " ", true},
                                           SubmitCase{"blankAgeCounts", AccountMode::create, "a@b.jp", " ", "secret", true},
                                           SubmitCase{"loginIgnoresEmptyAge", AccountMode::login, "a@b.jp", "", "secret", true},
                                           SubmitCase{"loginWithoutPassword", AccountMode::login, "a@b.jp", "30", "", false},
                                           SubmitCase{"loginWithoutEmail", AccountMode::login, "", "30", "secret", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// text and caret describe the field after an edit; kept and keptCaret are the expected result once
// everything but 0 to 9 is dropped.
struct DigitsCase {
    const char* name;
    const char* text;
    int caret;
    const char* kept;
    int keptCaret;
    friend void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }
};

class AgeDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(AgeDigits, KeepsOnlyTheDigitsZeroToNine)
{
    const DigitsCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // The brace initializer is parenthesised so its comma does not split the macro's arguments.
    EXPECT_EQ(briefing::keepAsciiDigits(text, c.caret), (EditedText{QString::fromUtf8(c.kept), c.keptCaret}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AgeDigits,
    ::testing::Values(DigitsCase{"digitsStay", "0123456789", 10, "0123456789", 10}, DigitsCase{"lettersGo", "1a2b3", 5, "123", 3},
                      DigitsCase{"fullWidthDigitsGo", "１２3", 3, "3", 1}, DigitsCase{"arabicIndicDigitsGo", "٣4", 2, "4", 1},
                      DigitsCase{"signsAndPointsGo", "-4.5e1", 6, "451", 3}, DigitsCase{"blanksGo", " 4\u30002 ", 5, "42", 2},
                      DigitsCase{"nothingLeft", "abc", 3, "", 0}, DigitsCase{"empty", "", 0, "", 0},
                      // "ab7" pasted between 1 and 9: the caret ends after the 7.
                      DigitsCase{"pasteInTheMiddle", "1ab79", 4, "179", 2},
                      DigitsCase{"droppedAfterTheCaretKeepIt", "12xy", 2, "12", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// cooldownSeconds is the number of seconds left in the countdown, with 0 meaning none.
struct LabelCase {
    const char* name;
    AppLanguage language;
    bool sending;
    int cooldownSeconds;
    const char* label;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

class SendLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(SendLabel, SaysWhatTheButtonDoesNow)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(briefing::sendButtonLabel(c.language, c.sending, c.cooldownSeconds), QString::fromUtf8(c.label));
}

// The busy caption wins over a running countdown, and the count is printed without padding, 9
// rather than 09.
INSTANTIATE_TEST_SUITE_P(States, SendLabel,
                         ::testing::Values(LabelCase{"readyJa", AppLanguage::ja, false, 0, "メール認証を送る"},
                                           LabelCase{"readyEn", AppLanguage::en, false, 0, "Send verification"},
                                           LabelCase{"sendingJa", AppLanguage::ja, true, 0, "送信中…"},
                                           LabelCase{"sendingEn", AppLanguage::en, true, 0, "Sending…"},
                                           LabelCase{"sendingWinsOverCountdown", AppLanguage::en, true, 12, "Sending…"},
                                           LabelCase{"countdownStartJa", AppLanguage::ja, false, 60, "再送できるまで 60 秒"},
                                           LabelCase{"countdownStartEn", AppLanguage::en, false, 60, "Resend in 60 s"},
                                           LabelCase{"lastSecondJa", AppLanguage::ja, false, 1, "再送できるまで 1 秒"},
                                           LabelCase{"lastSecondEn", AppLanguage::en, false, 1, "Resend in 1 s"},
                                           LabelCase{"noPadding", AppLanguage::en, false, 9, "Resend in 9 s"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only (true, false, 0) allows sending: a false first argument, a true second argument, or a
// single second of countdown each block it.
TEST(CanSend, OnlyWhenSubmittableIdleAndNotCountingDown)
{
    EXPECT_TRUE(briefing::canSend(true, false, 0));
    EXPECT_FALSE(briefing::canSend(false, false, 0));
    EXPECT_FALSE(briefing::canSend(true, true, 0));
    EXPECT_FALSE(briefing::canSend(true, false, 1));
}

// Each boundary is tested on both sides: 569 is compact and 570 is not, while 579 keeps the
// language block away from the modes and 580 puts it beside them.
TEST(LayoutRules, CompactBelow570AndLanguageBesideFrom580)
{
    EXPECT_TRUE(briefing::isCompactLayout(569));
    EXPECT_FALSE(briefing::isCompactLayout(570));
    EXPECT_FALSE(briefing::languageBlockBesideModes(579));
    EXPECT_TRUE(briefing::languageBlockBesideModes(580));
}

} // namespace
