#include "look/PagePadding.h"

#include <QEvent>
#include <QLayout>

#include <algorithm>
#include <cmath>

namespace briefing {

PageColumn pageColumn(int availableWidth, qreal maxContentWidth)
{
    PageColumn column;
    const int width = std::max(availableWidth, 0);
    column.padding = width >= 720 ? 40 : 24;
    column.columnWidth = std::min(width, static_cast<int>(std::floor(maxContentWidth)));
    column.contentWidth = std::max(column.columnWidth - 2 * column.padding, 0);
    column.contentLeft = (width - column.columnWidth) / 2 + column.padding;
    return column;
}

PagePadding::PagePadding(QWidget* content, qreal maxContentWidth, Sides sides, QWidget* parent)
    : QWidget(parent), content_(content), maxContentWidth_(maxContentWidth), sides_(sides)
{
    content_->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

PageColumn PagePadding::column(int ownWidth) const
{
    const int width = pageWidth_ > 0 ? pageWidth_ : ownWidth;
    if (sides_ == Sides::padded)
        return pageColumn(width, maxContentWidth_);
    PageColumn column;
    column.columnWidth = std::clamp(width, 0, static_cast<int>(std::floor(maxContentWidth_)));
    column.contentWidth = column.columnWidth;
    column.contentLeft = (width - column.columnWidth) / 2;
    return column;
}

int PagePadding::heightForWidth(int width) const
{
    const int contentWidth = column(width).contentWidth;
    const int contentHeight =
        content_->hasHeightForWidth() ? content_->heightForWidth(contentWidth) : content_->sizeHint().height();
    return std::max(contentHeight, content_->minimumSizeHint().height());
}

QSize PagePadding::sizeHint() const
{
    // Whoever holds it asks often and only needs the width: the height comes from
    // heightForWidth at the width it really has, which lays the text out once.
    return QSize(static_cast<int>(maxContentWidth_), 0);
}

QSize PagePadding::minimumSizeHint() const
{
    return QSize(0, 0);
}

void PagePadding::resizeEvent(QResizeEvent*)
{
    place();
}

bool PagePadding::event(QEvent* event)
{
    // The content's height changes with what it shows; let the scroll area know, but
    // only while the page is on screen: a hidden page would lay all its text out again
    // for nothing. Showing it catches up once.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        updateGeometry();
    else if (event->type() == QEvent::Show)
        updateGeometry();
    return QWidget::event(event);
}

void PagePadding::setPageWidth(int width)
{
    if (pageWidth_ == width)
        return;
    pageWidth_ = width;
    updateGeometry();
    place();
}

void PagePadding::place()
{
    const PageColumn placed = column(width());
    content_->setGeometry(placed.contentLeft, 0, placed.contentWidth, height());
}

} // namespace briefing
