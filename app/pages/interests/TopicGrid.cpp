/*
 * Builds one tile per catalogue topic in a grid with a fixed number of columns. Each tile's click
 * is forwarded as tapped with that tile's topic. setInputs relabels every tile for the language
 * and lights only the tile that matches the open topic.
 */
#include "pages/interests/TopicGrid.h"

#include "content/InterestCatalogue.h"
#include "pages/interests/TopicTile.h"

#include <QGridLayout>

namespace briefing {

TopicGrid::TopicGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("topic-grid"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kSpacing);
    const QStringList topics = interestTopics();
    for (qsizetype i = 0; i < topics.size(); ++i) {
        auto* tile = new TopicTile(topics.at(i), this);
        // Tiles fill rows first, so the fifth topic (i = 4) lands in row 1, column 1.
        grid->addWidget(tile, static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { emit tapped(tile->topic()); });
        tiles_.append(tile);
    }
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnStretch(column, 1);
}

void TopicGrid::setInputs(AppLanguage language, const std::optional<QString>& openTopic)
{
    for (TopicTile* tile : tiles_) {
        tile->setCaption(interestLabel(language, tile->topic()));
        // An empty openTopic compares unequal to every topic, so all tiles go off.
        tile->setOn(openTopic == tile->topic());
    }
}

} // namespace briefing
