// A language change on the shown feed, as the reader sees it: the rebuild of all seven
// pages and then the relayout and paint of the window, on the whole app with fake
// clients, in a window of the runner's size.
#include "BenchFigures.h"
#include "CorvalindApp.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"

#include <support/FakeCloud.h>
#include <support/VirtualClock.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>

namespace {

// Counts the paints of the window's widgets, to tell a change that was painted from one
// whose paint had not happened yet when the time was taken.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The reader's window system when there is one, as in the start-up benchmark.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication application(argc, argv);
    const int changes = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;

    cv::test::FakeCore core;
    cv::test::FakeAuth auth;
    cv::test::FakeDocuments documents;
    cv::test::VirtualClock clock;
    briefing::CorvalindApp app(briefing::AppServices{core, auth, documents, clock});
    app.resize(1280, 720);
    app.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    // Nobody is signed in, so the changes below save nothing.
    briefing::AppShellState& state = app.shell().state();
    state.toggleGenre(QStringLiteral("ゲーム"));
    state.toggleDetail(QStringLiteral("Steam"));
    state.showFeed();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    PaintCounter counter;
    application.installEventFilter(&counter);
    std::vector<double> wholeMs;
    std::vector<double> rebuildMs;
    int painted = 0;
    QElapsedTimer timer;
    for (int i = 0; i < changes; ++i) {
        const int paintsBefore = counter.paints;
        timer.start();
        // The change rebuilds every page before it returns.
        state.setLanguage(i % 2 ? briefing::AppLanguage::ja : briefing::AppLanguage::en);
        const qint64 rebuilt = timer.nsecsElapsed();
        // What the window then does with it: the layout and the paint it posted.
        QCoreApplication::processEvents();
        const qint64 whole = timer.nsecsElapsed();
        rebuildMs.push_back(static_cast<double>(rebuilt) / 1e6);
        wholeMs.push_back(static_cast<double>(whole) / 1e6);
        if (counter.paints > paintsBefore)
            ++painted;
    }
    std::printf("a language change on the shown feed (%d changes between Japanese and English, %s):\n", changes,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  rebuild, relayout and paint: median %.2f ms, 99th percentile %.2f ms (target under 8 ms and under "
                "16.7 ms); %d of %d changes painted within it\n",
                bench::median(wholeMs), bench::percentile(wholeMs, 0.99), painted, changes);
    std::printf("  of which the rebuild of all seven pages: median %.2f ms, 99th percentile %.2f ms\n", bench::median(rebuildMs),
                bench::percentile(rebuildMs, 0.99));
    return 0;
}
