#include <corvalind/engine/TimerSource.h>

#include <QTimer>

namespace cv::engine {

PeriodicTimer::~PeriodicTimer() = default;
TimerSource::~TimerSource() = default;

namespace {

class QtPeriodicTimer final : public PeriodicTimer {
public:
    QtPeriodicTimer(std::chrono::milliseconds interval, std::function<void()> onTick)
        : callback_(std::make_shared<std::function<void()>>(std::move(onTick)))
    {
        timer_.setInterval(interval);
        timer_.setTimerType(Qt::PreciseTimer);
        // The tick holds its own reference to the callback, so the owner may destroy this
        // timer from inside the tick.
        QObject::connect(&timer_, &QTimer::timeout, [callback = callback_] {
            auto keep = callback;
            (*keep)();
        });
        timer_.start();
    }

    void cancel() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    std::shared_ptr<std::function<void()>> callback_;
    QTimer timer_;
};

} // namespace

std::unique_ptr<PeriodicTimer> QtTimerSource::startPeriodic(std::chrono::milliseconds interval, std::function<void()> onTick)
{
    return std::make_unique<QtPeriodicTimer>(interval, std::move(onTick));
}

} // namespace cv::engine
