// Start to the first painted frame, and peak resident memory, of the runner with the app
// (local service already running, no reader signed in) against two yardsticks: a bare Qt
// Widgets program that shows one label, and one that shows the app's first-screen texts
// in the app's font as plain labels. Runs alternate so that drift hits all of them alike.
// The runner is the product's, linked with the benchmark's first-frame report.
//
//   bench-startup [runs] [--compare RUNNER]
//
// --compare times another build's instrumented runner in the same rounds (an earlier
// commit's bench-corvalind, with its own engine and data folder beside it) and gives
// both builds' figures.
#include "BenchFigures.h"
#include "FirstFrameReport.h"

#include <support/localcloud/LocalCloudProcess.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

struct Sample {
    double startMs = 0;
    double peakRssMb = 0;
    double settledRssMb = 0;
};

std::optional<Sample> runOnce(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long spawned = bench::monotonicNs();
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

// A runner's figures against both yardsticks.
void printRunner(const Series& runner, const Series& bare, const Series& sameFont)
{
    std::printf("start-up to the first painted frame:\n");
    std::printf("  %s %.1f ms against\n", runner.name, runner.median(&Sample::startMs));
    printAgainst(runner, bare, &Sample::startMs, "ms", "; target 1.3 or less");
    printAgainst(runner, sameFont, &Sample::startMs, "ms", "; target 1.15 or less");
    std::printf("peak resident memory at the first frame:\n");
    std::printf("  %s %.1f MB against\n", runner.name, runner.median(&Sample::peakRssMb));
    printAgainst(runner, bare, &Sample::peakRssMb, "MB", "; target 1.4 or less");
    printAgainst(runner, sameFont, &Sample::peakRssMb, "MB", "");
    std::printf("peak resident memory %d ms after the first frame, every page made:\n", bench::kSettleMs);
    std::printf("  %s %.1f MB against\n", runner.name, runner.median(&Sample::settledRssMb));
    printAgainst(runner, bare, &Sample::settledRssMb, "MB", "");
    printAgainst(runner, sameFont, &Sample::settledRssMb, "MB", "");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 21;
    QString compared;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--compare") && i + 1 < arguments.size())
            compared = arguments[++i];
        else
            runs = std::max(5, arguments[i].toInt());
    }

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
    environment.insert(QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"), cloud.hostAndPort());
    environment.insert(QStringLiteral("FIRESTORE_EMULATOR_HOST"), cloud.hostAndPort());
    environment.remove(QStringLiteral("CORVALIND_API_KEY"));

    Series app{"corvalind", QStringLiteral(CORVALIND_RUNNER), {}};
    Series other{"compared build", compared, {}};
    Series bare{"bare label", QStringLiteral(CORVALIND_BARE_LABEL), {}};
    Series sameFont{"same-font labels", QStringLiteral(CORVALIND_SAME_FONT_LABELS), {}};
    std::vector<Series*> all{&app, &bare, &sameFont};
    if (!compared.isEmpty())
        all.push_back(&other);
    // One warm-up each: the first run pays for cold disk caches, not for the program.
    for (Series* series : all)
        runOnce(series->program, environment);
    // Each round starts with the next program, so that none always runs right after the same other.
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < all.size(); ++k) {
            Series* series = all[(i + k) % all.size()];
            const auto sample = runOnce(series->program, environment);
            if (!sample)
                return 1;
            series->samples.push_back(*sample);
        }
    }

    std::printf("%d interleaved runs each (%s), medians\n", runs,
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    printRunner(app, bare, sameFont);
    if (!compared.isEmpty()) {
        std::printf("the compared build (%s) in the same rounds:\n", qPrintable(compared));
        printRunner(other, bare, sameFont);
        std::printf("this build against the compared one:\n");
        printAgainst(app, other, &Sample::startMs, "ms", "");
        printAgainst(app, other, &Sample::peakRssMb, "MB", "");
        printAgainst(app, other, &Sample::settledRssMb, "MB", "");
    }
    return 0;
}
