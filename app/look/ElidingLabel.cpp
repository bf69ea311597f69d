#include "look/ElidingLabel.h"

#include "look/AccessibleText.h"
#include "look/Theme.h"

#include <QEvent>
#include <QMetaObject>

namespace briefing {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidingLabel::setFullText(const QString& text)
{
    if (text == full_)
        return;
    full_ = text;
    updateAccessibleName(*this, text);
    // The layout has yet to give the new text its width: show it whole until then.
    setText(full_);
    setToolTip(QString());
    updateGeometry();
    QMetaObject::invokeMethod(this, &ElidingLabel::elide, Qt::QueuedConnection);
}

QSize ElidingLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(theme::textWidth(font(), full_) + m.left() + m.right(), QLabel::sizeHint().height());
}

QSize ElidingLabel::minimumSizeHint() const
{
    // As narrow as an ellipsis: the text gives way before the layout does.
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(), QLabel::minimumSizeHint().height());
}

void ElidingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidingLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // After the layout that a page coming on screen catches up on.
    QMetaObject::invokeMethod(this, &ElidingLabel::elide, Qt::QueuedConnection);
}

void ElidingLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidingLabel::elide()
{
    // Off screen the width is not yet the one the layout will give: whole until shown.
    const QString shown = isVisible() ? fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width()) : full_;
    if (shown != text())
        setText(shown);
    // Escaped: a tooltip would read a name with markup in it as rich text.
    setToolTip(shown == full_ ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(full_.toHtmlEscaped()));
}

} // namespace briefing
