#pragma once

#include "auth/CredentialBackend.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace cv::cloud::native {

// One secret entry in the OS credential store. Without a usable store (no D-Bus session,
// no backend, access refused), and when the store does not answer within the bound (a
// locked keyring's prompt on a display nobody sees), it keeps nothing, says so once on
// standard error, and every later call does nothing: the caller keeps its state in
// memory for the run. The secret is never written anywhere else, and never into a message.
class CredentialStore final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "Corvalind";
    // How long one call waits for the store. A store answers in milliseconds; what waits
    // longer waits for a person at a prompt, and the reader must not wait with it.
    static constexpr std::chrono::milliseconds kBound{5000};
    // Tells, once, why nothing is kept beyond the run.
    using Notice = std::function<void(const QString& text)>;

    // The OS store, on standard error.
    explicit CredentialStore(QString key, QObject* parent = nullptr);
    CredentialStore(QString key, std::unique_ptr<CredentialBackend> backend, std::chrono::milliseconds bound, Notice notice,
                    QObject* parent = nullptr);
    ~CredentialStore() override;

    const QString& key() const { return key_; }
    bool isAvailable() const { return available_; }

    // The stored text, or none (also when there is no store, or it did not answer).
    QCoro::Task<std::optional<QByteArray>> read();
    QCoro::Task<> write(QByteArray secret);
    // Throws NativeError "internal-error" when a store that works could not delete the
    // entry, or did not answer, so that a sign-out never leaves an account behind to be
    // restored.
    QCoro::Task<> remove();

private:
    enum class Operation { read, write, remove };
    // The store's answer, or none when it gave none within the bound.
    QCoro::Task<std::optional<CredentialAnswer>> ask(Operation operation, QByteArray secret = {});
    void giveUp(const QString& reason);

    QString key_;
    std::unique_ptr<CredentialBackend> backend_;
    std::chrono::milliseconds bound_;
    Notice notice_;
    bool available_ = true;
    bool told_ = false;
};

} // namespace cv::cloud::native
