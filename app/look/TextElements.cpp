#include "look/TextElements.h"

#include "look/Theme.h"

namespace briefing {

namespace {
void plainWrapped(QLabel& label)
{
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
}
} // namespace

Eyebrow::Eyebrow(QWidget* parent)
    : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("eyebrow"));
    plainWrapped(*this);
    QFont f = theme::font(12, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    setFont(f);
    setContentsMargins(0, 6, 0, 0);
    setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::accent)));
}

HeroText::HeroText(QWidget* parent)
    : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("hero-text"));
    plainWrapped(*this);
    setPixelSize(34);
    setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::ink)));
}

void HeroText::setPixelSize(int size)
{
    QFont f = theme::font(size, QFont::Black);
    f.setLetterSpacing(QFont::PercentageSpacing, 98);
    setFont(f);
}

DescriptionText::DescriptionText(QWidget* parent)
    : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("description-text"));
    plainWrapped(*this);
    setFont(theme::font(15));
    setContentsMargins(0, 0, 0, 10);
    setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::muted)));
}

FieldLabel::FieldLabel(QWidget* parent)
    : WrappingLabel(parent)
{
    setObjectName(QStringLiteral("field-label"));
    plainWrapped(*this);
    setFont(theme::font(13, QFont::Black));
    setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::ink)));
}

MutedText::MutedText(QWidget* parent, int pixelSize)
    : WrappingLabel(parent)
{
    plainWrapped(*this);
    setFont(theme::font(pixelSize));
    setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::muted)));
}

} // namespace briefing
