// The local cloud service going away under the shell's saves, and coming back on the same
// port and database: the app neither crashes nor says anything, keeps what is on screen,
// what the client reported as written is still stored afterwards, and what it could not
// write reaches the service once it is back.
#include "HoldingProxy.h"
#include "NativeApp.h"
#include "ServiceReaders.h"
#include "SilentServer.h"
#include "StderrCapture.h"
#include "pages/interests/RemovableChip.h"
#include "pages/interests/SelectionRow.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"

#include <support/Widgets.h>

#include <QCborArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using briefing::AppLanguage;
using briefing::Screen;
using cv::test::NativeApp;
using cv::test::waitUntil;

namespace {

const QString kEmail = QStringLiteral("restart.reader@example.com");
const QString kPassword = QStringLiteral("secret-1");
const QString kCommit = QStringLiteral("POST /v1/projects/demo-corvalind/databases/(default)/documents:commit");

QStringList texts(const QCborValue& list)
{
    QStringList result;
    for (const QCborValue& item : list.toArray())
        result.append(item.toString());
    return result;
}

class ServiceRestarts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        cv::test::LocalCloudProcess::Options options;
        options.databasePath = folder.filePath(QStringLiteral("cloud.sqlite"));
        options.extraArguments = QStringList{QStringLiteral("--log-requests")};
        cloud = std::make_unique<cv::test::LocalCloudProcess>(options);
        ASSERT_TRUE(cloud->start()) << cloud->errorString().toStdString();
        // The app reaches the service through a proxy that can lose an answer on the way.
        proxy = std::make_unique<cv::test::HoldingProxy>(cloud->port());
        const QByteArray host = proxy->hostAndPort().toUtf8();
        const std::initializer_list<std::pair<const char*, QByteArray>> values{
            {"FIREBASE_AUTH_EMULATOR_HOST", host},
            {"FIRESTORE_EMULATOR_HOST", host},
            {"CORVALIND_CLOUD_TIMEOUT_MS", "3000"},
            // Kept writes in a folder of this test's own.
            {"XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data")))}};
        settings = std::make_unique<cv::test::ScopedSettings>(values);
        ASSERT_TRUE(cv::test::createVerifiedReader(*cloud, kEmail, kPassword).has_value());
        app = std::make_unique<NativeApp>();
        ASSERT_TRUE(app->initialize().ok());
        ASSERT_TRUE(app->signIn(kEmail, kPassword).ok());

        // From the start of the shell on, the app has nothing to say.
        capture = std::make_unique<cv::test::StderrCapture>();
        ASSERT_TRUE(capture->isValid());
        shell = std::make_unique<briefing::AppShell>(app->services());
        ASSERT_TRUE(waitUntil([&] { return state().screen() == Screen::feed; }, 10000)) << "the reader was not restored";
        state().changeInterestsFromSettings();
    }

    void TearDown() override
    {
        if (app) {
            app->documents().onWriteEnded = {};
            EXPECT_TRUE(waitForCalls());
        }
        shell.reset();
    }

    briefing::AppShellState& state() { return shell->state(); }
    bool waitForCalls()
    {
        return waitUntil([&] { return !app->documents().callsUnderWay(); }, 20000);
    }
    const std::deque<cv::test::RecordedDocuments::Write>& writes() { return app->documents().writes(); }

    // The chosen details as the interests page shows them.
    QStringList detailsOnScreen() const
    {
        const auto* row = shell->page(int(Screen::interests))->findChild<briefing::SelectionRow*>();
        QStringList entries;
        if (!row || !row->isVisibleTo(shell.get()))
            return entries;
        for (const briefing::RemovableChip* chip : row->shownChips())
            entries.append(chip->entry());
        return entries;
    }

    QTemporaryDir folder;
    std::unique_ptr<cv::test::LocalCloudProcess> cloud;
    std::unique_ptr<cv::test::HoldingProxy> proxy;
    std::unique_ptr<cv::test::ScopedSettings> settings;
    std::unique_ptr<NativeApp> app;
    std::unique_ptr<cv::test::StderrCapture> capture;
    std::unique_ptr<briefing::AppShell> shell;
};

TEST_F(ServiceRestarts, AStopUnderSavesIsSilentKeepsTheScreenAndTheNextSaveStoresTheWholeState)
{
    state().toggleGenre(QStringLiteral("ゲーム"));
    ASSERT_TRUE(waitForCalls());
    ASSERT_TRUE(writes().back().acknowledged());

    state().toggleGenre(QStringLiteral("スポーツ"));
    state().toggleDetail(QStringLiteral("Steam"));
    ASSERT_FALSE(writes().back().finished) << "the saves were to be under way when the service stops";
    EXPECT_EQ(cloud->stop(), 0);
    state().setLanguage(AppLanguage::en);
    state().toggleDetail(QStringLiteral("NBA"));
    ASSERT_TRUE(waitForCalls());
    ASSERT_EQ(writes().size(), 5u);
    EXPECT_EQ(writes()[3].errorCode, QStringLiteral("unavailable"));
    EXPECT_EQ(writes()[4].errorCode, QStringLiteral("unavailable"));

    EXPECT_EQ(capture->appLines(), QStringList()) << "a dropped save is dropped without a message";
    EXPECT_EQ(state().screen(), Screen::interests);
    EXPECT_EQ(detailsOnScreen(), (QStringList{QStringLiteral("Steam"), QStringLiteral("NBA")}));
    EXPECT_EQ(state().selectedGenres().values(), (QStringList{QStringLiteral("ゲーム"), QStringLiteral("スポーツ")}));
    EXPECT_EQ(state().language(), AppLanguage::en);

    ASSERT_TRUE(cloud->start()) << cloud->errorString().toStdString();
    state().toggleGenre(QStringLiteral("暮らし"));
    ASSERT_TRUE(waitForCalls());
    EXPECT_TRUE(writes().back().acknowledged()) << writes().back().errorCode.value_or(QString()).toStdString();

    const std::optional<QCborMap> stored = cv::test::storedProfile(*cloud, kEmail, kPassword);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value(QStringLiteral("language")), QCborValue(QStringLiteral("en")));
    EXPECT_EQ(texts(stored->value(QStringLiteral("selectedGenres"))),
              (QStringList{QStringLiteral("ゲーム"), QStringLiteral("スポーツ"), QStringLiteral("暮らし")}));
    EXPECT_EQ(texts(stored->value(QStringLiteral("selectedDetails"))),
              (QStringList{QStringLiteral("Steam"), QStringLiteral("NBA")}));
    EXPECT_EQ(stored->value(QStringLiteral("isPlusPreview")), QCborValue(false));
    EXPECT_EQ(capture->appLines(), QStringList());
}

TEST_F(ServiceRestarts, AKillDuringABurstOfSavesKeepsEverySaveTheClientReportedWrittenAndSendsTheRestLater)
{
    constexpr int kSaves = 60;
    int acknowledged = 0;
    // Once the first answer has got through, the next write reaches the service but its
    // answer never comes back: the service is killed while the proxy holds it.
    app->documents().onWriteEnded = [&](std::size_t index) {
        if (writes()[index].acknowledged() && ++acknowledged == 1)
            proxy->hold();
    };
    cloud->clearRequests();
    // Save i holds "detail 0" to "detail i".
    QStringList chosen;
    for (int i = 0; i < kSaves; ++i) {
        chosen.append(QStringLiteral("detail %1").arg(i));
        state().toggleDetail(chosen.last());
    }
    ASSERT_TRUE(waitUntil([&] { return acknowledged >= 1 && cloud->requests().count(kCommit) > 1; }, 10000));
    cloud->kill();
    proxy->cut();
    proxy->release();
    ASSERT_TRUE(waitForCalls());
    app->documents().onWriteEnded = {};
    ASSERT_EQ(writes().size(), std::size_t(kSaves));
    int lastAcknowledged = -1;
    for (int i = 0; i < kSaves; ++i) {
        if (writes()[i].acknowledged())
            lastAcknowledged = i;
    }
    ASSERT_EQ(lastAcknowledged, acknowledged - 1) << "the answers were not in the order of the saves";
    ASSERT_LT(acknowledged, kSaves);
    EXPECT_EQ(writes()[acknowledged].errorCode, QStringLiteral("unavailable")) << "the write whose answer was lost";
    EXPECT_EQ(writes().back().errorCode, QStringLiteral("unavailable"));
    EXPECT_EQ(state().selectedDetails().values(), chosen);
    EXPECT_EQ(detailsOnScreen(), chosen);

    ASSERT_TRUE(cloud->start()) << cloud->errorString().toStdString();
    const std::optional<QCborMap> stored = cv::test::storedProfile(*cloud, kEmail, kPassword);
    ASSERT_TRUE(stored.has_value());
    // The stored details are one save's whole state, at the last acknowledged one or later.
    const QStringList storedDetails = texts(stored->value(QStringLiteral("selectedDetails")));
    EXPECT_EQ(storedDetails, chosen.mid(0, storedDetails.size()));
    EXPECT_GE(storedDetails.size(), lastAcknowledged + 1) << "a save the client reported written was lost";

    // The saves whose answers were lost were kept: the next retry stores the last state
    // without another save.
    app->clock().advance(std::chrono::seconds(1));
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<QCborMap> now = cv::test::storedProfile(*cloud, kEmail, kPassword);
            return now && texts(now->value(QStringLiteral("selectedDetails"))) == chosen;
        },
        10000))
        << "the kept saves did not reach the service";

    state().toggleGenre(QStringLiteral("映画"));
    ASSERT_TRUE(waitForCalls());
    EXPECT_TRUE(writes().back().acknowledged());
    const std::optional<QCborMap> after = cv::test::storedProfile(*cloud, kEmail, kPassword);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(texts(after->value(QStringLiteral("selectedDetails"))), chosen);
    EXPECT_EQ(texts(after->value(QStringLiteral("selectedGenres"))), QStringList{QStringLiteral("映画")});
    EXPECT_EQ(capture->appLines(), QStringList());
}

} // namespace
