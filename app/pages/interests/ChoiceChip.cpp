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

ChoiceChip::ChoiceChip(QWidget* parent)
    : PaintedToggle(10, parent)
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
    updateGeometry();
    update();
}

QSize ChoiceChip::sizeHint() const
{
    int width = fontMetrics().size(kTextFlags, text()).width() + 2 * kPadding;
    if (checkMarkShown())
        width += kCheckSize + kCheckGap;
    return QSize(width, kHeight);
}

void ChoiceChip::paintContent(QPainter& painter, const QRect& inner)
{
    QRect textArea = inner.adjusted(kPadding - 2, 0, -(kPadding - 2), 0);
    if (checkMarkShown()) {
        const QRect mark(textArea.left(), inner.center().y() - kCheckSize / 2 + 1, kCheckSize, kCheckSize);
        materialIcon(Glyph::check, theme::accent, kCheckSize).paint(&painter, mark);
        textArea.setLeft(mark.right() + 1 + kCheckGap);
    }
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | kTextFlags, text());
}

} // namespace briefing
