// The signed-in account's ID token over time, with the session's clock moved by the test
// instead of waiting for tokens to expire.
#include "CloudTarget.h"
#include "Outcome.h"

#include "auth/AuthSession.h"
#include "auth/CredentialStore.h"
#include "rest/RestTransport.h"

#include "cloud/common/OrderedJson.h"

#include <QDateTime>
#include <gtest/gtest.h>

using cv::cloud::native::AuthBackend;
using cv::cloud::native::AuthSession;
using cv::cloud::native::CredentialStore;
using cv::cloud::native::RestTransport;
using cv::cloud::native::ServiceEndpoints;
using native_test::CloudTarget;
using native_test::finish;

namespace {

const QString kPassword = QStringLiteral("correct horse 7");

QCborMap claims(const QString& idToken)
{
    const QByteArray payload = idToken.toLatin1().split('.').value(1);
    return cv::cloud::json::parse(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding)).value_or(QCborValue()).toMap();
}

class AuthSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startError = CloudTarget::ensureStarted(); }

    void SetUp() override
    {
        ASSERT_TRUE(startError.isEmpty()) << startError.toStdString();
        const ServiceEndpoints endpoints = ServiceEndpoints::resolve(CloudTarget::get().projectId(), QStringLiteral("test-api-key"));
        // The tests run without a D-Bus session: the store keeps nothing.
        session = std::make_unique<AuthSession>(AuthBackend(transport, endpoints), new CredentialStore(QStringLiteral("session-test")),
                                                [this] { return QDateTime::currentMSecsSinceEpoch() + offsetMs; });
        const auto signedUp = finish(session->signUp(email, kPassword));
        ASSERT_TRUE(signedUp.ok()) << signedUp.describe();
    }

    static inline QString startError;
    RestTransport transport;
    qint64 offsetMs = 0;
    const QString email = CloudTarget::uniqueEmail("session");
    std::unique_ptr<AuthSession> session;
};

struct ExpiryCase {
    const char* name;
    qint64 advanceS;
    bool refreshed;
    friend void PrintTo(const ExpiryCase& c, std::ostream* os) { *os << c.name; }
};

class TokenExpiry : public AuthSessionTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(TokenExpiry, ATokenIsRefreshedBeforeUseOnlyWhenItHasExpiredOrIsAboutTo)
{
    const QString token = session->currentIdToken();
    const qint64 expiresAt = session->idTokenExpiresAtMs();
    ASSERT_GT(expiresAt, QDateTime::currentMSecsSinceEpoch() + 50 * 60 * 1000) << "an ID token lasts about an hour";

    offsetMs = GetParam().advanceS * 1000;
    const auto used = finish(session->idToken(false));
    ASSERT_TRUE(used.ok()) << used.describe();
    // A refresh gives a token that lasts an hour from the (moved) clock's now.
    EXPECT_EQ(session->idTokenExpiresAtMs() > expiresAt, GetParam().refreshed);
    EXPECT_EQ(**used.value, session->currentIdToken());
    if (!GetParam().refreshed)
        EXPECT_EQ(**used.value, token);

    // The refreshed token works for the account's own calls.
    EXPECT_TRUE(finish(session->reload(session->currentUser()->uid)).ok());
}

INSTANTIATE_TEST_SUITE_P(Clock, TokenExpiry,
                         ::testing::Values(ExpiryCase{"fresh", 0, false}, ExpiryCase{"halfAnHourOn", 1800, false},
                                           ExpiryCase{"withinTheMargin", 3600 - 30, true}, ExpiryCase{"expired", 2 * 3600, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthSessionTest, AReloadThatFindsTheAddressNewlyVerifiedTakesATokenThatSaysSo)
{
    const QString uid = session->currentUser()->uid;
    ASSERT_TRUE(finish(session->sendEmailVerification(uid)).ok());
    const std::optional<QUrl> link = CloudTarget::get().verificationLink(email);
    ASSERT_TRUE(link && CloudTarget::get().openLink(*link));
    const QString unverifiedToken = session->currentIdToken();
    EXPECT_FALSE(claims(unverifiedToken).value(QStringLiteral("email_verified")).isTrue());

    ASSERT_TRUE(finish(session->reload(uid)).ok());
    EXPECT_TRUE(session->currentUser()->emailVerified);
    EXPECT_NE(session->currentIdToken(), unverifiedToken);
    EXPECT_TRUE(claims(session->currentIdToken()).value(QStringLiteral("email_verified")).isTrue());

    // Already verified: the next reload has no reason to refresh.
    const QString verifiedToken = session->currentIdToken();
    ASSERT_TRUE(finish(session->reload(uid)).ok());
    EXPECT_EQ(session->currentIdToken(), verifiedToken);
}

TEST_F(AuthSessionTest, SignOutDuringARefreshIsNotUndoneByItsAnswer)
{
    offsetMs = 2 * 3600 * 1000;
    auto refreshing = native_test::start(session->idToken(false));
    ASSERT_TRUE(finish(session->signOut()).ok());
    ASSERT_TRUE(testing_support::waitUntil([&] { return refreshing->finished; }));
    EXPECT_FALSE(session->currentUser().has_value());
    EXPECT_TRUE(session->currentIdToken().isEmpty());
}

} // namespace
