/*
 * Runs one application-wide event filter that records whether the keyboard or the mouse was used
 * last. Controls ask it from their paint code whether to draw a ring. install makes the single
 * instance under qApp. Key presses set the flag and mouse presses clear it, and each change, like
 * each focus change, repaints the widgets it affects, so a ring appears or goes at once. The same
 * filter turns Enter on a focused button into a click.
 */
#include "look/FocusRing.h"

#include "look/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace briefing {

namespace {

// Goes with the application object, should one outlive another in the process.
QPointer<FocusRing> instance;

// Keypad Enter carries the keypad modifier, so that modifier is dropped first. Enter held with
// Shift, Ctrl or any other modifier is not taken.
bool isEnter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

} // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    // Both the widget losing focus and the one gaining it repaint, so the old ring goes and the
    // new one shows; either may be null.
    connect(qApp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
        for (QWidget* widget : {old, now}) {
            if (widget)
                widget->update();
        }
    });
}

void FocusRing::install()
{
    // With no application object nothing is made, and shows then answers false for every control.
    if (!instance && qApp)
        instance = new FocusRing(qApp);
}

bool FocusRing::shows(const QWidget& control)
{
    return instance && instance->keyboardInUse_ && control.hasFocus();
}

void FocusRing::paint(QPainter& painter, const QWidget& control, qreal radius)
{
    if (!shows(control))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Ink on light and accent surfaces, its white edge on dark ones.
    const QRectF outer = QRectF(control.rect()).adjusted(3, 3, -3, -3);
    // The ring sits 3 inside the control, so its corner shrinks by 3, with 2 as the floor: a
    // radius of 19 gives 16, and 4 gives 2. The white line sits 1.5 further in.
    const qreal outerRadius = std::max(radius - 3, 2.0);
    painter.setPen(QPen(theme::ink, 2));
    painter.drawRoundedRect(outer, outerRadius, outerRadius);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), std::max(outerRadius - 1.5, 1.0),
                            std::max(outerRadius - 1.5, 1.0));
    painter.restore();
}

void FocusRing::paintOver(QWidget& control, qreal radius)
{
    if (!shows(control))
        return;
    QPainter painter(&control);
    paint(painter, control, radius);
}

void FocusRing::setKeyboardInUse(bool inUse)
{
    if (keyboardInUse_ == inUse)
        return;
    keyboardInUse_ = inUse;
    // Only the focused widget can show a ring, so it is the only one repainted.
    if (QWidget* focused = QApplication::focusWidget())
        focused->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        setKeyboardInUse(true);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && isEnter(*key) && button->hasFocus()) {
            // Held down, Enter presses once.
            if (!key->isAutoRepeat() && button->isEnabled())
                button->click();
            // Enter on a focused button is consumed even when it does not click (a repeat, or a
            // disabled button), so it never reaches the button or its window.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setKeyboardInUse(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace briefing
