// Runs corvalind-localcloud for a test: on a free port of 127.0.0.1, with a database that
// is in memory or a file of the test's choosing, the cheapest password hashing, and the
// verification links it prints collected for the test to open.
//
//     cv::test::LocalCloudProcess cloud;
//     ASSERT_TRUE(cloud.start()) << cloud.errorString();
//     qputenv("FIREBASE_AUTH_EMULATOR_HOST", cloud.hostAndPort().toUtf8());
//     ... sign up through the client under test ...
//     const auto link = cloud.waitForVerificationLink("reader@example.com");
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace cv::test {

class LocalCloudProcess {
public:
    struct Options {
        QString databasePath; // empty: ":memory:" (nothing survives a restart)
        QString projectId = QStringLiteral("demo-corvalind");
        bool minimumHashCost = true;
        QStringList extraArguments;
        QString executable;    // empty: the one this build made
        int openFileLimit = 0; // the service's descriptor limit (soft and hard); 0 keeps ours
        // Run as this user and group (only when the test runs as root, which may switch);
        // -1 runs as the test does.
        int runAsUser = -1;
    };

    LocalCloudProcess();
    explicit LocalCloudProcess(Options options);
    ~LocalCloudProcess(); // stops the service
    LocalCloudProcess(const LocalCloudProcess&) = delete;
    LocalCloudProcess& operator=(const LocalCloudProcess&) = delete;

    // Starts the service and waits for its "listening" line. The first start picks a free
    // port; later starts (restart()) reuse it, so clients keep their settings.
    bool start(int timeoutMs = 10000);
    // start() in two halves, to start several services at the same moment.
    bool launch(int timeoutMs = 10000);
    bool waitUntilListening(int timeoutMs = 10000);
    // SIGTERM and wait; returns the exit code, or -1 when it did not exit normally.
    int stop(int timeoutMs = 10000);
    // SIGKILL and wait: the hard stop a crash test wants.
    void kill();
    // stop() (or nothing, when already stopped) and start() on the same database and port.
    bool restart(int timeoutMs = 10000);
    bool isRunning() const;
    // The running service's process id (0 when none), e.g. to send it a signal.
    qint64 processId() const { return process_.processId(); }
    // From /proc: the CPU time (user and system) it has used so far, and its resident memory
    // now. 0 when it is not running.
    double cpuSeconds() const;
    double residentMegabytes() const;

    quint16 port() const { return port_; }
    // "127.0.0.1:<port>": the value for FIREBASE_AUTH_EMULATOR_HOST and FIRESTORE_EMULATOR_HOST.
    QString hostAndPort() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    QString projectId() const { return options_.projectId; }
    const Options& options() const { return options_; }

    // Every verification link printed since the first start, oldest first.
    QStringList verificationLinks();
    // The next link for `email` (compared case-insensitively) that this call has not
    // returned before, waiting up to `timeoutMs` for it to be printed.
    std::optional<QUrl> waitForVerificationLink(const QString& email, int timeoutMs = 5000);

    // With `--log-requests` among the extra arguments: "METHOD /path" of each request the
    // service has received since the last clearRequests(), oldest first.
    QStringList requests();
    void clearRequests();

    // Everything the service has printed on standard error since the first start.
    QString errorOutput();

    QString errorString() const { return error_; }
    static QString executablePath();

private:
    struct PrintedLink {
        QString email;
        QString link;
        bool taken = false;
    };

    void readLines();
    void readErrors();
    std::optional<QUrl> takeLink(const QString& email);
    bool waitForOutput(int timeoutMs);

    Options options_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
    QList<PrintedLink> links_;
    QStringList requests_;
    QString errorOutput_;
};

} // namespace cv::test
