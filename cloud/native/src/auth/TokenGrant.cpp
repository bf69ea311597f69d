/*
 * Checks the members of service answers and builds grants from them. Each helper answers none for
 * a malformed member, so fromJson rejects the whole answer by testing every result once.
 */
#include "auth/TokenGrant.h"

namespace cv::cloud::native {

// Takes a positive integer or a decimal string of one: 3600 and "3600" both give 3600, while "0",
// "-5", "3600s" or a floating-point value give none.
std::optional<qint64> secondsValue(const QCborValue& value)
{
    if (value.isInteger())
        return value.toInteger() > 0 ? std::optional<qint64>(value.toInteger()) : std::nullopt;
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = value.toString().toLongLong(&ok);
    return ok && seconds > 0 ? std::optional<qint64>(seconds) : std::nullopt;
}

std::optional<QString> requiredText(const QCborMap& body, const char* name)
{
    const QCborValue value = body.value(QLatin1String(name));
    // An empty string counts as missing.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// An outer none means malformed and an inner none means absent: {"email": null} gives an engaged
// empty inner value, {"email": 5} gives none.
std::optional<std::optional<QString>> optionalText(const QCborMap& body, const char* name)
{
    const QCborValue value = body.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::nullopt;
    return std::optional<QString>(value.toString());
}

std::optional<PasswordGrant> PasswordGrant::fromJson(const QCborMap& body)
{
    const auto uid = requiredText(body, "localId");
    const auto idToken = requiredText(body, "idToken");
    const auto refreshToken = requiredText(body, "refreshToken");
    const auto expiresIn = secondsValue(body.value(QStringLiteral("expiresIn")));
    const auto email = optionalText(body, "email");
    // Only email may be absent; a failure of any of the five checks rejects the answer.
    if (!uid || !idToken || !refreshToken || !expiresIn || !email)
        return std::nullopt;
    return PasswordGrant{TokenGrant{*uid, *idToken, *refreshToken, *expiresIn}, *email};
}

} // namespace cv::cloud::native
