#pragma once

#include "auth/CredentialBackend.h"

#include <QProcessEnvironment>

#include <optional>

namespace cv::cloud::native {

// Why there can be no session bus, so that no D-Bus library is asked for one: without
// DBUS_SESSION_BUS_ADDRESS and without the user bus socket in XDG_RUNTIME_DIR they would
// start a bus of their own through the X display, which takes long and leaves that bus
// running after the app. None when a bus may be there.
std::optional<QString> missingSessionBus(const QProcessEnvironment& environment);

// The OS credential store through QtKeychain: the Secret Service on Linux, the Credential
// Manager on Windows. Entries belong to the service CredentialStore::kService.
class KeychainBackend final : public CredentialBackend {
public:
    KeychainBackend();

    void read(const QString& key, Done done) override;
    void write(const QString& key, const QByteArray& secret, Done done) override;
    void remove(const QString& key, Done done) override;

private:
    // Answers at once, without asking QtKeychain, when there can be no store.
    bool answerWithoutStore(const Done& done) const;

    std::optional<QString> missingStore_;
};

} // namespace cv::cloud::native
