// The runner as a reader starts it: a copy of the program with its own data folder, so
// each case chooses what data/app.so is.
#include <support/EngineHarness.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class Installation {
public:
    // appLibrary empty: no data/app.so at all.
    explicit Installation(const QString& appLibrary)
    {
        const QString bin = dir_.path();
        QFile::copy(QStringLiteral(CORVALIND_RUNNER), bin + QStringLiteral("/corvalind"));
        // The copied runner may not keep its execute bit, so owner read, write and execute are set
        // explicitly; without the execute bit `process.start` could not launch it.
        QFile::setPermissions(bin + QStringLiteral("/corvalind"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QFile::copy(QStringLiteral(CORVALIND_ENGINE_LIBRARY), bin + QStringLiteral("/libcorvalind_engine.so"));
        QDir(bin).mkpath(QStringLiteral("data"));
        // An empty `appLibrary` leaves `data` empty. The `noAppLibrary` case relies on this to get
        // its "does not exist" error.
        if (!appLibrary.isEmpty())
            QFile::copy(appLibrary, bin + QStringLiteral("/data/app.so"));
    }

    // `closeWhenShown` adds `CORVALIND_FIXTURE_CLOSE=1` to the child's environment. The platform
    // is `xcb` when `DISPLAY` is set and `offscreen` otherwise.
    RunResult run(const QStringList& arguments, bool closeWhenShown, const QProcessEnvironment& extra = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A real window under Xvfb when there is a display; otherwise off screen.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   env.contains(QStringLiteral("DISPLAY")) ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        if (closeWhenShown)
            env.insert(QStringLiteral("CORVALIND_FIXTURE_CLOSE"), QStringLiteral("1"));
        // Inserted after the defaults, so a case's own variables override both the inherited ones
        // and those set above; `QT_SCALE_FACTOR` is one example.
        env.insert(extra);
        process.setProcessEnvironment(env);
        // From somewhere else: the data folder is found beside the program, not here.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(dir_.path() + QStringLiteral("/corvalind"), arguments);
        return finish(process);
    }

    // The runner on a display of its own whose desktop DPI (Xft.dpi) is dotsPerInch.
    RunResult runAtDesktopDpi(int dotsPerInch) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // `xcb` is forced because this display always exists. Unlike `run`, this method has no
        // offscreen fallback.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("CORVALIND_FIXTURE_CLOSE"), QStringLiteral("1"));
        env.insert(QStringLiteral("CORVALIND_RUNNER_COPY"), dir_.path() + QStringLiteral("/corvalind"));
        env.insert(QStringLiteral("CORVALIND_XFT_DPI"), QString::number(dotsPerInch));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QDir::tempPath());
        // Without -noreset the server forgets the resource when xrdb disconnects.
        process.start(
            QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-noreset -screen 0 3000x2000x24"), QStringLiteral("sh"),
             QStringLiteral("-c"),
             QStringLiteral("echo \"Xft.dpi: $CORVALIND_XFT_DPI\" | xrdb -nocpp -merge && exec \"$CORVALIND_RUNNER_COPY\"")});
        return finish(process);
    }

private:
    // The timeout is 30000 ms. On timeout the process is killed and waited for again, so it is
    // finished before the local `QProcess` is destroyed; the result then keeps exit code -1 and
    // `err` "timed out", and any output is dropped.
    static RunResult finish(QProcess& process)
    {
        RunResult result;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            result.err = QStringLiteral("timed out");
            return result;
        }
        // A crash exit becomes -1, so a crashed runner can never pass an expectation of exit code
        // 0 or 1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir dir_;
};

// Passes only if standard output contains "shown 10 10 1280 720" and the exit code is 0.
TEST(Runner, OpensTheWindowAt10By10With1280By720AndExitsZeroWhenItIsClosed)
{
    Installation installation(cv::test::fixtureAppPath());
    const RunResult run = installation.run({}, true);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("shown 10 10 1280 720"))) << run.out.toStdString();
}

// ---- Scaled desktops: 1280 by 720 in the desktop's logical pixels, content scaled ----

struct ScaleCase {
    const char* name;
    // When set, it is passed to `run` as `QT_SCALE_FACTOR`. Only one of `scaleFactor` and
    // `desktopDpi` is used in each case.
    const char* scaleFactor; // QT_SCALE_FACTOR, or null
    // A nonzero value switches the case to `runAtDesktopDpi`.
    int desktopDpi;          // Xft.dpi on a display of its own, or 0
    // The text expected on standard output for the window in device pixels. For example, 1280x720
    // at factor 2 gives "device pixels 2560 1440", and at 144 DPI, 1.5 times the 96 of the
    // unscaled case's ratio, it gives 1920x1080.
    const char* devicePixels;
    // Makes gtest print only the case name in failure messages instead of the struct's bytes.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class ScaledDesktop : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledDesktop, OpensTheWindow1280By720InLogicalPixels)
{
    const ScaleCase& c = GetParam();
    // Only the DPI cases depend on `DISPLAY`; the `scaleFactor` cases still run offscreen.
    if (c.desktopDpi && !qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "a desktop DPI needs X (the tests run under xvfb-run)";
    Installation installation(cv::test::fixtureAppPath());
    QProcessEnvironment env;
    if (c.scaleFactor)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.scaleFactor));
    const RunResult run = c.desktopDpi ? installation.runAtDesktopDpi(c.desktopDpi) : installation.run({}, true, env);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The logical size is the same 1280x720 in every case; only the device-pixel line changes.
    EXPECT_TRUE(run.out.contains(QLatin1String("shown 10 10 1280 720"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String(c.devicePixels))) << run.out.toStdString();
}

// The last argument names each instance after `ScaleCase::name`, so a failure reads as, for
// example, `.../desktopDpi144`.
INSTANTIATE_TEST_SUITE_P(Scales, ScaledDesktop,
                         ::testing::Values(ScaleCase{"unscaled", nullptr, 0, "device pixels 1280 720"},
                                           ScaleCase{"scaleFactor2", "2", 0, "device pixels 2560 1440"},
                                           ScaleCase{"desktopDpi192", nullptr, 192, "device pixels 2560 1440"},
                                           ScaleCase{"desktopDpi144", nullptr, 144, "device pixels 1920 1080"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Runner, HandsTheArgumentsAfterTheProgramNameToTheEntryPoint)
{
    Installation installation(cv::test::fixtureAppPath());
    // One argument contains a space and one is non-ASCII. The expected line, joined with `|`,
    // shows each arrived whole and in UTF-8, and that the program name is not among them.
    const RunResult run =
        installation.run({QStringLiteral("--first"), QStringLiteral("two words"), QStringLiteral("日本語")}, true);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("arguments: --first|two words|日本語"))) << run.out.toStdString();
}

struct BrokenCase {
    const char* name;
    // An empty `QString` means no `data/app.so` is installed.
    QString appLibrary;
    const char* reason;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenInstallation : public ::testing::TestWithParam<BrokenCase> {};

// Besides exit code 1 and the reason on standard error, the absence of "shown" on standard output
// shows the runner stopped before making a window.
TEST_P(BrokenInstallation, ExitsOneWithOneLineSayingWhy)
{
    Installation installation(GetParam().appLibrary);
    const RunResult run = installation.run({}, true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String(GetParam().reason))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QLatin1String("shown"))) << "a window was shown";
}

INSTANTIATE_TEST_SUITE_P(Data, BrokenInstallation,
                         ::testing::Values(BrokenCase{"noAppLibrary", QString(), "does not exist"},
                                           BrokenCase{"noEntryPoint", cv::test::fixtureNoEntryPath(), "has no entry point"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
