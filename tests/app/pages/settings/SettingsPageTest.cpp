/*
 * Checks the settings page alone in a 1280 by 648 window styled by the theme, with every callback
 * replaced by a recorder. Button callbacks count into calls by name, the language callback appends
 * to chosen, and onLogout runs the fixture's logout coroutine. That coroutine counts its start,
 * waits on LogoutHold until the test releases it, waits one more time on nextTurn, then either
 * throws an auth error or counts a finished logout, so a test can press log out while earlier
 * logouts are still pending. The tests cover the texts for each plan and language, which callback
 * each button runs, when the return button shows, the language choice, overlapping and failing
 * logouts, and the bottom margin after scrolling.
 */
#include "look/LanguageSelector.h"
#include "look/MaterialIcon.h"
#include "look/Theme.h"
#include "pages/settings/SettingsPage.h"

#include <corvalind/cloud/CloudError.h>
#include <support/FakeCloud.h>
#include <support/Widgets.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using briefing::AppLanguage;
using cv::test::settle;

namespace {

// Keeps the page's logouts waiting until the test releases them.
struct LogoutHold {
    // Once this is set, later awaiters do not suspend at all, so logouts started after the release
    // run straight through.
    bool released = false;
    // Handles of logouts suspended before the release, resumed in the order they began waiting.
    std::vector<std::coroutine_handle<>> waiting;

    void release()
    {
        released = true;
        // waiting is emptied before any handle resumes, so resuming a coroutine cannot change the
        // list being walked.
        for (std::coroutine_handle<> handle : std::exchange(waiting, {}))
            handle.resume();
    }
};

// Trivially destructible on purpose: GCC 12 destroys a co_awaited temporary twice.
struct HoldAwaiter {
    LogoutHold* hold;
    // When await_ready is false, await_suspend stores the handle and returns void, so the
    // coroutine stays suspended until release resumes it.
    bool await_ready() const noexcept { return hold->released; }
    void await_suspend(std::coroutine_handle<> handle) { hold->waiting.push_back(handle); }
    void await_resume() const noexcept {}
};

// The page alone, in the look of the app, in the page area of the runner's window;
// each input counts its calls.
class Settings : public ::testing::Test {
protected:
    // onLogout hands the coroutine's task to the page. The other callbacks only record, so the
    // effect of each input is seen through calls and chosen.
    void SetUp() override
    {
        briefing::theme::applyTo(window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new briefing::SettingsPage({
                                              .onLanguageChanged = [this](AppLanguage l) { chosen.push_back(l); },
                                              .onChangeInterests = [this] { ++calls["onChangeInterests"]; },
                                              .onComparePlans = [this] { ++calls["onComparePlans"]; },
                                              .onBackToBriefing = [this] { ++calls["onBackToBriefing"]; },
                                              .onReturnToFree = [this] { ++calls["onReturnToFree"]; },
                                              .onLogout = [this] { return logout(); },
                                          },
                                          &window);
        layout->addWidget(page);
        // Japanese and no preview are set before the window is shown, which is the starting state
        // for tests that never call build.
        build(AppLanguage::ja, false);
        window.resize(1280, 648);
        window.show();
    }

    void build(AppLanguage language, bool preview)
    {
        page->setInputs({.language = language, .isPlusPreview = preview});
        window.layout()->activate();
    }

    // The call is counted first, so a logout counts as started even while it is held. The failure
    // or the finish comes only after both waits.
    QCoro::Task<> logout()
    {
        ++calls["onLogout"];
        co_await HoldAwaiter{&hold};
        co_await cv::test::nextTurn();
        if (failLogout)
            throw cv::cloud::AuthError(QStringLiteral("network-request-failed"));
        ++logoutsFinished;
    }

    QAbstractButton* button(const char* name) const
    {
        return cv::test::findByName<QAbstractButton>(page, QString::fromLatin1(name));
    }

    QWidget window;
    briefing::SettingsPage* page = nullptr;
    // std::map compares whole, so in the controls test any call to another callback makes the map
    // differ from its single expected entry.
    std::map<std::string, int> calls;
    std::vector<AppLanguage> chosen;
    LogoutHold hold;
    bool failLogout = false;
    int logoutsFinished = 0;
};

struct PageCase {
    const char* name;
    AppLanguage language;
    bool preview;
    // What the current-plan card shows after its label.
    QStringList currentPlan;
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

// Builds the full expected list: the fixed texts for the language, then the case's plan-card
// texts, then the log-out caption. For example, freeEn gives eleven fixed texts, three plan texts
// and Log out, fifteen in all.
QStringList expectedTexts(const PageCase& c)
{
    const bool ja = c.language == AppLanguage::ja;
    QStringList texts;
    if (ja)
        texts << QStringLiteral("ニュースに戻る") << QStringLiteral("設定") << QStringLiteral("自分に合う形へ、\nいつでも変更。")
              << QStringLiteral("言語やプランをここから確認・変更できます。デモ版では端末に保存されません。")
              << QStringLiteral("ニュースの好み") << QStringLiteral("優先して読みたい話題を変更できます。")
              << QStringLiteral("興味を変更する") << QStringLiteral("表示言語") << QStringLiteral("日本語")
              << QStringLiteral("English") << QStringLiteral("現在のプラン");
    else
        texts << QStringLiteral("Back to briefing") << QStringLiteral("SETTINGS")
              << QStringLiteral("Make Corvalind yours,\nanytime.")
              << QStringLiteral("Review or change your language and plan here. Demo settings are not saved to your device.")
              << QStringLiteral("News preferences") << QStringLiteral("Change the topics you want to see first.")
              << QStringLiteral("Change interests") << QStringLiteral("Display language") << QStringLiteral("日本語")
              << QStringLiteral("English") << QStringLiteral("Current plan");
    texts << c.currentPlan << (ja ? QStringLiteral("ログアウト") : QStringLiteral("Log out"));
    return texts;
}

class SettingsTexts : public Settings, public ::testing::WithParamInterface<PageCase> {};

TEST_P(SettingsTexts, ShowsEveryTextInOrderAndNamesEveryControl)
{
    const PageCase& c = GetParam();
    // Built in the other state first: the card follows the last inputs.
    build(c.language, !c.preview);
    build(c.language, c.preview);
    EXPECT_EQ(cv::test::visibleTexts(page), expectedTexts(c));
    for (QAbstractButton* control : page->findChildren<QAbstractButton*>())
        EXPECT_EQ(control->accessibleName(), cv::test::caption(control)) << control->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CurrentPlan, SettingsTexts,
    ::testing::Values(PageCase{"freeJa",
                               AppLanguage::ja,
                               false,
                               {QStringLiteral("Free"), QStringLiteral("詳細設定は3個まで。決済は行われません。"),
                                QStringLiteral("プランを比較する")}},
                      PageCase{"freeEn",
                               AppLanguage::en,
                               false,
                               {QStringLiteral("Free"),
                                QStringLiteral("Includes up to three detailed preferences. No payment is made."),
                                QStringLiteral("Compare plans")}},
                      PageCase{"previewJa",
                               AppLanguage::ja,
                               true,
                               {QStringLiteral("Corvalind+（デモ）"),
                                QStringLiteral("Plusのニュースを表示中です。これは決済を行わない体験用表示です。"),
                                QStringLiteral("プランを比較する"), QStringLiteral("Free表示に戻す")}},
                      // The plan's name reads the same in English.
                      PageCase{"previewEn",
                               AppLanguage::en,
                               true,
                               {QStringLiteral("Corvalind+（デモ）"),
                                QStringLiteral("You are viewing the Plus briefing. This is a payment-free preview."),
                                QStringLiteral("Compare plans"), QStringLiteral("Return to Free view")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ControlCase {
    const char* control;
    const char* input;
    bool preview; // the return button is there only while previewing
    friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.control; }
};

class SettingsControls : public Settings, public ::testing::WithParamInterface<ControlCase> {};

// The preview flag is set first so the return button exists for its case. Then the whole calls map
// must hold one entry with one call, and no language may be chosen.
TEST_P(SettingsControls, EachRunsItsOwnInputOnce)
{
    build(AppLanguage::ja, GetParam().preview);
    ASSERT_TRUE(cv::test::click(button(GetParam().control)));
    settle();
    EXPECT_EQ(calls, (std::map<std::string, int>{{GetParam().input, 1}}));
    EXPECT_TRUE(chosen.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, SettingsControls,
                         ::testing::Values(ControlCase{"settings-back", "onBackToBriefing", false},
                                           ControlCase{"settings-change-interests", "onChangeInterests", false},
                                           ControlCase{"settings-compare-plans", "onComparePlans", false},
                                           ControlCase{"settings-return-to-free", "onReturnToFree", true},
                                           ControlCase{"settings-logout", "onLogout", false}),
                         [](const auto& info) {
                             // Hyphens are not accepted in gtest parameter names, so they become
                             // underscores: settings-back becomes settings_back.
                             std::string name = info.param.control;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The button is hidden rather than removed. After the preview is switched off the same pointer
// still works, reports not visible and cannot be clicked.
TEST_F(Settings, ReturnToFreeIsOfferedOnlyWhilePreviewing)
{
    build(AppLanguage::en, true);
    QAbstractButton* returnToFree = button("settings-return-to-free");
    ASSERT_TRUE(returnToFree->isVisibleTo(page));
    build(AppLanguage::en, false);
    EXPECT_FALSE(returnToFree->isVisibleTo(page));
    EXPECT_FALSE(cv::test::click(returnToFree));
    // Updated in place: it is the same button when the preview comes back.
    build(AppLanguage::en, true);
    EXPECT_EQ(button("settings-return-to-free"), returnToFree);
    EXPECT_TRUE(returnToFree->isVisibleTo(page));
}

// Clicking the Japanese segment, already selected, passes nothing on. Clicking English passes
// English once, yet Japanese stays checked because the selection moves only through setInputs.
TEST_F(Settings, OnlyTheOtherLanguageIsPassedOn)
{
    auto* selector = page->findChild<briefing::LanguageSelector*>();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(cv::test::click(selector->segment(AppLanguage::ja)));
    EXPECT_TRUE(chosen.empty());
    ASSERT_TRUE(cv::test::click(selector->segment(AppLanguage::en)));
    EXPECT_EQ(chosen, std::vector<AppLanguage>{AppLanguage::en});
    EXPECT_TRUE(selector->segment(AppLanguage::ja)->isChecked()) << "the selection follows the inputs only";
}

// Neither logout can finish while the hold is in place, so after two presses both are running.
// Releasing the hold resumes both, and both count as finished.
TEST_F(Settings, LogOutStaysEnabledWhileItRunsSoASecondPressStartsASecondLogout)
{
    QAbstractButton* logout = button("settings-logout");
    ASSERT_TRUE(cv::test::click(logout));
    settle();
    EXPECT_EQ(calls["onLogout"], 1);
    EXPECT_EQ(logoutsFinished, 0);
    EXPECT_TRUE(logout->isEnabled());
    ASSERT_TRUE(cv::test::click(logout));
    settle();
    EXPECT_EQ(calls["onLogout"], 2);

    hold.release();
    settle();
    EXPECT_EQ(logoutsFinished, 2);
    EXPECT_TRUE(logout->isEnabled());
}

TEST_F(Settings, AFailedLogOutIsReportedOnStandardErrorAndThePageStaysUsable)
{
    // The hold is released before the press, so the logout runs to its throw without waiting.
    failLogout = true;
    hold.release();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(cv::test::click(button("settings-logout")));
    settle();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The page must report the uncaught error with this prefix.
    EXPECT_NE(errors.find("unhandled error in logging out: network-request-failed"), std::string::npos) << errors;

    // After the failure, other buttons still work and a later logout can succeed, giving two
    // starts and one finish.
    ASSERT_TRUE(cv::test::click(button("settings-back")));
    EXPECT_EQ(calls["onBackToBriefing"], 1);
    failLogout = false;
    ASSERT_TRUE(cv::test::click(button("settings-logout")));
    settle();
    EXPECT_EQ(calls["onLogout"], 2);
    EXPECT_EQ(logoutsFinished, 1);
}

TEST_F(Settings, TheLastButtonScrollsClearOfTheBottomEdge)
{
    // The preview is on, which adds the return button to the card, and the window is only 480
    // tall, so the page must scroll. After scrolling to the end, the log-out button's bottom must
    // sit at least 48 pixels above the viewport's bottom.
    build(AppLanguage::en, true);
    window.resize(1280, 480);
    window.layout()->activate();
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page should be taller than the window";
    bar->setValue(bar->maximum());
    QAbstractButton* logout = button("settings-logout");
    EXPECT_LE(logout->mapTo(scroll->viewport(), QPoint(0, logout->height())).y(), scroll->viewport()->height() - 48);
}

} // namespace
