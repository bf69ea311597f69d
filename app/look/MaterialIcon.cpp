/*
 * Draws icon-font glyphs into cached single-colour icons. Each glyph is looked up in one of two
 * fonts read from the app's resources at a fixed size of 96. Its outline is scaled and shifted
 * into a pixelSize square and filled with the colour. Icons are kept by glyph, colour, size and
 * screen ratio, so a repeated request returns the first drawing.
 */
#include "look/MaterialIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTransform>

namespace briefing {

namespace {

QByteArray readFont(const QString& path)
{
    QFile file(path);
    // A missing resource gives an empty array and so an invalid font, for which glyphPath returns
    // an empty path.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The outlines are read at one size from the bundled fonts themselves (no system font
// lookup) and scaled to the size asked for.
constexpr qreal kOutlineSize = 96;

const QRawFont& filledFont()
{
    static const QRawFont font(readFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")), kOutlineSize);
    return font;
}

const QRawFont& outlinedFont()
{
    static const QRawFont font(readFont(QStringLiteral(":/fonts/MaterialIconsOutlined-Regular.ttf")), kOutlineSize);
    return font;
}

QPainterPath glyphPath(Glyph glyph, int pixelSize)
{
    const QRawFont& font = isOutlined(glyph) ? outlinedFont() : filledFont();
    if (!font.isValid())
        return {};
    const QList<quint32> indexes = font.glyphIndexesForString(glyphText(glyph));
    // Index 0 is the font's missing-glyph entry, so a character the font lacks also gives an empty
    // path and not a placeholder box.
    if (indexes.isEmpty() || indexes.first() == 0)
        return {};
    const QPainterPath outline = font.pathForGlyph(indexes.first());
    // Material glyphs fill a square em above the baseline: scale it into the box.
    const qreal scale = pixelSize / kOutlineSize;
    QTransform transform;
    // Points are scaled first and then moved down by pixelSize, which puts the baseline at the
    // box's bottom. The descent shift then lifts the glyph: a descent of 12 at size 96 would lift
    // a 20-pixel glyph by 2.5.
    transform.translate(0, pixelSize);
    transform.scale(scale, scale);
    QPainterPath path = transform.map(outline);
    path.translate(0, -pixelSize * (font.descent() / kOutlineSize));
    return path;
}

} // namespace

bool isOutlined(Glyph glyph)
{
    // Every value from kOutlinedSet up names an outlined glyph.
    return static_cast<char32_t>(glyph) >= kOutlinedSet;
}

QString glyphText(Glyph glyph)
{
    const char32_t value = static_cast<char32_t>(glyph);
    // Removing kOutlinedSet gives the outlined glyph's own character. Every listed value fits in
    // 16 bits after that, which the char16_t cast needs.
    return QString(QChar(static_cast<char16_t>(isOutlined(glyph) ? value - kOutlinedSet : value)));
}

QIcon materialIcon(Glyph glyph, const QColor& colour, int pixelSize)
{
    // With no application object the icon is drawn at ratio 1.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Many buttons share a few icons; each is drawn once.
    static QHash<QString, QIcon> drawn;
    // The ratio is part of the key, so a screen with a different ratio gets a fresh drawing and
    // not a pixmap at the wrong density.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(static_cast<int>(glyph)).arg(colour.rgba()).arg(pixelSize).arg(ratio);
    if (const auto it = drawn.constFind(key); it != drawn.constEnd())
        return *it;
    // The pixmap holds pixelSize times the ratio in pixels (40 by 40 for 20 at ratio 2), while
    // painting works in pixelSize units.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyphPath(glyph, pixelSize), colour);
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // Using the same pixmap for the disabled mode keeps the colour instead of Qt's greyed version.
    icon.addPixmap(pixmap, QIcon::Disabled);
    drawn.insert(key, icon);
    return icon;
}

} // namespace briefing
