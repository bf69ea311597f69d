#include "support/localcloud/LocalCloudProcess.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace cv::test {

namespace {

const QString kListeningPrefix = QStringLiteral("corvalind-localcloud listening on http://127.0.0.1:");
const QString kLinkPrefix = QStringLiteral("Verification link for ");

} // namespace

LocalCloudProcess::LocalCloudProcess() : LocalCloudProcess(Options{}) {}

LocalCloudProcess::LocalCloudProcess(Options options) : m_options(std::move(options))
{
    // Its error output is passed on as it comes, and kept for tests that read it.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { readErrors(); });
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
    if (!isRunning() || !file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // After the command in parentheses: state is field 3, utime and stime fields 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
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
    return m_process.state() != QProcess::NotRunning;
}

QString LocalCloudProcess::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QUrl LocalCloudProcess::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

bool LocalCloudProcess::start(int timeoutMs)
{
    return launch(timeoutMs) && waitUntilListening(timeoutMs);
}

bool LocalCloudProcess::launch(int timeoutMs)
{
    if (isRunning()) {
        m_error = QStringLiteral("already running");
        return false;
    }
    QStringList arguments{QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--db"),
                          m_options.databasePath.isEmpty() ? QStringLiteral(":memory:") : m_options.databasePath,
                          QStringLiteral("--project-id"), m_options.projectId};
    if (m_options.minimumHashCost)
        arguments << QStringLiteral("--hash-cost") << QStringLiteral("minimum");
    arguments << m_options.extraArguments;

    const rlim_t limit = rlim_t(std::max(0, m_options.openFileLimit));
    const int user = ::geteuid() == 0 ? m_options.runAsUser : -1;
    if (limit > 0 || user >= 0) {
        m_process.setChildProcessModifier([limit, user] {
            if (limit > 0) {
                const rlimit files{limit, limit};
                ::setrlimit(RLIMIT_NOFILE, &files);
            }
            if (user >= 0) {
                [[maybe_unused]] const bool switched =
                    ::setgroups(0, nullptr) == 0 && ::setgid(gid_t(user)) == 0 && ::setuid(uid_t(user)) == 0;
            }
        });
    }
    const QString program = m_options.executable.isEmpty() ? executablePath() : m_options.executable;
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }
    return true;
}

bool LocalCloudProcess::waitUntilListening(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(kListeningPrefix)) {
                bool ok = false;
                const uint port = line.mid(kListeningPrefix.size()).toUInt(&ok);
                if (!ok || port == 0 || port > 65535) {
                    m_error = QStringLiteral("unexpected first line: ") + line;
                    kill();
                    return false;
                }
                m_port = quint16(port);
                m_error.clear();
                return true;
            }
            continue;
        }
        if (!isRunning())
            break;
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    m_error = isRunning() ? QStringLiteral("no listening line within %1 ms").arg(timeoutMs)
                          : QStringLiteral("the service exited with code %1 (its error output is above)").arg(m_process.exitCode());
    kill();
    return false;
}

int LocalCloudProcess::stop(int timeoutMs)
{
    if (!isRunning())
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    readLines();
    m_process.terminate(); // SIGTERM
    if (!m_process.waitForFinished(timeoutMs)) {
        kill();
        return -1;
    }
    readLines();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void LocalCloudProcess::kill()
{
    if (!isRunning())
        return;
    m_process.kill(); // SIGKILL
    m_process.waitForFinished(5000);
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
    const QByteArray bytes = m_process.readAllStandardError();
    if (bytes.isEmpty())
        return;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    m_errorOutput += QString::fromUtf8(bytes);
}

QString LocalCloudProcess::errorOutput()
{
    m_process.waitForReadyRead(0);
    readErrors();
    return m_errorOutput;
}

void LocalCloudProcess::readLines()
{
    readErrors();
    while (m_process.canReadLine()) {
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (line.startsWith(QLatin1String("request "))) {
            m_requests.append(line.mid(8));
            continue;
        }
        if (!line.startsWith(kLinkPrefix))
            continue;
        // "Verification link for <email>: <link>"; an address holds no ": ".
        const qsizetype separator = line.indexOf(QStringLiteral(": "), kLinkPrefix.size());
        if (separator < 0)
            continue;
        m_links.append({line.mid(kLinkPrefix.size(), separator - kLinkPrefix.size()), line.mid(separator + 2)});
    }
}

bool LocalCloudProcess::waitForOutput(int timeoutMs)
{
    return isRunning() && m_process.waitForReadyRead(timeoutMs);
}

QStringList LocalCloudProcess::requests()
{
    readLines();
    return m_requests;
}

void LocalCloudProcess::clearRequests()
{
    readLines();
    m_requests.clear();
}

QStringList LocalCloudProcess::verificationLinks()
{
    readLines();
    QStringList links;
    for (const PrintedLink& printed : m_links)
        links.append(printed.link);
    return links;
}

std::optional<QUrl> LocalCloudProcess::takeLink(const QString& email)
{
    readLines();
    for (PrintedLink& printed : m_links) {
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
        if (deadline.hasExpired() || !waitForOutput(int(qMax<qint64>(1, deadline.remainingTime()))))
            return takeLink(email);
    }
}

} // namespace cv::test
