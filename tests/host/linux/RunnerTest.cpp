// The runner as a reader starts it: a copy of the program with its own data folder, so
// each case chooses what data/app.so is.
#include "support/EngineHarness.h"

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
        QFile::setPermissions(bin + QStringLiteral("/corvalind"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QFile::copy(QStringLiteral(CORVALIND_ENGINE_LIBRARY), bin + QStringLiteral("/libcorvalind_engine.so"));
        QDir(bin).mkpath(QStringLiteral("data"));
        if (!appLibrary.isEmpty())
            QFile::copy(appLibrary, bin + QStringLiteral("/data/app.so"));
    }

    RunResult run(const QStringList& arguments, bool closeWhenShown) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A real window under Xvfb when there is a display; otherwise off screen.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), env.contains(QStringLiteral("DISPLAY")) ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        if (closeWhenShown)
            env.insert(QStringLiteral("CORVALIND_FIXTURE_CLOSE"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        // From somewhere else: the data folder is found beside the program, not here.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(dir_.path() + QStringLiteral("/corvalind"), arguments);
        RunResult result;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            result.err = QStringLiteral("timed out");
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir dir_;
};

TEST(Runner, OpensTheWindowAt10By10With1280By720AndExitsZeroWhenItIsClosed)
{
    Installation installation(testing_support::fixtureAppPath());
    const RunResult run = installation.run({}, true);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("shown 10 10 1280 720"))) << run.out.toStdString();
}

TEST(Runner, HandsTheArgumentsAfterTheProgramNameToTheEntryPoint)
{
    Installation installation(testing_support::fixtureAppPath());
    const RunResult run = installation.run({QStringLiteral("--first"), QStringLiteral("two words"), QStringLiteral("日本語")}, true);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("arguments: --first|two words|日本語"))) << run.out.toStdString();
}

struct BrokenCase {
    const char* name;
    QString appLibrary;
    const char* reason;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenInstallation : public ::testing::TestWithParam<BrokenCase> {};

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
                                           BrokenCase{"noEntryPoint", testing_support::fixtureNoEntryPath(), "has no entry point"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
