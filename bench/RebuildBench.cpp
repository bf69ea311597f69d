// Time to rebuild all seven pages after a language change, on the whole app with fake
// clients, as the reader's window shows it.
#include "BenchFigures.h"

#include "CorvalindApp.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"
#include "support/FakeCloud.h"
#include "support/VirtualClock.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rebuilds = argc > 1 ? std::max(100, atoi(argv[1])) : 5000;

    testing_support::FakeCore core;
    testing_support::FakeAuth auth;
    testing_support::FakeDocuments documents;
    testing_support::VirtualClock clock;
    briefing::CorvalindApp app(briefing::AppServices{core, auth, documents, clock});
    app.resize(1280, 720);
    app.show();
    QCoreApplication::processEvents();

    // Nobody is signed in, so the changes below save nothing.
    briefing::AppShellState& state = app.shell().state();
    state.toggleGenre(QStringLiteral("ゲーム"));
    state.toggleDetail(QStringLiteral("Steam"));
    state.showFeed();
    QCoreApplication::processEvents();

    std::vector<double> rebuildMicros;
    std::vector<double> settleMicros;
    rebuildMicros.reserve(static_cast<size_t>(rebuilds));
    settleMicros.reserve(static_cast<size_t>(rebuilds));
    QElapsedTimer timer;
    for (int i = 0; i < rebuilds; ++i) {
        timer.start();
        // The change rebuilds every page before it returns.
        state.setLanguage(i % 2 ? briefing::AppLanguage::ja : briefing::AppLanguage::en);
        rebuildMicros.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        // What the window then does with it: relayout and paint of the shown page.
        timer.start();
        QCoreApplication::processEvents();
        settleMicros.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
    }
    std::printf("rebuild of all seven pages after a language change (%d rebuilds, feed shown):\n", rebuilds);
    std::printf("  rebuild: median %.1f us, 99th percentile %.1f us (target under 2000 us)\n", bench::median(rebuildMicros),
                bench::percentile(rebuildMicros, 0.99));
    std::printf("  then relayout and paint of the shown page: median %.1f us, 99th percentile %.1f us\n",
                bench::median(settleMicros), bench::percentile(settleMicros, 0.99));
    return 0;
}
