// Profile values of every other kind, stored through the service's REST commit and read
// back by the shell's restore at start through the real native halves: the restore rules
// hold, a selection that is not a list of texts goes to standard error by the app's path
// for unhandled errors, and the app goes on.
#include "NativeApp.h"
#include "ServiceReaders.h"
#include "SilentServer.h"
#include "StderrCapture.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"

#include <support/Widgets.h>

#include <QCborArray>

#include <gtest/gtest.h>

#include <memory>

using briefing::AppLanguage;
using briefing::Screen;
using cv::test::NativeApp;
using cv::test::StderrCapture;
using cv::test::waitUntil;

namespace {

const QString kEmail = QStringLiteral("typed.reader@example.com");
const QString kPassword = QStringLiteral("secret-1");

// Values in the database's REST form.
QCborMap typed(const char* kind, const QCborValue& value)
{
    // One key, the value's type name, holding its payload: typed("booleanValue", true) gives
    // {"booleanValue": true}.
    QCborMap map;
    map.insert(QLatin1String(kind), value);
    return map;
}
QCborMap text(const char* value)
{
    return typed("stringValue", QString::fromUtf8(value));
}
QCborMap integer(const char* digits)
{
    // The digits go in as a string, so integer("1") gives {"integerValue": "1"}.
    return typed("integerValue", QLatin1String(digits));
}
QCborMap decimal(double value)
{
    return typed("doubleValue", value);
}
QCborMap boolean(bool value)
{
    return typed("booleanValue", value);
}
QCborMap null()
{
    return typed("nullValue", QCborValue(nullptr));
}
QCborMap timestamp()
{
    // A fixed timestamp text; the tests check only how its kind is restored.
    return typed("timestampValue", QStringLiteral("2026-12-16T07:30:00.123456Z"));
}
QCborMap list(std::initializer_list<QCborMap> items)
{
    QCborArray values;
    for (const QCborMap& item : items)
        values.append(item);
    QCborMap body;
    // An empty list leaves out "values", so list({}) gives {"arrayValue": {}}.
    if (!values.isEmpty())
        body.insert(QStringLiteral("values"), values);
    return typed("arrayValue", body);
}
QCborMap mapOf(const char* key, const QCborMap& value)
{
    QCborMap fields;
    fields.insert(QString::fromUtf8(key), value);
    QCborMap body;
    // Members of a map value sit under "fields": mapOf("language", text("en")) gives {"mapValue":
    // {"fields": {"language": {"stringValue": "en"}}}}.
    body.insert(QStringLiteral("fields"), fields);
    return typed("mapValue", body);
}

// One row of a table: the name goes to SCOPED_TRACE, the value is stored as it stands.
struct StoredValue {
    const char* name;
    QCborMap value;
};

class StoredProfileTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start()) << cloud.errorString().toStdString();
        // No proxy here: the app reaches the service directly.
        const QByteArray host = cloud.hostAndPort().toUtf8();
        const std::initializer_list<std::pair<const char*, QByteArray>> values{
            {"FIREBASE_AUTH_EMULATOR_HOST", host}, {"FIRESTORE_EMULATOR_HOST", host}, {"CORVALIND_CLOUD_TIMEOUT_MS", "5000"}};
        settings = std::make_unique<cv::test::ScopedSettings>(values);
        // Kept for storeTypedProfile, which needs the reader's uid and id token.
        reader = cv::test::createVerifiedReader(cloud, kEmail, kPassword);
        ASSERT_TRUE(reader.has_value());
        app = std::make_unique<NativeApp>();
        ASSERT_TRUE(app->initialize().ok());
        ASSERT_TRUE(app->signIn(kEmail, kPassword).ok());
        // The sign-in must see a verified address before any shell starts.
        ASSERT_TRUE(app->clients().auth.currentUser()->emailVerified);
    }

    void TearDown() override
    {
        // The shell goes before the capture, so anything printed while it is torn down is still
        // caught and then replayed by the capture's destructor.
        shell.reset();
        capture.reset();
        if (app) {
            // Document calls the shell began are let finish before the app goes.
            EXPECT_TRUE(waitUntil([&] { return !app->documents().callsUnderWay(); }, 10000));
        }
    }

    // Stores the fields whole, then starts the app's shell on the signed-in reader, as a
    // start of the app does, and waits until its restore has read the profile.
    void startWith(const QCborMap& typedFields)
    {
        shell.reset();
        // The old capture is closed before a new one is made, so the descriptor is restored in
        // order and each capture holds the lines of one start only.
        capture.reset();
        // A whole write, so keys an earlier row stored and this row leaves out are gone.
        ASSERT_TRUE(cv::test::storeTypedProfile(cloud, *reader, typedFields));
        capture = std::make_unique<StderrCapture>();
        ASSERT_TRUE(capture->isValid());
        // Read before the shell exists, so the wait counts only this shell's read.
        const int readsBefore = app->documents().readsEnded();
        shell = std::make_unique<briefing::AppShell>(app->services());
        // The restore applies what it read, or fails, in the event that ends the read.
        ASSERT_TRUE(waitUntil([&] { return app->documents().readsEnded() > readsBefore; }, 10000));
    }

    briefing::AppShellState& state() { return shell->state(); }

    static cv::test::LocalCloudProcess::Options options()
    {
        // Values of other types, as a document written before the rules were deployed has.
        cv::test::LocalCloudProcess::Options options;
        options.extraArguments = QStringList{QStringLiteral("--owner-only-rule")};
        return options;
    }

    // Built with its options here and started in SetUp.
    cv::test::LocalCloudProcess cloud{options()};
    std::unique_ptr<cv::test::ScopedSettings> settings;
    std::optional<cv::test::LocalCloudClient::SignedIn> reader;
    std::unique_ptr<NativeApp> app;
    std::unique_ptr<StderrCapture> capture;
    std::unique_ptr<briefing::AppShell> shell;
};

// Builds a profile's fields from key and typed-value pairs; QCborMap::insert replaces a key given
// twice, so the last one wins.
QCborMap fields(std::initializer_list<std::pair<const char*, QCborMap>> members)
{
    QCborMap map;
    for (const auto& [key, value] : members)
        map.insert(QLatin1String(key), value);
    return map;
}

TEST_F(StoredProfileTypes, ALanguageOfAnyOtherKindIsJapaneseAndTheRestIsRestored)
{
    const StoredValue languages[] = {
        {"the text en", text("en")}, // the one value that gives English
        {"double", decimal(1.5)},     {"integer", integer("1")},
        {"boolean", boolean(true)},   {"null", null()},
        {"timestamp", timestamp()},   {"map", mapOf("language", text("en"))},
        {"list", list({text("en")})},
    };
    // Each row stores its profile and starts a new shell on the same signed-in app.
    for (const StoredValue& row : languages) {
        SCOPED_TRACE(row.name);
        startWith(
            fields({{"language", row.value}, {"selectedGenres", list({text("ゲーム")})}, {"isPlusPreview", boolean(true)}}));
        EXPECT_EQ(state().screen(), Screen::feed);
        // Comparing addresses picks out the first row, the only one expected to give English.
        EXPECT_EQ(state().language(), &row == &languages[0] ? AppLanguage::en : AppLanguage::ja);
        EXPECT_EQ(state().selectedGenres().values(), QStringList{QStringLiteral("ゲーム")});
        EXPECT_TRUE(state().isPlusPreview());
        // An odd language value is restored without any message.
        EXPECT_EQ(capture->appLines(), QStringList());
    }
}

TEST_F(StoredProfileTypes, APreviewFlagOfAnyKindButTheBooleanTrueIsOff)
{
    const StoredValue flags[] = {
        {"the boolean true", boolean(true)}, // the one value that turns it on
        {"text true", text("true")},         {"integer 1", integer("1")},
        {"double 1", decimal(1.0)},          {"null", null()},
        {"timestamp", timestamp()},          {"map", mapOf("isPlusPreview", boolean(true))},
        {"list", list({boolean(true)})},
    };
    for (const StoredValue& row : flags) {
        SCOPED_TRACE(row.name);
        startWith(fields({{"language", text("en")}, {"selectedDetails", list({text("Steam")})}, {"isPlusPreview", row.value}}));
        EXPECT_EQ(state().screen(), Screen::feed);
        // Only the first row, the boolean true, expects the preview on.
        EXPECT_EQ(state().isPlusPreview(), &row == &flags[0]);
        EXPECT_EQ(state().language(), AppLanguage::en);
        EXPECT_EQ(state().selectedDetails().values(), QStringList{QStringLiteral("Steam")});
        EXPECT_EQ(capture->appLines(), QStringList());
    }
}

TEST_F(StoredProfileTypes, ASelectionThatIsNotAListOfTextsIsAnUnhandledTypeErrorAndTheAppGoesOn)
{
    // Every row here must give exactly one error line and leave the reader on the account screen.
    const StoredValue selections[] = {
        {"text", text("ゲーム")},
        {"integer", integer("3")},
        {"double", decimal(2.5)},
        {"boolean", boolean(true)},
        {"timestamp", timestamp()},
        {"map", mapOf("0", text("ゲーム"))},
        {"list of integers", list({integer("1"), integer("2")})},
        {"list of doubles", list({decimal(0.5)})},
        {"list of booleans", list({boolean(true)})},
        {"list of timestamps", list({timestamp()})},
        {"list of maps", list({mapOf("name", text("ゲーム"))})},
        {"texts and a null", list({text("ゲーム"), null()})},
    };
    // Each bad value is tried under both keys, with the other selection kept as a valid list.
    for (const char* key : {"selectedGenres", "selectedDetails"}) {
        for (const StoredValue& row : selections) {
            SCOPED_TRACE(std::string(key) + " as " + row.name);
            QCborMap stored = fields({{"language", text("en")},
                                      {"isPlusPreview", boolean(true)},
                                      {"selectedGenres", list({text("暮らし")})},
                                      {"selectedDetails", list({text("NBA")})}});
            // Replaces the valid list stored under the key being tried.
            stored.insert(QLatin1String(key), row.value);
            startWith(stored);
            // The error is printed in the event loop, so the test waits for it rather than reading
            // once.
            ASSERT_TRUE(waitUntil([&] { return !capture->appLines().isEmpty(); }, 5000)) << "the type error was not reported";
            const QStringList lines = capture->appLines();
            ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(lines[0].contains(QLatin1String("unhandled error"))) << lines[0].toStdString();
            // The line names the key whose value was wrong.
            EXPECT_TRUE(lines[0].contains(QLatin1String(key))) << lines[0].toStdString();
            // After the error the shell stays on the account screen instead of reaching the feed.
            EXPECT_EQ(state().screen(), Screen::account);
        }
    }

    // The shell holds no profile of this reader, so a change on the account page only
    // changes the display: the stored document keeps what it has.
    const int writesBefore = int(app->documents().writes().size());
    // With no profile held, the change issues no write, so the count stays as it was.
    state().setLanguage(AppLanguage::en);
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(int(app->documents().writes().size()), writesBefore);

    // The event loop and the app's clients still work: the reader can still log out.
    const auto logout = cv::test::finish(state().logout(), 10000);
    // A completed logout shows the event loop and the clients still run after the error.
    ASSERT_TRUE(logout.ok()) << logout.describe();
    EXPECT_FALSE(app->clients().auth.currentUser().has_value());
}

TEST_F(StoredProfileTypes, ANullOrMissingSelectionIsEmptyAndAListOfTextsIsTakenOnceEach)
{
    struct Row {
        const char* name;
        // With the whole write in startWith, a missing key means the stored document has none at
        // all.
        std::optional<QCborMap> value; // none: the key is not stored
        QStringList restored;
    };
    // Repeats are dropped and first order kept: ["映画", "NBA", "映画"] restores as ["映画", "NBA"].
    const Row rows[] = {
        {"null", null(), {}},
        {"missing", std::nullopt, {}},
        {"empty list", list({}), {}},
        {"texts with a repeat", list({text("映画"), text("NBA"), text("映画")}), {QStringLiteral("映画"), QStringLiteral("NBA")}},
    };
    for (const char* key : {"selectedGenres", "selectedDetails"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(key) + " " + row.name);
            // Only the language is stored besides the key under test, so the other selection is
            // missing and restores empty.
            QCborMap stored = fields({{"language", text("en")}});
            if (row.value)
                stored.insert(QLatin1String(key), *row.value);
            startWith(stored);
            EXPECT_EQ(state().screen(), Screen::feed);
            // Picks which of the two selections should hold the row's expected values.
            const bool genres = QLatin1String(key) == QLatin1String("selectedGenres");
            EXPECT_EQ(state().selectedGenres().values(), genres ? row.restored : QStringList());
            EXPECT_EQ(state().selectedDetails().values(), genres ? QStringList() : row.restored);
            EXPECT_EQ(state().language(), AppLanguage::en);
            EXPECT_EQ(capture->appLines(), QStringList());
        }
    }
}

} // namespace
