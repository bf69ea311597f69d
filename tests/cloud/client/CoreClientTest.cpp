// The core client and its native half, and the app's start on top of them.
#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/CloudOptions.h>
#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/native/plugins.h>
#include <support/EngineHarness.h>
#include <support/Widgets.h>

#include <QCoroTask>
#include <QLabel>

#include <gtest/gtest.h>

#include <optional>

namespace {

using cv::cloud::CloudOptions;

// Builds an environment only from the given pairs, so options never read the real process
// environment; names are taken as Latin-1 and values as UTF-8.
QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : values)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return environment;
}

TEST(CloudOptions, WithoutAHostedProjectTheLocalDemoProjectIsUsed)
{
    // An empty environment selects the local demo project, which needs no other settings.
    const CloudOptions options = CloudOptions::fromEnvironment(environmentOf({}));
    EXPECT_EQ(options.projectId, QLatin1String("demo-corvalind"));
    EXPECT_TRUE(options.missingSettings().isEmpty());
    EXPECT_FALSE(options.apiKey.isEmpty());
}

TEST(CloudOptions, AHostedProjectTakesEverySettingAndNamesTheMissingOnes)
{
    // Three settings are given, so missingSettings must list exactly the other two, in the order
    // shown.
    const CloudOptions options = CloudOptions::fromEnvironment(environmentOf({
        {"CORVALIND_API_KEY", "AIzaSyA-hosted_key_0123456789abcdefghijk"},
        {"CORVALIND_PROJECT_ID", "corvalind-prod"},
        {"CORVALIND_AUTH_DOMAIN", "corvalind-prod.example.com"},
    }));
    EXPECT_EQ(options.apiKey, QLatin1String("AIzaSyA-hosted_key_0123456789abcdefghijk"));
    EXPECT_EQ(options.projectId, QLatin1String("corvalind-prod"));
    EXPECT_EQ(options.authDomain, QLatin1String("corvalind-prod.example.com"));
    EXPECT_EQ(options.missingSettings(),
              (QStringList{QStringLiteral("CORVALIND_APP_ID"), QStringLiteral("CORVALIND_MESSAGING_SENDER_ID")}));
}

// Runs a task on the event loop and gives back what it threw, if anything.
std::optional<cv::cloud::CloudError> run(QCoro::Task<> task)
{
    std::optional<cv::cloud::CloudError> failure;
    bool done = false;
    // A coroutine lambda called at once; it catches only CloudError and sets finished whether or
    // not one was thrown.
    [](QCoro::Task<> t, std::optional<cv::cloud::CloudError>& out, bool& finished) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const cv::cloud::CloudError& error) {
            out = error;
        }
        finished = true;
    }(std::move(task), failure, done);
    // failure and done are locals that the coroutine writes to, so run waits for it to finish
    // before returning.
    EXPECT_TRUE(cv::test::waitUntil([&] { return done; }));
    return failure;
}

class CoreClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the real native core half before runEntry, and the clients are built only
        // after it, which is why they sit in an optional.
        CvCloudCorePluginRegister(harness.registrar(CV_CLOUD_CORE_PLUGIN));
        harness.runEntry();
        clients.emplace(harness.messenger());
    }

    cv::test::EngineHarness harness;
    std::optional<cv::cloud::ChannelCloudClients> clients;
};

TEST_F(CoreClient, InitialisesTheDefaultAppWithGoodSettings)
{
    EXPECT_FALSE(clients->clients().core.hasApp());
    // run gives an empty optional on success, so EXPECT_FALSE means no error was thrown.
    EXPECT_FALSE(run(clients->initializeApp(CloudOptions::fromEnvironment(environmentOf({})))));
    EXPECT_TRUE(clients->clients().core.hasApp());
    // Initialising again with the same options is harmless.
    EXPECT_FALSE(run(clients->initializeApp(CloudOptions::fromEnvironment(environmentOf({})))));
}

TEST_F(CoreClient, MissingSettingsFailWithoutReachingTheNativeHalf)
{
    // With only the API key set the options describe a hosted project, so the project id and other
    // settings are missing.
    const auto failure = run(clients->initializeApp(
        CloudOptions::fromEnvironment(environmentOf({{"CORVALIND_API_KEY", "AIzaSyA-hosted_key_0123456789abcdefghijk"}}))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), QLatin1String("invalid-options"));
    EXPECT_TRUE(failure->message()->contains(QLatin1String("CORVALIND_PROJECT_ID")));
    // hasApp stays false because the check fails before any call to the native half.
    EXPECT_FALSE(clients->clients().core.hasApp());
}

TEST_F(CoreClient, NativeHalfRefusesOtherOptionsForTheSameApp)
{
    ASSERT_FALSE(run(clients->initializeApp(CloudOptions::fromEnvironment(environmentOf({})))));
    CloudOptions other = CloudOptions::fromEnvironment(environmentOf({}));
    // Same app, different project id, so the native half answers duplicate-app instead of
    // repeating the harmless re-initialisation.
    other.projectId = QStringLiteral("demo-other");
    const auto failure = run(clients->initializeApp(other));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), QLatin1String("duplicate-app"));
}

TEST(CoreClientWithoutNativeHalf, FailsAsACloudError)
{
    // No core plugin is registered here, so the channel call fails and the client must turn that
    // into a CloudError.
    cv::test::EngineHarness harness;
    harness.runEntry();
    cv::cloud::ChannelCloudClients clients(harness.messenger());
    const auto failure = run(clients.initializeApp(CloudOptions::fromEnvironment(environmentOf({}))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), QLatin1String("channel-not-registered"));
    EXPECT_FALSE(clients.clients().core.hasApp());
}

// The real app library: without its cloud app it does not run, and the view says why.
TEST(AppStart, FailedCloudInitialisationShowsTheReasonInsteadOfTheApp)
{
    // Makes the project hosted with missing settings, so the app's own initialisation fails.
    qputenv("CORVALIND_API_KEY", "AIzaSyA-hosted_key_0123456789abcdefghijk");
    // The path comes from a compile-time definition.
    const QByteArray library(CORVALIND_APP_LIBRARY);
    CvEngineProject project{};
    project.app_library_path = library.constData();
    // The unique_ptr destroys the controller on every exit, including early returns from ASSERT.
    std::unique_ptr<CvViewController, decltype(&cv_view_controller_destroy)> controller(
        cv_view_controller_create(800, 600, &project), &cv_view_controller_destroy);
    ASSERT_NE(cv_view_controller_get_engine(controller.get()), nullptr) << cv_view_controller_error(controller.get());
    // The core half is registered on the controller's engine after creation, before the app's
    // initialisation reaches it.
    CvCloudCorePluginRegister(cv_engine_get_registrar(cv_view_controller_get_engine(controller.get()), CV_CLOUD_CORE_PLUGIN));
    auto* view = static_cast<QWidget*>(cv_view_get_native_window(cv_view_controller_get_view(controller.get())));
    QLabel* failure = nullptr;
    // Polls until the failure label appears, keeping the pointer for the checks below.
    EXPECT_TRUE(cv::test::waitUntil([&] {
        failure = view->findChild<QLabel*>(QStringLiteral("engine-start-failure"));
        return failure != nullptr;
    }));
    // Unset before the ASSERT lines, so an early return cannot leave the key set for later tests.
    qunsetenv("CORVALIND_API_KEY");
    ASSERT_NE(failure, nullptr);
    // The label must name a missing setting, here the app id.
    EXPECT_TRUE(failure->text().contains(QLatin1String("CORVALIND_APP_ID"))) << failure->text().toStdString();
    // No shell widget may have been built alongside the failure label.
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("app-shell")), nullptr);
}

} // namespace
