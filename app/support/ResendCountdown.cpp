#include "support/ResendCountdown.h"

#include <corvalind/engine/TimerSource.h>

#include <chrono>

namespace briefing {

ResendCountdown::ResendCountdown(cv::engine::TimerSource& timers, std::function<void()> onStep)
    : timers_(timers), onStep_(std::move(onStep))
{
}

ResendCountdown::~ResendCountdown() = default;

void ResendCountdown::rewind()
{
    stop();
    seconds_ = kStartSeconds;
}

void ResendCountdown::resume()
{
    timer_ = timers_.startPeriodic(std::chrono::seconds(1), [this] { step(); });
}

void ResendCountdown::restart()
{
    rewind();
    resume();
}

void ResendCountdown::stop()
{
    timer_.reset();
}

void ResendCountdown::step()
{
    // From 60 the seconds read 60 during the first second and 1 during the sixtieth.
    if (seconds_ <= 1) {
        // Ending the timer from its own tick is allowed.
        timer_.reset();
        seconds_ = 0;
    } else {
        --seconds_;
    }
    onStep_();
}

} // namespace briefing
