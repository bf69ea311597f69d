// Cold start to the first painted frame, and peak resident memory, of the runner with the
// app (local service already running, no reader signed in) against a bare Qt Widgets
// program that shows one label; runs alternate so drift hits both alike.
#include "BenchFigures.h"
#include "tests/support/localcloud/LocalCloudProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#include <time.h>

namespace {

struct Sample {
    double startMs = 0;
    double peakRssMb = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::optional<Sample> runOnce(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long spawned = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    Sample sample;
    bool framed = false;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first-frame ")) {
            sample.startMs = (line.mid(12).toLongLong() - spawned) / 1e6;
            framed = true;
        } else if (line.startsWith("peak-rss-kb ")) {
            sample.peakRssMb = line.mid(12).toDouble() / 1024.0;
        }
    }
    if (!framed) {
        std::fprintf(stderr, "%s reported no frame: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 7;

    cv::test::LocalCloudProcess cloud;
    if (!cloud.start()) {
        std::fprintf(stderr, "the local cloud service did not start\n");
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           environment.contains(QStringLiteral("DISPLAY")) ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CORVALIND_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"), cloud.hostAndPort());
    environment.insert(QStringLiteral("FIRESTORE_EMULATOR_HOST"), cloud.hostAndPort());
    environment.remove(QStringLiteral("CORVALIND_API_KEY"));

    const QString app = QStringLiteral(CORVALIND_RUNNER);
    const QString bare = QStringLiteral(CORVALIND_BARE_LABEL);
    // One warm-up each: the first run pays for cold disk caches, not for the program.
    runOnce(app, environment);
    runOnce(bare, environment);

    std::vector<double> appStart, bareStart, appRss, bareRss, startRatios, rssRatios;
    for (int i = 0; i < runs; ++i) {
        const auto a = runOnce(app, environment);
        const auto b = runOnce(bare, environment);
        if (!a || !b)
            return 1;
        appStart.push_back(a->startMs);
        bareStart.push_back(b->startMs);
        appRss.push_back(a->peakRssMb);
        bareRss.push_back(b->peakRssMb);
        startRatios.push_back(a->startMs / b->startMs);
        rssRatios.push_back(a->peakRssMb / b->peakRssMb);
    }
    std::printf("start-up to the first painted frame (%s, %d runs each, medians):\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))), runs);
    std::printf("  corvalind %.1f ms, bare label %.1f ms, ratio %.2f (pairwise median %.2f; target 1.5 or less)\n",
                bench::median(appStart), bench::median(bareStart), bench::median(appStart) / bench::median(bareStart),
                bench::median(startRatios));
    std::printf("peak resident memory (medians):\n");
    std::printf("  corvalind %.1f MB, bare label %.1f MB, ratio %.2f (pairwise median %.2f; target 1.5 or less)\n",
                bench::median(appRss), bench::median(bareRss), bench::median(appRss) / bench::median(bareRss),
                bench::median(rssRatios));
    return 0;
}
