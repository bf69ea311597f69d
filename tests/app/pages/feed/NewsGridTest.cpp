/*
 * Tests for NewsGrid in a window of its own. They cover the numbers its cards show from a start
 * number, that an empty list leaves it empty and zero pixels high, and that later calls reuse its
 * cards instead of making new ones. They also check that at several widths each card fills its own
 * row with twelve pixels below it. Each check goes through setInputs and lets the layout settle
 * before reading what is visible.
 */
#include "content/StoryTables.h"
#include "look/SurfaceCard.h"
#include "pages/feed/NewsCard.h"
#include "pages/feed/NewsGrid.h"

#include <support/TextPrinting.h>
#include <support/Widgets.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using briefing::AppLanguage;
using briefing::NewsCard;
using briefing::NewsGrid;
using cv::test::settle;

namespace {

// A grid alone in a shown window of a given width.
class NewsGridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new NewsGrid(&window);
        layout->addWidget(grid);
        // The stretch takes the spare window height, so the grid keeps its own height and an empty
        // grid can be zero pixels high.
        layout->addStretch();
        window.resize(960, 4000);
        window.show();
    }

    void show(std::span<const briefing::NewsItem> items, int startNumber, AppLanguage language = AppLanguage::en)
    {
        grid->setInputs(items, language, startNumber);
        // Lets pending layout and show events run before the caller reads positions or visibility.
        settle();
    }

    QStringList numbers() const
    {
        QStringList shown;
        for (NewsCard* card : grid->findChildren<NewsCard*>()) {
            // Cards kept from a longer list stay as children but hidden, so only the visible ones
            // count.
            if (card->isVisibleTo(&window))
                shown << card->findChild<QLabel*>(QStringLiteral("news-card-number"))->text();
        }
        return shown;
    }

    QWidget window;
    NewsGrid* grid = nullptr;
};

TEST_F(NewsGridFixture, NumbersFromTheStartNumberWithTwoDigits)
{
    show(briefing::discoveryStories(AppLanguage::en).first(2), 9);
    EXPECT_EQ(numbers(), (QStringList{"09", "10"}));
    show(briefing::discoveryStories(AppLanguage::en), 16);
    EXPECT_EQ(numbers(), (QStringList{"16", "17", "18", "19", "20"}));
    show(briefing::forYouStories(AppLanguage::ja), 98, AppLanguage::ja);
    // From 100 on, numbers take three digits and are never cut to two.
    EXPECT_EQ(numbers(), (QStringList{"98", "99", "100", "101", "102", "103", "104", "105"}));
}

TEST_F(NewsGridFixture, AnEmptyListShowsNothing)
{
    show(briefing::essentialStories(AppLanguage::en), 1);
    show({}, 1);
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_TRUE(grid->shownCards().empty());
    EXPECT_EQ(grid->height(), 0);
}

TEST_F(NewsGridFixture, FewerAndMoreStoriesReuseTheSameCards)
{
    show(briefing::forYouStories(AppLanguage::en), 8);
    const std::vector<NewsCard*> first = grid->shownCards();
    ASSERT_EQ(first.size(), 8u);
    // A QPointer becomes null if its card is deleted, which the checks below rely on.
    std::vector<QPointer<NewsCard>> alive(first.begin(), first.end());

    // Three stories leave five cards unused, and these must be hidden, not deleted.
    show(briefing::forYouStories(AppLanguage::en).first(3), 6);
    EXPECT_EQ(numbers(), (QStringList{"06", "07", "08"}));
    show(briefing::forYouStories(AppLanguage::en), 8);
    EXPECT_EQ(grid->shownCards(), first);
    for (const QPointer<NewsCard>& card : alive)
        EXPECT_FALSE(card.isNull());
    // There are still eight cards, so the longer list added no new ones.
    EXPECT_EQ(grid->findChildren<NewsCard*>().size(), 8);
    EXPECT_EQ(first[7]->findChild<QLabel*>(QStringLiteral("news-card-headline"))->text(),
              briefing::forYouStories(AppLanguage::en)[7].headline.toString());
}

class NewsGridWidths : public NewsGridFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NewsGridWidths, OneFullWidthCardPerRowWithTwelvePixelsBelowEach)
{
    window.resize(GetParam(), 6000);
    show(briefing::essentialStories(AppLanguage::ja), 1, AppLanguage::ja);
    const std::vector<NewsCard*> cards = grid->shownCards();
    ASSERT_EQ(cards.size(), 5u);
    int previousBottom = -1;
    for (NewsCard* card : cards) {
        const auto* surface = card->findChild<briefing::SurfaceCard*>();
        // Measures the SurfaceCard inside each card, in the grid's coordinates.
        const QRect box(surface->mapTo(grid, QPoint(0, 0)), surface->size());
        EXPECT_EQ(box.left(), 0);
        EXPECT_EQ(box.width(), grid->width());
        if (previousBottom >= 0) {
            EXPECT_EQ(box.top() - previousBottom, 12);
        }
        // Top plus height is one past the last pixel row, so its difference to the next top is
        // exactly the gap.
        previousBottom = box.top() + box.height();
    }
    // The last card also has its twelve pixels below it, inside the grid.
    EXPECT_EQ(grid->height() - previousBottom, 12);
}

INSTANTIATE_TEST_SUITE_P(Widths, NewsGridWidths, ::testing::Values(320, 652, 960, 1600));

} // namespace
