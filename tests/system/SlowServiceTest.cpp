// A service slower than the verification page's 3-second check: while one check waits for
// its answer, ticks of the poll start no other, at the page and at the service alike; and
// a check that answers after its reader has left acts for nobody else. The answers wait
// in a proxy and the poll runs on the virtual clock, so nobody sleeps.
#include "HoldingProxy.h"
#include "NativeApp.h"
#include "ServiceReaders.h"
#include "SilentServer.h"
#include "pages/verification/VerificationPage.h"
#include "shell/AppShellState.h"

#include <corvalind/cloud/CloudError.h>
#include <support/Widgets.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QCborArray>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using briefing::Screen;
using cv::test::NativeApp;
using cv::test::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString kEmail = QStringLiteral("slow.reader@example.com");
const QString kPassword = QStringLiteral("secret-1");
const QString kOtherEmail = QStringLiteral("next.reader@example.com");
const QString kLookup = QStringLiteral("POST /identitytoolkit.googleapis.com/v1/accounts:lookup");
const QString kCommit = QStringLiteral("POST /v1/projects/demo-corvalind/databases/(default)/documents:commit");

class SlowService : public ::testing::Test {
protected:
    SlowService() : cloud(options()) {}

    static cv::test::LocalCloudProcess::Options options()
    {
        cv::test::LocalCloudProcess::Options options;
        options.extraArguments = QStringList{QStringLiteral("--log-requests")};
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(cloud.start()) << cloud.errorString().toStdString();
        proxy = std::make_unique<cv::test::HoldingProxy>(cloud.port());
        const QByteArray host = proxy->hostAndPort().toUtf8();
        const std::initializer_list<std::pair<const char*, QByteArray>> values{
            {"FIREBASE_AUTH_EMULATOR_HOST", host}, {"FIRESTORE_EMULATOR_HOST", host}, {"CORVALIND_CLOUD_TIMEOUT_MS", "10000"}};
        settings = std::make_unique<cv::test::ScopedSettings>(values);

        // An account whose e-mail has gone out and whose link is not opened yet.
        cv::test::LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
        const auto account = rest.signUp(kEmail, kPassword);
        ASSERT_TRUE(account.has_value());
        QCborMap mail;
        mail.insert(QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL"));
        mail.insert(QStringLiteral("idToken"), account->idToken);
        ASSERT_EQ(rest.accounts(QStringLiteral("sendOobCode"), mail).status, 200);
        link = cloud.waitForVerificationLink(kEmail);
        ASSERT_TRUE(link.has_value());

        app = std::make_unique<NativeApp>();
        ASSERT_TRUE(app->initialize().ok());
        state = std::make_unique<briefing::AppShellState>(app->services());
        page = std::make_unique<briefing::VerificationPage>(
            app->clock(), app->clients().core,
            briefing::VerificationPageActions{.onCompleteVerification = [this] { return countedCheck(); }});
        QObject::connect(state.get(), &briefing::AppShellState::changed, [this] { present(); });
        present();
        // An unverified login takes the reader to the verification screen: the poll starts.
        const auto login = cv::test::finish(state->login(kEmail, kPassword), 10000);
        ASSERT_TRUE(login.ok()) << login.describe();
        ASSERT_EQ(state->screen(), Screen::verification);
        cloud.clearRequests();
    }

    void TearDown() override
    {
        if (proxy)
            proxy->release();
        EXPECT_TRUE(waitUntil([&] { return checksEnded == checksStarted; }, 10000));
        page.reset();
    }

    // The page's inputs as the shell hands them over; its check is counted.
    void present()
    {
        page->setInputs({
            .language = state->language(),
            .pendingEmail = state->pendingEmail(),
            .active = state->screen() == Screen::verification,
        });
    }

    QCoro::Task<> countedCheck()
    {
        ++checksStarted;
        try {
            co_await state->completeVerification();
        } catch (...) {
            ++checksEnded;
            throw;
        }
        ++checksEnded;
    }

    int received(const QString& request) { return int(cloud.requests().count(request)); }

    cv::test::LocalCloudProcess cloud;
    std::unique_ptr<cv::test::HoldingProxy> proxy;
    std::unique_ptr<cv::test::ScopedSettings> settings;
    std::optional<QUrl> link;
    std::unique_ptr<NativeApp> app;
    std::unique_ptr<briefing::AppShellState> state;
    std::unique_ptr<briefing::VerificationPage> page;
    int checksStarted = 0;
    int checksEnded = 0;
};

TEST_F(SlowService, ACheckThatOutlastsSeveralTicksIsNeverDoubled)
{
    cv::test::VirtualClock& clock = app->clock();
    proxy->hold();
    clock.advance(3s);
    ASSERT_EQ(checksStarted, 1);
    ASSERT_TRUE(waitUntil([&] { return received(kLookup) == 1; })) << "the check's reload did not reach the service";
    // Fifteen seconds of the app's time while the service's answer is held.
    for (int tick = 0; tick < 5; ++tick)
        clock.advance(3s);
    EXPECT_EQ(checksStarted, 1);
    EXPECT_EQ(checksEnded, 0);

    // The reader opens the link meanwhile; the held answer still says "not verified".
    cv::test::LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
    ASSERT_EQ(rest.get(*link).status, 200);
    proxy->release();
    ASSERT_TRUE(waitUntil([&] { return checksEnded == 1; }));
    EXPECT_EQ(state->screen(), Screen::verification);

    // The first tick after that check starts the next one, which finds the address verified.
    proxy->hold();
    clock.advance(3s);
    EXPECT_EQ(checksStarted, 2);
    ASSERT_TRUE(waitUntil([&] { return received(kLookup) == 2; }));
    clock.advance(9s);
    EXPECT_EQ(checksStarted, 2);
    proxy->release();
    ASSERT_TRUE(waitUntil([&] { return checksEnded == 2; }));
    EXPECT_EQ(state->screen(), Screen::confirmation);
    clock.advance(9s);
    EXPECT_EQ(checksStarted, 2) << "the poll goes on after a check succeeded";

    // One reload per check and one whole write reached the service.
    ASSERT_TRUE(waitUntil([&] { return received(kCommit) >= 1; }));
    EXPECT_EQ(received(kLookup), 2);
    EXPECT_EQ(received(kCommit), 1);
}

TEST_F(SlowService, ACheckAnsweredAfterItsReaderLeftLeavesTheNextReadersProfileAsItWas)
{
    // The next reader: verified, with a profile of their own.
    const auto other = cv::test::createVerifiedReader(cloud, kOtherEmail, kPassword);
    ASSERT_TRUE(other.has_value());
    const auto typed = [](const char* kind, const QCborValue& value) {
        QCborMap map;
        map.insert(QLatin1String(kind), value);
        return map;
    };
    QCborMap genres;
    genres.insert(QStringLiteral("values"), QCborArray{typed("stringValue", QStringLiteral("経済"))});
    QCborMap fields;
    fields.insert(QStringLiteral("email"), typed("stringValue", kOtherEmail));
    fields.insert(QStringLiteral("age"), typed("integerValue", QStringLiteral("52")));
    fields.insert(QStringLiteral("language"), typed("stringValue", QStringLiteral("en")));
    fields.insert(QStringLiteral("selectedGenres"), typed("arrayValue", genres));
    fields.insert(QStringLiteral("selectedDetails"), typed("arrayValue", QCborMap()));
    fields.insert(QStringLiteral("isPlusPreview"), typed("booleanValue", false));
    ASSERT_TRUE(cv::test::storeTypedProfile(cloud, *other, fields));
    const std::optional<QCborMap> storedBefore = cv::test::storedProfile(cloud, kOtherEmail, kPassword);
    ASSERT_TRUE(storedBefore.has_value());

    // The first reader opens the link; their next check's reload is slow.
    cv::test::LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
    ASSERT_EQ(rest.get(*link).status, 200);
    cloud.clearRequests();
    proxy->hold();
    app->clock().advance(3s);
    ASSERT_EQ(checksStarted, 1);
    ASSERT_TRUE(waitUntil([&] { return proxy->connectionsHeld() == 1; })) << "the check's reload got no answer";
    proxy->keepHeldAndPassTheRest();

    // Back, and the next reader logs in and is restored, while that answer waits.
    state->backFromVerification();
    const auto login = cv::test::finish(state->login(kOtherEmail, kPassword), 10000);
    ASSERT_TRUE(login.ok()) << login.describe();
    ASSERT_EQ(state->screen(), Screen::feed);
    ASSERT_EQ(state->selectedGenres().values(), QStringList{QStringLiteral("経済")});
    const int commitsBefore = received(kCommit);

    proxy->release();
    ASSERT_TRUE(waitUntil([&] { return checksEnded == 1; }));
    EXPECT_EQ(int(state->screen()), int(Screen::feed)) << "the confirmation was shown to the next reader";
    EXPECT_EQ(state->profileUid().toStdString(), other->uid.toStdString());
    EXPECT_EQ(received(kCommit), commitsBefore) << "the check wrote a profile";
    const auto shown = [](const std::optional<QCborMap>& profile) {
        return profile ? QCborValue(*profile).toDiagnosticNotation().toStdString() : std::string("none");
    };
    EXPECT_EQ(shown(cv::test::storedProfile(cloud, kOtherEmail, kPassword)), shown(storedBefore));
}

} // namespace
