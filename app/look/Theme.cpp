/*
 * Turns the colour constants into style-sheet text and fonts and applies them to the widget tree.
 * applyTo sets the palette, the base font and one style sheet on the root, so every child inherits
 * them.
 */
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace briefing::theme {

QString css(const QColor& colour)
{
    // Opaque colours give #rrggbb; otherwise alpha is written as a fraction, so alpha 128 gives
    // 0.502 as the fourth rgba value.
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(colour.alphaF(), 'f', 3));
}

QFont baseFont(qreal pointSize)
{
    QFont f;
    // fontconfig would pick the Chinese or Korean face for kanji under some locales.
    f.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans")});
    // font() later overrides this point size with a pixel size.
    f.setPointSizeF(pointSize);
    return f;
}

QFont font(int pixelSize, int weight)
{
    QFont f = baseFont();
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

int textWidth(const QFont& font, const QString& text)
{
    // Rounding the fractional advance up, 41.2 px becomes 42, so the result is never below the
    // measured advance.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

void applyTo(QWidget& root)
{
    QPalette palette = root.palette();
    palette.setColor(QPalette::Window, pageBackground);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Link, accent);
    root.setPalette(palette);
    // Auto-fill paints the Window colour behind the root; the sheet below makes scroll areas and
    // page bodies transparent so that colour shows through.
    root.setAutoFillBackground(true);
    root.setFont(baseFont());

    const QString sheet = QStringLiteral(R"(
QScrollArea, QScrollArea > QWidget > QWidget#page-body { background: transparent; border: none; }
QToolTip { color: %1; background: white; border: 1px solid %2; padding: 4px; }
QPushButton, QToolButton { color: %1; }
QPushButton:focus, QToolButton:focus { outline: none; }
QLineEdit { color: %1; background: white; border: 1px solid %2; border-radius: 10px; padding: 6px 10px;
            selection-background-color: %3; lineedit-password-character: 8226; }
QLineEdit:focus { border: 1px solid %3; }
)")
                              .arg(css(ink), css(border), css(accent));
    root.setStyleSheet(sheet);
}

} // namespace briefing::theme
