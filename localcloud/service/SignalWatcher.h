// Turns SIGINT and SIGTERM into a Qt signal on the event loop (through a socket pair, the
// only safe thing to touch from a signal handler).
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace cv::localcloud {

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

signals:
    void stopRequested(int signalNumber);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace cv::localcloud
