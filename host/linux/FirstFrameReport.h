#pragma once

// For the start-up benchmark, shared by the runner and the benchmark's yardsticks so
// that all of them are timed alike: says on standard output when a window's first frame
// has been painted (on the system-wide monotonic clock) and the peak resident memory by
// then, and again the peak a while later, once the work queued behind that frame is
// done; then ends the program.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include <sys/resource.h>
#include <time.h>

class FirstFrameReport final : public QObject {
public:
    // How long after the first frame the settled memory is taken.
    static constexpr int kSettleMs = 500;

    // Watches a window that exists and has not been exposed yet.
    explicit FirstFrameReport(QWindow* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        // The window paints while it handles its first exposure: the frame is painted
        // when that returns, before anything queued behind it runs.
        QCoreApplication::sendEvent(watched, event);
        std::printf("first-frame %lld\npeak-rss-kb %ld\n", monotonicNs(), peakRssKb());
        std::fflush(stdout);
        QTimer::singleShot(kSettleMs, this, [] {
            std::printf("settled-rss-kb %ld\n", peakRssKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return true;
    }

private:
    static long long monotonicNs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    }

    static long peakRssKb()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
};
