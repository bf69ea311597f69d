#include "look/MaterialIcon.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace briefing {

namespace {
QString& family()
{
    static QString name;
    return name;
}
} // namespace

void loadIconFont()
{
    if (!family().isEmpty())
        return;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    family() = families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
}

QString iconFontFamily()
{
    loadIconFont();
    return family();
}

QString glyphText(Glyph glyph)
{
    return QString(QChar(static_cast<char16_t>(glyph)));
}

QIcon materialIcon(Glyph glyph, const QColor& colour, int pixelSize)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Many buttons share a few icons; each is drawn once.
    static QHash<QString, QIcon> drawn;
    const QString key = QStringLiteral("%1/%2/%3/%4")
                            .arg(static_cast<int>(glyph))
                            .arg(colour.rgba())
                            .arg(pixelSize)
                            .arg(ratio);
    if (const auto it = drawn.constFind(key); it != drawn.constEnd())
        return *it;
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(iconFontFamily());
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyphText(glyph));
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    drawn.insert(key, icon);
    return icon;
}

} // namespace briefing
