// The credential library: the OS credential store through QtKeychain, loaded by
// SystemCredentialBackend at the first operation.
#include "auth/KeychainBackend.h"

#include "auth/CredentialStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <qt6keychain/keychain.h>

#include <sys/stat.h>

namespace cv::cloud::native {

namespace {

// On Unix, true only when stat succeeds on the path and reports a socket, so a missing path, a
// file or a directory gives false; on other systems the answer is false without looking.
bool isSocket(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Maps the finished job's error to the kind CredentialStore acts on. NoError gives done, and for a
// read also the text as UTF-8 bytes. EntryNotFound gives notFound. The three no-store errors give
// noStore, and every other error gives failed; both of these last carry the job's error text as
// the reason.
CredentialAnswer answerOf(QKeychain::Job& job, bool isRead)
{
    CredentialAnswer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.kind = CredentialAnswer::Kind::done;
        if (isRead)
            answer.secret = static_cast<QKeychain::ReadPasswordJob&>(job).textData().toUtf8();
        break;
    case QKeychain::EntryNotFound:
        answer.kind = CredentialAnswer::Kind::notFound;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        // No store at all (error 7 is how a missing D-Bus session shows).
        answer.kind = CredentialAnswer::Kind::noStore;
        answer.reason = job.errorString();
        break;
    default:
        answer.kind = CredentialAnswer::Kind::failed;
        answer.reason = job.errorString();
        break;
    }
    return answer;
}

// The job deletes itself once it has finished, also when nobody waits for it any more.
void start(QKeychain::Job* job, const QString& key, CredentialBackend::Done done, bool isRead)
{
    job->setAutoDelete(true);
    // QtKeychain's fallback is a plain settings file: never for a refresh token.
    job->setInsecureFallback(false);
    job->setKey(key);
    // The job is the connection's context, so the connection goes away with the job when it
    // deletes itself; done is moved in here and copied again into the queued call.
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done), isRead](QKeychain::Job* finished) {
        const CredentialAnswer answer = answerOf(*finished, isRead);
        // Later, as the interface promises, whether QtKeychain finished inside start() or not.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
    });
    job->start();
}

} // namespace

// An address in DBUS_SESSION_BUS_ADDRESS is enough; failing that, a socket at
// "<XDG_RUNTIME_DIR>/bus" is enough. Only when both fail is a reason returned. An empty variable
// counts as unset.
std::optional<QString> missingSessionBus(const QProcessEnvironment& environment)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return std::nullopt;
    const QString runtimeDir = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty() && isSocket(runtimeDir + QStringLiteral("/bus")))
        return std::nullopt;
    return QStringLiteral("there is no D-Bus session bus");
#else
    Q_UNUSED(environment);
    return std::nullopt;
#endif
}

// The environment is looked at once, here: a bus that appears later is not seen by this backend.
KeychainBackend::KeychainBackend() : missingStore_(missingSessionBus(QProcessEnvironment::systemEnvironment())) {}

// With a reason found, queues a noStore answer carrying it and returns true so the caller starts
// no job; done still runs on a later turn, not inside read, write or remove.
bool KeychainBackend::answerWithoutStore(const Done& done) const
{
    if (!missingStore_)
        return false;
    CredentialAnswer answer;
    answer.kind = CredentialAnswer::Kind::noStore;
    answer.reason = *missingStore_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
    return true;
}

void KeychainBackend::read(const QString& key, Done done)
{
    if (!answerWithoutStore(done))
        start(new QKeychain::ReadPasswordJob(QLatin1String(CredentialStore::kService)), key, std::move(done), true);
}

void KeychainBackend::write(const QString& key, const QByteArray& secret, Done done)
{
    if (answerWithoutStore(done))
        return;
    auto* job = new QKeychain::WritePasswordJob(QLatin1String(CredentialStore::kService));
    // The secret is stored as text decoded from UTF-8, and read() returns toUtf8 of that text, so
    // valid UTF-8 bytes come back unchanged.
    job->setTextData(QString::fromUtf8(secret));
    start(job, key, std::move(done), false);
}

void KeychainBackend::remove(const QString& key, Done done)
{
    if (!answerWithoutStore(done))
        start(new QKeychain::DeletePasswordJob(QLatin1String(CredentialStore::kService)), key, std::move(done), false);
}

} // namespace cv::cloud::native

// The unmangled, exported entry point that SystemCredentialBackend resolves by name; the caller
// takes ownership of the new backend.
extern "C" Q_DECL_EXPORT cv::cloud::native::CredentialBackend* CvCloudMakeCredentialBackend()
{
    return new cv::cloud::native::KeychainBackend();
}
