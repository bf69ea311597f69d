#pragma once

#include "FirstUseLibrary.h"
#include "auth/CredentialBackend.h"

#include <memory>

namespace cv::cloud::native {

// The OS credential store: KeychainBackend, in the credential library beside the program,
// which is loaded at the first operation rather than with the program (QtKeychain, and
// through it libsecret and GIO on Linux). Without that library every operation answers
// that there is no store, with the reason.
class SystemCredentialBackend final : public CredentialBackend {
public:
    SystemCredentialBackend();
    // With another file as the credential library, in the program's folder.
    explicit SystemCredentialBackend(QString library);
    ~SystemCredentialBackend() override;

    // The credential library's file name.
    static QString credentialLibrary();

    void read(const QString& key, Done done) override;
    void write(const QString& key, const QByteArray& secret, Done done) override;
    void remove(const QString& key, Done done) override;

private:
    // The library's backend, made at the first operation; null, with `done` answered,
    // when it cannot be.
    CredentialBackend* store(const Done& done);

    FirstUseLibrary library_;
    std::unique_ptr<CredentialBackend> store_;
};

// The credential library's one function, as SystemCredentialBackend resolves it.
using MakeCredentialBackend = CredentialBackend* (*)();
inline constexpr const char* kMakeCredentialBackend = "CvCloudMakeCredentialBackend";

} // namespace cv::cloud::native
