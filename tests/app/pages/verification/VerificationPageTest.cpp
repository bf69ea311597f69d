/*
 * Tests the verification page on its own, fed the way the shell feeds it, with a virtual clock, a
 * FakeCore and three action callbacks that count their calls. Each action takes the next scripted
 * Outcome from its deque; when the deque is empty, a check fails as not verified and a resend
 * succeeds. play ends each call after one event-loop turn, or later if it has a gate, so the tests
 * call settle before reading results. feed(true) enters the screen, which starts a 60-second
 * resend countdown and a 3-second poll; feed(false) leaves it. The tests then read the button
 * caption, the notice and the snack bar.
 */
#include "look/SnackBar.h"
#include "pages/verification/VerificationPage.h"

#include <corvalind/cloud/CloudError.h>
#include <support/FakeCloud.h>
#include <support/VirtualClock.h>
#include <support/Widgets.h>

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <stdexcept>

using briefing::AppLanguage;
using briefing::VerificationPage;
using cv::cloud::AuthError;
using cv::cloud::CloudError;
using namespace std::chrono_literals;
using cv::test::Gate;
using cv::test::settle;

namespace {

// How one call of an action ends: after a turn of the event loop, or once its gate
// opens, with success or an error.
struct Outcome {
    // A null error means the call succeeds.
    std::exception_ptr error;
    // With a gate, the call stays under way until the test opens it, so the clock can run while
    // the call is pending.
    std::optional<Gate> gate;
};

Outcome notVerified()
{
    // This is how a check ends while the address is still unverified; the tests expect no notice
    // for it.
    return {std::make_exception_ptr(AuthError(QStringLiteral("email-not-verified")))};
}

QCoro::Task<> play(Outcome outcome)
{
    // Even an immediate outcome ends asynchronously, which is why the tests call settle before
    // they read a result.
    co_await cv::test::nextTurn();
    if (outcome.gate)
        co_await cv::test::passGate(*outcome.gate);
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}

// The page on its own, fed by the test as the shell feeds it, on a virtual clock. The
// shell's operations are stand-ins that end as the test scripts them: a check fails as
// "not yet verified" and a resend succeeds unless told otherwise.
class VerificationPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambdas capture this. page is declared after the counters and deques, so it is
        // destroyed before them and the capture stays valid for as long as the page lives.
        page = std::make_unique<VerificationPage>(clock, core,
                                                  briefing::VerificationPageActions{
                                                      .onBack = [this] { ++backs; },
                                                      .onCompleteVerification =
                                                          [this] {
                                                              ++checks;
                                                              return play(next(checkOutcomes, notVerified()));
                                                          },
                                                      .onResendVerification =
                                                          [this] {
                                                              ++resends;
                                                              return play(next(resendOutcomes, Outcome{}));
                                                          },
                                                  });
        page->resize(900, 800);
        page->show();
    }

    void feed(bool active)
    {
        // Only language and active vary between calls; every feed gives the same pending email.
        page->setInputs({
            .language = language,
            .pendingEmail = QStringLiteral("reader@example.com"),
            .active = active,
        });
    }

    // The next scripted outcome, else the usual one.
    static Outcome next(std::deque<Outcome>& outcomes, Outcome usual)
    {
        // An empty deque means nothing is scripted, so the usual outcome is returned.
        if (outcomes.empty())
            return usual;
        Outcome outcome = outcomes.front();
        outcomes.pop_front();
        return outcome;
    }

    QAbstractButton* resendButton() const
    {
        return cv::test::findByName<QAbstractButton>(page.get(), QStringLiteral("verification-resend"));
    }
    QString resendLabel() const { return cv::test::caption(resendButton()); }
    QWidget* notice() const { return cv::test::findByName<QWidget>(page.get(), QStringLiteral("verification-notice")); }
    QString noticeText() const
    {
        const auto* text = cv::test::findByName<QLabel>(page.get(), QStringLiteral("verification-notice-text"));
        // A hidden notice reads as an empty string, so the tests compare against QString() to mean
        // that no notice is shown.
        return notice()->isVisibleTo(page.get()) ? text->text() : QString();
    }

    // Enters the screen and lets the countdown run out.
    void enterAndWaitForResend()
    {
        feed(true);
        // After 60 s the countdown has reached zero; by then the poll has also made 20 checks, at
        // 3 s, 6 s and so on up to 60 s.
        clock.advance(60s);
        // An ASSERT inside a void helper only returns from the helper, so the calling test goes on
        // after a failure here.
        ASSERT_TRUE(resendButton()->isEnabled());
    }

    cv::test::FakeCore core;
    cv::test::VirtualClock clock;
    AppLanguage language = AppLanguage::ja;
    std::deque<Outcome> checkOutcomes;
    std::deque<Outcome> resendOutcomes;
    int checks = 0;
    int resends = 0;
    int backs = 0;
    std::unique_ptr<VerificationPage> page;
};

const QString kEnNotice = QStringLiteral(
    "Your email is verified, but your profile could not be saved yet. Check your connection and keep this screen open.");
const QString kJaNotice =
    QStringLiteral("認証はできましたが、プロフィールを保存できませんでした。接続を確認して待ってください。");

TEST_F(VerificationPageTest, CreatedWhileAnotherScreenIsShownRunsNothing)
{
    feed(false);
    clock.advance(120s);
    // startedTimers counts every timer ever started, so 0 proves that nothing was armed, not
    // merely that nothing is still running.
    EXPECT_EQ(clock.startedTimers(), 0);
    EXPECT_EQ(checks, 0);
    // Even with nothing running, the caption shows the full 60.
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
}

TEST_F(VerificationPageTest, CountdownRunsFrom60AndOffersTheResendAfter60Seconds)
{
    feed(true);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    EXPECT_FALSE(resendButton()->isEnabled());
    clock.advance(999ms);
    // The caption changes only on whole seconds: at 999 ms it still reads 60, and at 1000 ms it
    // reads 59.
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    clock.advance(1ms);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 59 秒"));
    clock.advance(58s);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 1 秒"));
    EXPECT_FALSE(resendButton()->isEnabled());
    clock.advance(1s);
    EXPECT_EQ(resendLabel(), QStringLiteral("認証メールを再送する"));
    EXPECT_TRUE(resendButton()->isEnabled());
    EXPECT_EQ(resendButton()->accessibleName(), QStringLiteral("認証メールを再送する"));
    // The countdown's timer is gone; only the poll runs on.
    EXPECT_EQ(clock.activeTimers(), 1);
}

TEST_F(VerificationPageTest, ARebuildWhileShownRenamesButRestartsNothing)
{
    feed(true);
    clock.advance(10s);
    language = AppLanguage::en;
    feed(true);
    EXPECT_EQ(resendLabel(), QStringLiteral("Resend in 50 s"));
    EXPECT_EQ(resendButton()->accessibleName(), QStringLiteral("Resend in 50 s"));
    // Two timers were started, the countdown and the poll, both by the first feed. The second feed
    // keeps them running and only renames, so 10 s in the caption reads 50.
    EXPECT_EQ(clock.startedTimers(), 2);
    EXPECT_TRUE(cv::test::showsText(page.get(), QStringLiteral("Verify your email")));
}

TEST_F(VerificationPageTest, ChecksEveryThreeSecondsAndShowsNothingWhileUnverified)
{
    feed(true);
    clock.advance(2999ms);
    EXPECT_EQ(checks, 0);
    clock.advance(1ms);
    // The first check comes at exactly 3 s. Another 27 s brings the clock to 30 s, which makes 10
    // checks.
    EXPECT_EQ(checks, 1);
    clock.advance(27s);
    EXPECT_EQ(checks, 10);
    EXPECT_EQ(noticeText(), QString());
}

TEST_F(VerificationPageTest, ACheckSlowerThanThePollIsNotDoubled)
{
    Gate gate;
    // The first check is held open; the poll ticks at 6, 9 and 12 s find it still under way and
    // start nothing.
    checkOutcomes.push_back({notVerified().error, gate});
    feed(true);
    clock.advance(3s);
    ASSERT_EQ(checks, 1);
    clock.advance(9s);
    EXPECT_EQ(checks, 1);
    gate.open();
    settle();
    // Opening the gate makes up for none of the skipped ticks; the next check comes at the 15 s
    // tick.
    EXPECT_EQ(checks, 1);
    clock.advance(3s);
    EXPECT_EQ(checks, 2);
}

TEST_F(VerificationPageTest, ASuccessfulCheckEndsThePoll)
{
    // An empty Outcome is a successful check, and after it the poll stops.
    checkOutcomes.push_back({});
    feed(true);
    clock.advance(3s);
    settle();
    ASSERT_EQ(checks, 1);
    clock.advance(30s);
    EXPECT_EQ(checks, 1);
    // The countdown goes on until the shell moves to another screen.
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 27 秒"));
}

TEST_F(VerificationPageTest, AProfileThatCouldNotBeSavedShowsTheNoticeInTheLanguageOfThatMoment)
{
    const struct {
        AppLanguage language;
        QString notice;
    } cases[] = {{AppLanguage::ja, kJaNotice}, {AppLanguage::en, kEnNotice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        // Calling SetUp again replaces the page. The clock and the call counter carry over from
        // the previous case, so checks is reset here.
        SetUp();
        checks = 0;
        language = c.language;
        // A CloudError from the check is the failure for which the page shows the notice.
        checkOutcomes = {{std::make_exception_ptr(CloudError(QStringLiteral("unavailable")))}};
        feed(true);
        clock.advance(3s);
        settle();
        EXPECT_EQ(noticeText(), c.notice);
        // The notice keeps its language; the poll goes on and repeats the completion.
        language = c.language == AppLanguage::ja ? AppLanguage::en : AppLanguage::ja;
        feed(true);
        EXPECT_EQ(noticeText(), c.notice);
        clock.advance(3s);
        EXPECT_EQ(checks, 2);
    }
}

TEST_F(VerificationPageTest, LeavingStopsBothAndComingBackStartsAfresh)
{
    // Only the first check, at 3 s, fails with a CloudError; the later checks fail as not
    // verified, and the notice stays up.
    checkOutcomes = {{std::make_exception_ptr(CloudError(QStringLiteral("unavailable")))}};
    feed(true);
    clock.advance(30s);
    settle();
    ASSERT_EQ(noticeText(), kJaNotice);
    ASSERT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 30 秒"));
    const int checksBefore = checks;

    feed(false);
    // Leaving stops both timers and freezes the caption at its value.
    EXPECT_EQ(clock.activeTimers(), 0);
    clock.advance(120s);
    EXPECT_EQ(checks, checksBefore);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 30 秒"));

    feed(true);
    // Coming back resets the countdown to 60, hides the notice and restarts the poll, whose first
    // check again comes 3 s later.
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    EXPECT_FALSE(resendButton()->isEnabled());
    EXPECT_EQ(noticeText(), QString());
    clock.advance(2999ms);
    EXPECT_EQ(checks, checksBefore);
    clock.advance(1ms);
    EXPECT_EQ(checks, checksBefore + 1);
}

TEST_F(VerificationPageTest, ACheckUnderWayWhenLeavingRunsToItsEnd)
{
    Gate gate;
    checkOutcomes.push_back({std::make_exception_ptr(CloudError(QStringLiteral("unavailable"))), gate});
    feed(true);
    clock.advance(3s);
    // The check is still held when the screen is left; its result is still shown once it ends.
    feed(false);
    gate.open();
    settle();
    EXPECT_EQ(noticeText(), kJaNotice);
    // Coming back clears it; the flag of the finished check no longer holds checks back.
    feed(true);
    EXPECT_EQ(noticeText(), QString());
    clock.advance(3s);
    EXPECT_EQ(checks, 2);
}

TEST_F(VerificationPageTest, ACheckFromAnEarlierVisitLeavesTheNextVisitAlone)
{
    // It may have ended for a reader who is no longer the one on the screen: the visit
    // under way keeps its poll and shows no notice.
    const struct {
        const char* name;
        std::exception_ptr error;
    } cases[] = {
        {"completed", nullptr},
        {"profile not saved", std::make_exception_ptr(CloudError(QStringLiteral("unavailable")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        checks = 0;
        Gate gate;
        checkOutcomes = {{c.error, gate}};
        feed(true);
        clock.advance(3s);
        ASSERT_EQ(checks, 1);
        feed(false);
        // Leaving and coming back at the same moment starts a new visit while the earlier check is
        // still held. Neither a success nor a failure from that check may stop the new poll or
        // show the notice.
        feed(true);
        gate.open();
        settle();
        EXPECT_EQ(noticeText(), QString());
        clock.advance(3s);
        // Re-entry happened at 3 s, so the new visit's first check comes at 6 s.
        EXPECT_EQ(checks, 2);
    }
}

TEST_F(VerificationPageTest, WithoutACloudAppNothingStarts)
{
    // Without a cloud app, entering starts no timer, leaves the caption at 60 and keeps the button
    // disabled.
    core.setHasApp(false);
    feed(true);
    clock.advance(120s);
    EXPECT_EQ(clock.startedTimers(), 0);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    EXPECT_FALSE(resendButton()->isEnabled());
}

TEST_F(VerificationPageTest, ASuccessfulResendStartsTheCountdownAgain)
{
    Gate gate;
    // The resend is held. While it is under way the button stays disabled and keeps its resend
    // caption, and a success restarts the countdown from 60.
    resendOutcomes.push_back({{}, gate});
    enterAndWaitForResend();
    ASSERT_TRUE(cv::test::click(resendButton()));
    EXPECT_EQ(resends, 1);
    EXPECT_FALSE(resendButton()->isEnabled());
    EXPECT_EQ(resendLabel(), QStringLiteral("認証メールを再送する"));
    gate.open();
    settle();
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    EXPECT_FALSE(resendButton()->isEnabled());
    clock.advance(60s);
    EXPECT_TRUE(resendButton()->isEnabled());
    // A successful resend shows no snack bar.
    EXPECT_EQ(briefing::SnackBar::shownIn(page.get()), nullptr);
}

TEST_F(VerificationPageTest, ARefusedResendShowsASnackBarAndOffersTheResendAgainAtOnce)
{
    const struct {
        AppLanguage language;
        std::optional<QString> message;
        QString shown;
    } cases[] = {
        {AppLanguage::ja, QStringLiteral("もう一度登録してください。"), QStringLiteral("もう一度登録してください。")},
        {AppLanguage::en, QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")},
        {AppLanguage::en, std::nullopt, QStringLiteral("再送できませんでした。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        language = c.language;
        SetUp();
        resendOutcomes = {{std::make_exception_ptr(AuthError(QStringLiteral("too-many-requests"), c.message))}};
        enterAndWaitForResend();
        const int timersBefore = clock.startedTimers();
        ASSERT_TRUE(cv::test::click(resendButton()));
        settle();
        const briefing::SnackBar* bar = briefing::SnackBar::shownIn(page.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), c.shown);
        EXPECT_EQ(bar->accessibleName(), c.shown);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(resendButton()->isEnabled());
        EXPECT_EQ(resendLabel(), language == AppLanguage::ja ? QStringLiteral("認証メールを再送する")
                                                             : QStringLiteral("Resend verification email"));
        // Only the snack bar's own timeout was started: the countdown stays at 0.
        EXPECT_EQ(clock.startedTimers(), timersBefore + 1);
    }
}

TEST_F(VerificationPageTest, AResendEndingAfterTheScreenWasLeftStartsNoCountdown)
{
    Gate gate;
    resendOutcomes.push_back({{}, gate});
    enterAndWaitForResend();
    ASSERT_TRUE(cv::test::click(resendButton()));
    // The screen is left while the resend is still held. Its later success starts no countdown,
    // and a new visit counts down normally.
    feed(false);
    gate.open();
    settle();
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_EQ(resendLabel(), QStringLiteral("メールを再送できるまで 60 秒"));
    feed(true);
    clock.advance(60s);
    EXPECT_TRUE(resendButton()->isEnabled());
}

TEST_F(VerificationPageTest, OtherFailuresReachTheUnhandledPathAndClearTheFlags)
{
    // A runtime_error is neither an AuthError nor a CloudError, so each call's error reaches the
    // unhandled path, which writes it to stderr with the call's context.
    checkOutcomes = {{std::make_exception_ptr(std::runtime_error("check broke"))}};
    resendOutcomes = {{std::make_exception_ptr(std::runtime_error("resend broke"))}};
    feed(true);
    testing::internal::CaptureStderr();
    clock.advance(60s);
    ASSERT_TRUE(cv::test::click(resendButton()));
    settle();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("unhandled error in checking the e-mail verification: check broke"), std::string::npos) << errors;
    EXPECT_NE(errors.find("unhandled error in resending the verification e-mail: resend broke"), std::string::npos) << errors;
    // The poll went on after the failed check, and the button is offered again.
    EXPECT_EQ(checks, 20);
    EXPECT_TRUE(resendButton()->isEnabled());
    EXPECT_EQ(noticeText(), QString());
    EXPECT_EQ(briefing::SnackBar::shownIn(page.get()), nullptr);
}

TEST_F(VerificationPageTest, CallsUnderWayWhenThePageGoesFindItGone)
{
    Gate checkGate;
    Gate resendGate;
    checkOutcomes = {{std::make_exception_ptr(CloudError(QStringLiteral("unavailable"))), checkGate}};
    resendOutcomes = {{std::make_exception_ptr(AuthError(QStringLiteral("user-not-found"), QStringLiteral("gone"))), resendGate}};
    feed(true);
    clock.advance(60s);
    ASSERT_TRUE(cv::test::click(resendButton()));
    settle();
    // Both calls are parked at their gates when the page is destroyed.
    ASSERT_EQ(checkGate.waiting(), 1);
    ASSERT_EQ(resendGate.waiting(), 1);

    page.reset();
    // Destroying the page stops its timers, and calls ending after it is gone start nothing.
    EXPECT_EQ(clock.activeTimers(), 0);
    checkGate.open();
    resendGate.open();
    settle();
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(VerificationPageTest, BackCallsItsAction)
{
    feed(true);
    ASSERT_TRUE(cv::test::click(cv::test::findByName<QAbstractButton>(page.get(), QStringLiteral("verification-back"))));
    EXPECT_EQ(backs, 1);
}

} // namespace
