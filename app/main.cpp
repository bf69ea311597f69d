// The app library's entry point, run by the engine on its event loop.
#include "CorvalindApp.h"
#include "support/Unhandled.h"

#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudOptions.h>
#include <corvalind/engine/AppBinding.h>

#include <QCoroTask>

#include <memory>

namespace briefing {

namespace {

struct CloudClientsHolder {
    std::unique_ptr<cv::cloud::ChannelCloudClients> clients;
};

// The app with its cloud clients, which are made before the shell and go after it.
class App final : private CloudClientsHolder, public CorvalindApp {
public:
    App(std::unique_ptr<cv::cloud::ChannelCloudClients> cloud, cv::engine::TimerSource& timers, QWidget* parent)
        : CloudClientsHolder{std::move(cloud)},
          CorvalindApp(AppServices{clients->clients().core, clients->clients().auth, clients->clients().documents, timers},
                       parent)
    {
    }
};

} // namespace

QCoro::Task<> main()
{
    // 1. The toolkit: the binding to the engine that runs us.
    cv::engine::AppBinding& binding = cv::engine::AppBinding::ensureInitialized();

    // 2. The default cloud app, with the deployment's options; without it the app does not run.
    auto cloud = std::make_unique<cv::cloud::ChannelCloudClients>(binding.messenger());
    try {
        co_await cloud->initializeApp(cv::cloud::CloudOptions::fromEnvironment());
    } catch (const std::exception& error) {
        binding.entryFailed(QStringLiteral("the cloud app could not be initialised (%1)").arg(QString::fromUtf8(error.what())));
        co_return;
    }

    // 3. The app.
    // Made in the view itself, so that its widgets are styled once, where they are shown.
    binding.runApp(std::make_unique<App>(std::move(cloud), binding.timers(), binding.contentParent()));
}

} // namespace briefing

// The library's one export.
#if defined(_WIN32)
extern "C" __declspec(dllexport) void corvalind_app_main()
#else
extern "C" __attribute__((visibility("default"))) void corvalind_app_main()
#endif
{
    briefing::runDetached(briefing::main(), QStringLiteral("the app's entry point"));
}
