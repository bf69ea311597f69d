/*
 * Mints and checks ID tokens as HS256 JWTs signed with an HMAC-SHA256 of the two base64url
 * segments under the secret. mint builds the header and claims maps, serializes and encodes them,
 * and appends the signature. verify looks the token up in verified_, the memory of tokens that
 * already passed verifyAnew; only an unknown token gets the full check, and a good one is then
 * remembered. A remembered token still has its issue and expiry times checked against nowS on each
 * call.
 */
#include "auth/IdTokens.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QCborMap>
#include <QMessageAuthenticationCode>

#include <sodium.h>

namespace cv::localcloud {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// Tolerated difference between the issuing and the checking clock.
constexpr qint64 kClockSkewS = 300;
// Tokens whose checks are remembered; past this the memory starts afresh.
constexpr qsizetype kMaxRemembered = 4096;

// Accepts only a non-empty run of base64url characters; '=' padding, white space or anything else
// is refused before decoding.
std::optional<QByteArray> decodeSegment(QByteArrayView segment)
{
    if (segment.isEmpty())
        return std::nullopt;
    for (const char c : segment) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return std::nullopt;
    }
    auto result = QByteArray::fromBase64Encoding(segment.toByteArray(), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

std::optional<QCborMap> decodeJsonSegment(QByteArrayView segment)
{
    const auto bytes = decodeSegment(segment);
    if (!bytes)
        return std::nullopt;
    const auto value = cloud::json::parse(*bytes);
    if (!value || !value->isMap())
        return std::nullopt;
    return value->toMap();
}

} // namespace

IdTokens::IdTokens(QByteArray secret, QString projectId) : secret_(std::move(secret)), projectId_(std::move(projectId)) {}

QString IdTokens::issuer() const
{
    return QStringLiteral("https://securetoken.google.com/") + projectId_;
}

QByteArray IdTokens::sign(QByteArrayView signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput.toByteArray(), secret_, QCryptographicHash::Sha256);
}

QByteArray IdTokens::mint(const QString& uid, const QString& email, bool emailVerified, qint64 authTimeS, qint64 nowS) const
{
    QCborMap header;
    header.insert(QStringLiteral("alg"), QStringLiteral("HS256"));
    header.insert(QStringLiteral("typ"), QStringLiteral("JWT"));

    QCborMap identities;
    identities.insert(QStringLiteral("email"), QCborArray{email});
    QCborMap provider;
    provider.insert(QStringLiteral("identities"), identities);
    provider.insert(QStringLiteral("sign_in_provider"), QStringLiteral("password"));

    QCborMap claims;
    claims.insert(QStringLiteral("iss"), issuer());
    claims.insert(QStringLiteral("aud"), projectId_);
    claims.insert(QStringLiteral("auth_time"), authTimeS);
    claims.insert(QStringLiteral("user_id"), uid);
    claims.insert(QStringLiteral("sub"), uid);
    claims.insert(QStringLiteral("iat"), nowS);
    // With kLifetimeS 3600, a token minted at nowS 1000 carries exp 4600 and stops verifying once
    // nowS reaches 4600.
    claims.insert(QStringLiteral("exp"), nowS + kLifetimeS);
    claims.insert(QStringLiteral("email"), email);
    claims.insert(QStringLiteral("email_verified"), emailVerified);
    claims.insert(QStringLiteral("firebase"), provider);

    const QByteArray signingInput =
        cloud::json::serialize(header).toBase64(kBase64Url) + '.' + cloud::json::serialize(claims).toBase64(kBase64Url);
    return signingInput + '.' + sign(signingInput).toBase64(kBase64Url);
}

std::optional<IdTokenClaims> IdTokens::verify(QByteArrayView token, qint64 nowS, IdTokenProblem* problem) const
{
    const auto known = verified_.constFind(token.toByteArray());
    if (known == verified_.constEnd()) {
        auto claims = verifyAnew(token, nowS, problem);
        if (claims) {
            // A full memory is emptied whole before the new token goes in, so the 4097th distinct
            // good token starts a memory of one; tokens dropped this way are verified anew on
            // their next use.
            if (verified_.size() >= kMaxRemembered)
                verified_.clear();
            verified_.insert(token.toByteArray(), *claims);
        }
        return claims;
    }
    // The same time bounds as in verifyAnew, so a remembered token's answer still moves with nowS.
    if (known->issuedAtS > nowS + kClockSkewS) {
        if (problem)
            *problem = IdTokenProblem::invalid;
        return std::nullopt;
    }
    if (known->expiresAtS <= nowS) {
        if (problem)
            *problem = IdTokenProblem::expired;
        return std::nullopt;
    }
    return *known;
}

std::optional<IdTokenClaims> IdTokens::verifyAnew(QByteArrayView token, qint64 nowS, IdTokenProblem* problem) const
{
    auto invalid = [problem](IdTokenProblem what = IdTokenProblem::invalid) -> std::optional<IdTokenClaims> {
        if (problem)
            *problem = what;
        return std::nullopt;
    };
    const qsizetype firstDot = token.indexOf('.');
    const qsizetype secondDot = firstDot < 0 ? -1 : token.indexOf('.', firstDot + 1);
    // Exactly two dots are required; fewer, or a third, makes the token invalid.
    if (firstDot < 0 || secondDot < 0 || token.indexOf('.', secondDot + 1) >= 0)
        return invalid();

    const QByteArrayView signingInput = token.first(secondDot);
    const auto signature = decodeSegment(token.sliced(secondDot + 1));
    const QByteArray expected = sign(signingInput);
    // The signature is checked before either segment is parsed as JSON, so unsigned content is
    // never parsed. The size check comes first because sodium_memcmp compares expected.size()
    // bytes of both, in the same time wherever they differ.
    if (!signature || signature->size() != expected.size()
        || sodium_memcmp(signature->constData(), expected.constData(), size_t(expected.size())) != 0)
        return invalid();

    const auto header = decodeJsonSegment(token.first(firstDot));
    const auto claims = decodeJsonSegment(token.sliced(firstDot + 1, secondDot - firstDot - 1));
    if (!header || !claims)
        return invalid();
    // Only HS256 is accepted, whatever the header says; typ may be missing but, when present, must
    // be "JWT".
    if (header->value(QStringLiteral("alg")) != QCborValue(QStringLiteral("HS256")))
        return invalid();
    const QCborValue type = header->value(QStringLiteral("typ"));
    if (!type.isUndefined() && type != QCborValue(QStringLiteral("JWT")))
        return invalid();

    const QCborValue iss = claims->value(QStringLiteral("iss"));
    const QCborValue aud = claims->value(QStringLiteral("aud"));
    const QCborValue sub = claims->value(QStringLiteral("sub"));
    const QCborValue iat = claims->value(QStringLiteral("iat"));
    const QCborValue exp = claims->value(QStringLiteral("exp"));
    const QCborValue authTime = claims->value(QStringLiteral("auth_time"));
    // sub must be a non-empty string and the three times integers; email and email_verified are
    // optional and read below as an empty string and false when absent.
    if (iss != QCborValue(issuer()) || aud != QCborValue(projectId_) || !sub.isString() || sub.toString().isEmpty()
        || !iat.isInteger() || !exp.isInteger() || !authTime.isInteger())
        return invalid();
    // With nowS 1000, an iat of 1300 still passes and 1301 is invalid.
    if (iat.toInteger() > nowS + kClockSkewS)
        return invalid();
    // exp equal to nowS already counts as expired; this is the only failure reported as expired
    // rather than invalid.
    if (exp.toInteger() <= nowS)
        return invalid(IdTokenProblem::expired);

    IdTokenClaims result;
    result.uid = sub.toString();
    result.email = claims->value(QStringLiteral("email")).toString();
    result.emailVerified = claims->value(QStringLiteral("email_verified")).toBool();
    result.authTimeS = authTime.toInteger();
    result.issuedAtS = iat.toInteger();
    result.expiresAtS = exp.toInteger();
    return result;
}

} // namespace cv::localcloud
