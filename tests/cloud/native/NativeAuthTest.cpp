// The authentication half through the app's client, against the CloudTarget.
#include "CloudTarget.h"
#include "NativeClients.h"
#include "ProbeRun.h"
#include "SilentServer.h"

#include <corvalind/cloud/CloudError.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cv::cloud::CloudUser;
using cv::cloud::UserCredential;
using cv::test::CloudTarget;
using cv::test::finish;
using cv::test::NativeClients;

namespace {

const QString kPassword = QStringLiteral("correct horse 7");

class NativeAuth : public ::testing::Test {
protected:
    // Started once per suite. The error is kept and checked in each SetUp, so every case fails
    // with the same reason.
    static void SetUpTestSuite() { startError = CloudTarget::ensureStarted(); }

    void SetUp() override
    {
        ASSERT_TRUE(startError.isEmpty()) << startError.toStdString();
        // initialize() also waits until any kept account is known, so each case starts from a
        // settled current user.
        const auto initialized = clients.initialize();
        ASSERT_TRUE(initialized.ok()) << initialized.describe();
    }

    CloudUser signUp(const QString& email)
    {
        const auto created = finish(clients.auth().createUserWithEmailAndPassword(email, kPassword));
        EXPECT_TRUE(created.ok()) << created.describe();
        // Uses EXPECT rather than ASSERT, so a failed sign-up returns an empty CloudUser and the
        // caller's own checks report it.
        return created.ok() && created.value->user ? *created.value->user : CloudUser{};
    }

    static inline QString startError;
    NativeClients clients;
};

TEST_F(NativeAuth, StartsWithoutACurrentUser)
{
    EXPECT_FALSE(clients.auth().currentUser().has_value());
}

TEST_F(NativeAuth, SignUpSignsInTheNewUnverifiedAccount)
{
    const QString email = CloudTarget::uniqueEmail("signup");
    const CloudUser user = signUp(email);
    EXPECT_FALSE(user.uid.isEmpty());
    EXPECT_EQ(user.email, email);
    EXPECT_FALSE(user.emailVerified);
    // A sign-up also makes the new account the current user.
    EXPECT_EQ(clients.auth().currentUser(), user);
}

TEST_F(NativeAuth, AnAddressInUseIsRefusedAndItsAccountCanSignIn)
{
    const QString email = CloudTarget::uniqueEmail("inuse");
    const CloudUser first = signUp(email);
    const auto again = finish(clients.auth().createUserWithEmailAndPassword(email, kPassword));
    EXPECT_TRUE(again.isAuthError());
    EXPECT_EQ(again.code(), QLatin1String("email-already-in-use"));
    EXPECT_EQ(clients.auth().currentUser(), first) << "a refused sign-up changed the signed-in account";

    ASSERT_TRUE(finish(clients.auth().signOut()).ok());
    const auto signedIn = finish(clients.auth().signInWithEmailAndPassword(email, kPassword));
    ASSERT_TRUE(signedIn.ok()) << signedIn.describe();
    // The whole CloudUser is compared, emailVerified included.
    EXPECT_EQ(signedIn.value->user, first) << "the sign-in's account carries the verified flag as the service has it";
    EXPECT_EQ(clients.auth().currentUser(), first);
}

// One refused call: signUp chooses createUser or signIn, and code is the auth code expected.
struct RefusalCase {
    const char* name;
    bool signUp;
    const char* email; // nullptr: an account of its own that exists
    const char* password;
    const char* code;
    // Makes gtest print the case's name instead of the struct's bytes.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedCredentials : public NativeAuth, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedCredentials, FailWithTheirAuthCodeAndLeaveNobodySignedIn)
{
    const RefusalCase& c = GetParam();
    QString email = c.email ? QString::fromUtf8(c.email) : CloudTarget::uniqueEmail("refused");
    // With no email given, a fresh account is made and signed out, so only the password is wrong.
    // This is the wrongPassword case.
    if (!c.email) {
        signUp(email);
        ASSERT_TRUE(finish(clients.auth().signOut()).ok());
    }
    const QString password = QString::fromUtf8(c.password);
    const auto outcome = c.signUp ? finish(clients.auth().createUserWithEmailAndPassword(email, password))
                                  : finish(clients.auth().signInWithEmailAndPassword(email, password));
    EXPECT_TRUE(outcome.isAuthError()) << outcome.describe();
    EXPECT_EQ(outcome.code(), QLatin1String(c.code)) << outcome.describe();
    // Holds for the nullptr case too, whose own sign-up was followed by a sign-out.
    EXPECT_FALSE(clients.auth().currentUser().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Credentials, RefusedCredentials,
    ::testing::Values(RefusalCase{"wrongPassword", false, nullptr, "not the password", "wrong-password"},
                      RefusalCase{"unknownAddress", false, "nobody.here@example.com", "whatever1", "user-not-found"},
                      RefusalCase{"malformedAddress", true, "not-an-address", "whatever1", "invalid-email"},
                      RefusalCase{"weakPassword", true, "weak.password@example.com", "12345", "weak-password"},
                      RefusalCase{"missingPassword", false, "someone@example.com", "", "missing-password"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeAuth, AWeakPasswordCarriesTheServicesReason)
{
    const auto outcome =
        finish(clients.auth().createUserWithEmailAndPassword(CloudTarget::uniqueEmail("weak"), QStringLiteral("12")));
    EXPECT_EQ(outcome.code(), QLatin1String("weak-password"));
    EXPECT_TRUE(outcome.message().has_value() && !outcome.message()->isEmpty());
}

TEST_F(NativeAuth, TheListedVerificationLinkVerifiesTheAddressAtTheNextReload)
{
    const QString email = CloudTarget::uniqueEmail("verify");
    const CloudUser user = signUp(email);
    ASSERT_TRUE(finish(clients.auth().sendEmailVerification(user)).ok());
    const std::optional<QUrl> link = CloudTarget::get().verificationLink(email);
    ASSERT_TRUE(link.has_value()) << "no verification link listed for " << email.toStdString();

    // A reload before the link is opened must still find the address unverified, so the reload
    // alone does not verify it.
    ASSERT_TRUE(finish(clients.auth().reload(user)).ok());
    EXPECT_FALSE(clients.auth().currentUser()->emailVerified) << "verified before the link was opened";

    ASSERT_TRUE(CloudTarget::get().openLink(*link));
    const auto reloaded = finish(clients.auth().reload(user));
    ASSERT_TRUE(reloaded.ok()) << reloaded.describe();
    ASSERT_TRUE(clients.auth().currentUser().has_value());
    EXPECT_TRUE(clients.auth().currentUser()->emailVerified);
    EXPECT_EQ(clients.auth().currentUser()->uid, user.uid);
}

TEST_F(NativeAuth, SignOutLeavesNoCurrentUserAndTheOldAccountCannotBeReloaded)
{
    const CloudUser user = signUp(CloudTarget::uniqueEmail("signout"));
    ASSERT_TRUE(finish(clients.auth().signOut()).ok());
    EXPECT_FALSE(clients.auth().currentUser().has_value());
    // After sign-out, the old CloudUser cannot be reloaded, and the refusal is an auth error with
    // code no-current-user.
    const auto reload = finish(clients.auth().reload(user));
    EXPECT_TRUE(reload.isAuthError());
    EXPECT_EQ(reload.code(), QLatin1String("no-current-user"));
}

TEST(NativeAuthBeforeInitialisation, CallsFailAsAuthErrorsInsteadOfReachingAService)
{
    // initialize() is never called, so there is no app and the call fails at once with no-app.
    NativeClients clients;
    const auto outcome = finish(clients.auth().signInWithEmailAndPassword(QStringLiteral("a@example.com"), kPassword));
    EXPECT_TRUE(outcome.isAuthError());
    EXPECT_EQ(outcome.code(), QLatin1String("no-app"));
}

TEST(NativeAuthAtStart, ReadsTheKeptAccountOnlyOnceTheFirstFrameIsOnScreen)
{
    NativeClients clients(cv::test::Halves{}, cv::test::FirstFrame::notYet);
    // Calls initializeApp directly, because initialize() would wait for the kept account, which
    // cannot become known before the first frame.
    ASSERT_TRUE(finish(clients.cloud().initializeApp(NativeClients::demoOptions())).ok());
    // start() returns an outcome that fills in once the task ends, so finished can be checked
    // while the task runs.
    const auto known = cv::test::start(clients.auth().whenCurrentUserKnown());
    // Without a store the read answers at once: had it started, the account would be known.
    cv::test::settle();
    EXPECT_FALSE(known->finished) << "the credential store was read before the first frame was shown";

    ASSERT_TRUE(clients.showFirstFrame());
    EXPECT_TRUE(cv::test::waitUntil([&] { return known->finished; }));
    // This process has no credential store, so once read there is no account.
    EXPECT_FALSE(clients.auth().currentUser().has_value());
}

TEST(NativeHalvesWithoutAnAnswer, FailWithinTheTimeoutAsNetworkFailureAndUnavailable)
{
    cv::test::SilentServer silent;
    const QByteArray host = silent.hostAndPort().toUtf8();
    // Both halves point at the same silent host with a 300 ms timeout. Each call must end well
    // inside the 10000 ms wait below.
    cv::test::ScopedSettings settings{
        {"FIREBASE_AUTH_EMULATOR_HOST", host}, {"FIRESTORE_EMULATOR_HOST", host}, {"CORVALIND_CLOUD_TIMEOUT_MS", "300"}};
    NativeClients clients;
    ASSERT_TRUE(clients.initialize().ok());

    const auto signIn = finish(clients.auth().signInWithEmailAndPassword(QStringLiteral("a@example.com"), kPassword), 10000);
    // Not finishing within 10000 ms would mean the 300 ms timeout was never applied.
    ASSERT_TRUE(signIn.finished);
    EXPECT_TRUE(signIn.isAuthError());
    EXPECT_EQ(signIn.code(), QLatin1String("network-request-failed"));

    const auto read = finish(clients.documents().get({QStringLiteral("users"), QStringLiteral("someone")}), 10000);
    ASSERT_TRUE(read.finished);
    // The same network failure is classed by half: network-request-failed for auth, and
    // unavailable as a cloud error for documents.
    EXPECT_FALSE(read.isAuthError()) << "a document failure is a cloud error, not an auth error";
    EXPECT_EQ(read.code(), QLatin1String("unavailable"));
}

TEST(NativeHalvesSettings, AnEmulatorHostOnAnotherMachineFailsTheInitialisation)
{
    cv::test::ScopedSettings settings{{"FIREBASE_AUTH_EMULATOR_HOST", "192.0.2.7:9099"}};
    NativeClients clients;
    const auto initialized = clients.initialize();
    // Initialisation is refused with invalid-argument, and the message names the variable, as the
    // next line checks.
    EXPECT_EQ(initialized.code(), QLatin1String("invalid-argument")) << initialized.describe();
    EXPECT_TRUE(initialized.message()->contains(QLatin1String("FIREBASE_AUTH_EMULATOR_HOST")));
}

TEST(NativeAuthWithoutCredentialStore, KeepsTheAccountForTheRunOnlyAndSaysSoOnceWithoutSecrets)
{
    ASSERT_TRUE(CloudTarget::ensureStarted().isEmpty());
    const QString email = CloudTarget::uniqueEmail("nostore");
    const cv::test::ProbeRun signUp =
        cv::test::runProbe({QStringLiteral("sign-up"), email, kPassword}, cv::test::ProbeStore::none);
    ASSERT_EQ(signUp.exitCode, 0) << signUp.err.toStdString();
    EXPECT_TRUE(signUp.out.contains(email)) << signUp.out.toStdString();
    // Exactly one notice for the whole run, not one for each time the store is reached.
    EXPECT_EQ(signUp.err.count(QLatin1String("no credential store")), 1) << signUp.err.toStdString();
    for (const QString& output : {signUp.out, signUp.err}) {
        EXPECT_FALSE(output.contains(kPassword)) << "the password was printed";
        // ID tokens are JWTs; refresh tokens only ever travel in JSON under their name.
        EXPECT_FALSE(output.contains(QLatin1String("eyJ"))) << "a token was printed";
        EXPECT_FALSE(output.contains(QLatin1String("refreshToken"))) << "a token was printed";
    }

    // Nothing was kept by the sign-up run, so this run starts without an account.
    const cv::test::ProbeRun nextRun = cv::test::runProbe({QStringLiteral("current")}, cv::test::ProbeStore::none);
    ASSERT_EQ(nextRun.exitCode, 0) << nextRun.err.toStdString();
    EXPECT_TRUE(nextRun.out.contains(QLatin1String("currentUser null"))) << nextRun.out.toStdString();
}

TEST(NativeAuthWithoutASessionBus, NeitherWaitsForNorLaunchesABusThroughTheDisplay)
{
    QTemporaryDir tools;
    QTemporaryDir runtime;
    ASSERT_TRUE(tools.isValid() && runtime.isValid());
    // What the D-Bus libraries run to launch a bus of their own: here it only leaves a mark.
    const QString mark = tools.filePath(QStringLiteral("launched"));
    QFile launcher(tools.filePath(QStringLiteral("dbus-launch")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    // A shell script that leaves the mark and fails, so a launch can be seen afterwards.
    launcher.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 1\n").arg(mark).toUtf8());
    launcher.close();
    // Must be executable by its owner for a lookup through PATH to run it.
    launcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment extra;
    // The libraries only look whether a display is named before they launch a bus.
    extra.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    // An empty runtime directory, so no session bus is found there either.
    extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The tools directory comes first on PATH, so its dbus-launch is found before any real one.
    extra.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    const cv::test::ProbeRun run = cv::test::runProbe({QStringLiteral("current")}, cv::test::ProbeStore::noSessionBus, extra);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QLatin1String("currentUser null"));
    EXPECT_EQ(run.err.count(QLatin1String("no credential store")), 1) << run.err.toStdString();
    // No mark means the fake launcher never ran, even with a display named.
    EXPECT_FALSE(QFile::exists(mark)) << "a session bus was launched for the credential store";
}

} // namespace
