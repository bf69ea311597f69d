/*
 * Paints a glyph centred on a filled circle into a transparent pixmap sized for the screen's pixel
 * ratio.
 */
#include "pages/feed/IconBadge.h"

#include <QGuiApplication>
#include <QPainter>

namespace briefing {

QPixmap iconBadge(Glyph glyph, const QColor& glyphColour, const QColor& circleColour, int diameter, int glyphSize)
{
    // With no GUI application, the ratio falls back to 1. At ratio 2, diameter 40 gives an
    // 80-pixel bitmap drawn at 40 logical pixels.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(diameter, diameter) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColour);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    // The offset uses integer halving: diameter 40 and glyph 22 give 9.
    const int offset = (diameter - glyphSize) / 2;
    materialIcon(glyph, glyphColour, glyphSize).paint(&painter, QRect(offset, offset, glyphSize, glyphSize));
    return pixmap;
}

} // namespace briefing
