#pragma once

#include <QObject>

class QPainter;
class QWidget;

namespace briefing {

// Keyboard focus, shown the same way on every control: a dark ring with a light edge
// just inside the control's border, plain on light, accent and dark surfaces alike. It
// shows while the reader works with the keyboard and goes at the next click, as
// browsers show focus. The same watch makes Enter or Return on a focused button press
// it, the desktop's convention.
class FocusRing final : public QObject {
    Q_OBJECT
public:
    // Watches the app's input from then on; later calls do nothing. Every control calls
    // it when it is made.
    static void install();
    // Whether control has the focus and the reader is using the keyboard.
    static bool shows(const QWidget& control);
    // Draws the ring on control when it shows; radius is the control's corner radius.
    static void paint(QPainter& painter, const QWidget& control, qreal radius);
    // The same from a control's paint event, with a painter of its own.
    static void paintOver(QWidget& control, qreal radius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QObject* parent);
    void setKeyboardInUse(bool inUse);

    bool keyboardInUse_ = false;
};

} // namespace briefing
