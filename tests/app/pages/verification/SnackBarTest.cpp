/*
 * Tests the snack bar, a short-lived message placed in a top-level window and timed by a virtual
 * clock so every deadline is exact. Before each test the fixture builds a 1000x600 window with one
 * child widget and shows it. hostOf maps a widget to its top-level window, showMessage places a
 * bar in that host and starts a timeout on the clock, and shownIn reports the bar a window
 * currently holds. The tests check placement and resizing, that a new message replaces the old
 * one, that the timeout hides the bar and leaves no timer, and that the bar reads as an alert.
 */
#include "look/SnackBar.h"

#include <support/VirtualClock.h>
#include <support/Widgets.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

using briefing::SnackBar;
using cv::test::settle;

namespace {

class SnackBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(1000, 600);
        inner = new QWidget(&window);
        // The window must be shown before the tests run, or no child could ever report isVisible()
        // as true.
        window.show();
    }

    cv::test::VirtualClock clock;
    QWidget window;
    QWidget* inner = nullptr;
};

TEST_F(SnackBarTest, TheHostIsTheTopLevelWindow)
{
    EXPECT_EQ(SnackBar::hostOf(inner), &window);
    EXPECT_EQ(SnackBar::hostOf(&window), &window);
    // A null widget has no host, so the result is null as well.
    EXPECT_EQ(SnackBar::hostOf(nullptr), nullptr);
}

TEST_F(SnackBarTest, ShowsAtTheBottomForItsDurationAndFollowsTheWindow)
{
    SnackBar* bar = SnackBar::showMessage(SnackBar::hostOf(inner), QStringLiteral("再送できませんでした。"), clock);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SnackBar::shownIn(&window), bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), QStringLiteral("再送できませんでした。"));
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("再送できませんでした。"));
    // In the 600-high window the bar must sit wholly in the lower half: its top below 300 and its
    // bottom above 600.
    EXPECT_GT(bar->geometry().top(), window.height() / 2);
    EXPECT_LT(bar->geometry().bottom(), window.height());
    EXPECT_EQ(bar->geometry().center().x(), window.rect().center().x());

    window.resize(500, 400);
    // settle lets the resize reach the bar so it places itself again; in the 500x400 window it
    // must fit the width and keep its top below 200.
    settle();
    EXPECT_LE(bar->geometry().right(), window.width());
    EXPECT_LT(bar->geometry().bottom(), 400);
    EXPECT_GT(bar->geometry().top(), 200);

    // One millisecond short of kDuration the bar is still shown; the last millisecond hides it and
    // must leave no timer running.
    clock.advance(SnackBar::kDuration - std::chrono::milliseconds(1));
    EXPECT_EQ(SnackBar::shownIn(&window), bar);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(SnackBar::shownIn(&window), nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(SnackBarTest, ANewMessageReplacesTheOneShown)
{
    SnackBar::showMessage(&window, QStringLiteral("first"), clock);
    clock.advance(std::chrono::seconds(2));
    SnackBar* second = SnackBar::showMessage(&window, QStringLiteral("second"), clock);
    // The second message arrives 2 s into the first one's time; one child and one active timer
    // mean the first bar and its timeout are both gone.
    EXPECT_EQ(window.findChildren<SnackBar*>().size(), 1);
    EXPECT_EQ(SnackBar::shownIn(&window), second);
    EXPECT_EQ(second->text(), QStringLiteral("second"));
    EXPECT_EQ(clock.activeTimers(), 1);
    // The second keeps its full time.
    clock.advance(SnackBar::kDuration - std::chrono::milliseconds(1));
    EXPECT_EQ(SnackBar::shownIn(&window), second);
}

TEST_F(SnackBarTest, ReadsToAssistiveTechnologyAsAnAlertWithItsMessage)
{
    SnackBar* bar = SnackBar::showMessage(&window, QStringLiteral("もう一度登録してください。"), clock);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("もう一度登録してください。"));
}

} // namespace
