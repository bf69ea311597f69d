/*
 * Checks the verification page's text helpers without a window. It covers the resend button's
 * label and whether the button is enabled for a given cooldown count and a resend in progress. It
 * also covers where each language puts the address in the description, and which message a refused
 * resend shows.
 */
#include "pages/verification/VerificationTexts.h"

#include <gtest/gtest.h>

using briefing::AppLanguage;

namespace {

struct LabelCase {
    AppLanguage language;
    int cooldownSeconds;
    const char* label;
};

TEST(VerificationTexts, ResendLabelShowsTheSecondsLeftOrTheOffer)
{
    // Any positive count, down to 1, shows the seconds left. Zero and negative counts both give
    // the plain offer.
    const LabelCase cases[] = {
        {AppLanguage::ja, 60, "メールを再送できるまで 60 秒"}, {AppLanguage::en, 60, "Resend in 60 s"},
        {AppLanguage::ja, 1, "メールを再送できるまで 1 秒"},   {AppLanguage::en, 1, "Resend in 1 s"},
        {AppLanguage::ja, 0, "認証メールを再送する"},          {AppLanguage::en, 0, "Resend verification email"},
        {AppLanguage::en, -2, "Resend verification email"},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(briefing::resendButtonLabel(c.language, c.cooldownSeconds), QString::fromUtf8(c.label)) << c.cooldownSeconds;
}

TEST(VerificationTexts, ResendIsOfferedOnlyAfterTheCountdownAndNotDuringAResend)
{
    struct Case {
        int cooldownSeconds;
        bool resending;
        bool enabled;
    };
    // Enabled only with no seconds left (zero or below) and no resend running. A running resend
    // disables the button even at zero.
    const Case cases[] = {{60, false, false}, {1, false, false}, {0, false, true},
                          {-1, false, true},  {0, true, false},  {60, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(briefing::resendButtonEnabled(c.cooldownSeconds, c.resending), c.enabled)
            << c.cooldownSeconds << " resending " << c.resending;
}

TEST(VerificationTexts, DescriptionPlacesTheAddressAsEachLanguageDoes)
{
    const QString address = QStringLiteral("reader@example.com");
    EXPECT_EQ(briefing::verificationDescription(AppLanguage::en, address),
              QStringLiteral("A verification email was sent to reader@example.com. Open its link."));
    // Japanese puts the address at the front of the sentence, English in the middle.
    EXPECT_EQ(briefing::verificationDescription(AppLanguage::ja, address),
              QStringLiteral("reader@example.com 宛てに認証メールを送信しました。メール内のリンクを開いてください。"));
}

TEST(VerificationTexts, RefusedResendShowsTheServiceMessageElseTheJapaneseFallback)
{
    EXPECT_EQ(briefing::resendFailedMessage(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")),
              QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
    // With no message from the service, the fixed Japanese text is shown whatever the display
    // language.
    EXPECT_EQ(briefing::resendFailedMessage(std::nullopt), QStringLiteral("再送できませんでした。"));
}

} // namespace
