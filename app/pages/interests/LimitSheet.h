#pragma once

#include "look/AppLanguage.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace briefing {

class PrimaryButton;
class TextButton;

// The modal bottom sheet that tells a Free reader about the limit of three detailed
// preferences. It lies over the whole of its host (the app's top-level window): a
// dimmed scrim with a white panel at the bottom. "Close", a tap on the scrim and
// Escape dismiss it; the filled button dismisses it and then reports unlimitedChosen.
class LimitSheet final : public QWidget {
    Q_OBJECT
public:
    explicit LimitSheet(QWidget* host);

    void setInputs(AppLanguage language);
    void open();
    void dismiss();
    bool isOpen() const { return open_; }

    QWidget* panel() const { return panel_; }

signals:
    void unlimitedChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();

    QWidget* panel_;
    QLabel* title_;
    QLabel* text_;
    TextButton* close_;
    PrimaryButton* unlimited_;
    QPointer<QWidget> returnFocus_;
    bool open_ = false;
    bool pressedOnScrim_ = false;
};

} // namespace briefing
