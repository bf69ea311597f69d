/*
 * Adds the box's contents margins to its layout's preferred size; a box with no layout gets
 * QWidget's own hint.
 */
#include "look/ColumnSizeHint.h"

#include <QLayout>
#include <QWidget>

namespace briefing {

QSize columnSizeHint(const QWidget& box)
{
    const QLayout* layout = box.layout();
    // Qualified so that a box whose own sizeHint calls this function gets QWidget's answer instead
    // of itself.
    if (!layout)
        return box.QWidget::sizeHint();
    box.ensurePolished();
    const QMargins margins = box.contentsMargins();
    return layout->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

} // namespace briefing
