#pragma once

#include <corvalind/engine/TimerSource.h>

#include <chrono>
#include <map>
#include <memory>

namespace cv::test {

// Timers on a clock that moves only when a test advances it, so a 60-second countdown
// takes no time at all. Ticks run in time order; a timer cancelled or destroyed from a
// tick stops at once.
class VirtualClock final : public cv::engine::TimerSource {
public:
    VirtualClock();
    ~VirtualClock() override;

    std::unique_ptr<cv::engine::PeriodicTimer> startPeriodic(std::chrono::milliseconds interval,
                                                             std::function<void()> onTick) override;

    // Moves time forward, running every tick that falls due on the way.
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds now() const { return now_; }
    int activeTimers() const;
    // Timers started so far, cancelled ones included.
    int startedTimers() const { return started_; }

    struct Entry;

private:
    std::chrono::milliseconds now_{0};
    std::map<int, std::shared_ptr<Entry>> entries_;
    int nextId_ = 0;
    int started_ = 0;
};

} // namespace cv::test
