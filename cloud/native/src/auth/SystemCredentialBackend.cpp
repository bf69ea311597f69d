/*
 * Forwards each credential operation to a backend made by the credential library's factory on the
 * first read, write or remove. Once made, that backend is kept and reused for the object's
 * lifetime. While it cannot be made, each operation answers noStore with the library's error,
 * queued to a later turn.
 */
#include "auth/SystemCredentialBackend.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace cv::cloud::native {

SystemCredentialBackend::SystemCredentialBackend() : SystemCredentialBackend(credentialLibrary()) {}

// Only names the library and the factory's exported symbol; nothing is loaded until store() asks
// library_ for the function.
SystemCredentialBackend::SystemCredentialBackend(QString library) : library_(std::move(library), kMakeCredentialBackend) {}

SystemCredentialBackend::~SystemCredentialBackend() = default;

QString SystemCredentialBackend::credentialLibrary()
{
    return QStringLiteral(CORVALIND_CREDENTIAL_LIBRARY);
}

CredentialBackend* SystemCredentialBackend::store(const Done& done)
{
    if (store_)
        return store_.get();
    // The resolved symbol is untyped and is cast to the factory's signature; the backend it
    // returns is owned by store_ from then on.
    if (const auto make = reinterpret_cast<MakeCredentialBackend>(library_.function())) {
        store_.reset(make());
        return store_.get();
    }
    // store_ stays null, so the next operation asks library_ again.
    CredentialAnswer answer;
    answer.kind = CredentialAnswer::Kind::noStore;
    answer.reason = library_.error();
    // Later, as the interface promises.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
    return nullptr;
}

void SystemCredentialBackend::read(const QString& key, Done done)
{
    // A null store means done has already been queued with noStore; it must not be called again
    // here.
    if (CredentialBackend* backend = store(done))
        backend->read(key, std::move(done));
}

void SystemCredentialBackend::write(const QString& key, const QByteArray& secret, Done done)
{
    if (CredentialBackend* backend = store(done))
        backend->write(key, secret, std::move(done));
}

void SystemCredentialBackend::remove(const QString& key, Done done)
{
    if (CredentialBackend* backend = store(done))
        backend->remove(key, std::move(done));
}

} // namespace cv::cloud::native
