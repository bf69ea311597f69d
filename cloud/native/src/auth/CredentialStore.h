#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace QKeychain {
class Job;
}

namespace cv::cloud::native {

// One secret entry in the OS credential store (QtKeychain: the Secret Service on Linux,
// the Credential Manager on Windows). Without a usable store (no D-Bus session, no
// backend, access refused) it keeps nothing, says so once per run on standard error, and
// every later call does nothing: the caller keeps its state in memory for the run. The
// secret is never written anywhere else, and never into a message.
class CredentialStore final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "Corvalind";

    explicit CredentialStore(QString key, QObject* parent = nullptr);

    const QString& key() const { return key_; }
    bool isAvailable() const { return available_; }

    // The stored text, or none (also when there is no store).
    QCoro::Task<std::optional<QByteArray>> read();
    QCoro::Task<> write(QByteArray secret);
    // Throws NativeError "internal-error" when a store that works could not delete the
    // entry, so that a sign-out never leaves an account behind to be restored.
    QCoro::Task<> remove();

private:
    // Runs a job to its end; false when the store went away meanwhile.
    static QCoro::Task<bool> run(QKeychain::Job* job);
    void giveUp(const QString& reason);

    QString key_;
    bool available_ = true;
};

} // namespace cv::cloud::native
