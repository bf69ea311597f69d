#include "FirstFrameReport.h"

#include "BenchFigures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Watches every object's events from the application's start until a window is first
// exposed: the program needs no part in it.
class FirstFrameReport final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType() || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // A window paints while it handles its first exposure: the frame is painted when
        // that returns, before anything queued behind it runs.
        QCoreApplication::sendEvent(watched, event);
        const long long painted = bench::monotonicNs();
        const long peak = peakRssKb();
        std::printf("first-frame %lld\npeak-rss-kb %ld\n", painted, peak);
        std::fflush(stdout);
        grab(*static_cast<QWindow*>(watched));
        QTimer::singleShot(bench::kSettleMs, this, [] {
            std::printf("settled-rss-kb %ld\n", peakRssKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return true;
    }

private:
    static void grab(QWindow& window)
    {
        const QString path = qEnvironmentVariable("CORVALIND_BENCH_GRAB");
        if (path.isEmpty() || !window.screen())
            return;
        if (!window.screen()->grabWindow(window.winId()).save(path, "PNG"))
            std::fprintf(stderr, "the first frame could not be saved as %s\n", qPrintable(path));
    }
};

void watchForTheFirstFrame()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameReport(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstFrame)
