// The signed-in account's ID token over time, with the session's clock moved by the test
// instead of waiting for tokens to expire.
#include "CloudTarget.h"
#include "FakeCredentialBackend.h"
#include "HoldingProxy.h"
#include "NativeError.h"
#include "auth/AuthSession.h"
#include "auth/CredentialStore.h"
#include "rest/RestTransport.h"

#include <corvalind/cloud/common/OrderedJson.h>
#include <support/TaskOutcome.h>

#include <QDateTime>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using cv::cloud::native::AuthBackend;
using cv::cloud::native::AuthSession;
using cv::cloud::native::CredentialStore;
using cv::cloud::native::RestTransport;
using cv::cloud::native::ServiceEndpoints;
using cv::test::CloudTarget;
using cv::test::finish;

namespace {

// Every account the tests create uses this password, so any session can sign in with the fixture's
// email.
const QString kPassword = QStringLiteral("correct horse 7");

// Reads the claims of a dot-separated token by base64url-decoding its second part and parsing it
// as JSON. A token without that part, or whose body fails to parse, gives an empty map, so lookups
// are undefined and isTrue() is false.
QCborMap claims(const QString& idToken)
{
    const QByteArray payload = idToken.toLatin1().split('.').value(1);
    return cv::cloud::json::parse(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding)).value_or(QCborValue()).toMap();
}

class AuthSessionTest : public ::testing::Test {
protected:
    // Runs once per suite. The error is kept and checked in every SetUp, so each test fails with
    // the reason rather than running against no service.
    static void SetUpTestSuite() { startError = CloudTarget::ensureStarted(); }

    // Another session of the same service, on a credential store the test steers.
    std::unique_ptr<AuthSession> sessionOn(std::shared_ptr<cv::test::FakeCredentialBackend::Store> store,
                                           QStringList* notices = nullptr)
    {
        // Uses the same project and key as the fixture's session, but passes no clock function, so
        // moving offsetMs does not affect these sessions.
        const ServiceEndpoints endpoints =
            ServiceEndpoints::resolve(CloudTarget::get().projectId(), QStringLiteral("test-api-key"));
        auto* credentials = new CredentialStore(QStringLiteral("session-test"),
                                                std::make_unique<cv::test::FakeCredentialBackend>(std::move(store)),
                                                std::chrono::milliseconds(50), [notices](const QString& text) {
                                                    // notices is captured as a pointer, so the caller's
                                                    // list must outlive the session; each notice text is
                                                    // appended when a list was given.
                                                    if (notices)
                                                        *notices << text;
                                                });
        // The session is built on the fixture's transport, which outlives the unique_ptr the test
        // holds.
        return std::make_unique<AuthSession>(AuthBackend(transport, endpoints), credentials);
    }

    void SetUp() override
    {
        // Stops here when the service could not be started, showing the reason ensureStarted
        // returned.
        ASSERT_TRUE(startError.isEmpty()) << startError.toStdString();
        // The fixture's session reads time from a clock that adds offsetMs to the wall clock, so a
        // test moves the session's time just by setting offsetMs.
        const ServiceEndpoints endpoints =
            ServiceEndpoints::resolve(CloudTarget::get().projectId(), QStringLiteral("test-api-key"));
        // The tests run without a D-Bus session: the store keeps nothing.
        session =
            std::make_unique<AuthSession>(AuthBackend(transport, endpoints), new CredentialStore(QStringLiteral("session-test")),
                                          [this] { return QDateTime::currentMSecsSinceEpoch() + offsetMs; });
        // Every test starts signed in as a freshly created account with its own email.
        const auto signedUp = finish(session->signUp(email, kPassword));
        ASSERT_TRUE(signedUp.ok()) << signedUp.describe();
    }

    static inline QString startError;
    RestTransport transport;
    // Read on each call of the clock lambda, so a change takes effect on the session's next time
    // check.
    qint64 offsetMs = 0;
    const QString email = CloudTarget::uniqueEmail("session");
    // Declared after transport, so it is destroyed before transport.
    std::unique_ptr<AuthSession> session;
};

// advanceS is how far the clock moves; refreshed is whether idToken(false) must fetch a new token
// at that point.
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
    // Baseline: a fresh token expires more than 50 minutes from now.
    ASSERT_GT(expiresAt, QDateTime::currentMSecsSinceEpoch() + 50 * 60 * 1000) << "an ID token lasts about an hour";

    // Only the session's clock jumps; the real clock keeps running.
    offsetMs = GetParam().advanceS * 1000;
    const auto used = finish(session->idToken(false));
    ASSERT_TRUE(used.ok()) << used.describe();
    // A refresh gives a token that lasts an hour from the (moved) clock's now.
    EXPECT_EQ(session->idTokenExpiresAtMs() > expiresAt, GetParam().refreshed);
    // Whether refreshed or not, the returned token is the one the session now holds.
    EXPECT_EQ(**used.value, session->currentIdToken());
    if (!GetParam().refreshed) {
        // Without a refresh, the exact token from before is handed back.
        EXPECT_EQ(**used.value, token);
    }

    // The refreshed token works for the account's own calls.
    EXPECT_TRUE(finish(session->reload(session->currentUser()->uid)).ok());
}

// At 0 s and 1800 s, half an hour or more remains and the token is kept. At 3570 s about 30 s
// remain, which the session treats as about to expire. At 7200 s the token is past expiry.
INSTANTIATE_TEST_SUITE_P(Clock, TokenExpiry,
                         ::testing::Values(ExpiryCase{"fresh", 0, false}, ExpiryCase{"halfAnHourOn", 1800, false},
                                           ExpiryCase{"withinTheMargin", 3600 - 30, true}, ExpiryCase{"expired", 2 * 3600, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthSessionTest, AReloadThatFindsTheAddressNewlyVerifiedTakesATokenThatSaysSo)
{
    const QString uid = session->currentUser()->uid;
    // The service marks the address verified once the link is opened, while the session's current
    // token still carries the old claim.
    ASSERT_TRUE(finish(session->sendEmailVerification(uid)).ok());
    const std::optional<QUrl> link = CloudTarget::get().verificationLink(email);
    ASSERT_TRUE(link && CloudTarget::get().openLink(*link));
    const QString unverifiedToken = session->currentIdToken();
    EXPECT_FALSE(claims(unverifiedToken).value(QStringLiteral("email_verified")).isTrue());

    // reload sees the new state and takes a token whose email_verified claim is true.
    ASSERT_TRUE(finish(session->reload(uid)).ok());
    EXPECT_TRUE(session->currentUser()->emailVerified);
    EXPECT_NE(session->currentIdToken(), unverifiedToken);
    EXPECT_TRUE(claims(session->currentIdToken()).value(QStringLiteral("email_verified")).isTrue());

    // Already verified: the next reload has no reason to refresh.
    const QString verifiedToken = session->currentIdToken();
    // The second reload finds nothing changed, so the token is kept.
    ASSERT_TRUE(finish(session->reload(uid)).ok());
    EXPECT_EQ(session->currentIdToken(), verifiedToken);
}

TEST_F(AuthSessionTest, SignOutDuringARefreshIsNotUndoneByItsAnswer)
{
    // Two hours on, the token is past expiry, so idToken must refresh over the network. start lets
    // that request run while signOut completes.
    offsetMs = 2 * 3600 * 1000;
    auto refreshing = cv::test::start(session->idToken(false));
    ASSERT_TRUE(finish(session->signOut()).ok());
    // The refresh answer arrives after the sign-out and must not restore the user or the token.
    ASSERT_TRUE(cv::test::waitUntil([&] { return refreshing->finished; }));
    EXPECT_FALSE(session->currentUser().has_value());
    EXPECT_TRUE(session->currentIdToken().isEmpty());
}

enum class Meanwhile { nothing, signIn, signInAndOut, signUp };

struct KeptCase {
    const char* name;
    Meanwhile meanwhile;
    // Who is signed in afterwards: the kept account, the fixture's, a new one, or nobody.
    enum class Who { kept, fixture, signedUp, nobody } who;
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

class KeptAccount : public AuthSessionTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptAccount, IsTakenOnlyWhenNobodySignedInOrOutWhileTheStoreWasRead)
{
    const KeptCase& row = GetParam();
    using Store = cv::test::FakeCredentialBackend::Store;
    // The entry a run of the kept account left behind.
    auto earlierStore = std::make_shared<Store>();
    const QString keptEmail = CloudTarget::uniqueEmail("kept");
    // The account is created through a session on earlierStore, so its entry holds what a past run
    // would have left.
    const auto kept = finish(sessionOn(earlierStore)->signUp(keptEmail, kPassword));
    ASSERT_TRUE(kept.ok()) << kept.describe();
    ASSERT_TRUE(earlierStore->entry.has_value());

    // The new store gets a copy of that entry and holds its read, so restore() stays pending until
    // release().
    auto store = std::make_shared<Store>();
    store->entry = earlierStore->entry;
    store->read = cv::test::FakeCredentialBackend::Mode::hold;
    std::unique_ptr<AuthSession> next = sessionOn(store);
    auto restoring = cv::test::start(next->restore());
    // While the read is held, the session does not yet know who is signed in.
    EXPECT_FALSE(next->currentUserKnown());

    QString signedUpUid;
    // Everything in these branches finishes before the store answers.
    if (row.meanwhile == Meanwhile::signIn || row.meanwhile == Meanwhile::signInAndOut) {
        ASSERT_TRUE(finish(next->signIn(email, kPassword)).ok());
    }
    if (row.meanwhile == Meanwhile::signInAndOut) {
        ASSERT_TRUE(finish(next->signOut()).ok());
    }
    if (row.meanwhile == Meanwhile::signUp) {
        const auto created = finish(next->signUp(CloudTarget::uniqueEmail("meanwhile"), kPassword));
        ASSERT_TRUE(created.ok()) << created.describe();
        signedUpUid = created.value->uid;
    }
    if (row.meanwhile != Meanwhile::nothing) {
        EXPECT_TRUE(next->currentUserKnown()) << "a sign-in or sign-out settles the account before the store answers";
    }

    // The store answers with what the earlier run kept.
    store->read = cv::test::FakeCredentialBackend::Mode::answer;
    // Switches the store to answering and releases the held read, so restore() finishes with the
    // kept entry.
    store->release();
    ASSERT_TRUE(cv::test::waitUntil([&] { return restoring->finished; }));
    EXPECT_TRUE(restoring->ok()) << restoring->describe();
    EXPECT_TRUE(next->currentUserKnown());
    const std::optional<cv::cloud::native::SignedInAccount> user = next->currentUser();
    // The kept account is taken only when nothing happened meanwhile. A sign-in leaves the
    // fixture's account, found by the same email; a sign-in then sign-out leaves nobody, even
    // though the store held an entry.
    switch (row.who) {
    case KeptCase::Who::kept:
        EXPECT_EQ(user ? user->uid : QString(), kept.value->uid);
        break;
    case KeptCase::Who::fixture:
        EXPECT_EQ(user ? user->uid : QString(), session->currentUser()->uid);
        break;
    case KeptCase::Who::signedUp:
        EXPECT_EQ(user ? user->uid : QString(), signedUpUid);
        break;
    case KeptCase::Who::nobody:
        EXPECT_FALSE(user.has_value()) << user->uid.toStdString();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Order, KeptAccount,
                         ::testing::Values(KeptCase{"nothingMeanwhile", Meanwhile::nothing, KeptCase::Who::kept},
                                           KeptCase{"signInMeanwhile", Meanwhile::signIn, KeptCase::Who::fixture},
                                           KeptCase{"signInAndOutMeanwhile", Meanwhile::signInAndOut, KeptCase::Who::nobody},
                                           KeptCase{"signUpMeanwhile", Meanwhile::signUp, KeptCase::Who::signedUp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthSessionTest, ASignUpBehindAStoreThatNeverAnswersKeepsTheReaderForTheRunAndSaysSoOnce)
{
    auto store = std::make_shared<cv::test::FakeCredentialBackend::Store>();
    // Writes to this store never complete, so the session's write during signUp never gets an
    // answer.
    store->write = cv::test::FakeCredentialBackend::Mode::never;
    QStringList notices;
    std::unique_ptr<AuthSession> stuck = sessionOn(store, &notices);
    // The 5000 ms limit bounds how long the sign-up may wait on the store.
    const auto created = finish(stuck->signUp(CloudTarget::uniqueEmail("prompt"), kPassword), 5000);
    ASSERT_TRUE(created.ok()) << created.describe();
    EXPECT_EQ(stuck->currentUser()->uid, created.value->uid);
    // The next account operation does not wait for the store again.
    ASSERT_TRUE(finish(stuck->signIn(email, kPassword), 5000).ok());
    EXPECT_EQ(stuck->currentUser()->uid, session->currentUser()->uid);
    // One write call in total: no read, and the sign-in made no second write attempt.
    EXPECT_EQ(store->calls, QStringList{QStringLiteral("write")});
    // Exactly one notice over both operations.
    EXPECT_EQ(notices.size(), 1) << notices.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AuthSessionTest, AVerificationWhoseTokenRefreshEndsAfterAnotherAccountSignedInIsNotSentForIt)
{
    const QString otherEmail = CloudTarget::uniqueEmail("session-other");
    // Created through the fixture's session, which is left signed in as the other account; the
    // test then works with its own session.
    ASSERT_TRUE(finish(session->signUp(otherEmail, kPassword)).ok());
    // A session whose answers the test can hold, with the clock it moves.
    cv::test::HoldingProxy proxy(quint16(CloudTarget::get().authOrigin().port()));
    QProcessEnvironment environment;
    // Points the auth host setting at the proxy, so held's auth calls go through it and can be
    // stopped.
    environment.insert(QString::fromLatin1(ServiceEndpoints::kAuthHostSetting), proxy.hostAndPort());
    const ServiceEndpoints endpoints =
        ServiceEndpoints::resolve(CloudTarget::get().projectId(), QStringLiteral("test-api-key"), environment);
    // held uses the moving clock, so its token expires when offsetMs jumps.
    AuthSession held(AuthBackend(transport, endpoints), new CredentialStore(QStringLiteral("session-test")),
                     [this] { return QDateTime::currentMSecsSinceEpoch() + offsetMs; });
    ASSERT_TRUE(finish(held.signIn(email, kPassword)).ok());
    const QString uid = held.currentUser()->uid;

    // The token has expired: the verification first refreshes it, and that answer waits
    // while the reader signs out and another account signs in.
    offsetMs = 2 * 3600 * 1000;
    // From here every new connection is held until released.
    proxy.hold();
    auto sending = cv::test::start(held.sendEmailVerification(uid));
    // Waits for the refresh request that sendEmailVerification makes first.
    ASSERT_TRUE(cv::test::waitUntil([&] { return proxy.connectionsHeld() > 0; }));
    // Keeps that refresh waiting but lets later connections through, so the sign-out and sign-in
    // below complete.
    proxy.keepHeldAndPassTheRest();
    ASSERT_TRUE(finish(held.signOut()).ok());
    ASSERT_TRUE(finish(held.signIn(otherEmail, kPassword)).ok());
    // The refresh answer now arrives after another account is signed in.
    proxy.release();
    ASSERT_TRUE(cv::test::waitUntil([&] { return sending->finished; }));

    // The verification must end in an error instead of reporting success.
    ASSERT_TRUE(sending->error) << "the verification was reported as sent";
    try {
        std::rethrow_exception(sending->error);
    } catch (const cv::cloud::native::NativeError& error) {
        EXPECT_EQ(error.code(), QLatin1String("no-current-user"));
    } catch (...) {
        ADD_FAILURE() << "not a NativeError";
    }
    // No verification code exists for either address, so nothing was sent for the old or the new
    // account.
    EXPECT_FALSE(CloudTarget::get().verificationLink(otherEmail).has_value()) << "the other account was sent a mail";
    EXPECT_FALSE(CloudTarget::get().verificationLink(email).has_value()) << "a mail went out for a signed-out reader";
    // The later sign-in stands; the stale refresh did not replace it.
    EXPECT_EQ(held.currentUser()->email, otherEmail);
}

} // namespace
