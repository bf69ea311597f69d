#include "pages/interests/TopicTile.h"

#include "look/Theme.h"

#include <QPainter>

namespace briefing {

TopicTile::TopicTile(const QString& topic, QWidget* parent)
    : PaintedToggle(14, parent), topic_(topic)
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

void TopicTile::paintContent(QPainter& painter, const QRect& inner)
{
    painter.drawText(inner.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap | kTextFlags, text());
}

} // namespace briefing
