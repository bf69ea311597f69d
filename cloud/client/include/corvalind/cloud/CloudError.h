#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace cv::cloud {

// Every failure of a cloud call: a code such as "unavailable" or "permission-denied",
// and a message when the service gave one.
class CloudError : public std::exception {
public:
    explicit CloudError(QString code, std::optional<QString> message = std::nullopt);

    const QString& code() const noexcept { return code_; }
    const std::optional<QString>& message() const noexcept { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::optional<QString> message_;
    std::string what_;
};

// A failure of the authentication client, with codes such as "email-already-in-use",
// "wrong-password" or "network-request-failed".
class AuthError : public CloudError {
public:
    using CloudError::CloudError;
};

} // namespace cv::cloud
