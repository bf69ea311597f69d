#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

namespace cv::cloud::native {

// The tokens of a signed-in account, as a sign-in or a token refresh gives them.
struct TokenGrant {
    QString uid;
    QString idToken;
    QString refreshToken;
    qint64 expiresInS = 0;
};

// The answer of accounts:signUp and accounts:signInWithPassword.
struct PasswordGrant {
    TokenGrant tokens;
    std::optional<QString> email;

    // Nothing when a member is missing or of the wrong kind.
    static std::optional<PasswordGrant> fromJson(const QCborMap& body);
};

// A count of seconds, which the services send as a decimal string (or a number).
std::optional<qint64> secondsValue(const QCborValue& value);
// A member that must be a non-empty text.
std::optional<QString> requiredText(const QCborMap& body, const char* name);
// A member that may be missing or null; anything else but a text is malformed.
std::optional<std::optional<QString>> optionalText(const QCborMap& body, const char* name);

} // namespace cv::cloud::native
