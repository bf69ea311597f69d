#pragma once

#include <corvalind/engine/AppBinding.h>
#include <corvalind/engine/engine.h>

#include <QString>

#include <memory>

namespace testing_support {

// The path of the tests' fixture app library, and of one without an entry point.
QString fixtureAppPath();
QString fixtureNoEntryPath();

// A real engine running an entry point of the fixture app: plugins can be registered
// on it and the app side of its channels used, as the runner and the app would.
class EngineHarness {
public:
    explicit EngineHarness(const char* entryPoint = "fixture_idle", int width = 800, int height = 600);
    ~EngineHarness();

    CvViewController* controller() const { return controller_.get(); }
    CvEngine* engine() const { return cv_view_controller_get_engine(controller_.get()); }
    CvPluginRegistrar* registrar(const char* pluginName) const { return cv_engine_get_registrar(engine(), pluginName); }
    // Runs the event loop until the entry point has run.
    void runEntry();
    // The app's side of the channels; runEntry first.
    cv::engine::AppMessenger& messenger() const;

private:
    std::unique_ptr<CvViewController, decltype(&cv_view_controller_destroy)> controller_;
};

} // namespace testing_support
