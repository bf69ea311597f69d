#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

namespace briefing {

// An indeterminate circular progress indicator: an arc that turns and breathes for as
// long as it is visible. It tells nothing about progress, so it runs on the real clock
// and only while someone can see it.
class ProgressSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(const QColor& colour, int diameter = 40, QWidget* parent = nullptr);

    bool isSpinning() const { return frames_.isActive(); }

    QSize sizeHint() const override { return QSize(diameter_, diameter_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QColor colour_;
    int diameter_;
    QBasicTimer frames_;
    QElapsedTimer clock_;
};

} // namespace briefing
