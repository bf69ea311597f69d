// The verification screen inside the whole app, on the fake clients.
#include "app/shell/ShellFixture.h"
#include "look/SnackBar.h"
#include "pages/confirmation/ConfirmationRow.h"
#include "pages/verification/ProgressSpinner.h"
#include "support/Unhandled.h"

#include <support/Screenshot.h>

#include <QLabel>

#include <chrono>

using briefing::AppLanguage;
using briefing::Screen;
using namespace std::chrono_literals;

namespace {

const QString kEmail = QStringLiteral("mika.tanaka@example.com");
const QString kPassword = QStringLiteral("hoshi-2026");

// The full app with its fake auth and document clients and the virtual clock. signUp starts the
// shell's verification without awaiting it, and settle lets it run until the verification screen
// is current.
class VerificationScreen : public ShellFixture {
protected:
    // "Send verification" as the account page sends it.
    void signUp()
    {
        briefing::runDetached(state().startVerification(kEmail, QStringLiteral("34"), kPassword), QStringLiteral("signing up"));
        settle();
        ASSERT_EQ(currentScreen(), static_cast<int>(Screen::verification));
    }

    // Every check is one reload call on the fake auth client.
    int checks() const { return auth.callsOf(QStringLiteral("reload")).size(); }
    QString resendLabel() const { return cv::test::caption(control("verification-resend")); }
    QLabel* noticeText() const { return cv::test::findByName<QLabel>(app.get(), QStringLiteral("verification-notice-text")); }
    bool noticeShown() const
    {
        // isVisible is false whenever the screen is not shown, not only when the notice itself is
        // hidden.
        return cv::test::findByName<QWidget>(app.get(), QStringLiteral("verification-notice"))->isVisible();
    }
};

TEST_F(VerificationScreen, NothingRunsBeforeTheScreenIsEntered)
{
    // Nothing is checked in 90 s before the screen is entered. The spinner turns only while the
    // verification screen is current.
    clock.advance(90s);
    EXPECT_EQ(checks(), 0);
    auto* spinner = cv::test::findByName<briefing::ProgressSpinner>(app.get(), QStringLiteral("progress-spinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isSpinning());
    goTo(Screen::verification);
    EXPECT_TRUE(spinner->isSpinning());
    goTo(Screen::account);
    EXPECT_FALSE(spinner->isSpinning());
}

TEST_F(VerificationScreen, TheColumnIsAtMost560WideAndCentred)
{
    goTo(Screen::verification);
    const struct {
        int windowWidth;
        int columnWidth;
    } cases[] = {{1280, 560}, {600, 600 - 2 * 24}};
    for (const auto& c : cases) {
        app->resize(c.windowWidth, 720);
        settle();
        QWidget* resend = control("verification-resend");
        const QRect inWindow(resend->mapTo(app.get(), QPoint(0, 0)), resend->size());
        EXPECT_EQ(inWindow.width(), c.columnWidth) << c.windowWidth;
        // A tolerance of 1 allows for rounding when the centres are an odd number of pixels apart.
        EXPECT_NEAR(inWindow.center().x(), app->rect().center().x(), 1) << c.windowWidth;
        EXPECT_EQ(control("verification-back")->mapTo(app.get(), QPoint(0, 0)).x(), inWindow.left()) << c.windowWidth;
    }
}

TEST_F(VerificationScreen, TheRoadFromSignUpThroughTheLinkToTheConfirmation)
{
    signUp();
    EXPECT_TRUE(cv::test::showsText(
        app.get(), kEmail + QStringLiteral(" 宛てに認証メールを送信しました。メール内のリンクを開いてください。")));
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));

    clock.advance(9s);
    // Nine seconds hold three poll ticks, at 3, 6 and 9 s.
    EXPECT_EQ(checks(), 3);
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::verification));
    EXPECT_FALSE(noticeShown());

    // The fake marks the address verified. The check at 12 s sees it, writes the profile in
    // replace mode and moves the app to the confirmation screen.
    auth.verify(kEmail);
    clock.advance(3s);
    settle();
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::confirmation));
    ASSERT_EQ(documents.writes().size(), 1u);
    EXPECT_EQ(documents.writes()[0].mode, cv::cloud::WriteMode::replace);

    auto* email = cv::test::findByName<briefing::ConfirmationRow>(app.get(), QStringLiteral("confirmation-email"));
    auto* password = cv::test::findByName<briefing::ConfirmationRow>(app.get(), QStringLiteral("confirmation-password"));
    EXPECT_EQ(email->value(), kEmail);
    // The password is shown as one U+2022 bullet per character.
    EXPECT_EQ(password->value(), QString(kPassword.size(), QChar(0x2022)));

    // Both of the page's timers stopped with the change of screen.
    clock.advance(60s);
    // With both timers stopped, 60 s more adds no reload beyond the fourth.
    EXPECT_EQ(checks(), 4);
}

TEST_F(VerificationScreen, LeavingAfter30SecondsAndComingBackStartsAt60WithoutTheNotice)
{
    signUp();
    // Verified, but the profile cannot be written for a while: the notice stays up.
    auth.verify(kEmail);
    // Ten failed writes cover the ten checks made in 30 s, so the notice stays up; the first check
    // after coming back writes successfully.
    for (int i = 0; i < 10; ++i)
        documents.failNext(QStringLiteral("set"), cv::cloud::CloudError(QStringLiteral("unavailable")));
    clock.advance(30s);
    settle();
    ASSERT_TRUE(noticeShown());
    ASSERT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 30 秒"));

    ASSERT_TRUE(cv::test::click(control("verification-back")));
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::account));
    const int checksWhenLeft = checks();
    // While the account screen is shown, 45 s bring no reload.
    clock.advance(45s);
    EXPECT_EQ(checks(), checksWhenLeft);

    goTo(Screen::verification);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    EXPECT_FALSE(control("verification-resend")->isEnabled());
    EXPECT_FALSE(noticeShown());
    clock.advance(3s);
    settle();
    EXPECT_EQ(checks(), checksWhenLeft + 1);
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::confirmation));
}

TEST_F(VerificationScreen, ACheckUnderWayWhenLeavingStillShowsTheConfirmation)
{
    signUp();
    auth.verify(kEmail);
    cv::test::Gate gate;
    // The check that sees the verified address is held. The screen is left, and when the gate
    // opens the profile is still written and the app moves to the confirmation screen.
    auth.holdNext(QStringLiteral("reload"), gate);
    clock.advance(3s);
    ASSERT_EQ(checks(), 1);
    ASSERT_TRUE(cv::test::click(control("verification-back")));
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::account));

    gate.open();
    settle();
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::confirmation));
    EXPECT_EQ(documents.writes().size(), 1u);
}

TEST_F(VerificationScreen, AResendWithNobodySignedInShowsTheShellsMessageInEitherLanguage)
{
    signUp();
    state().setLanguage(AppLanguage::en);
    clock.advance(60s);
    // With no current user, the resend fails. The snack bar shows the shell's Japanese message
    // although the app language is English, while the button caption follows the English setting.
    auth.setCurrentUser(std::nullopt);
    ASSERT_TRUE(cv::test::click(control("verification-resend")));
    settle();
    const briefing::SnackBar* bar = briefing::SnackBar::shownIn(app.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("もう一度登録してください。"));
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("verification-snack-bar-en")).isEmpty());
    EXPECT_TRUE(control("verification-resend")->isEnabled());
    EXPECT_EQ(resendLabel(), QStringLiteral("Resend verification email"));
}

TEST_F(VerificationScreen, AResendSendsTheEmailAgainAndCountsDownAgain)
{
    signUp();
    clock.advance(60s);
    const int sentBefore = auth.callsOf(QStringLiteral("sendEmailVerification")).size();
    ASSERT_TRUE(cv::test::click(control("verification-resend")));
    // The button is disabled at once on click, before the resend has run.
    EXPECT_FALSE(control("verification-resend")->isEnabled());
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("sendEmailVerification")).size(), sentBefore + 1);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    clock.advance(1s);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 59 秒"));
}

class VerificationScreenshots : public VerificationScreen, public ::testing::WithParamInterface<AppLanguage> {};

TEST_P(VerificationScreenshots, WaitingAndWithTheNotice)
{
    const AppLanguage language = GetParam();
    const QString suffix = language == AppLanguage::ja ? QStringLiteral("ja") : QStringLiteral("en");
    state().setLanguage(language);
    signUp();
    // The first screenshot is taken 12 s in, with the countdown at 48 and four checks done.
    clock.advance(12s);
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("verification-") + suffix).isEmpty());

    auth.verify(kEmail);
    // One failed write is enough: the check at 15 s shows the notice.
    documents.failNext(QStringLiteral("set"), cv::cloud::CloudError(QStringLiteral("unavailable")));
    clock.advance(3s);
    settle();
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(noticeText()->text(),
              language == AppLanguage::ja
                  ? QStringLiteral("認証はできましたが、プロフィールを保存できませんでした。接続を確認して待ってください。")
                  : QStringLiteral("Your email is verified, but your profile could not be saved yet. Check your connection and "
                                   "keep this screen open."));
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("verification-notice-") + suffix).isEmpty());
}

// The name generator makes the test names end in ja and en.
INSTANTIATE_TEST_SUITE_P(Languages, VerificationScreenshots, ::testing::Values(AppLanguage::ja, AppLanguage::en),
                         [](const auto& info) { return info.param == AppLanguage::ja ? std::string("ja") : std::string("en"); });

} // namespace
