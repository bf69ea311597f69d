// The shell's account and profile operations on the fake clients: what each one calls,
// what it changes, what it writes into the profile document, and which errors pass on.
#include "ShellFixture.h"
#include "shell/ProfileDocument.h"

#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/channel/ChannelCodec.h>
#include <support/TaskOutcome.h>

#include <QCborArray>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using briefing::AppLanguage;
using briefing::Screen;
using cv::cloud::AuthError;
using cv::cloud::CloudError;
using cv::cloud::CloudUser;
using cv::cloud::WriteMode;
using Fields = briefing::AppShellState::Fields;

using cv::test::run;
using Result = cv::test::TaskOutcome<>;

namespace {

const QString kEmail = QStringLiteral("reader@example.com");
const QString kPassword = QStringLiteral("secret-1");
const QString kAlreadyRegistered = QStringLiteral("このメールアドレスはすでに登録されています。ログインしてください。");
// The message a resend without a signed-in account must carry, in either display language.
const QString kRegisterAgain = QStringLiteral("もう一度登録してください。");
const QString kOpenTheLink = QStringLiteral("メール内の認証リンクを開いてから、もう一度確認してください。");

// Builds a CBOR map whose keys keep the order given. A repeated name replaces the earlier value,
// because QCborMap::insert overwrites.
QCborMap map(std::initializer_list<std::pair<const char*, QCborValue>> members)
{
    QCborMap result;
    for (const auto& [name, value] : members)
        result.insert(QLatin1String(name), value);
    return result;
}

// Stored selections have this shape: a CBOR array of texts.
QCborArray texts(const QStringList& values)
{
    return QCborArray::fromStringList(values);
}

// Keys and values of a write, server timestamps shown as such, in the order sent.
QStringList describe(const QCborMap& data)
{
    QStringList items;
    // Each value becomes a tag for its CBOR type. For example, age 7 gives "age=int 7", a list
    // gives "selectedGenres=[経済,ゲーム]" and a text gives "language=\"en\"". Anything else falls
    // through to the quoted text form.
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        QString value;
        // The server timestamp test runs before the type tests, so a timestamp always shows as the
        // placeholder.
        if (cv::cloud::channel::isServerTimestamp(it.value()))
            value = QStringLiteral("<server time>");
        else if (it.value().isInteger())
            value = QStringLiteral("int %1").arg(it.value().toInteger());
        else if (it.value().isBool())
            value = it.value().toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (it.value().isArray()) {
            // This list shadows the outer one and only collects the array's items. A non-text item
            // shows as "<not a text>", so a malformed list is still visible in the comparison.
            QStringList items;
            for (const QCborValue& item : it.value().toArray())
                items << (item.isString() ? item.toString() : QStringLiteral("<not a text>"));
            value = QStringLiteral("[%1]").arg(items.join(QLatin1Char(',')));
        } else if (it.value().isNull())
            value = QStringLiteral("null");
        else
            value = QLatin1Char('"') + it.value().toString() + QLatin1Char('"');
        items << it.key().toString() + QLatin1Char('=') + value;
    }
    return items;
}

// The app is started by each test, once the fakes hold what the start should find.
class Operations : public ShellFixture {
protected:
    // Does nothing, so no shell exists until a test calls start() after filling the fakes.
    void SetUp() override {}

    // An account of the service, signed in as the client last saw it.
    CloudUser signedIn(bool verified, const QString& email = kEmail)
    {
        const QString uid = auth.addAccount(email, kPassword, verified);
        // The client's copy gets the same verified flag as the service's account. Tests that need
        // the two to differ overwrite emailVerified afterwards.
        const CloudUser user{uid, email, verified};
        auth.setCurrentUser(user);
        return user;
    }

    // The fake store's key for a profile. It matches the DocumentPath {users, uid} that the writes
    // carry, so a write can be read back with this key.
    QString profileKey(const CloudUser& user) const { return QStringLiteral("users/") + user.uid; }

    // Started with nobody signed in, then `user` signed in without a restore: the shell
    // holds no profile of theirs.
    void startSignedIn(const CloudUser& user)
    {
        // Nobody is signed in while start() runs, so no restore can happen. The user appears only
        // afterwards.
        auth.setCurrentUser(std::nullopt);
        start();
        auth.setCurrentUser(user);
        // Clears the fakes' logs so the test sees only what its own operation calls and writes.
        auth.clearCalls();
        documents.clearLog();
    }

    // Started with `user` kept from an earlier run and restored (no document yet): the
    // shell holds their profile, so changes save.
    void startRestored(const CloudUser& user)
    {
        auth.setCurrentUser(user);
        start();
        // The restore must have taken this user's profile; later saves depend on profileUid.
        ASSERT_EQ(state().profileUid(), user.uid);
        auth.clearCalls();
        documents.clearLog();
    }

    // A few values away from the defaults, so that a change or its absence shows.
    void setAside()
    {
        // Every value set here differs from a fresh shell. A test comparing all Fields therefore
        // catches any step that resets one of them, such as pendingAge "41" surviving a login.
        edit([](Fields& s) {
            s.plusReturnScreen = Screen::settings;
            s.interestsReturnScreen = Screen::settings;
            s.notificationsEnabled = true;
            s.weatherEnabled = true;
            s.pendingEmail = QStringLiteral("earlier@example.com");
            s.pendingAge = QStringLiteral("41");
            s.pendingPassword = QStringLiteral("earlier-pw");
        });
    }
};

// --- The restore when the shell is created ------------------------------------------

struct StartCase {
    const char* name;
    // nullopt: nobody signed in; else whether the kept account is verified as the client
    // last saw it and as the service has it now.
    std::optional<std::pair<bool, bool>> account;
    // The document stored under the account's key. nullopt means none; an empty map means a
    // document without keys.
    std::optional<QCborMap> profile;
    Screen screen;
    AppLanguage language;
    QStringList genres;
    QStringList details;
    bool preview;
    // Whether the start reads the profile document, which it does exactly once when it reads at
    // all.
    bool reads;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class RestoreAtStart : public Operations, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RestoreAtStart, ShowsTheFeedWithTheStoredProfileOnlyForAVerifiedAccount)
{
    const StartCase& c = GetParam();
    std::optional<CloudUser> user;
    if (c.account) {
        // signedIn sets the service's flag from `second`; the client's copy then gets `first`. For
        // example, {false, true} is an account verified since the last run, found only through the
        // reload.
        user = signedIn(c.account->second);
        user->emailVerified = c.account->first;
        auth.setCurrentUser(user);
        if (c.profile)
            documents.documents.insert(profileKey(*user), *c.profile);
    }
    start();

    EXPECT_EQ(state().screen(), c.screen);
    EXPECT_EQ(currentScreen(), int(c.screen));
    EXPECT_EQ(state().language(), c.language);
    EXPECT_EQ(state().selectedGenres().values(), c.genres);
    EXPECT_EQ(state().selectedDetails().values(), c.details);
    EXPECT_EQ(state().isPlusPreview(), c.preview);
    // The document is read only when the service reports the account as verified.
    EXPECT_EQ(documents.reads().size(), c.reads ? 1 : 0);
    // reload is asked exactly once whenever an account is kept, verified or not, and never when
    // nobody is signed in.
    EXPECT_EQ(auth.callsOf(QStringLiteral("reload")).size(), c.account ? 1 : 0);
    // Restoring only reads. Even an empty or missing document is not created at start.
    EXPECT_TRUE(documents.writes().empty()) << "the restore wrote";
}

// Language, both selections and preview all differ from a fresh shell, so each restored value
// shows. The genres are not in sorted order, so the stored order must be kept.
const QCborMap kStoredProfile = map({{"email", QStringLiteral("stored@example.com")},
                                     {"age", qint64(30)},
                                     {"language", QStringLiteral("en")},
                                     {"selectedGenres", texts({QStringLiteral("ゲーム"), QStringLiteral("経済")})},
                                     {"selectedDetails", texts({QStringLiteral("Nintendo")})},
                                     {"isPlusPreview", true}});

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Accounts, RestoreAtStart,
    ::testing::Values(
        StartCase{"nobodySignedIn", std::nullopt, std::nullopt, Screen::account, AppLanguage::ja, {}, {}, false, false},
        StartCase{"keptUnverified", std::pair{false, false}, kStoredProfile, Screen::account, AppLanguage::ja, {}, {}, false, false},
        StartCase{"keptVerified", std::pair{true, true}, kStoredProfile, Screen::feed, AppLanguage::en,
                  {QStringLiteral("ゲーム"), QStringLiteral("経済")}, {QStringLiteral("Nintendo")}, true, true},
        StartCase{"verifiedSinceTheLastRun", std::pair{false, true}, kStoredProfile, Screen::feed, AppLanguage::en,
                  {QStringLiteral("ゲーム"), QStringLiteral("経済")}, {QStringLiteral("Nintendo")}, true, true},
        StartCase{"verifiedWithoutDocument", std::pair{true, true}, std::nullopt, Screen::feed, AppLanguage::ja, {}, {}, false, true},
        StartCase{"verifiedWithEmptyDocument", std::pair{true, true}, QCborMap(), Screen::feed, AppLanguage::ja, {}, {}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Operations, TheRestoreAtStartWaitsUntilTheKeptAccountIsKnown)
{
    cv::test::Gate storeRead;
    // The fake holds back the answer to whether a current user is known until the gate opens, like
    // a slow credential store.
    auth.holdCurrentUserKnown(storeRead);
    start();
    // The credential store answers while the account page is already up.
    const CloudUser user = signedIn(true);
    auth.setCurrentUser(user);
    documents.documents.insert(profileKey(user), kStoredProfile);
    settle();
    // While the store has not answered, the restore has not even reloaded.
    EXPECT_TRUE(auth.callsOf(QStringLiteral("reload")).isEmpty()) << "the restore went on before the kept account was known";
    EXPECT_EQ(state().screen(), Screen::account);

    // Once the store answers, the restore runs in full: one reload, then the feed with the stored
    // English.
    storeRead.open();
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("reload")).size(), 1);
    EXPECT_EQ(state().screen(), Screen::feed);
    EXPECT_EQ(state().language(), AppLanguage::en);
}

struct StoredValueCase {
    const char* name;
    const char* key;
    QCborValue stored;
    AppLanguage language;
    bool preview;
    QStringList genres;
    friend void PrintTo(const StoredValueCase& c, std::ostream* os) { *os << c.name; }
};

class StoredValues : public Operations, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValues, ReadBackByTheRestoreRules)
{
    const CloudUser user = signedIn(true);
    // The document holds only the key under test. The other values therefore show their defaults,
    // ja and preview off.
    documents.documents.insert(profileKey(user), map({{GetParam().key, GetParam().stored}}));
    start();
    ASSERT_EQ(state().screen(), Screen::feed);
    EXPECT_EQ(state().language(), GetParam().language);
    EXPECT_EQ(state().isPlusPreview(), GetParam().preview);
    EXPECT_EQ(state().selectedGenres().values(), GetParam().genres);
}

// Only the exact text "en" selects English; "EN", other texts, an empty text and a number fall
// back to ja. Only a boolean true turns the preview on. Repeated genres are kept once in
// first-seen order, so b,a,b,c,a gives b,a,c.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValues,
    ::testing::Values(StoredValueCase{"languageEn", "language", QStringLiteral("en"), AppLanguage::en, false, {}},
                      StoredValueCase{"languageUpperCase", "language", QStringLiteral("EN"), AppLanguage::ja, false, {}},
                      StoredValueCase{"languageOther", "language", QStringLiteral("fr"), AppLanguage::ja, false, {}},
                      StoredValueCase{"languageEmpty", "language", QString(), AppLanguage::ja, false, {}},
                      StoredValueCase{"languageNotAText", "language", qint64(1), AppLanguage::ja, false, {}},
                      StoredValueCase{"previewTrue", "isPlusPreview", true, AppLanguage::ja, true, {}},
                      StoredValueCase{"previewFalse", "isPlusPreview", false, AppLanguage::ja, false, {}},
                      StoredValueCase{"previewText", "isPlusPreview", QStringLiteral("true"), AppLanguage::ja, false, {}},
                      StoredValueCase{"previewNumber", "isPlusPreview", qint64(1), AppLanguage::ja, false, {}},
                      StoredValueCase{"repeatedItemsOnceAtTheirFirstPlace",
                                      "selectedGenres",
                                      texts({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                             QStringLiteral("a")}),
                                      AppLanguage::ja,
                                      false,
                                      {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}},
                      StoredValueCase{"emptyList", "selectedGenres", QCborArray(), AppLanguage::ja, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, ARepeatedStoredItemIsWrittenOnceByTheNextSave)
{
    const CloudUser user = signedIn(true);
    documents.documents.insert(
        profileKey(user), map({{"selectedDetails", texts({QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("y")})}}));
    start();
    // Any change saves the whole selection, so the details go out with it.
    state().toggleGenre(QStringLiteral("ゲーム"));
    settle();
    ASSERT_EQ(documents.writes().size(), 1u);
    // The stored x,x,y was kept once per item by the restore, so the save writes x,y.
    EXPECT_EQ(documents.writes()[0].data.value(QStringLiteral("selectedDetails")).toArray(),
              texts({QStringLiteral("x"), QStringLiteral("y")}));
}

struct MalformedCase {
    const char* name;
    const char* key;
    QCborValue stored;
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

class MalformedSelection : public Operations, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSelection, IsATypeErrorOnStandardErrorAndTheAppGoesOn)
{
    const CloudUser user = signedIn(true);
    // The valid English and preview are present so that a restore applying keys before failing
    // would show them.
    QCborMap profile = map({{"language", QStringLiteral("en")}, {"isPlusPreview", true}});
    profile.insert(QLatin1String(GetParam().key), GetParam().stored);
    documents.documents.insert(profileKey(user), profile);

    ::testing::internal::CaptureStderr();
    // The malformed selection makes the restore throw. The error is not caught by the shell and is
    // reported as an unhandled error on standard error.
    start();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("unhandled error"), std::string::npos) << errors;
    // The account screen stays, since the restore never completed.
    EXPECT_EQ(state().screen(), Screen::account);
    // The English in the same document is not applied. Nothing of the profile lands when one
    // selection is malformed.
    EXPECT_EQ(state().language(), AppLanguage::ja) << "the restore changed the state halfway";
    EXPECT_FALSE(state().isPlusPreview());

    // The app still answers.
    state().showFeed();
    // The shell still switches screens after the failed restore.
    EXPECT_EQ(currentScreen(), int(Screen::feed));
}

// A text in place of a list, a list holding a number, a map and a boolean are each rejected.
INSTANTIATE_TEST_SUITE_P(Values, MalformedSelection,
                         ::testing::Values(MalformedCase{"genresAText", "selectedGenres", QStringLiteral("ゲーム")},
                                           MalformedCase{"genresWithANumber", "selectedGenres",
                                                         QCborArray{QStringLiteral("a"), qint64(2)}},
                                           MalformedCase{"detailsAMap", "selectedDetails", map({{"a", QStringLiteral("b")}})},
                                           MalformedCase{"detailsABoolean", "selectedDetails", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, AMalformedSelectionAfterAVerifiedLoginReachesTheCallerAsNoCloudError)
{
    start();
    const CloudUser user = signedIn(true);
    // Signed out again, so the start restores nothing and only the login's own restore reads the
    // document.
    auth.setCurrentUser(std::nullopt);
    documents.documents.insert(profileKey(user), map({{"selectedGenres", qint64(3)}}));
    const Result login = run(state().login(kEmail, kPassword));
    ASSERT_TRUE(login.finished);
    ASSERT_TRUE(login.error);
    // Unlike a CloudError from the restore, which the login swallows (see the restore failure test
    // below), the type error reaches the caller.
    EXPECT_FALSE(login.isCloudError());
    // The login stopped before leaving the account screen.
    EXPECT_EQ(state().screen(), Screen::account);
}

struct RestoreFailureCase {
    const char* name;
    const char* method; // of the fake that fails
    bool documentRead;
    friend void PrintTo(const RestoreFailureCase& c, std::ostream* os) { *os << c.name; }
};

class RestoreFailure : public Operations, public ::testing::WithParamInterface<RestoreFailureCase> {};

TEST_P(RestoreFailure, LeavesTheAccountScreenWithoutAMessage)
{
    const CloudUser user = signedIn(true);
    documents.documents.insert(profileKey(user), kStoredProfile);
    // Exactly one of the two calls the restore needs fails, once: the document read with a cloud
    // error, or the reload with an auth error.
    if (GetParam().documentRead)
        documents.failNext(QStringLiteral("get"), CloudError(QStringLiteral("unavailable")));
    else
        auth.failNext(QStringLiteral("reload"), AuthError(QStringLiteral("network-request-failed")));
    ::testing::internal::CaptureStderr();
    start();
    // Qt's own warnings about the off-screen window may be there; the app's are not.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // A failed restore is silent. The check is that none of the app's own lines appear; Qt's
    // warnings may.
    EXPECT_EQ(errors.find("Corvalind"), std::string::npos) << errors;
    EXPECT_EQ(state().screen(), Screen::account);
    EXPECT_EQ(state().language(), AppLanguage::ja);
    EXPECT_TRUE(state().selectedGenres().isEmpty());
    // The failure does not sign the reader out, so the next start can try again.
    EXPECT_EQ(auth.currentUser(), user) << "the reader was signed out";
}

INSTANTIATE_TEST_SUITE_P(Calls, RestoreFailure,
                         ::testing::Values(RestoreFailureCase{"reload", "reload", false},
                                           RestoreFailureCase{"documentRead", "get", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, WithoutACloudAppTheRestoreAsksNothing)
{
    signedIn(true);
    // Without a cloud app, a signed-in verified account is neither reloaded nor read. The shell
    // stays on the account screen.
    core.setHasApp(false);
    start();
    EXPECT_TRUE(auth.calls().isEmpty());
    EXPECT_TRUE(documents.reads().isEmpty());
    EXPECT_EQ(state().screen(), Screen::account);
}

TEST_F(Operations, ARestoreThatEndsAfterTheShellIsGoneTouchesNothing)
{
    const CloudUser user = signedIn(true);
    documents.documents.insert(profileKey(user), kStoredProfile);
    cv::test::Gate gate;
    // The read stays pending until the gate opens, with the restore suspended on it.
    documents.holdNext(QStringLiteral("get"), gate);
    start();
    ASSERT_EQ(documents.reads().size(), 1);
    // The shell is destroyed while the restore waits. Opening the gate afterwards resumes the
    // restore against a state that no longer exists.
    app.reset();
    gate.open();
    settle();
    SUCCEED() << "no crash after the shell went";
}

// --- Login ---------------------------------------------------------------------------

TEST_F(Operations, AVerifiedLoginRestoresTheProfileAndReloadsTwice)
{
    start();
    const CloudUser user = signedIn(true);
    // Signed out, so start() restores nothing and the login's restore is the one that reads.
    auth.setCurrentUser(std::nullopt);
    documents.documents.insert(profileKey(user), kStoredProfile);
    auth.clearCalls();

    const Result login = run(state().login(kEmail, kPassword));
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(state().screen(), Screen::feed);
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(state().selectedGenres().values(), (QStringList{QStringLiteral("ゲーム"), QStringLiteral("経済")}));
    EXPECT_TRUE(state().isPlusPreview());
    // The login reloads once to learn the verified flag. The restore it then runs reloads once
    // more, as the restore at start does on its own.
    EXPECT_EQ(auth.calls(), (QStringList{QStringLiteral("signIn ") + kEmail, QStringLiteral("reload ") + user.uid,
                                         QStringLiteral("reload ") + user.uid}));
    // Pending entries are cleared on a verified login.
    EXPECT_TRUE(state().pendingEmail().isEmpty()) << "a verified login keeps no pending entries";
}

TEST_F(Operations, AVerifiedLoginWithEnglishChosenTakesJapaneseFromAProfileWithoutEnglish)
{
    start();
    const CloudUser user = signedIn(true);
    auth.setCurrentUser(std::nullopt);
    // "EN" is not "en", so this profile gives Japanese.
    documents.documents.insert(profileKey(user), map({{"language", QStringLiteral("EN")}}));
    edit([](Fields& s) { s.language = AppLanguage::en; });
    ASSERT_TRUE(run(state().login(kEmail, kPassword)).ok());
    EXPECT_EQ(state().screen(), Screen::feed);
    // The restored value wins over the English chosen before the login.
    EXPECT_EQ(state().language(), AppLanguage::ja);
}

TEST_F(Operations, AnUnverifiedLoginGoesToVerificationWithTheEntriesAndSendsNothing)
{
    start();
    signedIn(false);
    auth.setCurrentUser(std::nullopt);
    setAside();
    // Compared over every field: only the screen, pending email and pending password change.
    // pendingAge and both return screens from setAside stay.
    Fields expected = state().fields();
    expected.screen = Screen::verification;
    expected.pendingEmail = kEmail;
    expected.pendingPassword = kPassword;

    ASSERT_TRUE(run(state().login(kEmail, kPassword)).ok());
    EXPECT_EQ(state().fields(), expected);
    // Logging in unverified sends no mail; the verification page offers the resend.
    EXPECT_TRUE(auth.callsOf(QStringLiteral("sendEmailVerification")).isEmpty());
    // No profile is read for an unverified account.
    EXPECT_TRUE(documents.reads().isEmpty());
}

TEST_F(Operations, AVerifiedLoginWhoseRestoreFailsStaysOnTheAccountScreenSignedIn)
{
    start();
    const CloudUser user = signedIn(true);
    auth.setCurrentUser(std::nullopt);
    documents.failNext(QStringLiteral("get"), CloudError(QStringLiteral("unavailable")));
    const Result login = run(state().login(kEmail, kPassword));
    // The restore's cloud error is swallowed inside the login, which still ends without error.
    EXPECT_TRUE(login.ok()) << "the restore's cloud error reached the account page";
    EXPECT_EQ(state().screen(), Screen::account);
    // The reader stays signed in even though the restore failed.
    EXPECT_EQ(auth.currentUser(), user);
}

struct LoginFailureCase {
    const char* name;
    const char* password;
    const char* failingMethod; // nullptr: none beyond the credentials
    const char* code;
    friend void PrintTo(const LoginFailureCase& c, std::ostream* os) { *os << c.name; }
};

class LoginFailure : public Operations, public ::testing::WithParamInterface<LoginFailureCase> {};

TEST_P(LoginFailure, PassesTheErrorOnAndChangesNothing)
{
    start();
    signedIn(false);
    auth.setCurrentUser(std::nullopt);
    setAside();
    const Fields before = state().fields();
    // wrongPassword fails no call on purpose: the fake refuses the password on its own.
    if (GetParam().failingMethod)
        auth.failNext(QLatin1String(GetParam().failingMethod), AuthError(QLatin1String(GetParam().code)));
    const Result login = run(state().login(kEmail, QLatin1String(GetParam().password)));
    EXPECT_TRUE(login.isAuthError());
    EXPECT_EQ(login.code(), QLatin1String(GetParam().code));
    // A failed login leaves every field as it was, pending entries included.
    EXPECT_EQ(state().fields(), before);
}

// reloadFails shows that the reload after the sign-in belongs to the login, so its error is the
// login's error.
INSTANTIATE_TEST_SUITE_P(Failures, LoginFailure,
                         ::testing::Values(LoginFailureCase{"wrongPassword", "not-it", nullptr, "wrong-password"},
                                           LoginFailureCase{"signInUnavailable", "secret-1", "signIn", "network-request-failed"},
                                           LoginFailureCase{"reloadFails", "secret-1", "reload", "network-request-failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, ALoginWhoseAccountIsGoneAfterTheReloadIsUserNotFound)
{
    start();
    signedIn(false);
    auth.setCurrentUser(std::nullopt);
    cv::test::Gate gate;
    // The reload that follows the sign-in is held, so the account can vanish in between.
    auth.holdNext(QStringLiteral("reload"), gate);
    // Unlike run(), this returns at once with a shared result that fills in when the login ends.
    const auto result = cv::test::start(state().login(kEmail, kPassword));
    ASSERT_TRUE(cv::test::waitUntil([&] { return gate.waiting() == 1; }, 2000));
    // Signing out while the reload is held stands in for an account that no longer exists when the
    // reload returns.
    auth.setCurrentUser(std::nullopt); // signed out meanwhile
    gate.open();
    ASSERT_TRUE(cv::test::waitUntil([&] { return result->finished; }, 2000));
    EXPECT_TRUE(result->isAuthError());
    EXPECT_EQ(result->code(), QLatin1String("user-not-found"));
    // The not-found code carries no message.
    EXPECT_FALSE(result->message().has_value());
    EXPECT_EQ(state().screen(), Screen::account);
}

struct GoneCase {
    const char* name;
    const char* heldMethod;
    bool verified;
    // Builds the operation's task from the state the test started.
    std::function<QCoro::Task<>(briefing::AppShellState&)> operation;
    friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
};

class ShellGone : public Operations, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ShellGone, AnOperationThatEndsAfterTheShellWentEndsQuietly)
{
    start();
    // `verified` decides how far the operation gets: an unverified login ends after signIn, a
    // verified one goes on to reload.
    auth.setCurrentUser(signedIn(GetParam().verified));
    cv::test::Gate gate;
    auth.holdNext(QLatin1String(GetParam().heldMethod), gate);
    const auto result = cv::test::start(GetParam().operation(state()));
    ASSERT_TRUE(cv::test::waitUntil([&] { return gate.waiting() == 1; }, 2000));
    // The shell is destroyed while the operation waits on the held call. The operation must end
    // without error and without using the destroyed state.
    app.reset();
    gate.open();
    ASSERT_TRUE(cv::test::waitUntil([&] { return result->finished; }, 2000));
    EXPECT_FALSE(result->error);
}

// Each operation is held on a call it awaits: signIn, reload, sendEmailVerification or signOut.
INSTANTIATE_TEST_SUITE_P(
    Operations, ShellGone,
    ::testing::Values(GoneCase{"login", "signIn", false, [](auto& s) { return s.login(kEmail, kPassword); }},
                      GoneCase{"verifiedLogin", "reload", true, [](auto& s) { return s.login(kEmail, kPassword); }},
                      GoneCase{"startVerification", "sendEmailVerification", false,
                               [](auto& s) {
                                   return s.startVerification(QStringLiteral("new@example.com"), QStringLiteral("20"), kPassword);
                               }},
                      GoneCase{"completeVerification", "reload", true, [](auto& s) { return s.completeVerification(); }},
                      GoneCase{"logout", "signOut", true, [](auto& s) { return s.logout(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sign-up and the verification e-mail ----------------------------------------------

TEST_F(Operations, ANewAddressIsCreatedMailedAndTakenToVerification)
{
    start();
    setAside();
    Fields expected = state().fields();
    expected.screen = Screen::verification;
    expected.pendingEmail = kEmail;
    // The age stays as the typed text "007". It becomes a number only in the profile write, where
    // it is stored as 7.
    expected.pendingAge = QStringLiteral("007");
    expected.pendingPassword = kPassword;

    ASSERT_TRUE(run(state().startVerification(kEmail, QStringLiteral("007"), kPassword)).ok());
    EXPECT_EQ(state().fields(), expected);
    const std::optional<cv::test::FakeAuth::Account> account = auth.account(kEmail);
    ASSERT_TRUE(account.has_value());
    // A new address is created and mailed with no sign-in call between the two.
    EXPECT_EQ(auth.calls(),
              (QStringList{QStringLiteral("createUser ") + kEmail, QStringLiteral("sendEmailVerification ") + account->uid}));
}

struct ExistingAddressCase {
    const char* name;
    bool verified;
    const char* password;
    // Empty: on to the verification screen.
    const char* code;
    // The expected message; nullptr means the error has none.
    const char* message;
    friend void PrintTo(const ExistingAddressCase& c, std::ostream* os) { *os << c.name; }
};

class ExistingAddress : public Operations, public ::testing::WithParamInterface<ExistingAddressCase> {};

TEST_P(ExistingAddress, SignsInAndGoesOnOnlyForAnUnverifiedAccount)
{
    const ExistingAddressCase& c = GetParam();
    start();
    const QString uid = auth.addAccount(kEmail, kPassword, c.verified);
    const Result sent = run(state().startVerification(kEmail, QStringLiteral("30"), QLatin1String(c.password)));

    // Every case tries createUser first. The address is taken, so a signIn follows.
    QStringList calls{QStringLiteral("createUser ") + kEmail, QStringLiteral("signIn ") + kEmail};
    if (!*c.code) {
        ASSERT_TRUE(sent.ok());
        EXPECT_EQ(state().screen(), Screen::verification);
        EXPECT_EQ(state().pendingAge(), QStringLiteral("30"));
        // Only an unverified account with the right password is mailed.
        calls << QStringLiteral("sendEmailVerification ") + uid;
    } else {
        EXPECT_TRUE(sent.isAuthError());
        EXPECT_EQ(sent.code(), QLatin1String(c.code));
        EXPECT_EQ(sent.message(), c.message ? std::optional<QString>(QString::fromUtf8(c.message)) : std::nullopt);
        EXPECT_EQ(state().screen(), Screen::account);
        EXPECT_TRUE(state().pendingEmail().isEmpty());
    }
    EXPECT_EQ(auth.calls(), calls);
}

// An unverified account's wrong password passes on the sign-in's code and message. A verified
// account is refused with email-already-in-use and the message asking to log in.
INSTANTIATE_TEST_SUITE_P(
    Accounts, ExistingAddress,
    ::testing::Values(ExistingAddressCase{"unverifiedRightPassword", false, "secret-1", "", nullptr},
                      ExistingAddressCase{"unverifiedWrongPassword", false, "not-it", "wrong-password", "INVALID_PASSWORD"},
                      ExistingAddressCase{"verifiedRightPassword", true, "secret-1", "email-already-in-use",
                                          "このメールアドレスはすでに登録されています。ログインしてください。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, AVerifiedAccountsAddressAtSignUpLeavesItSignedInForTheNextStart)
{
    start();
    const QString uid = auth.addAccount(kEmail, kPassword, true);
    // The refusal comes after the sign-in, so the verified account stays signed in.
    ASSERT_TRUE(run(state().startVerification(kEmail, QStringLiteral("30"), kPassword)).isAuthError());
    ASSERT_TRUE(auth.currentUser().has_value());
    EXPECT_EQ(auth.currentUser()->uid, uid);

    app.reset();
    // The next start therefore restores that account and opens the feed.
    start();
    EXPECT_EQ(state().screen(), Screen::feed);
}

TEST_F(Operations, ACreationFailureOtherThanAddressInUsePassesOnWithoutASignIn)
{
    start();
    auth.failNext(QStringLiteral("createUser"), AuthError(QStringLiteral("invalid-email")));
    const Result sent = run(state().startVerification(kEmail, QStringLiteral("30"), kPassword));
    EXPECT_EQ(sent.code(), QLatin1String("invalid-email"));
    // Only an address already in use leads to a sign-in; any other creation error ends the
    // operation.
    EXPECT_EQ(auth.calls(), QStringList{QStringLiteral("createUser ") + kEmail});
    EXPECT_EQ(state().screen(), Screen::account);
}

TEST_F(Operations, AFailedMailLeavesTheAccountCreatedAndTheNextTryMailsThroughTheSignIn)
{
    start();
    // The mail fails once, after the account has been created and signed in.
    auth.failNext(QStringLiteral("sendEmailVerification"), AuthError(QStringLiteral("too-many-requests")));
    const Result first = run(state().startVerification(kEmail, QStringLiteral("30"), kPassword));
    EXPECT_EQ(first.code(), QLatin1String("too-many-requests"));
    EXPECT_EQ(state().screen(), Screen::account);
    ASSERT_TRUE(auth.account(kEmail).has_value());
    EXPECT_TRUE(auth.currentUser().has_value());

    auth.clearCalls();
    // The second try finds the address taken, so it signs in and then mails that account.
    ASSERT_TRUE(run(state().startVerification(kEmail, QStringLiteral("30"), kPassword)).ok());
    EXPECT_EQ(auth.calls(), (QStringList{QStringLiteral("createUser ") + kEmail, QStringLiteral("signIn ") + kEmail,
                                         QStringLiteral("sendEmailVerification ") + auth.account(kEmail)->uid}));
    EXPECT_EQ(state().screen(), Screen::verification);
}

class Resend : public Operations, public ::testing::WithParamInterface<AppLanguage> {};

TEST_P(Resend, WithoutASignedInAccountAsksToRegisterAgainInJapanese)
{
    start();
    edit([](Fields& s) { s.language = GetParam(); });
    // With nobody signed in, the resend asks nothing of the service. It raises user-not-found with
    // the register-again message in both display languages.
    const Result resent = run(state().resendVerification());
    EXPECT_TRUE(resent.isAuthError());
    EXPECT_EQ(resent.code(), QLatin1String("user-not-found"));
    EXPECT_EQ(resent.message(), kRegisterAgain);
    EXPECT_TRUE(auth.calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, Resend, ::testing::Values(AppLanguage::ja, AppLanguage::en));

TEST_F(Operations, ResendMailsTheSignedInAccountAndChangesNothing)
{
    const CloudUser user = signedIn(false);
    startSignedIn(user);
    setAside();
    const Fields before = state().fields();
    ASSERT_TRUE(run(state().resendVerification()).ok());
    // The mail goes to the uid of the account signed in now.
    EXPECT_EQ(auth.calls(), QStringList{QStringLiteral("sendEmailVerification ") + user.uid});
    // A resend leaves every field as it was.
    EXPECT_EQ(state().fields(), before);

    auth.failNext(QStringLiteral("sendEmailVerification"), AuthError(QStringLiteral("too-many-requests")));
    // A failed mail passes its code on.
    EXPECT_EQ(run(state().resendVerification()).code(), QLatin1String("too-many-requests"));
}

// --- Confirmation: the whole write ----------------------------------------------------

TEST_F(Operations, AVerifiedAccountGetsItsWholeProfileInOrderAndTheConfirmation)
{
    // The client sees the account unverified. auth.verify below changes the service's account
    // after the start.
    const CloudUser user = signedIn(false);
    startSignedIn(user);
    edit([](Fields& s) {
        s.pendingAge = QStringLiteral("007");
        s.language = AppLanguage::en;
        // The new document starts empty and off, whatever the shell holds.
        s.selectedGenres.toggle(QStringLiteral("ゲーム"));
        s.isPlusPreview = true;
    });
    auth.verify(kEmail);

    ASSERT_TRUE(run(state().completeVerification()).ok());
    EXPECT_EQ(state().screen(), Screen::confirmation);
    EXPECT_EQ(state().profileUid(), user.uid);
    ASSERT_EQ(documents.writes().size(), 1u);
    const auto& write = documents.writes()[0];
    EXPECT_EQ(write.path, (cv::cloud::DocumentPath{QStringLiteral("users"), user.uid}));
    // The first write replaces the whole document rather than merging into one.
    EXPECT_EQ(write.mode, WriteMode::replace);
    // The fixed order is email, age, language, both selections, preview, then two server
    // timestamps. The age text "007" is written as the integer 7.
    EXPECT_EQ(describe(write.data),
              (QStringList{QStringLiteral("email=\"reader@example.com\""), QStringLiteral("age=int 7"),
                           QStringLiteral("language=\"en\""), QStringLiteral("selectedGenres=[]"),
                           QStringLiteral("selectedDetails=[]"), QStringLiteral("isPlusPreview=false"),
                           QStringLiteral("createdAt=<server time>"), QStringLiteral("updatedAt=<server time>")}));
    // The shell keeps its own selections and preview; only the document starts empty.
    EXPECT_EQ(state().selectedGenres().values(), QStringList{QStringLiteral("ゲーム")});
    EXPECT_TRUE(state().isPlusPreview());
}

struct AgeCase {
    const char* text;
    qint64 age;
    friend void PrintTo(const AgeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class AgeRule : public ::testing::TestWithParam<AgeCase> {};

TEST_P(AgeRule, ReadsABase10SixtyFourBitIntegerElseZero)
{
    EXPECT_EQ(briefing::parseAge(QString::fromUtf8(GetParam().text)), GetParam().age);
}

// Leading zeros are read as decimal. The largest qint64 is accepted and one more gives 0. Any
// other character, a space, a decimal point, full-width digits or a hex prefix gives 0, as does an
// empty text.
INSTANTIATE_TEST_SUITE_P(Texts, AgeRule,
                         ::testing::Values(AgeCase{"7", 7}, AgeCase{"007", 7}, AgeCase{"0", 0}, AgeCase{"", 0},
                                           AgeCase{"9223372036854775807", std::numeric_limits<qint64>::max()},
                                           AgeCase{"9223372036854775808", 0}, AgeCase{"99999999999999999999", 0},
                                           AgeCase{"12a", 0}, AgeCase{"abc", 0}, AgeCase{"1 2", 0}, AgeCase{"1.5", 0},
                                           AgeCase{"１２", 0}, AgeCase{"0x10", 0}));

struct ConfirmFailureCase {
    const char* name;
    bool signedIn;
    bool verified;
    const char* code;
    const char* message;
    friend void PrintTo(const ConfirmFailureCase& c, std::ostream* os) { *os << c.name; }
};

class ConfirmFailure : public Operations, public ::testing::WithParamInterface<ConfirmFailureCase> {};

TEST_P(ConfirmFailure, RaisesItsErrorAndWritesNothing)
{
    const ConfirmFailureCase& c = GetParam();
    start();
    if (c.signedIn)
        auth.setCurrentUser(signedIn(c.verified));
    // On the verification screen, so the test can check that a failure does not move the shell.
    goTo(Screen::verification);
    const Result confirmed = run(state().completeVerification());
    EXPECT_TRUE(confirmed.isAuthError());
    EXPECT_EQ(confirmed.code(), QLatin1String(c.code));
    EXPECT_EQ(confirmed.message(), c.message ? std::optional<QString>(QString::fromUtf8(c.message)) : std::nullopt);
    EXPECT_TRUE(documents.writes().empty());
    EXPECT_EQ(state().screen(), Screen::verification);
}

// With nobody signed in there is no message; with an unverified account the message asks to open
// the link and check again.
INSTANTIATE_TEST_SUITE_P(Accounts, ConfirmFailure,
                         ::testing::Values(ConfirmFailureCase{"nobodySignedIn", false, false, "user-not-found", nullptr},
                                           ConfirmFailureCase{"notYetVerified", true, false, "email-not-verified",
                                                              "メール内の認証リンクを開いてから、もう一度確認してください。"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, AFailedWholeWriteStaysOnVerificationAndTheNextCheckWritesAgain)
{
    const CloudUser user = signedIn(true);
    startSignedIn(user);
    goTo(Screen::verification);
    // Only the whole write fails, once, after the account has been found verified.
    documents.failNext(QStringLiteral("set"), CloudError(QStringLiteral("unavailable")));
    const Result first = run(state().completeVerification());
    // A plain cloud error, not an auth error, reaches the caller.
    EXPECT_TRUE(first.isCloudError());
    EXPECT_FALSE(first.isAuthError());
    EXPECT_EQ(state().screen(), Screen::verification);
    ASSERT_TRUE(run(state().completeVerification()).ok());
    // Both attempts were sent; the second one took the shell on.
    EXPECT_EQ(documents.writes().size(), 2u);
    EXPECT_EQ(state().screen(), Screen::confirmation);
}

TEST_F(Operations, AConfirmationAfterAnUnverifiedLoginStoresTheAgeOfTheLastSignUpOfTheRun)
{
    start();
    signedIn(false);
    auth.setCurrentUser(std::nullopt);
    // The login sets no pendingAge, and its empty text reads as 0.
    ASSERT_TRUE(run(state().login(kEmail, kPassword)).ok());
    auth.verify(kEmail);
    ASSERT_TRUE(run(state().completeVerification()).ok());
    // A confirmation after a login without a sign-up in this run stores age 0.
    EXPECT_EQ(documents.writes().back().data.value(QStringLiteral("age")).toInteger(), 0);

    ASSERT_TRUE(run(state().startVerification(QStringLiteral("other@example.com"), QStringLiteral("52"), kPassword)).ok());
    // A login keeps pendingAge, so the 52 from the sign-up survives it.
    ASSERT_TRUE(run(state().login(QStringLiteral("other@example.com"), kPassword)).ok());
    auth.verify(QStringLiteral("other@example.com"));
    ASSERT_TRUE(run(state().completeVerification()).ok());
    // The confirmation stores the age of the last sign-up in this run, 52, even though a login
    // came between.
    EXPECT_EQ(documents.writes().back().data.value(QStringLiteral("age")).toInteger(), 52);
}

// --- Saves -----------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    std::function<void(briefing::AppShellState&)> change;
    QStringList written; // the merged map as sent
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

class Save : public Operations, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Save, MergesTheFiveKeysInOrderForAVerifiedAccount)
{
    const CloudUser user = signedIn(true);
    startRestored(user);
    // Fields set through edit write nothing. The one write checked below comes from the change
    // alone.
    edit([](Fields& s) {
        s.selectedGenres.toggle(QStringLiteral("経済"));
        s.selectedDetails.toggle(QStringLiteral("Nintendo"));
        s.isPlusPreview = true;
    });
    GetParam().change(state());
    // The write is logged before any event processing. Its data is taken in the same event as the
    // change, not when the queue is next run.
    ASSERT_EQ(documents.writes().size(), 1u) << "the copy was not taken in the event of the change";
    settle();
    // Letting events run adds no second write.
    ASSERT_EQ(documents.writes().size(), 1u);
    EXPECT_EQ(documents.writes()[0].path, (cv::cloud::DocumentPath{QStringLiteral("users"), user.uid}));
    EXPECT_EQ(documents.writes()[0].mode, WriteMode::merge);
    // Only the five keys go out: language, both selections, preview and updatedAt. Email, age and
    // createdAt are never part of a save.
    EXPECT_EQ(describe(documents.writes()[0].data), GetParam().written);
}

// Setting the same language again still saves. An added item goes to the end of its list, and
// removing the only genre writes an empty list.
INSTANTIATE_TEST_SUITE_P(
    Changes, Save,
    ::testing::Values(SaveCase{"language",
                               [](auto& s) { s.setLanguage(AppLanguage::en); },
                               {QStringLiteral("language=\"en\""), QStringLiteral("selectedGenres=[経済]"),
                                QStringLiteral("selectedDetails=[Nintendo]"), QStringLiteral("isPlusPreview=true"),
                                QStringLiteral("updatedAt=<server time>")}},
                      SaveCase{"sameLanguageAgain",
                               [](auto& s) { s.setLanguage(AppLanguage::ja); },
                               {QStringLiteral("language=\"ja\""), QStringLiteral("selectedGenres=[経済]"),
                                QStringLiteral("selectedDetails=[Nintendo]"), QStringLiteral("isPlusPreview=true"),
                                QStringLiteral("updatedAt=<server time>")}},
                      SaveCase{"genreAdded",
                               [](auto& s) { s.toggleGenre(QStringLiteral("ゲーム")); },
                               {QStringLiteral("language=\"ja\""), QStringLiteral("selectedGenres=[経済,ゲーム]"),
                                QStringLiteral("selectedDetails=[Nintendo]"), QStringLiteral("isPlusPreview=true"),
                                QStringLiteral("updatedAt=<server time>")}},
                      SaveCase{"genreRemoved",
                               [](auto& s) { s.toggleGenre(QStringLiteral("経済")); },
                               {QStringLiteral("language=\"ja\""), QStringLiteral("selectedGenres=[]"),
                                QStringLiteral("selectedDetails=[Nintendo]"), QStringLiteral("isPlusPreview=true"),
                                QStringLiteral("updatedAt=<server time>")}},
                      SaveCase{"detailAdded",
                               [](auto& s) { s.toggleDetail(QStringLiteral("任天堂")); },
                               {QStringLiteral("language=\"ja\""), QStringLiteral("selectedGenres=[経済]"),
                                QStringLiteral("selectedDetails=[Nintendo,任天堂]"), QStringLiteral("isPlusPreview=true"),
                                QStringLiteral("updatedAt=<server time>")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoSaveCase {
    const char* name;
    std::optional<bool> verified; // nullopt: nobody signed in
    bool hasApp;
    friend void PrintTo(const NoSaveCase& c, std::ostream* os) { *os << c.name; }
};

class NoSave : public Operations, public ::testing::WithParamInterface<NoSaveCase> {};

TEST_P(NoSave, ChangesTheStateButWritesNothing)
{
    start();
    // A set optional: true or false signs in with that verified flag. nullopt leaves nobody signed
    // in.
    if (GetParam().verified)
        auth.setCurrentUser(signedIn(*GetParam().verified));
    core.setHasApp(GetParam().hasApp);
    state().setLanguage(AppLanguage::en);
    state().toggleGenre(QStringLiteral("ゲーム"));
    state().toggleDetail(QStringLiteral("Nintendo"));
    settle();
    // Each change still applies to the state, but none is written.
    EXPECT_TRUE(documents.writes().empty());
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(state().selectedGenres().values(), QStringList{QStringLiteral("ゲーム")});
    EXPECT_EQ(state().selectedDetails().values(), QStringList{QStringLiteral("Nintendo")});
}

INSTANTIATE_TEST_SUITE_P(Accounts, NoSave,
                         ::testing::Values(NoSaveCase{"nobodySignedIn", std::nullopt, true},
                                           NoSaveCase{"notVerified", false, true}, NoSaveCase{"noCloudApp", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operations, SelectionsKeepTheOrderChosenAndAReChosenItemMovesToTheEnd)
{
    start();
    // a is added, then b and c. The second a removes it, and the third adds it back at the end,
    // giving b,c,a.
    for (const char* genre : {"a", "b", "c", "a", "a"})
        state().toggleGenre(QLatin1String(genre));
    EXPECT_EQ(state().selectedGenres().values(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

TEST_F(Operations, ThePreviewSwitchWritesNothingAndTheNextSaveCarriesItsValue)
{
    const CloudUser user = signedIn(true);
    startRestored(user);
    // Switching the preview three times ends with it on, and writes nothing.
    state().openPlusPreview();
    state().returnToFree();
    state().openPlusPreview();
    settle();
    EXPECT_TRUE(documents.writes().empty());
    state().toggleDetail(QStringLiteral("Nintendo"));
    settle();
    ASSERT_EQ(documents.writes().size(), 1u);
    // The next save sends the preview as it stands then: true.
    EXPECT_EQ(documents.writes()[0].data.value(QStringLiteral("isPlusPreview")), QCborValue(true));
}

TEST_F(Operations, OverlappingSavesLeaveInTheOrderOfTheChangesEachWithItsOwnCopy)
{
    const CloudUser user = signedIn(true);
    startRestored(user);
    cv::test::Gate firstHeld;
    // The first write is held, so the later ones start while it is still pending.
    documents.holdNext(QStringLiteral("set"), firstHeld);
    state().toggleGenre(QStringLiteral("a"));
    state().toggleGenre(QStringLiteral("b"));
    state().toggleGenre(QStringLiteral("a"));
    // Each save is sent without waiting for the one before it.
    ASSERT_EQ(documents.writes().size(), 3u);
    // Each write carries the selection as it was at its own change: [a], then [a,b], then [b]
    // after a is toggled off.
    EXPECT_EQ(documents.writes()[0].data.value(QStringLiteral("selectedGenres")).toArray(), texts({QStringLiteral("a")}));
    EXPECT_EQ(documents.writes()[1].data.value(QStringLiteral("selectedGenres")).toArray(),
              texts({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(documents.writes()[2].data.value(QStringLiteral("selectedGenres")).toArray(), texts({QStringLiteral("b")}));
    // The held write is released so that nothing is still pending when the test ends.
    firstHeld.open();
    settle();
}

TEST_F(Operations, AFailedSaveIsDroppedQuietlyAndTheNextOneCarriesTheWholeState)
{
    const CloudUser user = signedIn(true);
    startRestored(user);
    // The next save fails with permission-denied, once.
    documents.failNext(QStringLiteral("set"), CloudError(QStringLiteral("permission-denied")));
    ::testing::internal::CaptureStderr();
    state().toggleGenre(QStringLiteral("a"));
    settle();
    // A failed save prints nothing and is not retried.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(state().selectedGenres().values(), QStringList{QStringLiteral("a")});
    // Nothing reached the store, yet the state keeps the change.
    EXPECT_FALSE(documents.documents.contains(profileKey(user)));

    state().toggleGenre(QStringLiteral("b"));
    settle();
    // Each save sends the whole selection, so the second one also writes the a that was lost.
    EXPECT_EQ(documents.documents.value(profileKey(user)).value(QStringLiteral("selectedGenres")).toArray(),
              texts({QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(Operations, AFirstSaveWithoutADocumentCreatesItWithTheMergedKeysOnly)
{
    const CloudUser user = signedIn(true);
    start();
    // A verified account without a document still opens the feed.
    ASSERT_EQ(state().screen(), Screen::feed);
    state().setLanguage(AppLanguage::en);
    settle();
    // The merge creates the document with exactly the five saved keys in their order. There is no
    // email, age or createdAt, which only the confirmation writes.
    EXPECT_EQ(documents.documents.value(profileKey(user)).keys(),
              (QList<QCborValue>{QStringLiteral("language"), QStringLiteral("selectedGenres"), QStringLiteral("selectedDetails"),
                                 QStringLiteral("isPlusPreview"), QStringLiteral("updatedAt")}));
}

// --- Logout ----------------------------------------------------------------------------

TEST_F(Operations, LogoutEmptiesTheSelectionsInTheShellOnlyAndTheNextLoginRestoresThem)
{
    const CloudUser user = signedIn(true);
    documents.documents.insert(profileKey(user), kStoredProfile);
    start();
    ASSERT_EQ(state().screen(), Screen::feed);
    setAside();
    goTo(Screen::settings);
    // A copy of the document as it is before the logout, to show the logout leaves it unchanged.
    const QCborMap stored = documents.documents.value(profileKey(user));
    documents.clearLog();

    // Compared over every field. The selections, preview, screen, pending password and profileUid
    // are reset. The pending email and age, return screens, switches and language stay.
    Fields expected = state().fields();
    expected.selectedGenres.clear();
    expected.selectedDetails.clear();
    expected.isPlusPreview = false;
    expected.screen = Screen::account;
    // Nothing of the reader who left stays: not their password, not whose profile it was.
    expected.pendingPassword.clear();
    expected.profileUid.clear();
    ASSERT_TRUE(run(state().logout()).ok());
    EXPECT_EQ(state().fields(), expected);
    EXPECT_EQ(state().language(), AppLanguage::en) << "the display language stays";
    EXPECT_FALSE(auth.currentUser().has_value());
    // Emptying the selections is not saved; the stored profile is untouched.
    EXPECT_TRUE(documents.writes().empty());
    EXPECT_EQ(documents.documents.value(profileKey(user)), stored);

    ASSERT_TRUE(run(state().login(kEmail, kPassword)).ok());
    // The next login restores the stored selections and preview, not the emptied ones.
    EXPECT_EQ(state().selectedGenres().values(), (QStringList{QStringLiteral("ゲーム"), QStringLiteral("経済")}));
    EXPECT_TRUE(state().isPlusPreview());
}

TEST_F(Operations, AFailedSignOutPassesOnAndChangesNothing)
{
    const CloudUser user = signedIn(true);
    documents.documents.insert(profileKey(user), kStoredProfile);
    start();
    const Fields before = state().fields();
    auth.failNext(QStringLiteral("signOut"), AuthError(QStringLiteral("internal-error")));
    const Result logout = run(state().logout());
    EXPECT_EQ(logout.code(), QLatin1String("internal-error"));
    // A failed sign-out leaves every field as it was, and the reader stays signed in.
    EXPECT_EQ(state().fields(), before);
    EXPECT_EQ(auth.currentUser(), user);
}

} // namespace
