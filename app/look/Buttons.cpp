/*
 * Builds the app's styled buttons. Each constructor sets the font, the cursor and a style sheet
 * built from theme colours. Each button paints its normal look first and then calls
 * FocusRing::paintOver with the corner radius its style sheet uses. Captions go through
 * setButtonCaption, so a literal '&' shows as itself and the accessible name matches the visible
 * text.
 */
#include "look/Buttons.h"

#include "look/AccessibleText.h"
#include "look/FocusRing.h"
#include "look/Theme.h"

#include <QEvent>

namespace briefing {

void setButtonCaption(QAbstractButton& button, const QString& caption)
{
    QString escaped = caption;
    // Doubling each '&' stops Qt reading it as a mnemonic: "Q&A" is set as "Q&&A", drawn as "Q&A",
    // and its accessible name stays "Q&A".
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (button.text() != escaped)
        button.setText(escaped);
    updateAccessibleName(button, caption);
}

PrimaryButton::PrimaryButton(QWidget* parent) : QPushButton(parent)
{
    FocusRing::install();
    setObjectName(QStringLiteral("primary-button"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(theme::font(16, QFont::Black));
    QColor faded = theme::accent;
    // The disabled background is the accent at 35 % opacity, so whatever lies beneath shows
    // through. Hover uses lighter(106) and pressed uses darker(108) of the same accent.
    faded.setAlphaF(0.35);
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 14px; padding: 0 18px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:pressed { background: %3; }"
                       "QPushButton:disabled { background: %4; color: white; }")
            .arg(theme::css(theme::accent), theme::css(theme::accent.lighter(106)), theme::css(theme::accent.darker(108)),
                 theme::css(faded)));
}

void PrimaryButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    // Drawn after the base paint so the ring lies over the fill; the 14 matches the border-radius
    // in the style sheet.
    FocusRing::paintOver(*this, 14);
}

OutlinedButton::OutlinedButton(QWidget* parent) : QPushButton(parent)
{
    FocusRing::install();
    setObjectName(QStringLiteral("outlined-button"));
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(15, QFont::Bold));
    setIconSize(QSize(20, 20));
    // This call is what gives the button its style sheet; without it the button would keep the
    // default look until a density was chosen.
    setCompact(false);
}

void OutlinedButton::setCompact(bool compact)
{
    setMinimumHeight(compact ? 40 : 48);
    // Each call replaces the whole style sheet. Compact gives a 40 px minimum height and 4 px
    // vertical padding; the regular density gives 48 and 8.
    setStyleSheet(
        QStringLiteral(
            "QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 12px; padding: %3px 16px; }"
            "QPushButton:hover { background: %4; }"
            "QPushButton:disabled { color: %5; border-color: %6; background: white; }")
            .arg(theme::css(theme::ink), theme::css(theme::border), QString::number(compact ? 4 : 8),
                 theme::css(theme::lightOrange), theme::css(theme::muted.lighter(130)), theme::css(theme::border)));
}

void OutlinedButton::setGlyph(std::optional<Glyph> glyph)
{
    if (glyph_ == glyph)
        return;
    glyph_ = glyph;
    updateIcon();
}

void OutlinedButton::changeEvent(QEvent* event)
{
    // The icon's colour is fixed when the icon is made, so it is rebuilt on each enable change to
    // switch between the accent and the muted shade.
    if (event->type() == QEvent::EnabledChange)
        updateIcon();
    QPushButton::changeEvent(event);
}

void OutlinedButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    FocusRing::paintOver(*this, 12);
}

void OutlinedButton::updateIcon()
{
    if (!glyph_) {
        setIcon(QIcon());
        return;
    }
    setIcon(materialIcon(*glyph_, isEnabled() ? theme::accent : theme::muted.lighter(130), 20));
}

LargeBackButton::LargeBackButton(QWidget* parent) : OutlinedButton(parent)
{
    setObjectName(QStringLiteral("large-back-button"));
    setFont(theme::font(15, QFont::Black));
    setGlyph(Glyph::arrowBack);
    // The fixed size policy keeps this button at its size hint in both directions.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TextButton::TextButton(QWidget* parent) : QPushButton(parent)
{
    FocusRing::install();
    setObjectName(QStringLiteral("text-button"));
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(14, QFont::Bold));
    setFlat(true);
    setTextColour(theme::accent);
}

void TextButton::setTextColour(const QColor& colour)
{
    // The hover tint is a fixed value, not derived from colour, so it stays the same whatever
    // colour is passed in.
    setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 6px 10px; border-radius: 10px; }"
                       "QPushButton:hover { background: rgba(241, 90, 36, 0.10); }")
            .arg(theme::css(colour)));
}

void TextButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    FocusRing::paintOver(*this, 10);
}

IconButton::IconButton(int radius, QWidget* parent) : QToolButton(parent), radius_(radius)
{
    FocusRing::install();
    setCursor(Qt::PointingHandCursor);
}

void IconButton::setTip(const QString& tip)
{
    // Both the tooltip and the accessible name are set only when they change.
    if (toolTip() != tip)
        setToolTip(tip);
    updateAccessibleName(*this, tip);
}

void IconButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    FocusRing::paintOver(*this, radius_);
}

} // namespace briefing
