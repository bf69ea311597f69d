/*
 * Tests minting and verifying ID tokens. A token is three dot-separated base64url segments
 * (header, payload, signature), signed with a secret and bound to a project id. `mint` takes the
 * uid, email, verified flag, auth time and issue time, and the payload carries issuer, audience,
 * subject, user id and an expiry one hour after issue. `verify` takes the current time and returns
 * the claims or nothing, setting an optional `IdTokenProblem` to expired or invalid.
 */
#include "auth/IdTokens.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborMap>

#include <gtest/gtest.h>

using cv::localcloud::IdTokenProblem;
using cv::localcloud::IdTokens;

namespace {

// A fixed clock, so expiry can be tested without reading the real time.
constexpr qint64 kNow = 1'797'400'000;
const QByteArray kSecret(32, 's');

// Encodes a map the way the token's segments are encoded, JSON then unpadded base64url, so tests
// can build forged headers and payloads.
QByteArray segment(const QCborMap& map)
{
    return cv::cloud::json::serialize(map).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Decodes the second segment without checking the signature; a malformed token gives an empty map.
QCborMap payloadOf(const QByteArray& token)
{
    const QByteArray part = token.split('.').value(1);
    return cv::cloud::json::parse(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding)).value_or(QCborValue()).toMap();
}

TEST(IdTokens, CarriesTheClaimsOfTheHostedService)
{
    const IdTokens tokens(kSecret, QStringLiteral("demo-corvalind"));
    const QByteArray token = tokens.mint(QStringLiteral("uid1"), QStringLiteral("a@example.com"), true, kNow - 50, kNow);
    const QCborMap payload = payloadOf(token);
    EXPECT_EQ(payload.value(QStringLiteral("iss")).toString(), QStringLiteral("https://securetoken.google.com/demo-corvalind"));
    EXPECT_EQ(payload.value(QStringLiteral("aud")).toString(), QStringLiteral("demo-corvalind"));
    EXPECT_EQ(payload.value(QStringLiteral("sub")).toString(), QStringLiteral("uid1"));
    EXPECT_EQ(payload.value(QStringLiteral("user_id")).toString(), QStringLiteral("uid1"));
    EXPECT_EQ(payload.value(QStringLiteral("exp")).toInteger() - payload.value(QStringLiteral("iat")).toInteger(), 3600);
    EXPECT_TRUE(payload.value(QStringLiteral("email_verified")).toBool());

    // 3599 seconds after issue is one second before expiry, so the token is still accepted, and
    // `authTimeS` is the auth time given to `mint`, not the issue time.
    const auto claims = tokens.verify(token, kNow + 3599);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->uid, QStringLiteral("uid1"));
    EXPECT_EQ(claims->email, QStringLiteral("a@example.com"));
    EXPECT_TRUE(claims->emailVerified);
    EXPECT_EQ(claims->authTimeS, kNow - 50);
}

TEST(IdTokens, ExpiresAfterAnHour)
{
    const IdTokens tokens(kSecret, QStringLiteral("demo-corvalind"));
    const QByteArray token = tokens.mint(QStringLiteral("uid1"), QStringLiteral("a@example.com"), false, kNow, kNow);
    // The problem is preset to invalid, so the check below proves `verify` wrote expired. At
    // exactly 3600 seconds after issue the token is already refused.
    IdTokenProblem problem = IdTokenProblem::invalid;
    EXPECT_FALSE(tokens.verify(token, kNow + 3600, &problem));
    EXPECT_EQ(problem, IdTokenProblem::expired);
}

TEST(IdTokens, RefusesTokensItDidNotIssueForThisProject)
{
    const IdTokens tokens(kSecret, QStringLiteral("demo-corvalind"));
    const QByteArray good = tokens.mint(QStringLiteral("uid1"), QStringLiteral("a@example.com"), false, kNow, kNow);
    const QList<QByteArray> parts = good.split('.');

    const IdTokens otherSecret(QByteArray(32, 't'), QStringLiteral("demo-corvalind"));
    const IdTokens otherProject(kSecret, QStringLiteral("other-project"));

    QCborMap noneHeader;
    noneHeader.insert(QStringLiteral("alg"), QStringLiteral("none"));
    QCborMap forgedPayload = payloadOf(good);
    forgedPayload.insert(QStringLiteral("sub"), QStringLiteral("someone-else"));

    // Each case must count as invalid, not expired: wrong segment counts, a foreign secret or
    // project, alg "none" with no signature or with the old one, a payload changed under the old
    // signature, a signature cut by two characters or padded with "=", and a segment that is not
    // base64.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"two parts", parts[0] + '.' + parts[1]},
        {"four parts", good + ".x"},
        {"other secret", otherSecret.mint(QStringLiteral("uid1"), QString(), false, kNow, kNow)},
        {"other project", otherProject.mint(QStringLiteral("uid1"), QString(), false, kNow, kNow)},
        {"alg none, no signature", segment(noneHeader) + '.' + parts[1] + '.'},
        {"alg none, old signature", segment(noneHeader) + '.' + parts[1] + '.' + parts[2]},
        {"forged payload", parts[0] + '.' + segment(forgedPayload) + '.' + parts[2]},
        {"truncated signature", parts[0] + '.' + parts[1] + '.' + parts[2].left(parts[2].size() - 2)},
        {"padded signature", good + "="},
        {"not base64", parts[0] + ".!!!." + parts[2]},
    };
    for (const auto& [name, token] : cases) {
        // Preset to expired for the same reason as above, now proving `verify` wrote invalid.
        IdTokenProblem problem = IdTokenProblem::expired;
        EXPECT_FALSE(tokens.verify(token, kNow, &problem)) << name;
        EXPECT_EQ(problem, IdTokenProblem::invalid) << name;
    }
}

TEST(IdTokens, RefusesTokensIssuedInTheFuture)
{
    const IdTokens tokens(kSecret, QStringLiteral("demo-corvalind"));
    // Issued 3000 seconds after the verifying time, so it is refused before its expiry matters;
    // the problem kind is not checked.
    const QByteArray token = tokens.mint(QStringLiteral("uid1"), QString(), false, kNow, kNow + 3000);
    EXPECT_FALSE(tokens.verify(token, kNow));
}

} // namespace
