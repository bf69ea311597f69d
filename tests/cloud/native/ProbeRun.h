// Runs native_cloud_probe: another run of the app's cloud clients on the native halves,
// in a process of its own, as the next start of the app would be.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace cv::test {

enum class ProbeStore {
    inherited,    // the test's credential store (the keychain tests' private one)
    none,         // no D-Bus session: no credential store at all
    noSessionBus, // no session bus named at all; what else there is comes from the extra settings
};

struct ProbeRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ProbeRun runProbe(const QStringList& arguments, ProbeStore store, const QProcessEnvironment& extra = QProcessEnvironment())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (store == ProbeStore::none) {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/corvalind-no-bus"));
        environment.remove(QStringLiteral("DISPLAY"));
    }
    if (store == ProbeStore::noSessionBus)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    for (const QString& name : extra.keys())
        environment.insert(name, extra.value(name));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(CORVALIND_NATIVE_PROBE), arguments);
    ProbeRun run;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        run.err = QStringLiteral("the probe did not finish");
        return run;
    }
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    run.out = QString::fromUtf8(probe.readAllStandardOutput());
    run.err = QString::fromUtf8(probe.readAllStandardError());
    return run;
}

} // namespace cv::test
