// A save the service cannot take while it is away is kept on disk by the document half
// and reaches the stored profile once the service is back: at the next retry, at the next
// start of the app (before its restore reads the profile), and only ever for its own
// reader. Time for the retries moves only on the app's virtual clock.
#include "NativeApp.h"
#include "ScriptedHttpServer.h"
#include "ServiceReaders.h"
#include "SilentServer.h"
#include "StderrCapture.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"

#include <support/Widgets.h>

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using briefing::AppLanguage;
using briefing::Screen;
using cv::test::NativeApp;
using cv::test::waitUntil;

namespace {

// Both readers share one password. The second reader is created only by the test in which another
// reader signs in.
const QString kEmail = QStringLiteral("kept.reader@example.com");
const QString kOtherEmail = QStringLiteral("other.reader@example.com");
const QString kPassword = QStringLiteral("secret-1");
// With --log-requests, each commit shows in cloud->requests() as exactly this line, so counting
// the line counts the writes the service received.
const QString kCommit = QStringLiteral("POST /v1/projects/demo-corvalind/databases/(default)/documents:commit");

class KeptSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        cv::test::LocalCloudProcess::Options options;
        // A file database rather than ":memory:", so the accounts and the stored profile survive
        // the stop and start during an outage.
        options.databasePath = folder.filePath(QStringLiteral("cloud.sqlite"));
        options.extraArguments = QStringList{QStringLiteral("--log-requests")};
        cloud = std::make_unique<cv::test::LocalCloudProcess>(options);
        ASSERT_TRUE(cloud->start()) << cloud->errorString().toStdString();
        const QByteArray host = cloud->hostAndPort().toUtf8();
        const std::initializer_list<std::pair<const char*, QByteArray>> values{
            {"FIREBASE_AUTH_EMULATOR_HOST", host},
            {"FIRESTORE_EMULATOR_HOST", host},
            {"CORVALIND_CLOUD_TIMEOUT_MS", "3000"},
            {"XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data")))}};
        settings = std::make_unique<cv::test::ScopedSettings>(values);
        // The reader is created directly through the service, before any app starts.
        reader = cv::test::createVerifiedReader(*cloud, kEmail, kPassword);
        ASSERT_TRUE(reader.has_value());
        startApp();
        // A stored profile to begin with.
        state().setLanguage(AppLanguage::ja);
        ASSERT_TRUE(waitForCalls());
        ASSERT_EQ(storedLanguage(), QCborValue(QStringLiteral("ja")));
    }

    void TearDown() override { endApp(); }

    // A start of the app with the reader signed in, up to the restored feed.
    void startApp()
    {
        app = std::make_unique<NativeApp>();
        ASSERT_TRUE(app->initialize().ok());
        ASSERT_TRUE(app->signIn(kEmail, kPassword).ok());
        shell = std::make_unique<briefing::AppShell>(app->services());
        // Waits up to 10 s for the shell to reach the feed screen. If it never does, the reader
        // was not restored.
        ASSERT_TRUE(waitUntil([&] { return state().screen() == Screen::feed; }, 10000)) << "the reader was not restored";
    }

    void endApp()
    {
        // Waits only while an app exists. A test may therefore call endApp and leave TearDown to
        // call it again after the app is gone.
        if (app)
            EXPECT_TRUE(waitForCalls());
        // The shell goes first because it was built from the app's services.
        shell.reset();
        app.reset();
    }

    // A language change while the service is stopped: the save fails, and is kept.
    void switchToEnglishDuringAnOutage()
    {
        // Requires an exit code of 0, i.e. a normal exit after SIGTERM.
        ASSERT_EQ(cloud->stop(), 0);
        state().setLanguage(AppLanguage::en);
        ASSERT_TRUE(waitForCalls());
        // The last recorded write must have failed as "unavailable", the code a connection failure
        // gets.
        ASSERT_EQ(app->documents().writes().back().errorCode, QStringLiteral("unavailable"));
        // The restart reuses the same port and database file. The app's settings still reach it,
        // and the ja profile is still stored.
        ASSERT_TRUE(cloud->start()) << cloud->errorString().toStdString();
        // Drops the requests logged so far, so commit counts in the tests see only what happens
        // after the outage.
        cloud->clearRequests();
    }

    briefing::AppShellState& state() { return shell->state(); }
    bool waitForCalls()
    {
        // Polls for up to 20 s until the document half reports no call under way.
        return waitUntil([&] { return !app->documents().callsUnderWay(); }, 20000);
    }

    QCborValue storedLanguage(const QString& email = kEmail)
    {
        // Signs in as the given reader through the service and reads their profile. A missing
        // profile and a missing language field both give a value equal to QCborValue().
        const std::optional<QCborMap> stored = cv::test::storedProfile(*cloud, email, kPassword);
        return stored ? stored->value(QStringLiteral("language")) : QCborValue();
    }
    bool waitForStoredLanguage(const char* language)
    {
        return waitUntil([&] { return storedLanguage() == QCborValue(QLatin1String(language)); }, 10000);
    }

    // Where the document half keeps its writes for this test.
    QDir keptFolder() const
    {
        // The pending-writes folder under the app's local data location, which XDG_DATA_HOME has
        // placed inside the temporary folder.
        return QDir(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                        .filePath(QStringLiteral("pending-writes")));
    }
    QStringList keptFiles() const { return keptFolder().entryList(QDir::Files); }

    QTemporaryDir folder;
    std::unique_ptr<cv::test::LocalCloudProcess> cloud;
    std::unique_ptr<cv::test::ScopedSettings> settings;
    std::optional<cv::test::LocalCloudClient::SignedIn> reader;
    std::unique_ptr<NativeApp> app;
    std::unique_ptr<briefing::AppShell> shell;
};

TEST_F(KeptSaves, ASwitchToEnglishDuringAnOutageIsStoredAtTheNextRetryAndKeptOnlyForTheUser)
{
    // Captures standard error for the whole test. The app must print no lines of its own.
    cv::test::StderrCapture capture;
    switchToEnglishDuringAnOutage();
    // Kept where only the user may look, with the profile's values and no credential.
    ASSERT_EQ(keptFiles().size(), 1);
    const QString path = keptFolder().filePath(keptFiles().first());
    // The ...User bits describe the user running the test, so they are masked out. What remains
    // must be exactly the owner bits: rwx on the folder, rw on the file, nothing for group or
    // others.
    const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(keptFolder().path()) & ~userBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QFile::permissions(path) & ~userBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    // The kept bytes hold the new language in its typed-value form.
    EXPECT_TRUE(kept.contains(R"("language":{"stringValue":"en"})")) << kept.constData();
    EXPECT_FALSE(kept.contains(reader->refreshToken.toUtf8()));
    EXPECT_FALSE(kept.contains("eyJ")) << "an ID token was kept";

    // Nothing is sent before the pause is over.
    EXPECT_EQ(storedLanguage(), QCborValue(QStringLiteral("ja")));
    // 999 ms of virtual time is one short of the retry, so nothing may be sent. Waiting for calls
    // first lets any call the advance started finish before counting.
    app->clock().advance(std::chrono::milliseconds(999));
    ASSERT_TRUE(waitForCalls());
    EXPECT_EQ(cloud->requests().count(kCommit), 0);

    // One more millisecond reaches 1000 ms. The retry then sends exactly one commit, and the kept
    // file is removed.
    app->clock().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(waitForStoredLanguage("en"));
    EXPECT_TRUE(waitUntil([&] { return keptFiles().isEmpty(); }, 5000)) << "a written save stayed kept";
    EXPECT_EQ(cloud->requests().count(kCommit), 1);
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(capture.appLines(), QStringList());
}

TEST_F(KeptSaves, ASaveKeptWhenTheAppEndsIsStoredByTheNextStartBeforeItsRestoreReads)
{
    switchToEnglishDuringAnOutage();
    // After the app ends, the save exists only on disk, and the service still holds ja.
    endApp();
    ASSERT_EQ(storedLanguage(), QCborValue(QStringLiteral("ja")));

    startApp();
    // The new start must send the kept en before its restore reads the profile. Otherwise the
    // restored language would be ja.
    EXPECT_EQ(state().language(), AppLanguage::en) << "the restore read the profile from before the kept save";
    EXPECT_EQ(storedLanguage(), QCborValue(QStringLiteral("en")));
    EXPECT_TRUE(keptFiles().isEmpty());
}

TEST_F(KeptSaves, ALaterSaveOfTheSameFieldsReplacesTheKeptOneAndNothingOlderFollowsIt)
{
    switchToEnglishDuringAnOutage();
    // The new ja save succeeds at once because the service is back. The en save is still kept from
    // the outage.
    state().setLanguage(AppLanguage::ja);
    ASSERT_TRUE(waitForCalls());
    EXPECT_TRUE(app->documents().writes().back().acknowledged());
    EXPECT_EQ(storedLanguage(), QCborValue(QStringLiteral("ja")));

    app->clock().advance(std::chrono::minutes(5));
    ASSERT_TRUE(waitForCalls());
    // The only commit allowed is the ja save itself. If the kept en went after it, even five
    // virtual minutes later, it would overwrite the newer ja.
    EXPECT_EQ(cloud->requests().count(kCommit), 1) << "the kept save and the later one went as one";
    EXPECT_EQ(storedLanguage(), QCborValue(QStringLiteral("ja")));
}

TEST_F(KeptSaves, AKeptSaveWaitsWhileAnotherReaderIsSignedInAndGoesWithItsOwnReadersNextLogin)
{
    ASSERT_TRUE(cv::test::createVerifiedReader(*cloud, kOtherEmail, kPassword).has_value());
    switchToEnglishDuringAnOutage();

    // Switches readers while the first reader's en save is still kept.
    ASSERT_TRUE(cv::test::finish(state().logout()).ok());
    const auto otherLogin = cv::test::finish(state().login(kOtherEmail, kPassword));
    ASSERT_TRUE(otherLogin.ok()) << otherLogin.describe();
    ASSERT_EQ(state().screen(), Screen::feed);
    // Five virtual minutes pass with the other reader signed in. No commit may go out, the first
    // profile stays ja, the other reader has no profile, and the file stays kept.
    app->clock().advance(std::chrono::minutes(5));
    ASSERT_TRUE(waitForCalls());
    EXPECT_EQ(cloud->requests().count(kCommit), 0) << "the kept save was sent with another reader's token";
    EXPECT_EQ(storedLanguage(), QCborValue(QStringLiteral("ja")));
    EXPECT_EQ(storedLanguage(kOtherEmail), QCborValue()) << "the other reader's profile was written";
    EXPECT_EQ(keptFiles().size(), 1);

    ASSERT_TRUE(cv::test::finish(state().logout()).ok());
    // Signing the first reader back in sends the kept save. Both the shown and the stored language
    // become en, and the folder empties.
    const auto ownLogin = cv::test::finish(state().login(kEmail, kPassword));
    ASSERT_TRUE(ownLogin.ok()) << ownLogin.describe();
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(storedLanguage(), QCborValue(QStringLiteral("en")));
    EXPECT_TRUE(keptFiles().isEmpty());
}

// Stands in for both services: a reader signs in, the database reads but takes no write.
cv::test::ScriptedHttpServer::Answer readsButTakesNoWrite(const cv::test::ScriptedHttpServer::Request& request)
{
    using Answer = cv::test::ScriptedHttpServer::Answer;
    // The claims are base64url-encoded without padding and used as the middle part of a
    // three-part, dot-separated ID token. sub and user_id name the scripted uid.
    const QByteArray claims = QByteArray(R"({"sub":"scripted-uid","user_id":"scripted-uid"})")
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (request.path.endsWith("accounts:signInWithPassword"))
        return Answer::http(200, "OK",
                            R"({"localId":"scripted-uid","email":"reader@example.com","idToken":"eyJhbGciOiJIUzI1NiJ9.)" + claims
                                + R"(.c2ln","refreshToken":"r","expiresIn":"3600","registered":true})");
    if (request.path.endsWith("accounts:lookup"))
        return Answer::http(200, "OK",
                            R"({"users":[{"localId":"scripted-uid","email":"reader@example.com","emailVerified":true}]})");
    // Every commit is refused with 503 UNAVAILABLE, so each save fails and is kept.
    if (request.path.endsWith(":commit"))
        return Answer::http(503, "Service Unavailable", R"({"error":{"code":503,"message":"busy","status":"UNAVAILABLE"}})");
    // The stored profile holds ja and one genre, and no updatedAt.
    if (request.path.endsWith("/documents/users/scripted-uid"))
        return Answer::http(
            200, "OK",
            R"({"name":"projects/demo-corvalind/databases/(default)/documents/users/scripted-uid","fields":{)"
            R"("language":{"stringValue":"ja"},"selectedGenres":{"arrayValue":{"values":[{"stringValue":"ゲーム"}]}}}})");
    return Answer::http(404, "Not Found", R"({"error":{"code":404,"message":"not scripted","status":"NOT_FOUND"}})");
}

// The app signed in to a scripted server standing in for both services.
class KeptSaveScripted : public ::testing::Test {
protected:
    void startSignedIn()
    {
        ASSERT_TRUE(data.isValid());
        const QByteArray host = server.hostAndPort().toUtf8();
        // No client timeout is set here, so the app's default applies. The local data goes to this
        // fixture's own temporary folder.
        settings = std::make_unique<cv::test::ScopedSettings>(
            std::initializer_list<std::pair<const char*, QByteArray>>{{"FIREBASE_AUTH_EMULATOR_HOST", host},
                                                                      {"FIRESTORE_EMULATOR_HOST", host},
                                                                      {"XDG_DATA_HOME", QFile::encodeName(data.path())}});
        app = std::make_unique<NativeApp>();
        ASSERT_TRUE(app->initialize().ok());
        ASSERT_TRUE(app->signIn(QStringLiteral("reader@example.com"), kPassword).ok());
    }

    // A merge write of en plus a server-time value to the profile, waited on until it finishes.
    cv::test::TaskOutcome<void> saveEnglish()
    {
        QCborMap save;
        save.insert(QStringLiteral("language"), QStringLiteral("en"));
        save.insert(QStringLiteral("updatedAt"), cv::cloud::DocumentClient::serverTimestamp());
        return cv::test::finish(app->clients().documents.set(profile, save, cv::cloud::WriteMode::merge));
    }

    // Matches the localId that the scripted sign-in returns.
    const cv::cloud::DocumentPath profile{QStringLiteral("users"), QStringLiteral("scripted-uid")};
    // Read by the script lambda in the refresh test: online decides whether requests are reset,
    // and commits records each commit body.
    bool online = true;
    QList<QByteArray> commits;
    QTemporaryDir data;
    cv::test::ScriptedHttpServer server;
    std::unique_ptr<cv::test::ScopedSettings> settings;
    std::unique_ptr<NativeApp> app;
};

TEST_F(KeptSaveScripted, AReadWhileTheSaveStillCannotBeSentShowsTheSaveOverWhatIsStored)
{
    server.setScript(readsButTakesNoWrite);
    startSignedIn();
    // The 503 on the commit reaches the caller as "unavailable".
    EXPECT_EQ(saveEnglish().code(), QStringLiteral("unavailable"));

    // The server still returns ja. The read must show the kept en over it while keeping stored
    // fields such as selectedGenres. It must not invent an updatedAt, whose time only the server
    // sets.
    const auto read = cv::test::finish(app->clients().documents.get(profile));
    ASSERT_TRUE(read.ok()) << read.describe();
    ASSERT_TRUE(read.value->has_value());
    EXPECT_EQ((*read.value)->value(QStringLiteral("language")), QCborValue(QStringLiteral("en")));
    EXPECT_EQ((*read.value)->value(QStringLiteral("selectedGenres")).toArray(), QCborArray{QStringLiteral("ゲーム")});
    EXPECT_FALSE((*read.value)->contains(QStringLiteral("updatedAt"))) << "a server time was made up";
}

TEST_F(KeptSaveScripted, ASaveWhoseTokenCannotBeRefreshedIsKeptForTheSignedInReader)
{
    using Answer = cv::test::ScriptedHttpServer::Answer;
    // Tokens that are always due for a refresh, so that every call asks for one.
    const QByteArray claims =
        QByteArray(R"({"sub":"scripted-uid"})").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Every answer gives expiresIn 1 with this same token, so it is always due for a refresh.
    const QByteArray token = "eyJhbGciOiJIUzI1NiJ9." + claims + ".c2ln";
    server.setScript([this, token](const cv::test::ScriptedHttpServer::Request& request) {
        if (request.path.endsWith("accounts:signInWithPassword"))
            return Answer::http(200, "OK",
                                R"({"localId":"scripted-uid","email":"reader@example.com","idToken":")" + token
                                    + R"(","refreshToken":"r","expiresIn":"1","registered":true})");
        // While offline, every request except sign-in is reset, including the token refresh. The
        // save then fails before any commit is sent.
        if (!online)
            return Answer::reset();
        if (request.path.endsWith("/token"))
            return Answer::http(
                200, "OK",
                R"({"id_token":")" + token
                    + R"(","refresh_token":"r","expires_in":"1","user_id":"scripted-uid","project_id":"demo-corvalind"})");
        if (request.path.endsWith(":commit")) {
            // Records each commit body, so the test can check that exactly one commit carried the
            // kept save.
            commits.append(request.body);
            return Answer::http(200, "OK", R"({"writeResults":[{}],"commitTime":"2026-12-16T07:30:00.000001Z"})");
        }
        return readsButTakesNoWrite(request);
    });
    startSignedIn();

    online = false;
    // The refresh fails, so the save reports "unavailable". It must still be kept for the
    // signed-in reader.
    EXPECT_EQ(saveEnglish().code(), QStringLiteral("unavailable"));
    online = true;
    // Back online, a plain read is enough to send the kept save: exactly one commit arrives, and
    // it carries en.
    const auto read = cv::test::finish(app->clients().documents.get(profile));
    ASSERT_TRUE(read.ok()) << read.describe();
    ASSERT_EQ(commits.size(), 1) << "the save was not kept";
    EXPECT_TRUE(commits[0].contains(R"("language":{"stringValue":"en"})")) << commits[0].constData();
}

} // namespace
