// scripts/private-keyring.sh, which run-app.sh, the test command and the benchmarks use so
// that the credential store never waits for a bus or a keyring prompt nobody sees.
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

// exitCode stays -1 when the script timed out or did not end normally, and err then holds the
// reason or the script's stderr.
struct ScriptRun {
    int exitCode = -1;
    QStringList lines; // what the command printed, one value per line
    QString err;
};

// Runs the script with its options followed by sh -c and the command, so the script wraps the
// command. A run still going after 60 s is killed.
ScriptRun runScript(const QStringList& options, const QString& shellCommand, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CORVALIND_PRIVATE_KEYRING_SCRIPT),
                  options + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), shellCommand});
    ScriptRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("the script did not end within 60 s");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Output ending in a newline leaves an empty last item. Four printed values therefore give
    // five items, which is why the checks below use ASSERT_GE.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The bus, runtime folder, home and display that the command sees, a line each.
const QString kPrintSession =
    QStringLiteral("printf '%s\\n' \"${DBUS_SESSION_BUS_ADDRESS-}\" \"${XDG_RUNTIME_DIR-}\" \"${HOME-}\" \"${DISPLAY-}\"");

// Starts from the test's own environment minus every session bus, runtime folder and display, so
// the host desktop never leaks in and each test adds only what it needs.
QProcessEnvironment baseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XAUTHORITY", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Ended: no such process, or one that has exited and waits only to be reaped.
bool processEnded(qint64 pid)
{
    // Signal 0 only probes. A failure, whether there is no such process or no right to signal it,
    // counts as ended.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter comes after the parenthesised name and a space. Searching from the last ')'
    // copes with names that contain parentheses; "Z" is a zombie.
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) == "Z";
}

// Polls every 20 ms for up to 10 s.
bool processGone(qint64 pid)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (processEnded(pid))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// --when-needed: a private session exactly where the desktop's store would wait or prompt
// where nobody sees it, and the desktop's own session everywhere else.
struct WhenNeededCase {
    const char* name;
    const char* xauthority; // nullptr: unset
    bool busAddress;        // DBUS_SESSION_BUS_ADDRESS set
    bool busSocket;         // $XDG_RUNTIME_DIR/bus is a socket
    bool expectPrivate;
};

// gtest calls this to print the case, so failure messages show its name instead of raw bytes.
void PrintTo(const WhenNeededCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrivateKeyringWhenNeeded : public ::testing::TestWithParam<WhenNeededCase> {};

// Per the cases below, a private session is expected both under an xvfb-run Xauthority and where
// there is neither bus address nor bus socket. Any desktop session with an address or a socket
// keeps its own.
TEST_P(PrivateKeyringWhenNeeded, BringsAPrivateSessionOnlyWhereTheDesktopsStoreWouldWait)
{
    const WhenNeededCase& c = GetParam();
    QTemporaryDir desktopRuntime;
    ASSERT_TRUE(desktopRuntime.isValid());
    // A listening socket at $XDG_RUNTIME_DIR/bus stands for the desktop's bus. It only has to
    // exist, and it lasts until the test ends.
    QLocalServer busSocket;
    if (c.busSocket) {
        ASSERT_TRUE(busSocket.listen(desktopRuntime.filePath(QStringLiteral("bus"))));
    }

    const QString desktopBus = QStringLiteral("unix:path=") + desktopRuntime.filePath(QStringLiteral("bus"));
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), desktopRuntime.path());
    if (c.xauthority)
        env.insert(QStringLiteral("XAUTHORITY"), QString::fromUtf8(c.xauthority));
    if (c.busAddress)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), desktopBus);

    const ScriptRun run = runScript({QStringLiteral("--when-needed")}, kPrintSession, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_GE(run.lines.size(), 2);
    const QString bus = run.lines[0];
    const QString runtime = run.lines[1];
    // The script removes its private runtime folder once the command ends, so that folder must no
    // longer exist when the test checks.
    if (c.expectPrivate) {
        EXPECT_FALSE(bus.isEmpty());
        EXPECT_NE(bus, desktopBus);
        EXPECT_NE(runtime, desktopRuntime.path());
        EXPECT_FALSE(QFileInfo::exists(runtime)) << "the private runtime folder is left behind";
        EXPECT_TRUE(run.err.contains(QStringLiteral("keyring of its own"))) << run.err.toStdString();
    } else {
        // Without a private session the bus variable passes through as found, so it is empty when
        // the case left it unset.
        EXPECT_EQ(bus, c.busAddress ? desktopBus : QString());
        EXPECT_EQ(runtime, desktopRuntime.path());
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateKeyringWhenNeeded,
    ::testing::Values(
        WhenNeededCase{"xvfbRunsDisplayWithABus",  "/tmp/xvfb-run.Ab12Cd/Xauthority", true,  true,  true},
        WhenNeededCase{"noBusAddressNoBusSocket",  nullptr,                           false, false, true},
        WhenNeededCase{"desktopSession",           "/home/reader/.Xauthority",        true,  true,  false},
        WhenNeededCase{"busSocketWithoutAddress",  nullptr,                           false, true,  false},
        WhenNeededCase{"busAddressWithoutSocket",  nullptr,                           true,  false, false}),
    [](const ::testing::TestParamInfo<WhenNeededCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(PrivateKeyring, GivesTheCommandAnUnlockedKeyringAndLeavesNothingBehind)
{
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    // The keyring's default collection must be unlocked (no prompt for a password), and the
    // service behind it must end with the session.
    const QString command = kPrintSession + QStringLiteral(R"sh( &&
        collection=$(dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
          org.freedesktop.Secret.Service.ReadAlias string:default | sed -n 's/.*object path "\(.*\)"/\1/p') &&
        dbus-send --session --print-reply --dest=org.freedesktop.secrets "$collection" \
          org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked |
          sed -n 's/.*variant *boolean \(.*\)/locked \1/p' &&
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets |
          sed -n 's/.*uint32 \(.*\)/pid \1/p' &&
        exit 7)sh");

    // --own-home puts HOME beside the runtime folder inside the script's temporary folder. The
    // command exits with 7 so the test can see the script hand that code back.
    const ScriptRun run = runScript({QStringLiteral("--own-home"), QStringLiteral("--no-display")}, command, env);
    EXPECT_EQ(run.exitCode, 7) << "the command's exit code is the script's\n" << run.err.toStdString();
    ASSERT_GE(run.lines.size(), 6) << run.err.toStdString();
    const QString runtime = run.lines[1];
    const QString home = run.lines[2];
    EXPECT_FALSE(run.lines[0].isEmpty());
    // QFileInfo::path() is the parent folder, so both must share one parent.
    EXPECT_EQ(QFileInfo(runtime).path(), QFileInfo(home).path()) << "HOME is in the script's own folder";
    EXPECT_TRUE(run.lines[3].isEmpty()) << "DISPLAY is unset";
    EXPECT_EQ(run.lines[4], QStringLiteral("locked false"));
    ASSERT_TRUE(run.lines[5].startsWith(QStringLiteral("pid "))) << run.lines[5].toStdString();

    // Both checks run after the script has returned: its folder must be gone, and the secrets
    // service must end within processGone's 10 s.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(runtime).path())) << "the script's folder is left behind";
    EXPECT_TRUE(processGone(run.lines[5].mid(4).toLongLong())) << "the keyring service outlives the session";
}

// A keyring that cannot start: the command still runs and is told, unless one is required.
TEST(PrivateKeyring, AKeyringThatDoesNotStartIsSaidAndStopsOnlyWhenRequired)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    // A gnome-keyring-daemon that only exits 1, found first on PATH, makes the keyring fail to
    // start.
    const QString fake = tools.filePath(QStringLiteral("gnome-keyring-daemon"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 1\n");
    file.close();
    // Without the owner-execute bit the PATH lookup would skip this file and find the real daemon.
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));

    const ScriptRun allowed = runScript({}, QStringLiteral("echo ran"), env);
    EXPECT_EQ(allowed.exitCode, 0);
    EXPECT_EQ(allowed.lines.value(0), QStringLiteral("ran"));
    EXPECT_TRUE(allowed.err.contains(QStringLiteral("the keyring did not start"))) << allowed.err.toStdString();

    const ScriptRun required = runScript({QStringLiteral("--required")}, QStringLiteral("echo ran"), env);
    // With --required the failure ends the script with exit code 3 before the command runs.
    EXPECT_EQ(required.exitCode, 3);
    EXPECT_NE(required.lines.value(0), QStringLiteral("ran"));
    EXPECT_TRUE(required.err.contains(QStringLiteral("the keyring did not start"))) << required.err.toStdString();
}

TEST(PrivateKeyring, RefusesAnUnknownOptionAndAMissingCommand)
{
    // A misspelt option and an option with no command after it both give exit code 2.
    EXPECT_EQ(runScript({QStringLiteral("--own-hom")}, QStringLiteral("true"), baseEnvironment()).exitCode, 2);
    QProcess process;
    process.start(QStringLiteral(CORVALIND_PRIVATE_KEYRING_SCRIPT), {QStringLiteral("--own-home")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
}

} // namespace
