#pragma once

#include <corvalind/engine/AppBinding.h>
#include <corvalind/engine/engine.h>

#include <QString>

#include <memory>

class QWidget;

namespace cv::test {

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
    // Shows the view and waits until its first frame is on screen, as a host's window
    // shows it: what plugins leave until then starts. For an entry point that gives
    // content. False when the frame did not come.
    bool showFirstFrame();
    // The app's side of the channels; runEntry first.
    cv::engine::AppMessenger& messenger() const;

private:
    // The window showFirstFrame() shows the view in, as a host's: it goes after the view.
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<CvViewController, decltype(&cv_view_controller_destroy)> controller_;
    bool firstFrameShown_ = false;
};

} // namespace cv::test
