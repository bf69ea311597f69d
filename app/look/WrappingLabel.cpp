/*
 * Caches a wrapped QLabel's size answers in two slots keyed by everything except the font.
 * answersNow picks or resets the slot for the current Shape, and the three size methods fill it
 * lazily from QLabel. Font, style and direction changes clear both slots, since Shape does not
 * include them.
 */
#include "look/WrappingLabel.h"

#include <QEvent>

namespace briefing {

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

WrappingLabel::Shape WrappingLabel::shape() const
{
    return Shape{.text = text(),
                 .margin = margin(),
                 .indent = indent(),
                 .wordWrap = wordWrap(),
                 .alignment = alignment(),
                 .contents = contentsMargins(),
                 .maximumWidth = maximumWidth()};
}

WrappingLabel::Answers& WrappingLabel::answersNow() const
{
    Shape now = shape();
    if (memory_[newest_].shape == now)
        return memory_[newest_];
    // Example: text A is in slot 0, then B fills slot 1; going back to A finds slot 0 intact and
    // reuses it, while a third text C would overwrite B's slot.
    const size_t other = 1 - newest_;
    newest_ = other;
    if (memory_[other].shape != now)
        memory_[other] = Answers{.shape = std::move(now)};
    return memory_[other];
}

void WrappingLabel::forget() const
{
    memory_.fill(Answers{});
}

QSize WrappingLabel::sizeHint() const
{
    Answers& answers = answersNow();
    if (!answers.sizeHint)
        answers.sizeHint = QLabel::sizeHint();
    return *answers.sizeHint;
}

QSize WrappingLabel::minimumSizeHint() const
{
    Answers& answers = answersNow();
    // Qt's label measures its smallest size again when its size policy changes.
    if (!answers.minimumSizeHint || answers.minimumSizeHintPolicy != sizePolicy()) {
        answers.minimumSizeHint = QLabel::minimumSizeHint();
        answers.minimumSizeHintPolicy = sizePolicy();
    }
    return *answers.minimumSizeHint;
}

int WrappingLabel::heightForWidth(int width) const
{
    Answers& answers = answersNow();
    for (const Height& known : answers.heights) {
        if (known.width == width)
            return known.height;
    }
    const int height = QLabel::heightForWidth(width);
    // Four widths are kept in turn: a fifth distinct width overwrites the oldest entry.
    answers.heights[answers.nextHeight] = Height{width, height};
    answers.nextHeight = (answers.nextHeight + 1) % answers.heights.size();
    return height;
}

void WrappingLabel::changeEvent(QEvent* event)
{
    // The font, the style sheet or the text direction change how the text wraps.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        forget();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

} // namespace briefing
