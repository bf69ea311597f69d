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
    return Shape{
        .margin = margin(), .indent = indent(), .wordWrap = wordWrap(), .alignment = alignment(), .contents = contentsMargins()};
}

void WrappingLabel::forget() const
{
    answers_.fill(Answer{});
}

int WrappingLabel::heightForWidth(int width) const
{
    const Shape now = shape();
    if (text() != text_ || now != shape_) {
        text_ = text();
        shape_ = now;
        forget();
    }
    for (const Answer& answer : answers_) {
        if (answer.width == width)
            return answer.height;
    }
    const int height = QLabel::heightForWidth(width);
    answers_[next_] = Answer{width, height};
    next_ = (next_ + 1) % answers_.size();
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
