#include "auth/CredentialStore.h"

#include "AwaitSignal.h"
#include "NativeError.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace cv::cloud::native {

namespace {

struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template<typename JobType>
std::unique_ptr<JobType, LaterDeleter> makeJob(const QString& key)
{
    std::unique_ptr<JobType, LaterDeleter> job(new JobType(QLatin1String(CredentialStore::kService)));
    job->setAutoDelete(false);
    // QtKeychain's fallback is a plain settings file: never for a refresh token.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

CredentialStore::CredentialStore(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

void CredentialStore::giveUp(const QString& reason)
{
    available_ = false;
    static std::atomic<bool> told{false};
    if (told.exchange(true))
        return;
    std::fprintf(stderr,
                 "Corvalind: no credential store is available (%s); the signed-in account is kept for this run only.\n",
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
}

QCoro::Task<bool> CredentialStore::run(QKeychain::Job* job)
{
    QPointer<QKeychain::Job> guard(job);
    job->start();
    const bool finished = co_await awaitSignal(job, &QKeychain::Job::finished);
    co_return finished && guard;
}

QCoro::Task<std::optional<QByteArray>> CredentialStore::read()
{
    if (!available_)
        co_return std::nullopt;
    QPointer<CredentialStore> self(this);
    auto job = makeJob<QKeychain::ReadPasswordJob>(key_);
    if (!co_await run(job.get()) || !self)
        co_return std::nullopt;
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData().toUtf8();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        giveUp(job->errorString());
        co_return std::nullopt;
    }
}

QCoro::Task<> CredentialStore::write(QByteArray secret)
{
    if (!available_)
        co_return;
    QPointer<CredentialStore> self(this);
    auto job = makeJob<QKeychain::WritePasswordJob>(key_);
    job->setTextData(QString::fromUtf8(secret));
    if (!co_await run(job.get()) || !self)
        co_return;
    if (job->error() != QKeychain::NoError)
        giveUp(job->errorString());
}

QCoro::Task<> CredentialStore::remove()
{
    if (!available_)
        co_return;
    QPointer<CredentialStore> self(this);
    auto job = makeJob<QKeychain::DeletePasswordJob>(key_);
    if (!co_await run(job.get()) || !self)
        co_return;
    switch (job->error()) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        co_return;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        // No store at all (error 7 is how a missing D-Bus session shows): nothing was kept.
        giveUp(job->errorString());
        co_return;
    default:
        throw NativeError(QStringLiteral("internal-error"),
                          QStringLiteral("The signed-in account could not be removed from the credential store: %1")
                              .arg(job->errorString()));
    }
}

} // namespace cv::cloud::native
