// The page column measured against the window: the width rule takes the whole page area
// below the brand header, whether or not a scroll bar stands in it.
#include "app/shell/ShellFixture.h"
#include "look/PagePadding.h"
#include "look/ScrollingPage.h"

#include <QScrollBar>

using briefing::Screen;

namespace {

struct ColumnCase {
    const char* name;
    Screen screen;
    int windowWidth;
    int contentLeft;
    int contentWidth;
    // The page is longer than the window, so a scroll bar takes room beside the column.
    bool scrolls;
    friend void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }
};

class PageColumn : public ShellFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(PageColumn, IsCentredInTheWindowWithTheContentWidthOfTheRule)
{
    const ColumnCase& c = GetParam();
    app->resize(c.windowWidth, 720);
    goTo(c.screen);
    settle();
    ASSERT_EQ(page(c.screen)->width(), c.windowWidth);
    auto* scrolling = page(c.screen)->findChild<briefing::ScrollingPage*>();
    ASSERT_NE(scrolling, nullptr);
    const QWidget* body = scrolling->body();
    EXPECT_EQ(body->mapTo(app.get(), QPoint(0, 0)).x(), c.contentLeft);
    EXPECT_EQ(body->width(), c.contentWidth);
    EXPECT_EQ(scrolling->verticalScrollBar()->isVisible(), c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(Widths, PageColumn,
                         ::testing::Values(
                             // The 1040 pages: 24 on each side below 720, 40 from 720; capped at 1040 (960 of content).
                             ColumnCase{"feed700", Screen::feed, 700, 24, 652, true},
                             ColumnCase{"feed720", Screen::feed, 720, 40, 640, true},
                             ColumnCase{"feed1600", Screen::feed, 1600, 320, 960, true},
                             ColumnCase{"interests700", Screen::interests, 700, 24, 652, true},
                             ColumnCase{"interests720", Screen::interests, 720, 40, 640, true},
                             ColumnCase{"interests1600", Screen::interests, 1600, 320, 960, true},
                             ColumnCase{"account700", Screen::account, 700, 24, 652, false},
                             ColumnCase{"account1600", Screen::account, 1600, 320, 960, false},
                             ColumnCase{"verification720", Screen::verification, 720, 40, 640, false},
                             ColumnCase{"confirmation1600", Screen::confirmation, 1600, 320, 960, false},
                             // The 760 pages: the same up to 760, then capped at 760 (680 of content).
                             ColumnCase{"plan700", Screen::plus, 700, 24, 652, true},
                             ColumnCase{"plan720", Screen::plus, 720, 40, 640, true},
                             ColumnCase{"plan1600", Screen::plus, 1600, 460, 680, true},
                             ColumnCase{"settings700", Screen::settings, 700, 24, 652, true},
                             ColumnCase{"settings720", Screen::settings, 720, 40, 640, true},
                             ColumnCase{"settings1600", Screen::settings, 1600, 460, 680, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The verification and confirmation pages narrow their body further, centred in the page
// column and without side padding of its own.
class NarrowColumn : public ShellFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(NarrowColumn, IsCentredInThePageColumnAndNoWiderThanItsCap)
{
    const ColumnCase& c = GetParam();
    app->resize(c.windowWidth, 720);
    goTo(c.screen);
    settle();
    auto* scrolling = page(c.screen)->findChild<briefing::ScrollingPage*>();
    ASSERT_NE(scrolling, nullptr);
    const auto* narrow = scrolling->body()->findChild<briefing::PagePadding*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(narrow, nullptr);
    const QWidget* body = narrow->content();
    EXPECT_EQ(body->mapTo(app.get(), QPoint(0, 0)).x(), c.contentLeft);
    EXPECT_EQ(body->width(), c.contentWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowColumn,
                         ::testing::Values(
                             // At most 560 wide on the verification page and 620 on the confirmation page.
                             ColumnCase{"verification1600", Screen::verification, 1600, 520, 560, false},
                             ColumnCase{"verification720", Screen::verification, 720, 80, 560, false},
                             ColumnCase{"confirmation1600", Screen::confirmation, 1600, 490, 620, false},
                             ColumnCase{"confirmation700", Screen::confirmation, 700, 40, 620, false},
                             // Narrower than the cap, it is the page column.
                             ColumnCase{"confirmation600", Screen::confirmation, 600, 24, 552, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
