/*
 * Lays items out in rows that wrap. arrange walks the visible items left to right, starts a new
 * line when the next item would pass the right edge, and either only measures or also places them.
 * heightForWidth runs arrange in measure mode and setGeometry runs it in place mode, so the
 * reported height and the final placement come from the same walk. The layout owns its items until
 * takeAt hands one back.
 */
#include "pages/interests/WrappingRowLayout.h"

#include <QWidget>

#include <algorithm>

namespace briefing {

WrappingRowLayout::WrappingRowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

WrappingRowLayout::~WrappingRowLayout()
{
    qDeleteAll(items_);
}

void WrappingRowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* WrappingRowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* WrappingRowLayout::takeAt(int index)
{
    // A taken item is no longer deleted by the destructor; the caller owns it.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRowLayout::sizeHint() const
{
    // One line as wide as all items; the height follows heightForWidth.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    if (shown > 1)
        width += (shown - 1) * spacing();
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrappingRowLayout::minimumSize() const
{
    // Takes the widest and tallest single minimum, since any item may end up alone on a line.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrappingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    bool lineEmpty = true;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        // An item wider than the area is narrowed to the area's width, so it fills one line
        // instead of overflowing.
        size.setWidth(std::min(size.width(), area.width()));
        // Example with width 100 and gap 8: items 40 wide go at x 0 and 48, and the third (96 + 40
        // > 100) wraps down by the line height plus 8. The first item on a line never wraps, so no
        // line is left blank.
        if (!lineEmpty && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + gap;
            lineHeight = 0;
            lineEmpty = true;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
        lineEmpty = false;
    }
    const QMargins m = contentsMargins();
    // lineEmpty is still true here only when no item was visible, and then only the margins count.
    return lineEmpty && y == area.y() ? m.top() + m.bottom() : y + lineHeight - rect.y() + m.bottom();
}

} // namespace briefing
