#pragma once

#include "content/NewsItem.h"
#include "look/AppLanguage.h"

#include <QWidget>

#include <span>
#include <vector>

class QVBoxLayout;

namespace briefing {

class NewsCard;

// The stories of one group, one card per row at every width, numbered from startNumber.
// Cards are kept in a pool and relabelled, shown or hidden at each rebuild.
class NewsGrid final : public QWidget {
    Q_OBJECT
public:
    explicit NewsGrid(QWidget* parent = nullptr);
    void setInputs(std::span<const NewsItem> items, AppLanguage language, int startNumber);

    // The cards now shown, in order.
    std::vector<NewsCard*> shownCards() const;

    // Its height comes from its cards at the width the feed gives it.
    QSize sizeHint() const override;

private:
    QVBoxLayout* layout_;
    std::vector<NewsCard*> pool_;
    std::size_t shown_ = 0;
};

} // namespace briefing
