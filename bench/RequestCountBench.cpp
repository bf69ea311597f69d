// The HTTP requests that each account and profile operation makes, counted by the local
// cloud service: the app's real clients and native halves on a real engine, the shell's
// operations driving them. A second engine plays the next start of the app, so the
// restore reads the reader kept in the credential store (run inside a keyring session:
// scripts/bench.sh).
#include "shell/AppShellState.h"

#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudOptions.h>
#include <corvalind/cloud/native/plugins.h>
#include <support/EngineHarness.h>
#include <support/VirtualClock.h>
#include <support/Widgets.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QApplication>
#include <QCoroTask>

#include <cstdio>
#include <memory>

namespace {

// One start of the app: an engine with the native halves, the clients, the shell state.
struct AppRun {
    // With content, so that the first frame can be shown.
    cv::test::EngineHarness harness{"fixture_show_label"};
    std::unique_ptr<cv::cloud::ChannelCloudClients> cloud;
    cv::test::VirtualClock clock;
    std::unique_ptr<briefing::AppShellState> state;

    AppRun()
    {
        CvCloudDocumentsPluginRegister(harness.registrar(CV_CLOUD_DOCUMENTS_PLUGIN));
        CvCloudAuthPluginRegister(harness.registrar(CV_CLOUD_AUTH_PLUGIN));
        CvCloudCorePluginRegister(harness.registrar(CV_CLOUD_CORE_PLUGIN));
        harness.runEntry();
        cloud = std::make_unique<cv::cloud::ChannelCloudClients>(harness.messenger());
        // As in the runner: the kept account is read once the first frame is on screen.
        harness.showFirstFrame();
    }

    bool initialise()
    {
        QCoro::waitFor(cloud->initializeApp(cv::cloud::CloudOptions::fromEnvironment(QProcessEnvironment())));
        const cv::cloud::CloudClients clients = cloud->clients();
        state = std::make_unique<briefing::AppShellState>(
            briefing::AppServices{clients.core, clients.auth, clients.documents, clock});
        return clients.core.hasApp();
    }
};

// Saves run on by themselves: wait until the service has heard nothing new for a while.
void waitUntilRequestsStop(cv::test::LocalCloudProcess& cloud)
{
    for (;;) {
        const qsizetype seen = cloud.requests().size();
        if (!cv::test::waitUntil([&] { return cloud.requests().size() != seen; }, 400))
            return;
    }
}

// "POST /identitytoolkit.googleapis.com/v1/accounts:lookup" -> "accounts:lookup".
QString shortName(const QString& request)
{
    if (request.contains(QLatin1String("/documents/")))
        return request.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" document");
    return request.section(QLatin1Char('/'), -1);
}

int report(const char* operation, cv::test::LocalCloudProcess& cloud)
{
    waitUntilRequestsStop(cloud);
    const QStringList requests = cloud.requests();
    QStringList names;
    for (const QString& request : requests)
        names << shortName(request);
    std::printf("  %-34s %2lld  %s\n", operation, static_cast<long long>(requests.size()),
                qPrintable(names.join(QStringLiteral(", "))));
    cloud.clearRequests();
    return static_cast<int>(requests.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    cv::test::LocalCloudProcess::Options options;
    options.extraArguments << QStringLiteral("--log-requests");
    cv::test::LocalCloudProcess cloud(options);
    if (!cloud.start()) {
        std::fprintf(stderr, "the local cloud service did not start\n");
        return 1;
    }
    qputenv("FIREBASE_AUTH_EMULATOR_HOST", cloud.hostAndPort().toUtf8());
    qputenv("FIRESTORE_EMULATOR_HOST", cloud.hostAndPort().toUtf8());

    const QString email = QStringLiteral("counted-%1@example.com").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("secret-123");
    std::printf("HTTP requests per operation, counted by the local cloud service:\n");
    int restoreRequests = -1;
    {
        AppRun first;
        if (!first.initialise())
            return 1;
        report("start without a reader", cloud);
        QCoro::waitFor(first.state->startVerification(email, QStringLiteral("29"), password));
        report("sign-up (send verification)", cloud);
        const auto link = cloud.waitForVerificationLink(email);
        if (!link)
            return 1;
        cv::test::LocalCloudClient(cloud.baseUrl(), cloud.projectId()).get(*link);
        cloud.clearRequests();
        QCoro::waitFor(first.state->completeVerification());
        report("completed verification", cloud);
        first.state->toggleGenre(QStringLiteral("ゲーム"));
        report("one save (topic)", cloud);
        first.state->setLanguage(briefing::AppLanguage::en);
        report("one save (language)", cloud);
    }
    {
        AppRun next;
        if (!next.initialise())
            return 1;
        const int kept = report("next start: the kept reader", cloud);
        QCoro::waitFor(next.state->restoreSession());
        restoreRequests = kept + report("  then the shell's restore", cloud);
        QCoro::waitFor(next.state->logout());
        report("log out", cloud);
        QCoro::waitFor(next.state->login(email, password));
        report("log in (verified reader)", cloud);
    }
    std::printf("  restore at start in all: %d requests (target: at most 3)\n", restoreRequests);
    return 0;
}
