// The signed-in account across runs, kept in a real credential store: these cases run
// inside scripts/private-keyring.sh (a private D-Bus session with an unlocked keyring).
#include "CloudTarget.h"
#include "NativeClients.h"
#include "ProbeRun.h"
#include "SilentServer.h"
#include "auth/CredentialStore.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QTcpServer>
#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

using cv::cloud::CloudUser;
using cv::test::CloudTarget;
using cv::test::finish;
using cv::test::NativeClients;
using cv::test::ProbeRun;
using cv::test::ProbeStore;
using cv::test::runProbe;

namespace {

const QString kPassword = QStringLiteral("correct horse 7");

// The entry as the app keeps it: one per project and app.
QString entryKey()
{
    // The demo options come from an empty environment, so the key is the same whatever the
    // runner's environment holds.
    const cv::cloud::CloudOptions options = NativeClients::demoOptions();
    return options.projectId + QLatin1Char('/') + options.appId;
}

struct Entry {
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

Entry readEntry()
{
    QKeychain::ReadPasswordJob job(QLatin1String(cv::cloud::native::CredentialStore::kService));
    // The job lives on the stack, and an auto-deleting QKeychain job would delete itself once
    // finished.
    job.setAutoDelete(false);
    job.setKey(entryKey());
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&] { done = true; });
    job.start();
    // The waitUntil result is not checked here; the returned error tells the caller how the read
    // ended.
    cv::test::waitUntil([&] { return done; });
    return Entry{job.error(), job.textData()};
}

bool writeEntry(const QByteArray& text)
{
    QKeychain::WritePasswordJob job(QLatin1String(cv::cloud::native::CredentialStore::kService));
    job.setAutoDelete(false);
    job.setKey(entryKey());
    job.setTextData(QString::fromUtf8(text));
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&] { done = true; });
    job.start();
    // True only when the job finished within the wait and reported NoError.
    return cv::test::waitUntil([&] { return done; }) && job.error() == QKeychain::NoError;
}

QString probeLine(const CloudUser& user, bool verified)
{
    // Matches the probe's output, "currentUser <uid> <email> verified|unverified". It dereferences
    // email, so the user must have one.
    return QStringLiteral("currentUser %1 %2 %3")
        .arg(user.uid, *user.email, verified ? QStringLiteral("verified") : QStringLiteral("unverified"));
}

class KeychainRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Outside the private session bus the credential store cannot be reached, so each case
        // stops here with the hint.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run these cases inside scripts/private-keyring.sh";
        const QString error = CloudTarget::ensureStarted();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
};

TEST_F(KeychainRestore, TheSignedInAccountIsRestoredByTheNextRunUntilItSignsOut)
{
    const QString email = CloudTarget::uniqueEmail("keychain");
    NativeClients clients;
    ASSERT_TRUE(clients.initialize().ok());
    const auto created = finish(clients.auth().createUserWithEmailAndPassword(email, kPassword));
    ASSERT_TRUE(created.ok()) << created.describe();
    const CloudUser user = *created.value->user;

    const Entry stored = readEntry();
    ASSERT_EQ(stored.error, QKeychain::NoError);
    // Text that does not parse gives an empty map, and the key check below then fails rather than
    // crashing. The keys are compared in stored order, so any extra field, such as an ID token,
    // fails it too.
    const QCborMap entry = cv::cloud::json::parse(stored.text.toUtf8()).value_or(QCborValue()).toMap();
    EXPECT_EQ(entry.keys(), (QList<QCborValue>{QStringLiteral("uid"), QStringLiteral("email"), QStringLiteral("emailVerified"),
                                               QStringLiteral("refreshToken")}));
    EXPECT_FALSE(stored.text.contains(kPassword)) << "the password was stored";

    // A separate probe process that shares this keyring sees only what was stored, not this
    // process's memory.
    ProbeRun nextRun = runProbe({QStringLiteral("current")}, ProbeStore::inherited);
    EXPECT_EQ(nextRun.out.trimmed(), probeLine(user, false)) << nextRun.err.toStdString();
    EXPECT_FALSE(nextRun.err.contains(QLatin1String("no credential store"))) << nextRun.err.toStdString();

    // The verified flag that a reload finds is what the next run starts with.
    ASSERT_TRUE(finish(clients.auth().sendEmailVerification(user)).ok());
    const auto link = CloudTarget::get().verificationLink(email);
    ASSERT_TRUE(link && CloudTarget::get().openLink(*link));
    // The reload brings the verified flag from the service, and the stored entry follows it, as
    // the next run's output shows.
    ASSERT_TRUE(finish(clients.auth().reload(user)).ok());
    nextRun = runProbe({QStringLiteral("current")}, ProbeStore::inherited);
    EXPECT_EQ(nextRun.out.trimmed(), probeLine(user, true)) << nextRun.err.toStdString();

    ASSERT_TRUE(finish(clients.auth().signOut()).ok());
    // Signing out removes the entry from the keyring, not just the account from memory.
    EXPECT_EQ(readEntry().error, QKeychain::EntryNotFound);
    nextRun = runProbe({QStringLiteral("current")}, ProbeStore::inherited);
    EXPECT_EQ(nextRun.out.trimmed(), QLatin1String("currentUser null")) << nextRun.err.toStdString();
}

TEST_F(KeychainRestore, AnAccountSignedInByAnotherRunIsTheCurrentUserHere)
{
    const QString email = CloudTarget::uniqueEmail("otherrun");
    // The account is made by another process, so initialize() below can only find it through the
    // keyring.
    const ProbeRun signUp = runProbe({QStringLiteral("sign-up"), email, kPassword}, ProbeStore::inherited);
    ASSERT_EQ(signUp.exitCode, 0) << signUp.err.toStdString();

    NativeClients clients;
    ASSERT_TRUE(clients.initialize().ok());
    ASSERT_TRUE(clients.auth().currentUser().has_value());
    EXPECT_EQ(clients.auth().currentUser()->email, email);
    EXPECT_TRUE(signUp.out.contains(clients.auth().currentUser()->uid));
    // Restored with a working refresh token: the account's own calls go through.
    EXPECT_TRUE(finish(clients.auth().reload(*clients.auth().currentUser())).ok());
    EXPECT_TRUE(finish(clients.documents().get({QStringLiteral("users"), clients.auth().currentUser()->uid})).ok());
}

TEST_F(KeychainRestore, AnEntryWhoseRefreshTokenIsRefusedGivesNoUserAndIsRemoved)
{
    // The entry has the app's own format, but its refresh token was never issued, so the service
    // refuses it.
    const QByteArray revoked =
        R"({"uid":"gone-account","email":"gone@example.com","emailVerified":true,"refreshToken":"revoked-refresh-token"})";
    ASSERT_TRUE(writeEntry(revoked));
    const ProbeRun nextRun = runProbe({QStringLiteral("current")}, ProbeStore::inherited);
    EXPECT_EQ(nextRun.out.trimmed(), QLatin1String("currentUser null")) << nextRun.err.toStdString();
    // A refused token removes the entry as well, so the next run does not try it again.
    EXPECT_EQ(readEntry().error, QKeychain::EntryNotFound);
}

TEST_F(KeychainRestore, WithoutAnAnswerFromTheServiceTheStoredAccountIsKept)
{
    const QString email = CloudTarget::uniqueEmail("offline");
    const ProbeRun signUp = runProbe({QStringLiteral("sign-up"), email, kPassword}, ProbeStore::inherited);
    ASSERT_EQ(signUp.exitCode, 0) << signUp.err.toStdString();

    quint16 closedPort = 0;
    {
        // The server is closed at the end of this scope, so nothing listens on the port afterwards
        // and connections to it are refused.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        closedPort = closed.serverPort();
    }
    QProcessEnvironment offline;
    // Only the auth host is redirected, so the restored account's refresh cannot reach the
    // service.
    offline.insert(QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"), QStringLiteral("127.0.0.1:%1").arg(closedPort));
    const ProbeRun nextRun = runProbe({QStringLiteral("current")}, ProbeStore::inherited, offline);
    // An unreachable service is not a refusal: the run still prints the account as the sign-up run
    // did, and the entry stays (next line).
    EXPECT_EQ(nextRun.out.trimmed(), signUp.out.trimmed()) << nextRun.err.toStdString();
    EXPECT_EQ(readEntry().error, QKeychain::NoError);
}

} // namespace
