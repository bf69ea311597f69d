#pragma once

#include <QLatin1String>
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

// What a call ends with when its half went away meanwhile.
inline NativeError cancelled()
{
    return NativeError(QStringLiteral("cancelled"), QStringLiteral("The app is closing."));
}

inline bool isCancelled(const NativeError& error)
{
    return error.code() == QLatin1String("cancelled");
}

} // namespace cv::cloud::native
