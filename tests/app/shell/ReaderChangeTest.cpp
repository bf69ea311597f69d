// An operation acts only for the reader it began for: when another reader signs in, or
// the reader signs out, while one of its calls waits, it ends without applying what it
// got and without writing for anyone.
#include "ShellFixture.h"

#include <support/TaskOutcome.h>

#include <QCborArray>

#include <gtest/gtest.h>

#include <functional>

using briefing::AppLanguage;
using briefing::Screen;
using cv::cloud::CloudUser;
using Fields = briefing::AppShellState::Fields;
using cv::test::run;
using Result = cv::test::TaskOutcome<>;

namespace {

const QString kPassword = QStringLiteral("secret-1");
const QString kEmailA = QStringLiteral("a.reader@example.com");
const QString kEmailB = QStringLiteral("b.reader@example.com");

QCborMap storedProfile(const char* language, const QStringList& genres)
{
    QCborMap profile;
    profile.insert(QStringLiteral("language"), QLatin1String(language));
    profile.insert(QStringLiteral("selectedGenres"), QCborArray::fromStringList(genres));
    profile.insert(QStringLiteral("selectedDetails"), QCborArray());
    profile.insert(QStringLiteral("isPlusPreview"), false);
    return profile;
}

// Reader A, whose operation waits, and reader B, verified, with a stored profile, who
// signs in meanwhile. The app starts with nobody signed in.
class ReaderChange : public ShellFixture {
public:
    // The table's steps below reach these.
    using ShellFixture::auth;
    using ShellFixture::state;

    void SetUp() override
    {
        uidB = auth.addAccount(kEmailB, kPassword, true);
        documents.documents.insert(keyOf(uidB), storedProfile("en", {QStringLiteral("経済")}));
        ShellFixture::SetUp();
    }

    static QString keyOf(const QString& uid) { return QStringLiteral("users/") + uid; }

    // A, signed in as the client last saw them; with a stored profile when verified.
    void signInA(bool verified)
    {
        uidA = auth.addAccount(kEmailA, kPassword, verified);
        if (verified)
            documents.documents.insert(keyOf(uidA), storedProfile("ja", {QStringLiteral("ゲーム")}));
        auth.setCurrentUser(CloudUser{uidA, kEmailA, verified});
    }

    // As the reader does it, through the shell.
    void logInB()
    {
        const Result login = run(state().login(kEmailB, kPassword));
        ASSERT_TRUE(login.ok());
        ASSERT_EQ(state().screen(), Screen::feed);
        ASSERT_EQ(state().profileUid(), uidB);
    }
    void logOut() { ASSERT_TRUE(run(state().logout()).ok()); }

    QString uidA;
    QString uidB;
};

// Which fake call holds the operation.
enum class Client { auth, documents };

struct ChangeCase {
    const char* name;
    Client client;
    const char* heldMethod;
    // Brings A to where the operation begins and begins it.
    std::function<QCoro::Task<>(ReaderChange&)> begin;
    // What happens while the call waits.
    std::function<void(ReaderChange&)> meanwhile;
    // The error the operation ends with; none: it ends quietly.
    const char* code;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class OperationsForTheReaderTheyBeganFor : public ReaderChange, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(OperationsForTheReaderTheyBeganFor, ApplyAndWriteNothingOnceTheReaderHasChanged)
{
    const ChangeCase& c = GetParam();
    cv::test::Gate gate;
    if (c.client == Client::auth)
        auth.holdNext(QLatin1String(c.heldMethod), gate);
    else
        documents.holdNext(QLatin1String(c.heldMethod), gate);
    const auto result = cv::test::start(c.begin(*this));
    ASSERT_TRUE(cv::test::waitUntil([&] { return gate.waiting() == 1; }, 2000)) << c.heldMethod << " was not called";

    c.meanwhile(*this);
    const Fields before = state().fields();
    const std::size_t writes = documents.writes().size();
    const qsizetype reads = documents.reads().size();
    const QCborMap storedB = documents.documents.value(keyOf(uidB));

    gate.open();
    ASSERT_TRUE(cv::test::waitUntil([&] { return result->finished; }, 2000));
    settle();
    if (c.code)
        EXPECT_EQ(result->code(), QLatin1String(c.code));
    else
        EXPECT_TRUE(result->ok()) << "the operation ended with " << result->code().toStdString();
    EXPECT_EQ(state().fields(), before) << "the late answer was applied";
    EXPECT_EQ(documents.writes().size(), writes) << "a write was sent after the reader changed";
    EXPECT_EQ(documents.reads().size(), reads) << "a read was sent after the reader changed";
    EXPECT_EQ(documents.documents.value(keyOf(uidB)), storedB);
}

QCoro::Task<> restoreA(ReaderChange& t)
{
    t.signInA(true);
    return t.state().restoreSession();
}

QCoro::Task<> logInA(ReaderChange& t, bool verified)
{
    t.signInA(verified);
    t.auth.setCurrentUser(std::nullopt);
    return t.state().login(kEmailA, kPassword);
}

// A signed up and on the verification screen, the link in the e-mail opened.
QCoro::Task<> checkA(ReaderChange& t)
{
    [&t] { ASSERT_TRUE(run(t.state().startVerification(kEmailA, QStringLiteral("41"), kPassword)).ok()); }();
    t.auth.verify(kEmailA);
    return t.state().completeVerification();
}

// A restored, then choosing a topic: the save waits.
QCoro::Task<> saveForA(ReaderChange& t)
{
    t.signInA(true);
    [&t] { ASSERT_TRUE(run(t.state().restoreSession()).ok()); }();
    t.state().toggleGenre(QStringLiteral("映画"));
    return cv::test::nothing();
}

void bLogsIn(ReaderChange& t)
{
    t.logInB();
}

void aLogsOut(ReaderChange& t)
{
    t.logOut();
}

// From the verification screen: Back, then B's login.
void backAndBLogsIn(ReaderChange& t)
{
    t.state().backFromVerification();
    t.logInB();
}

void aLogsOutAndBLogsIn(ReaderChange& t)
{
    t.logOut();
    t.logInB();
}

INSTANTIATE_TEST_SUITE_P(
    Waits, OperationsForTheReaderTheyBeganFor,
    ::testing::Values(ChangeCase{"restoreReloadWhileBLogsIn", Client::auth, "reload", restoreA, bLogsIn, nullptr},
                      ChangeCase{"restoreReadWhileBLogsIn", Client::documents, "get", restoreA, bLogsIn, nullptr},
                      ChangeCase{"restoreReadWhileALogsOut", Client::documents, "get", restoreA, aLogsOut, nullptr},
                      ChangeCase{"verifiedLoginReadWhileBLogsIn", Client::documents, "get",
                                 [](auto& t) { return logInA(t, true); }, bLogsIn, nullptr},
                      ChangeCase{"unverifiedLoginReloadWhileBLogsIn", Client::auth, "reload",
                                 [](auto& t) { return logInA(t, false); }, bLogsIn, nullptr},
                      ChangeCase{"signUpMailWhileBLogsIn", Client::auth, "sendEmailVerification",
                                 [](auto& t) { return t.state().startVerification(kEmailA, QStringLiteral("41"), kPassword); },
                                 bLogsIn, nullptr},
                      ChangeCase{"checkReloadWhileBackAndBLogsIn", Client::auth, "reload", checkA, backAndBLogsIn, nullptr},
                      // Nobody after the reload: the check's own "not signed in", as before.
                      ChangeCase{"checkReloadWhileALogsOut", Client::auth, "reload", checkA, aLogsOut, "user-not-found"},
                      // A's own document is written whole; the confirmation is not shown to B.
                      ChangeCase{"checkWriteWhileBackAndBLogsIn", Client::documents, "set", checkA, backAndBLogsIn, nullptr},
                      // A's save reaches A's document; nothing of it reaches B.
                      ChangeCase{"saveWhileAIsReplacedByB", Client::documents, "set", saveForA, aLogsOutAndBLogsIn, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderChange, TheCheckOfAReaderWhoLeftWritesNothingIntoTheNextReadersDocument)
{
    // The whole sequence as a reader meets it: A's slow check, Back, B's login.
    cv::test::Gate reload;
    ASSERT_TRUE(run(state().startVerification(kEmailA, QStringLiteral("41"), kPassword)).ok());
    auth.verify(kEmailA);
    auth.holdNext(QStringLiteral("reload"), reload);
    const auto check = cv::test::start(state().completeVerification());
    state().backFromVerification();
    logInB();
    const QCborMap storedB = documents.documents.value(keyOf(uidB));
    reload.open();
    ASSERT_TRUE(cv::test::waitUntil([&] { return check->finished; }, 2000));

    EXPECT_EQ(documents.documents.value(keyOf(uidB)), storedB);
    EXPECT_EQ(state().screen(), Screen::feed);
    // B's next change saves B's own choices.
    state().toggleGenre(QStringLiteral("映画"));
    settle();
    EXPECT_EQ(documents.documents.value(keyOf(uidB)).value(QStringLiteral("selectedGenres")).toArray(),
              QCborArray::fromStringList({QStringLiteral("経済"), QStringLiteral("映画")}));
    EXPECT_EQ(documents.documents.value(keyOf(uidB)).value(QStringLiteral("language")), QCborValue(QStringLiteral("en")));
}

// A sign-up with the address and password of a verified account signs it in while the
// account page stays, but the shell holds nothing of its profile.
TEST_F(ReaderChange, AfterTheAlreadyRegisteredSignUpALanguageChangeOnlyChangesTheDisplay)
{
    const Result sent = run(state().startVerification(kEmailB, QStringLiteral("30"), kPassword));
    ASSERT_EQ(sent.code(), QLatin1String("email-already-in-use"));
    ASSERT_EQ(auth.currentUser()->uid, uidB);
    const QCborMap storedB = documents.documents.value(keyOf(uidB));

    state().setLanguage(AppLanguage::en);
    settle();
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(state().screen(), Screen::account);
    EXPECT_TRUE(documents.writes().empty());
    EXPECT_EQ(documents.documents.value(keyOf(uidB)), storedB);

    // The next start restores the stored profile.
    app.reset();
    start();
    EXPECT_EQ(state().screen(), Screen::feed);
    EXPECT_EQ(state().selectedGenres().values(), QStringList{QStringLiteral("経済")});
}

TEST_F(ReaderChange, AVerifiedLoginWhoseRestoreFailedSavesNothing)
{
    documents.failNext(QStringLiteral("get"), cv::cloud::CloudError(QStringLiteral("unavailable")));
    ASSERT_TRUE(run(state().login(kEmailB, kPassword)).ok());
    ASSERT_EQ(state().screen(), Screen::account);
    state().setLanguage(AppLanguage::ja);
    settle();
    EXPECT_TRUE(documents.writes().empty());
}

TEST_F(ReaderChange, LogoutForgetsWhoseProfileTheShellHeld)
{
    logInB();
    logOut();
    EXPECT_TRUE(state().profileUid().isEmpty());
    // Signed in again without a restore, as the already-registered sign-up does.
    auth.setCurrentUser(CloudUser{uidB, kEmailB, true});
    state().toggleGenre(QStringLiteral("映画"));
    settle();
    EXPECT_TRUE(documents.writes().empty());
}

} // namespace
