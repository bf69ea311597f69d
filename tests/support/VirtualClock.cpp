/*
 * A test clock whose periodic timers fire only when advance is called. Ticks run in due-time
 * order, and the event loop is drained after each one. Each returned timer shares its Entry with
 * the clock. Cancelling or destroying a timer only clears active, and advance drops inactive
 * entries as it meets them.
 */
#include "support/VirtualClock.h"

#include <QCoreApplication>

namespace cv::test {

struct VirtualClock::Entry {
    std::chrono::milliseconds interval;
    std::chrono::milliseconds due;
    std::function<void()> onTick;
    bool active = true;
};

namespace {

class VirtualTimer final : public cv::engine::PeriodicTimer {
public:
    explicit VirtualTimer(std::shared_ptr<VirtualClock::Entry> entry) : entry_(std::move(entry)) {}
    ~VirtualTimer() override { entry_->active = false; }
    void cancel() override { entry_->active = false; }
    bool isActive() const override { return entry_->active; }

private:
    std::shared_ptr<VirtualClock::Entry> entry_;
};

} // namespace

VirtualClock::VirtualClock() = default;
VirtualClock::~VirtualClock() = default;

std::unique_ptr<cv::engine::PeriodicTimer> VirtualClock::startPeriodic(std::chrono::milliseconds interval,
                                                                       std::function<void()> onTick)
{
    // The first tick is due one interval after now: interval 100 at now 0 is due at 100.
    auto entry = std::make_shared<Entry>(Entry{interval, now_ + interval, std::move(onTick), true});
    entries_.emplace(nextId_++, entry);
    ++started_;
    return std::make_unique<VirtualTimer>(entry);
}

void VirtualClock::advance(std::chrono::milliseconds by)
{
    // With two 100 ms timers started at 0, advance(250) ticks both at 100 and both at 200, then
    // leaves now_ at 250. A tick due at 300 waits for a later advance.
    const std::chrono::milliseconds end = now_ + by;
    for (;;) {
        // The next tick due: earliest time first, then the older timer.
        std::shared_ptr<Entry> next;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!it->second->active) {
                it = entries_.erase(it);
                continue;
            }
            if (it->second->due <= end && (!next || it->second->due < next->due))
                next = it->second;
            ++it;
        }
        if (!next)
            break;
        // now_ moves to each tick's time first, so timers started inside a tick count their
        // interval from then.
        now_ = next->due;
        next->due += next->interval;
        auto tick = next->onTick;
        tick();
        // What the tick started (replies, queued calls) runs before the next one.
        QCoreApplication::processEvents();
    }
    now_ = end;
}

// Counts entries still active; cancelled ones that advance has not yet erased are skipped.
int VirtualClock::activeTimers() const
{
    int count = 0;
    for (const auto& [id, entry] : entries_)
        count += entry->active ? 1 : 0;
    return count;
}

} // namespace cv::test
