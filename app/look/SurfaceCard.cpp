/*
 * Wraps a vertical layout in a white rounded frame; the id selector in its style sheet gives only
 * the card that background and border, not the widgets placed inside it.
 */
#include "look/SurfaceCard.h"

#include "look/ColumnSizeHint.h"
#include "look/Theme.h"

#include <QVBoxLayout>

namespace briefing {

SurfaceCard::SurfaceCard(QWidget* parent) : QFrame(parent), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("surface-card"));
    setStyleSheet(QStringLiteral("QFrame#surface-card { background: white; border: 1px solid %1; border-radius: 16px; }")
                      .arg(theme::css(theme::border)));
    layout_->setSpacing(10);
    setPadding(18);
}

QSize SurfaceCard::sizeHint() const
{
    return columnSizeHint(*this);
}

void SurfaceCard::setPadding(int padding)
{
    layout_->setContentsMargins(padding, padding, padding, padding);
}

} // namespace briefing
