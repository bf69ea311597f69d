#include "pages/interests/TopicTile.h"

#include "look/Theme.h"

#include <QPainter>

namespace briefing {

TopicTile::TopicTile(const QString& topic, QWidget* parent) : PaintedToggle(14, parent), topic_(topic)
{
    setObjectName(QStringLiteral("topic-tile"));
    setFont(theme::font(15, QFont::Bold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The same hint for every tile, so the three columns share the width equally.
QSize TopicTile::sizeHint() const
{
    return QSize(160, kHeight);
}

QSize TopicTile::minimumSizeHint() const
{
    return QSize(48, kHeight);
}

namespace {
QRect textArea(const QRect& inner)
{
    return inner.adjusted(8, 0, -8, 0);
}
} // namespace

bool TopicTile::captionFits() const
{
    const QRect area = textArea(inner());
    const QRect needed = fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, caption());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

void TopicTile::paintContent(QPainter& painter, const QRect& inner)
{
    const QRect area = textArea(inner);
    // Wrapped over two lines when that is room enough, else cut with an ellipsis.
    if (captionFits())
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption());
    else
        painter.drawText(area, Qt::AlignCenter, fontMetrics().elidedText(caption(), Qt::ElideRight, area.width()));
}

} // namespace briefing
