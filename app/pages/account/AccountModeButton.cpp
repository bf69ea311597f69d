/*
 * Draws a checkable, tab-focusable mode button by hand: a rounded frame whose fill follows the
 * checked and hover states, and a centred label. When the button is too narrow, the label is cut
 * with an ellipsis and the full label becomes the tooltip. setInputs updates the label and checked
 * state only when they change, and each resize checks the elision again.
 */
#include "pages/account/AccountModeButton.h"

#include "look/AccessibleToggle.h"
#include "look/Buttons.h"
#include "look/FocusRing.h"
#include "look/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace briefing {

namespace {
constexpr int kHeight = 44;
constexpr int kSidePadding = 16;
constexpr qreal kRadius = 12;
} // namespace

AccountModeButton::AccountModeButton(QWidget* parent) : QAbstractButton(parent)
{
    // One of two modes: a radio button to assistive technology.
    AccessibleToggle::expose(*this, QAccessible::RadioButton);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click leaves the focus in the field being filled in.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::install();
    setAttribute(Qt::WA_Hover);
    setFont(theme::font(15, QFont::Bold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AccountModeButton::setInputs(bool selected, const QString& label)
{
    if (label_ != label) {
        label_ = label;
        setButtonCaption(*this, label);
        // updateGeometry tells the layout the size hint changed, since the hint depends on the
        // label.
        updateGeometry();
        updateElision();
    }
    if (isChecked() != selected) {
        setChecked(selected);
        update();
    }
}

void AccountModeButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    updateElision();
}

void AccountModeButton::updateElision()
{
    // Cut with an ellipsis, the label is the tooltip too.
    const bool fits = theme::textWidth(font(), label_) <= width() - 2 * kSidePadding;
    const QString tip = fits ? QString() : label_;
    // Comparing first avoids setting an unchanged tooltip again on every resize.
    if (toolTip() != tip)
        setToolTip(tip);
}

QSize AccountModeButton::sizeHint() const
{
    return QSize(theme::textWidth(font(), label_) + 2 * kSidePadding, kHeight);
}

QSize AccountModeButton::minimumSizeHint() const
{
    // Narrower than its label, it cuts the label with an ellipsis.
    return QSize(2 * kSidePadding + fontMetrics().horizontalAdvance(QStringLiteral("…")), kHeight);
}

void AccountModeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    // Pressing counts as hovering, so a held button keeps the hover colour.
    const bool hovered = underMouse() || isDown();
    QColor fill = selected ? theme::accent : Qt::white;
    if (hovered)
        fill = selected ? theme::accent.darker(106) : theme::lightOrange;
    const QColor outline = selected ? theme::accent : theme::border;
    const qreal outlineWidth = 1;

    // Insetting by half the pen width keeps the 1 px outline inside the widget, so its edges are
    // not half clipped.
    const qreal inset = outlineWidth / 2;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(frame, kRadius, kRadius);
    painter.fillPath(path, fill);
    painter.setPen(QPen(outline, outlineWidth));
    painter.drawPath(path);

    painter.setPen(selected ? QColor(Qt::white) : theme::ink);
    painter.setFont(font());
    const QRect textArea = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(label_, Qt::ElideRight, textArea.width()));
    // The focus ring is drawn last, over the frame and label, with the same corner radius.
    FocusRing::paint(painter, *this, kRadius);
}

} // namespace briefing
