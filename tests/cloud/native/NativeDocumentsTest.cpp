// The document-database half through the app's client, against the CloudTarget, as the
// signed-in account of the auth half.
#include "CloudTarget.h"
#include "NativeClients.h"
#include "NativeCloudContext.h"
#include "NativeError.h"

#include <corvalind/cloud/CloudError.h>

#include <QCborArray>
#include <QCoroSignal>
#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

using cv::cloud::CloudUser;
using cv::cloud::DocumentClient;
using cv::cloud::DocumentPath;
using cv::cloud::WriteMode;
using cv::test::CloudTarget;
using cv::test::finish;
using cv::test::NativeClients;

namespace {

const QString kPassword = QStringLiteral("correct horse 7");

// Builds a CBOR map from name–value pairs in the order given. A repeated name keeps its last
// value, since QCborMap::insert replaces an existing key.
QCborMap fields(std::initializer_list<std::pair<const char*, QCborValue>> members)
{
    QCborMap map;
    for (const auto& [name, value] : members)
        map.insert(QLatin1String(name), value);
    return map;
}

class NativeDocuments : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startError = CloudTarget::ensureStarted(); }

    void SetUp() override
    {
        ASSERT_TRUE(startError.isEmpty()) << startError.toStdString();
        ASSERT_TRUE(clients.initialize().ok());
        // Each case signs up a fresh, uniquely addressed account, so its profile document starts
        // out missing.
        user = signUp(CloudTarget::uniqueEmail("documents"));
        ASSERT_FALSE(user.uid.isEmpty());
    }

    CloudUser signUp(const QString& email)
    {
        const auto created = finish(clients.auth().createUserWithEmailAndPassword(email, kPassword));
        EXPECT_TRUE(created.ok()) << created.describe();
        return created.ok() && created.value->user ? *created.value->user : CloudUser{};
    }

    DocumentPath profile() const { return DocumentPath{QStringLiteral("users"), user.uid}; }

    QCborMap read(const DocumentPath& path)
    {
        const auto got = finish(clients.documents().get(path));
        EXPECT_TRUE(got.ok()) << got.describe();
        EXPECT_TRUE(got.ok() && got.value->has_value()) << "the document does not exist";
        // An empty map on failure lets the field checks fail instead of dereferencing nothing.
        return got.ok() && got.value->has_value() ? **got.value : QCborMap();
    }

    static inline QString startError;
    NativeClients clients;
    CloudUser user;
};

TEST_F(NativeDocuments, AMissingDocumentReadsAsNoneNotAsAnError)
{
    // The profile of a fresh account does not exist yet: get succeeds, and the optional is empty.
    const auto got = finish(clients.documents().get(profile()));
    ASSERT_TRUE(got.ok()) << got.describe();
    EXPECT_FALSE(got.value->has_value());
}

TEST_F(NativeDocuments, WholeWriteThenMergeKeepsTheOtherKeysAndStampsServerTimes)
{
    // Sixty seconds back leaves room for a clock difference between this machine and the emulator.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QCborMap whole = fields({{"email", user.email.value_or(QString())},
                                   {"age", qint64(7)},
                                   {"language", QStringLiteral("ja")},
                                   {"selectedGenres", QCborArray()},
                                   {"selectedDetails", QCborArray()},
                                   {"isPlusPreview", false},
                                   {"createdAt", DocumentClient::serverTimestamp()},
                                   {"updatedAt", DocumentClient::serverTimestamp()}});
    ASSERT_TRUE(finish(clients.documents().set(profile(), whole, WriteMode::replace)).ok());
    const QCborMap created = read(profile());
    EXPECT_EQ(created.size(), 8);
    EXPECT_EQ(created.value(QStringLiteral("email")), QCborValue(*user.email));
    // 7 must come back as an integer, not as a double.
    EXPECT_TRUE(created.value(QStringLiteral("age")).isInteger());
    EXPECT_EQ(created.value(QStringLiteral("age")).toInteger(), 7);
    EXPECT_EQ(created.value(QStringLiteral("selectedGenres")), QCborValue(QCborArray()));
    EXPECT_EQ(created.value(QStringLiteral("isPlusPreview")), QCborValue(false));
    const QDateTime createdAt = created.value(QStringLiteral("createdAt")).toDateTime();
    // The serverTimestamp() placeholder must be replaced by a date-time the server sets, not
    // stored as written.
    ASSERT_TRUE(created.value(QStringLiteral("createdAt")).isDateTime()) << "a server time was stored as a value";
    EXPECT_GT(createdAt, before);
    // Both placeholders in one write get the same server time.
    EXPECT_EQ(created.value(QStringLiteral("updatedAt")), created.value(QStringLiteral("createdAt")));

    const QCborMap merge = fields({{"language", QStringLiteral("en")},
                                   {"selectedGenres", QCborArray{QStringLiteral("ゲーム"), QStringLiteral("経済")}},
                                   {"selectedDetails", QCborArray{QStringLiteral("Nintendo")}},
                                   {"isPlusPreview", true},
                                   {"updatedAt", DocumentClient::serverTimestamp()}});
    ASSERT_TRUE(finish(clients.documents().set(profile(), merge, WriteMode::merge)).ok());
    const QCborMap merged = read(profile());
    // Still 8 fields: the merge left email and age alone, createdAt stays, and updatedAt moves on.
    EXPECT_EQ(merged.size(), 8);
    EXPECT_EQ(merged.value(QStringLiteral("email")), QCborValue(*user.email));
    EXPECT_EQ(merged.value(QStringLiteral("age")).toInteger(), 7);
    EXPECT_EQ(merged.value(QStringLiteral("language")), QCborValue(QStringLiteral("en")));
    EXPECT_EQ(merged.value(QStringLiteral("selectedGenres")).toArray(),
              (QCborArray{QStringLiteral("ゲーム"), QStringLiteral("経済")}));
    EXPECT_EQ(merged.value(QStringLiteral("isPlusPreview")), QCborValue(true));
    EXPECT_EQ(merged.value(QStringLiteral("createdAt")).toDateTime(), createdAt);
    EXPECT_GT(merged.value(QStringLiteral("updatedAt")).toDateTime(), createdAt);

    // A whole write replaces everything that was there.
    ASSERT_TRUE(
        finish(clients.documents().set(profile(), fields({{"language", QStringLiteral("ja")}}), WriteMode::replace)).ok());
    // After the replace, only language is left.
    EXPECT_EQ(read(profile()), fields({{"language", QStringLiteral("ja")}}));
}

TEST_F(NativeDocuments, AMergeIntoAMissingDocumentCreatesItWithItsKeysOnly)
{
    ASSERT_TRUE(
        finish(clients.documents().set(
                   profile(), fields({{"language", QStringLiteral("ja")}, {"updatedAt", DocumentClient::serverTimestamp()}}),
                   WriteMode::merge))
            .ok());
    const QCborMap stored = read(profile());
    // Two keys: a merge into a missing document creates only the keys it carries.
    EXPECT_EQ(stored.keys().size(), 2);
    EXPECT_TRUE(stored.value(QStringLiteral("updatedAt")).isDateTime());
}

TEST_F(NativeDocuments, AnotherAccountsDocumentIsRefused)
{
    const CloudUser owner = user;
    ASSERT_TRUE(
        finish(clients.documents().set(profile(), fields({{"language", QStringLiteral("en")}}), WriteMode::replace)).ok());
    // Signing up another account makes it the current user, so the calls below run as that
    // account.
    const CloudUser other = signUp(CloudTarget::uniqueEmail("other"));
    ASSERT_EQ(clients.auth().currentUser(), other);

    const DocumentPath theirs{QStringLiteral("users"), owner.uid};
    const auto readTheirs = finish(clients.documents().get(theirs));
    // A refusal by the database is a cloud error, not an auth error.
    EXPECT_FALSE(readTheirs.isAuthError());
    EXPECT_EQ(readTheirs.code(), QLatin1String("permission-denied"));
    const auto writeTheirs =
        finish(clients.documents().set(theirs, fields({{"language", QStringLiteral("ja")}}), WriteMode::merge));
    EXPECT_EQ(writeTheirs.code(), QLatin1String("permission-denied"));
}

TEST_F(NativeDocuments, ASignedOutClientCannotReadTheProfile)
{
    ASSERT_TRUE(
        finish(clients.documents().set(profile(), fields({{"language", QStringLiteral("en")}}), WriteMode::replace)).ok());
    ASSERT_TRUE(finish(clients.auth().signOut()).ok());
    const auto got = finish(clients.documents().get(profile()));
    // Either refusal code is accepted for a signed-out read.
    EXPECT_TRUE(got.code() == QLatin1String("unauthenticated") || got.code() == QLatin1String("permission-denied"))
        << got.describe();
}

class MalformedPath : public NativeDocuments, public ::testing::WithParamInterface<const char*> {};

TEST_P(MalformedPath, IsRefusedBeforeAnythingIsSent)
{
    // "" is empty, "a/b" holds a slash, and ".." and "." name path steps. Each must end with
    // invalid-argument from the client itself.
    const DocumentPath path{QStringLiteral("users"), QString::fromUtf8(GetParam())};
    const auto got = finish(clients.documents().get(path));
    EXPECT_EQ(got.code(), QLatin1String("invalid-argument")) << got.describe();
    const auto set = finish(clients.documents().set(path, fields({{"language", QStringLiteral("en")}}), WriteMode::merge));
    EXPECT_EQ(set.code(), QLatin1String("invalid-argument")) << set.describe();
}

// An id that reached into another path would address another document than asked.
INSTANTIATE_TEST_SUITE_P(Ids, MalformedPath, ::testing::Values("", "a/b", "..", "."));

TEST_F(NativeDocuments, ABurstOfOverlappingSavesLeavesTheLastOneStored)
{
    // 24 merges are started without waiting, so they overlap.
    constexpr int kSaves = 24;
    std::vector<std::shared_ptr<cv::test::TaskOutcome<void>>> saves;
    QCborArray genres;
    for (int i = 0; i < kSaves; ++i) {
        // The genres list grows by one each time: save i carries i+1 topics, so the last save
        // carries all 24.
        genres.append(QStringLiteral("topic %1").arg(i));
        // Early saves carry more, so that an unordered client would see them finish late.
        QCborArray details;
        // (24 - i) * 20 details: save 0 carries 480 and save 23 carries 20. A stored size of 20
        // therefore shows that the last save won.
        for (int j = 0; j < (kSaves - i) * 20; ++j)
            details.append(QStringLiteral("detail %1").arg(j));
        saves.push_back(cv::test::start(clients.documents().set(
            profile(),
            fields({{"selectedGenres", genres}, {"selectedDetails", details}, {"updatedAt", DocumentClient::serverTimestamp()}}),
            WriteMode::merge)));
    }
    ASSERT_TRUE(cv::test::waitUntil(
        [&] { return std::all_of(saves.begin(), saves.end(), [](const auto& save) { return save->finished; }); }, 30000));
    for (const auto& save : saves)
        EXPECT_TRUE(save->ok()) << save->describe();
    const QCborMap stored = read(profile());
    EXPECT_EQ(stored.value(QStringLiteral("selectedGenres")).toArray(), genres);
    EXPECT_EQ(stored.value(QStringLiteral("selectedDetails")).toArray().size(), 20);
}

TEST_F(NativeDocuments, SavesMadeBeforeASignOutAreStillWritten)
{
    // The second save waits for the first; the reader signs out meanwhile.
    const auto first = cv::test::start(
        clients.documents().set(profile(), fields({{"selectedGenres", QCborArray{QStringLiteral("ゲーム")}}}), WriteMode::merge));
    const auto second = cv::test::start(clients.documents().set(
        profile(), fields({{"selectedGenres", QCborArray{QStringLiteral("ゲーム"), QStringLiteral("暮らし")}}}),
        WriteMode::merge));
    const auto signOut = cv::test::start(clients.auth().signOut());
    ASSERT_TRUE(cv::test::waitUntil([&] { return first->finished && second->finished && signOut->finished; }, 20000));
    EXPECT_TRUE(first->ok()) << first->describe();
    EXPECT_TRUE(second->ok()) << second->describe();
    ASSERT_TRUE(signOut->ok()) << signOut->describe();

    // Reads over REST with a newly signed-in session, apart from the client, which is signed out
    // by now.
    cv::test::LocalCloudClient auth = CloudTarget::get().authRest();
    const auto session = auth.signIn(user.email.value_or(QString()), kPassword);
    ASSERT_TRUE(session.has_value());
    cv::test::LocalCloudClient documents = CloudTarget::get().documentsRest();
    const cv::test::HttpResult stored = documents.readProfile(user.uid, session->idToken);
    // Walks the REST shape fields.selectedGenres.arrayValue.values. Any missing step gives an
    // empty array, so the size check fails.
    const QCborArray genres = stored.json()
                                  .toMap()
                                  .value(QStringLiteral("fields"))
                                  .toMap()
                                  .value(QStringLiteral("selectedGenres"))
                                  .toMap()
                                  .value(QStringLiteral("arrayValue"))
                                  .toMap()
                                  .value(QStringLiteral("values"))
                                  .toArray();
    // Two genres means the second save, made before the sign-out, landed last.
    EXPECT_EQ(genres.size(), 2) << stored.body.constData();
}

// What a forced refresh of the token gives.
enum class Refresh { helps, stillRefused, unreachable };

// Hands out a token the database refuses; a fresh one only when asked for one and the
// refresh helps.
class StaleTokenSource final : public cv::cloud::native::IdTokenSource {
public:
    StaleTokenSource(QString fresh, Refresh refresh) : fresh_(std::move(fresh)), refresh_(refresh) {}
    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override
    {
        // Records each call's forceRefresh, so the test can check exactly one plain request
        // followed by one forced request.
        requests.push_back(forceRefresh);
        if (forceRefresh && refresh_ == Refresh::unreachable)
            throw cv::cloud::native::NativeError(QStringLiteral("network-request-failed"));
        // A plain request always gets the stale token, so the first attempt is always refused.
        co_return forceRefresh&& refresh_ == Refresh::helps ? fresh_ : QStringLiteral("expired.token.value");
    }
    std::vector<bool> requests;

private:
    QString fresh_;
    Refresh refresh_;
};

struct RetryCase {
    const char* name;
    bool write; // else a read
    Refresh refresh;
    const char* code; // empty: the call succeeds
    friend void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedToken : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RefusedToken, IsRefreshedOnceAndTheCallSentAgain)
{
    const RetryCase& c = GetParam();
    ASSERT_TRUE(CloudTarget::ensureStarted().isEmpty());
    const auto account = CloudTarget::get().authRest().signUp(CloudTarget::uniqueEmail("retry"), kPassword);
    ASSERT_TRUE(account.has_value());
    // The auth half is not registered, so the token source set below is the only one.
    NativeClients clients({.documents = true, .auth = false});
    ASSERT_TRUE(clients.initialize().ok());
    StaleTokenSource source(account->idToken, c.refresh);
    // The source is a local, so it is unset again before the case ends.
    clients.context().setIdTokenSource(&source);

    const DocumentPath path{QStringLiteral("users"), account->uid};
    const auto expect = [&](const auto& outcome) { EXPECT_EQ(outcome.code(), QLatin1String(c.code)) << outcome.describe(); };
    if (c.write)
        expect(finish(clients.documents().set(path, fields({{"language", QStringLiteral("en")}}), WriteMode::merge)));
    else
        expect(finish(clients.documents().get(path)));
    clients.context().setIdTokenSource(nullptr);
    // Exactly one plain request and one forced request: even a token that is still refused is not
    // tried a third time.
    EXPECT_EQ(source.requests, (std::vector<bool>{false, true}));
}

INSTANTIATE_TEST_SUITE_P(Retries, RefusedToken,
                         ::testing::Values(RetryCase{"refreshHelps", false, Refresh::helps, ""},
                                           RetryCase{"stillRefused", false, Refresh::stillRefused, "unauthenticated"},
                                           RetryCase{"refreshUnreachable", false, Refresh::unreachable, "unavailable"},
                                           RetryCase{"writeRefreshHelps", true, Refresh::helps, ""},
                                           RetryCase{"writeStillRefused", true, Refresh::stillRefused, "unauthenticated"},
                                           RetryCase{"writeRefreshUnreachable", true, Refresh::unreachable, "unavailable"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Accounts signed in and out by the test. A call it holds waits until release() and then
// gives the token of whoever is signed in by then, as a refresh does that ends after the
// reader signed out and another account signed in.
class SwitchingTokenSource final : public cv::cloud::native::IdTokenSource {
public:
    // The single-shot timer is the gate. release() starts it at 0 ms, so the held coroutine
    // resumes at the next event-loop turn.
    SwitchingTokenSource() { gate_.setSingleShot(true); }
    void signIn(const cv::test::LocalCloudClient::SignedIn& account, QString idToken)
    {
        uid_ = account.uid;
        idToken_ = std::move(idToken);
    }
    void signOut()
    {
        uid_.clear();
        idToken_.clear();
    }
    // The next call (forcedOnly: the next one that insists on a new token) is held.
    void holdNext(bool forcedOnly) { hold_ = forcedOnly ? Hold::forced : Hold::any; }
    bool holding() const { return holding_; }
    void release() { gate_.start(0); }

    QString signedInUid() const override { return uid_; }
    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override
    {
        // The hold is used up at once, so only one call is ever held.
        if (hold_ == Hold::any || (hold_ == Hold::forced && forceRefresh)) {
            hold_ = Hold::none;
            holding_ = true;
            // The coroutine waits here until release() lets the timer fire.
            co_await qCoro(&gate_, &QTimer::timeout);
            holding_ = false;
        }
        // uid_ is read after the wait, so a sign-out during the hold gives no token, and a new
        // sign-in gives that account's token.
        if (uid_.isEmpty())
            co_return std::nullopt;
        // Given as a copy: handing out the member itself would move it away.
        const QString token = idToken_;
        co_return token;
    }

private:
    enum class Hold { none, any, forced };
    QString uid_;
    QString idToken_;
    Hold hold_ = Hold::none;
    bool holding_ = false;
    QTimer gate_;
};

class AccountSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CloudTarget::ensureStarted().isEmpty());
        cv::test::LocalCloudClient auth = CloudTarget::get().authRest();
        const auto signedUpFirst = auth.signUp(CloudTarget::uniqueEmail("switch-first"), kPassword);
        const auto signedUpOther = auth.signUp(CloudTarget::uniqueEmail("switch-other"), kPassword);
        ASSERT_TRUE(signedUpFirst && signedUpOther);
        first = *signedUpFirst;
        other = *signedUpOther;
        ASSERT_TRUE(clients.initialize().ok());
        // Set after initialize(). TearDown unsets it because source is declared after clients and
        // is destroyed first.
        clients.context().setIdTokenSource(&source);
    }
    void TearDown() override { clients.context().setIdTokenSource(nullptr); }

    // The token is held while the first reader signs out and the other account signs in.
    template<typename T>
    void switchAccountsWhileHeld(const std::shared_ptr<cv::test::TaskOutcome<T>>& call)
    {
        // Waits until the call has asked for its token and is held.
        ASSERT_TRUE(cv::test::waitUntil([&] { return source.holding(); }));
        source.signOut();
        // The other account is signed in before the release, so the resumed call finds its token.
        source.signIn(other, other.idToken);
        source.release();
        ASSERT_TRUE(cv::test::waitUntil([&] { return call->finished; }, 10000));
    }

    DocumentPath firstProfile() const { return DocumentPath{QStringLiteral("users"), first.uid}; }

    NativeClients clients{{.documents = true, .auth = false}};
    SwitchingTokenSource source;
    cv::test::LocalCloudClient::SignedIn first;
    cv::test::LocalCloudClient::SignedIn other;
};

TEST_F(AccountSwitch, ASaveWhoseTokenComesAfterAnotherSignInStaysTheFirstReadersAndIsStoredOnTheirReturn)
{
    source.signIn(first, first.idToken);
    // The save's very first token request is held.
    source.holdNext(false);
    const auto saving =
        cv::test::start(clients.documents().set(firstProfile(), fields({{"language", QStringLiteral("en")}}), WriteMode::merge));
    switchAccountsWhileHeld(saving);
    // Sent with the other account's token the database would refuse it, and it would be given up.
    EXPECT_NE(saving->code(), QLatin1String("permission-denied")) << saving->describe();

    // The first reader signs back in, and their own read must find the save's field.
    source.signOut();
    source.signIn(first, first.idToken);
    const auto stored = finish(clients.documents().get(firstProfile()));
    ASSERT_TRUE(stored.ok()) << stored.describe();
    ASSERT_TRUE(stored.value->has_value()) << "the save was lost";
    EXPECT_EQ(**stored.value, fields({{"language", QStringLiteral("en")}}));
    // A REST read with the first reader's own token confirms the document is in the database.
    const cv::test::HttpResult written = CloudTarget::get().documentsRest().readProfile(first.uid, first.idToken);
    EXPECT_EQ(written.status, 200) << written.body.constData();
}

TEST_F(AccountSwitch, AReadRefusedItsTokenIsNotTriedAgainWithAnotherAccountsToken)
{
    // A token of the first reader that the database refuses: its refresh is held.
    source.signIn(first, first.idToken + QStringLiteral("x"));
    // The plain request passes and is refused; only the forced refresh that follows is held.
    source.holdNext(true);
    const auto reading = cv::test::start(clients.documents().get(firstProfile()));
    switchAccountsWhileHeld(reading);
    // The read ends with the refusal of the first reader's token.
    EXPECT_EQ(reading->code(), QLatin1String("unauthenticated")) << reading->describe();
}

} // namespace
