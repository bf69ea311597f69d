/*
 * Runs the local cloud service executable as a child process for tests. It learns the service's
 * port from a "listening" stdout line and later reads stdout for logged requests and printed
 * verification links. Stderr is copied to the test's own stderr as it arrives and kept for
 * errorOutput(). start() is launch() followed by waitUntilListening(); stop() sends SIGTERM and
 * falls back to kill(), and the destructor stops a service that is still running. cpuSeconds() and
 * residentMegabytes() read /proc for the child and give 0 once it has ended.
 */
#include "support/localcloud/LocalCloudProcess.h"

#include <QDeadlineTimer>
#include <QFile>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace cv::test {

namespace {

// Only a line starting with this prefix and followed by a port number counts as the ready signal.
const QString kListeningPrefix = QStringLiteral("corvalind-localcloud listening on http://127.0.0.1:");
const QString kLinkPrefix = QStringLiteral("Verification link for ");

} // namespace

LocalCloudProcess::LocalCloudProcess() : LocalCloudProcess(Options{}) {}

LocalCloudProcess::LocalCloudProcess(Options options) : options_(std::move(options))
{
    // Its error output is passed on as it comes, and kept for tests that read it.
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] { readErrors(); });
}

LocalCloudProcess::~LocalCloudProcess()
{
    if (isRunning())
        stop();
}

QString LocalCloudProcess::executablePath()
{
    return QStringLiteral(CORVALIND_LOCALCLOUD_EXECUTABLE);
}

double LocalCloudProcess::cpuSeconds() const
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(processId()));
    // Returns 0 when the child is not running or its stat file cannot be read.
    if (!isRunning() || !file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // After the command in parentheses: state is field 3, utime and stime fields 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // fields[11] and fields[12] are fields 14 and 15, utime and stime; fewer than 13 fields gives
    // 0.
    if (fields.size() < 13)
        return 0;
    // Both counts are in clock ticks. For example, 250 + 50 ticks at 100 ticks per second gives
    // 3.0 seconds.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

double LocalCloudProcess::residentMegabytes() const
{
    QFile file(QStringLiteral("/proc/%1/status").arg(processId()));
    if (!isRunning() || !file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

bool LocalCloudProcess::isRunning() const
{
    return process_.state() != QProcess::NotRunning;
}

QString LocalCloudProcess::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QUrl LocalCloudProcess::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_));
}

bool LocalCloudProcess::start(int timeoutMs)
{
    // Each step gets the full timeoutMs, so start can take up to about twice that.
    return launch(timeoutMs) && waitUntilListening(timeoutMs);
}

bool LocalCloudProcess::launch(int timeoutMs)
{
    if (isRunning()) {
        error_ = QStringLiteral("already running");
        return false;
    }
    QStringList arguments{
        QStringLiteral("--port"),       QString::number(port_),
        QStringLiteral("--db"),         options_.databasePath.isEmpty() ? QStringLiteral(":memory:") : options_.databasePath,
        QStringLiteral("--project-id"), options_.projectId};
    if (options_.minimumHashCost)
        arguments << QStringLiteral("--hash-cost") << QStringLiteral("minimum");
    arguments << options_.extraArguments;

    // A negative openFileLimit is clamped to 0, which means no limit is set.
    const rlim_t limit = rlim_t(std::max(0, options_.openFileLimit));
    // The user switch is attempted only when the tests run with effective uid 0; otherwise
    // runAsUser is ignored.
    const int user = ::geteuid() == 0 ? options_.runAsUser : -1;
    if (limit > 0 || user >= 0) {
        // The modifier runs in the child after fork and before exec, so the limit and the user
        // change apply only to the service.
        process_.setChildProcessModifier([limit, user] {
            if (limit > 0) {
                const rlimit files{limit, limit};
                ::setrlimit(RLIMIT_NOFILE, &files);
            }
            if (user >= 0) {
                // Groups are dropped and the gid set before setuid, because after setuid the
                // process could no longer change them.
                [[maybe_unused]] const bool switched =
                    ::setgroups(0, nullptr) == 0 && ::setgid(gid_t(user)) == 0 && ::setuid(uid_t(user)) == 0;
            }
        });
    }
    const QString program = options_.executable.isEmpty() ? executablePath() : options_.executable;
    process_.start(program, arguments);
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(program, process_.errorString());
        return false;
    }
    return true;
}

bool LocalCloudProcess::waitUntilListening(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Only whole lines are read here, and any line before the listening line is consumed and not
    // seen by readLines.
    while (!deadline.hasExpired()) {
        if (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(kListeningPrefix)) {
                bool ok = false;
                // For example, "...127.0.0.1:41234" gives 41234. Any text after the number makes
                // toUInt fail.
                const uint port = line.mid(kListeningPrefix.size()).toUInt(&ok);
                if (!ok || port == 0 || port > 65535) {
                    error_ = QStringLiteral("unexpected first line: ") + line;
                    kill();
                    return false;
                }
                // launch passes port_ as --port, so a later restart asks for the port learned
                // here.
                port_ = quint16(port);
                error_.clear();
                return true;
            }
            continue;
        }
        // A service that has exited ends the wait at once instead of waiting out the deadline.
        if (!isRunning())
            break;
        // remainingTime() is -1 for a negative timeout, which waitForReadyRead would read as
        // waiting forever. The clamp to at least 1 ms bounds each wait.
        process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    error_ = isRunning() ? QStringLiteral("no listening line within %1 ms").arg(timeoutMs)
                         : QStringLiteral("the service exited with code %1 (its error output is above)").arg(process_.exitCode());
    kill();
    return false;
}

int LocalCloudProcess::stop(int timeoutMs)
{
    if (!isRunning())
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    // Lines are drained before SIGTERM and again after exit, so requests and links printed up to
    // the end are kept.
    readLines();
    process_.terminate(); // SIGTERM
    if (!process_.waitForFinished(timeoutMs)) {
        kill();
        return -1;
    }
    readLines();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void LocalCloudProcess::kill()
{
    if (!isRunning())
        return;
    process_.kill(); // SIGKILL
    // Waits up to 5 seconds for the child to end so that isRunning turns false.
    process_.waitForFinished(5000);
    readLines();
}

bool LocalCloudProcess::restart(int timeoutMs)
{
    if (isRunning())
        stop(timeoutMs);
    return start(timeoutMs);
}

void LocalCloudProcess::readErrors()
{
    const QByteArray bytes = process_.readAllStandardError();
    if (bytes.isEmpty())
        return;
    // The bytes are copied at once so the service's messages appear in the test log in step with
    // the test.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    errorOutput_ += QString::fromUtf8(bytes);
}

QString LocalCloudProcess::errorOutput()
{
    // A zero wait picks up stderr that is already written but not yet read, without blocking.
    process_.waitForReadyRead(0);
    readErrors();
    return errorOutput_;
}

void LocalCloudProcess::readLines()
{
    readErrors();
    while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        // For example, "request GET /v1/x" is stored as "GET /v1/x".
        if (line.startsWith(QLatin1String("request "))) {
            requests_.append(line.mid(8));
            continue;
        }
        // Lines of any other kind are dropped.
        if (!line.startsWith(kLinkPrefix))
            continue;
        // "Verification link for <email>: <link>"; an address holds no ": ".
        const qsizetype separator = line.indexOf(QStringLiteral(": "), kLinkPrefix.size());
        if (separator < 0)
            continue;
        links_.append({line.mid(kLinkPrefix.size(), separator - kLinkPrefix.size()), line.mid(separator + 2)});
    }
}

bool LocalCloudProcess::waitForOutput(int timeoutMs)
{
    return isRunning() && process_.waitForReadyRead(timeoutMs);
}

QStringList LocalCloudProcess::requests()
{
    readLines();
    return requests_;
}

void LocalCloudProcess::clearRequests()
{
    readLines();
    requests_.clear();
}

QStringList LocalCloudProcess::verificationLinks()
{
    readLines();
    QStringList links;
    for (const PrintedLink& printed : links_)
        links.append(printed.link);
    return links;
}

std::optional<QUrl> LocalCloudProcess::takeLink(const QString& email)
{
    readLines();
    for (PrintedLink& printed : links_) {
        // Emails are matched case-insensitively, and each link is handed out once, the oldest
        // untaken one first.
        if (!printed.taken && printed.email.compare(email, Qt::CaseInsensitive) == 0) {
            printed.taken = true;
            return QUrl(printed.link);
        }
    }
    return std::nullopt;
}

std::optional<QUrl> LocalCloudProcess::waitForVerificationLink(const QString& email, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (auto link = takeLink(email))
            return link;
        // When the deadline passes or no output comes, one last takeLink catches a link read in
        // the meantime.
        if (deadline.hasExpired() || !waitForOutput(int(qMax<qint64>(1, deadline.remainingTime()))))
            return takeLink(email);
    }
}

} // namespace cv::test
