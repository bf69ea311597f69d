// Start to the first painted frame, and peak resident memory, of the runner with the app
// (local service already running, no reader signed in) against two yardsticks: a bare Qt
// Widgets program that shows one label, and one that shows the app's first-screen texts
// in the app's font as plain labels. Runs alternate so that drift hits all three alike.
#include "BenchFigures.h"
#include "host/linux/FirstFrameReport.h"
#include "support/localcloud/LocalCloudProcess.h"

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
    double settledRssMb = 0;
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
        } else if (line.startsWith("settled-rss-kb ")) {
            sample.settledRssMb = line.mid(15).toDouble() / 1024.0;
        }
    }
    if (!framed) {
        std::fprintf(stderr, "%s reported no frame: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return sample;
}

// One program's samples, and its ratios to the app's samples of the same rounds.
struct Series {
    const char* name;
    QString program;
    std::vector<Sample> samples;

    std::vector<double> of(double Sample::*field) const
    {
        std::vector<double> values;
        for (const Sample& s : samples)
            values.push_back(s.*field);
        return values;
    }
    double median(double Sample::*field) const { return bench::median(of(field)); }
};

// The app's figure against a yardstick's: the ratio of the medians, and the median of
// the ratios of runs made side by side.
void printAgainst(const Series& app, const Series& yardstick, double Sample::*field, const char* unit, const char* target)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < app.samples.size(); ++i)
        ratios.push_back(app.samples[i].*field / (yardstick.samples[i].*field));
    std::printf("  %s %.1f %s: %.2f times (pairwise %.2f%s)\n", yardstick.name, yardstick.median(field), unit,
                app.median(field) / yardstick.median(field), bench::median(ratios), target);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 21;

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

    Series app{"corvalind", QStringLiteral(CORVALIND_RUNNER), {}};
    Series bare{"bare label", QStringLiteral(CORVALIND_BARE_LABEL), {}};
    Series sameFont{"same-font labels", QStringLiteral(CORVALIND_SAME_FONT_LABELS), {}};
    Series* const all[] = {&app, &bare, &sameFont};
    // One warm-up each: the first run pays for cold disk caches, not for the program.
    for (Series* series : all)
        runOnce(series->program, environment);
    for (int i = 0; i < runs; ++i) {
        for (Series* series : all) {
            const auto sample = runOnce(series->program, environment);
            if (!sample)
                return 1;
            series->samples.push_back(*sample);
        }
    }

    std::printf("start-up to the first painted frame (%s, %d interleaved runs each, medians):\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))), runs);
    std::printf("  corvalind %.1f ms against\n", app.median(&Sample::startMs));
    printAgainst(app, bare, &Sample::startMs, "ms", "; target 1.3 or less");
    printAgainst(app, sameFont, &Sample::startMs, "ms", "; target 1.15 or less");
    std::printf("peak resident memory at the first frame (same runs):\n");
    std::printf("  corvalind %.1f MB against\n", app.median(&Sample::peakRssMb));
    printAgainst(app, bare, &Sample::peakRssMb, "MB", "; target 1.4 or less");
    printAgainst(app, sameFont, &Sample::peakRssMb, "MB", "");
    std::printf("peak resident memory %d ms after the first frame, every page made (same runs):\n", FirstFrameReport::kSettleMs);
    std::printf("  corvalind %.1f MB against\n", app.median(&Sample::settledRssMb));
    printAgainst(app, bare, &Sample::settledRssMb, "MB", "");
    printAgainst(app, sameFont, &Sample::settledRssMb, "MB", "");
    return 0;
}
