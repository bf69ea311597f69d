#pragma once

#include <functional>
#include <memory>

namespace cv::engine {
class PeriodicTimer;
class TimerSource;
} // namespace cv::engine

namespace briefing {

// The seconds before a verification e-mail may be sent again: from 60, one less each
// second down to 0, where it stops. Its steps come from the injectable timers, and its
// timer goes with it.
class ResendCountdown {
public:
    static constexpr int kStartSeconds = 60;

    // onStep runs after each step.
    ResendCountdown(cv::engine::TimerSource& timers, std::function<void()> onStep);
    ~ResendCountdown();

    int seconds() const { return seconds_; }
    // Back to 60, stopped.
    void rewind();
    // Steps down from the seconds left.
    void resume();
    // From 60 again, stepping.
    void restart();
    // No more steps; the seconds stay.
    void stop();

private:
    void step();

    cv::engine::TimerSource& timers_;
    std::function<void()> onStep_;
    int seconds_ = 0;
    std::unique_ptr<cv::engine::PeriodicTimer> timer_;
};

} // namespace briefing
