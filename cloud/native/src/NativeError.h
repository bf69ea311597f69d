#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace cv::cloud::native {

// A failure that a native half answers as an error reply: the client's error code
// and the message to show, if any.
class NativeError : public std::runtime_error {
public:
    NativeError(QString code, std::optional<QString> message = std::nullopt)
        : std::runtime_error(code.toStdString()), code_(std::move(code)), message_(std::move(message))
    {
    }
    const QString& code() const { return code_; }
    const std::optional<QString>& message() const { return message_; }

private:
    QString code_;
    std::optional<QString> message_;
};

} // namespace cv::cloud::native
