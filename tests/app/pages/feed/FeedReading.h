/*
 * Test helpers that read back what a feed widget shows and build the lists to compare it with.
 * shownGroups visits each NewsGrid under the feed and collects, for each grid, the number and
 * headline label texts of the cards visible to the feed. headlinesOf and numbersFrom produce the
 * matching expected headlines and zero-padded numbers.
 */
#pragma once

#include "pages/feed/NewsCard.h"
#include "pages/feed/NewsGrid.h"

#include <QLabel>
#include <QStringList>

#include <vector>

// What the reader sees of the feed's story groups, in order.
struct ShownGroup {
    QStringList numbers;
    QStringList headlines;
};

inline std::vector<ShownGroup> shownGroups(const QWidget* feed)
{
    std::vector<ShownGroup> groups;
    for (const briefing::NewsGrid* grid : feed->findChildren<briefing::NewsGrid*>()) {
        ShownGroup group;
        for (const briefing::NewsCard* card : grid->findChildren<briefing::NewsCard*>()) {
            // Hidden cards are skipped, so cards a grid keeps but does not show are not counted.
            if (!card->isVisibleTo(feed))
                continue;
            group.numbers << card->findChild<QLabel*>(QStringLiteral("news-card-number"))->text();
            group.headlines << card->findChild<QLabel*>(QStringLiteral("news-card-headline"))->text();
        }
        // A grid with no visible card still adds an empty group, so there is one entry per grid.
        groups.push_back(group);
    }
    return groups;
}

inline QStringList headlinesOf(std::span<const briefing::NewsItem> items)
{
    QStringList headlines;
    for (const briefing::NewsItem& item : items)
        headlines << item.headline.toString();
    return headlines;
}

inline QStringList numbersFrom(int first, int last)
{
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers << QString::number(n).rightJustified(2, QLatin1Char('0'));
    return numbers;
}
