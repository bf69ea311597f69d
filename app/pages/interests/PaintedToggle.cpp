/*
 * Paints PaintedToggle's frame and focus ring and enforces its state rules; subclasses draw the
 * caption through paintContent and measure it through captionFits. The empty nextCheckState means
 * a click never flips the state, so only setOn changes it. Caption changes, resizes and setOn each
 * call updateElision, which sets the full caption as the tooltip only while it does not fit.
 */
#include "pages/interests/PaintedToggle.h"

#include "look/AccessibleToggle.h"
#include "look/Buttons.h"
#include "look/FocusRing.h"
#include "look/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace briefing {

PaintedToggle::PaintedToggle(int radius, QWidget* parent) : QAbstractButton(parent), radius_(radius)
{
    AccessibleToggle::expose(*this, QAccessible::CheckBox);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::install();
}

void PaintedToggle::setCaption(const QString& caption)
{
    // An unchanged caption returns early, which avoids relayout and tooltip work.
    if (caption == caption_)
        return;
    caption_ = caption;
    setButtonCaption(*this, caption);
    updateGeometry();
    updateElision();
}

void PaintedToggle::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    updateElision();
}

void PaintedToggle::updateElision()
{
    // An empty tip clears the tooltip once the caption fits again.
    const QString tip = captionFits() ? QString() : caption_;
    if (toolTip() != tip)
        setToolTip(tip);
}

void PaintedToggle::setOn(bool on)
{
    if (isChecked() == on)
        return;
    // An exclusive button refuses to be switched off by hand; the page decides.
    const bool exclusive = autoExclusive();
    // Auto-exclusivity is lifted around setChecked and then restored, so setOn(false) works on an
    // exclusive toggle too.
    setAutoExclusive(false);
    setChecked(on);
    setAutoExclusive(exclusive);
    updateGeometry();
    updateElision();
    update();
}

QColor PaintedToggle::textColour() const
{
    return isChecked() ? theme::accent : theme::ink;
}

void PaintedToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    QColor fill = on ? theme::accentTint : Qt::white;
    // The hover and press tint shows only while the toggle is off; an on toggle keeps the accent
    // tint.
    if (!on && (underMouse() || isDown()))
        fill = theme::lightOrange;
    const qreal penWidth = on ? 1.5 : 1.0;
    // The frame is inset by half the pen so the stroke is not clipped at the edges. Example: an on
    // toggle's 1.5 pen is inset by 0.75 on each side.
    const QRectF frame = QRectF(rect()).adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);
    painter.setPen(QPen(on ? theme::accent : theme::border, penWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, radius_, radius_);
    // Inside the border, in ink, so focus never reads as the open or chosen look.
    FocusRing::paint(painter, *this, radius_);
    painter.setPen(textColour());
    painter.setFont(font());
    paintContent(painter, inner());
}

} // namespace briefing
