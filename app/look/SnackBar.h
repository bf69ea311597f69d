#pragma once

#include <QFrame>

#include <chrono>
#include <memory>

class QLabel;

namespace cv::engine {
class PeriodicTimer;
class TimerSource;
} // namespace cv::engine

namespace briefing {

// A short message at the bottom of the app's window for a few seconds, announced to
// assistive technology as an alert. A host has one snack bar: a new message replaces
// the one shown and gets the full time.
class SnackBar final : public QFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{4000};

    // Where the snack bars of widget's part of the app are shown: its top-level window.
    static QWidget* hostOf(QWidget* widget);
    // Shows text at the bottom of host; the timers measure how long it stays.
    static SnackBar* showMessage(QWidget* host, const QString& text, cv::engine::TimerSource& timers);
    // host's snack bar while it shows a message, else null.
    static SnackBar* shownIn(const QWidget* host);

    ~SnackBar() override;

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBar(QWidget* host);
    void present(const QString& text, cv::engine::TimerSource& timers);
    void place();
    void dismiss();

    QLabel* label_;
    std::unique_ptr<cv::engine::PeriodicTimer> timeout_;
};

} // namespace briefing
