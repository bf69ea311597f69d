#include "pages/feed/NewsGrid.h"

#include "look/ColumnSizeHint.h"
#include "pages/feed/NewsCard.h"
#include "pages/feed/NewsCardRules.h"

#include <QVBoxLayout>

namespace briefing {

NewsGrid::NewsGrid(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("news-grid"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void NewsGrid::setInputs(std::span<const NewsItem> items, AppLanguage language, int startNumber)
{
    while (pool_.size() < items.size()) {
        auto* card = new NewsCard(this);
        card->hide();
        layout_->addWidget(card);
        pool_.push_back(card);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const NewsItem& item = items[i];
        pool_[i]->setInputs(NewsCardInputs{
            language,
            cardNumberText(startNumber + static_cast<int>(i)),
            item.category.toString(),
            item.headline.toString(),
            item.summary.toString(),
            item.source.toString(),
        });
    }
    if (items.size() != shown_) {
        // Each card shown inside a visible grid would lay the page out at once; shown while
        // the grid is hidden, they are laid out together when it shows again. Hiding
        // needs no such care: it only marks the layout for the next pass.
        const bool regroup = items.size() > shown_ && isVisible();
        if (regroup)
            hide();
        for (std::size_t i = 0; i < pool_.size(); ++i)
            pool_[i]->setVisible(i < items.size());
        if (regroup)
            show();
        shown_ = items.size();
    }
}

QSize NewsGrid::sizeHint() const
{
    return columnSizeHint(*this);
}

std::vector<NewsCard*> NewsGrid::shownCards() const
{
    return {pool_.begin(), pool_.begin() + static_cast<std::ptrdiff_t>(shown_)};
}

} // namespace briefing
