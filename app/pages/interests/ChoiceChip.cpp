/*
 * Sizes and paints a chip's caption, with a check mark before it while the chip both shows marks
 * and is on. paintContent receives the inner rectangle from the base toggle, and captionFits tells
 * the base whether the whole caption fits.
 */
#include "pages/interests/ChoiceChip.h"

#include "look/MaterialIcon.h"
#include "look/Theme.h"

#include <QPainter>

namespace briefing {

namespace {
constexpr int kPadding = 14;
constexpr int kCheckSize = 18;
constexpr int kCheckGap = 6;
} // namespace

ChoiceChip::ChoiceChip(QWidget* parent) : PaintedToggle(10, parent)
{
    setObjectName(QStringLiteral("choice-chip"));
    setFont(theme::font(14, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceChip::setShowsCheckMark(bool shows)
{
    if (showsCheckMark_ == shows)
        return;
    showsCheckMark_ = shows;
    // The mark changes both the size hint and the text area, so the layout and the elision state
    // must be brought up to date.
    updateGeometry();
    updateElision();
    update();
}

QSize ChoiceChip::sizeHint() const
{
    // Example: a caption 60 wide gives 60 + 28 = 88, or 112 with the mark.
    int width = theme::textWidth(font(), caption()) + 2 * kPadding;
    if (checkMarkShown())
        width += kCheckSize + kCheckGap;
    return QSize(width, kHeight);
}

QRect ChoiceChip::textArea(const QRect& inner) const
{
    // The text is inset by 12 on each side, 2 less than sizeHint reserves, so a caption at its
    // hinted size fits with room to spare.
    QRect area = inner.adjusted(kPadding - 2, 0, -(kPadding - 2), 0);
    if (checkMarkShown())
        area.setLeft(area.left() + kCheckSize + kCheckGap);
    return area;
}

bool ChoiceChip::captionFits() const
{
    return theme::textWidth(font(), caption()) <= textArea(inner()).width();
}

void ChoiceChip::paintContent(QPainter& painter, const QRect& inner)
{
    const QRect area = textArea(inner);
    if (checkMarkShown()) {
        const QRect mark(area.left() - kCheckSize - kCheckGap, inner.center().y() - kCheckSize / 2 + 1, kCheckSize, kCheckSize);
        materialIcon(Glyph::check, theme::accent, kCheckSize).paint(&painter, mark);
    }
    // A chip narrower than its caption (the row is) cuts it with an ellipsis.
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(caption(), Qt::ElideRight, area.width()));
}

} // namespace briefing
