#pragma once

#include <corvalind/engine/Export.h>

#include <chrono>
#include <functional>
#include <memory>

namespace cv::engine {

// A running periodic timer. Destroying it cancels it; cancelling from inside its own
// tick, or destroying it there, is allowed.
class CV_ENGINE_EXPORT PeriodicTimer {
public:
    virtual ~PeriodicTimer();
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Where the app gets its timers, so tests can drive time with a virtual clock instead
// of waiting for it.
class CV_ENGINE_EXPORT TimerSource {
public:
    virtual ~TimerSource();
    // Calls onTick every interval, first one interval from now, on the event loop.
    virtual std::unique_ptr<PeriodicTimer> startPeriodic(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
};

// Timers of the real event loop.
class CV_ENGINE_EXPORT QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<PeriodicTimer> startPeriodic(std::chrono::milliseconds interval, std::function<void()> onTick) override;
};

} // namespace cv::engine
