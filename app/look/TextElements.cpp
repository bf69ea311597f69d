/*
 * Gives labels the app's text looks. setTextLook sets plain text, wrapping, font and colour,
 * makeTextLabel picks the label class, and each named class applies a fixed font, colour and
 * margins in its constructor.
 */
#include "look/TextElements.h"

#include "look/Theme.h"

namespace briefing {

namespace {
QFont heroFont(int pixelSize)
{
    QFont f = theme::font(pixelSize, QFont::Black);
    // Spacing of 98 percent draws the large letters slightly closer together.
    f.setLetterSpacing(QFont::PercentageSpacing, 98);
    return f;
}
} // namespace

QFont kickerFont()
{
    QFont f = theme::font(12, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return f;
}

void setTextLook(QLabel& label, const QFont& font, const QColor& colour, TextLines lines)
{
    // Plain text shows any markup in a message literally instead of rendering it.
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(lines == TextLines::wrapped);
    label.setFont(font);
    setTextColour(label, colour);
}

QLabel* makeTextLabel(QWidget* parent, const QFont& font, const QColor& colour, TextLines lines)
{
    // Only wrapped labels get WrappingLabel's remembered heights; a one-line label is measured by
    // plain QLabel.
    QLabel* label = lines == TextLines::wrapped ? new WrappingLabel(parent) : new QLabel(parent);
    setTextLook(*label, font, colour, lines);
    return label;
}

void setTextColour(QLabel& label, const QColor& colour)
{
    // This replaces the label's whole style sheet with the one colour rule.
    label.setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(colour)));
}

Eyebrow::Eyebrow(QWidget* parent) : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("eyebrow"));
    setTextLook(*this, kickerFont(), theme::accent);
    setContentsMargins(0, 6, 0, 0);
}

HeroText::HeroText(QWidget* parent) : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("hero-text"));
    setTextLook(*this, heroFont(34), theme::ink);
}

void HeroText::setPixelSize(int size)
{
    setFont(heroFont(size));
}

DescriptionText::DescriptionText(QWidget* parent) : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("description-text"));
    setTextLook(*this, theme::font(15), theme::muted);
    setContentsMargins(0, 0, 0, 10);
}

FieldLabel::FieldLabel(QWidget* parent) : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("field-label"));
    setTextLook(*this, theme::font(13, QFont::Black), theme::ink);
}

// Unlike the other classes here, MutedText sets no object name.
MutedText::MutedText(QWidget* parent, int pixelSize) : WrappingLabel(parent)
{
    setTextLook(*this, theme::font(pixelSize), theme::muted);
}

} // namespace briefing
