#pragma once

#include "Messenger.h"

#include <corvalind/engine/AppBinding.h>
#include <corvalind/engine/engine.h>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct CvPluginRegistrar;

namespace cv::engine {

class EngineView;

// What the engine keeps of a host's project.
struct ProjectConfig {
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    QString entryPoint;
    QStringList entryArguments;
};

// One engine: the loaded app library, the plugin registry and the channels.
class Engine final : public QObject, public AppBinding {
    Q_OBJECT
public:
    explicit Engine(ProjectConfig config);
    ~Engine() override;

    // Loads the app library and finds its entry point; false with a reason otherwise.
    bool load(QString* error);
    // Runs the entry point on the next turn of the event loop, with the view as its home.
    void start(EngineView* view);

    CvPluginRegistrar* registrar(const std::string& pluginName);

    void setNextFrameCallback(CvFrameCallback callback, void* userData);
    void onFrameProduced();
    // Runs the callback on a later turn, once the view's first frame is on screen.
    void callAfterFirstFrameShown(CvFrameCallback callback, void* userData);
    void reloadSystemFonts();

    // AppBinding
    QWidget* contentParent() override;
    void runApp(std::unique_ptr<QWidget> root) override;
    void entryFailed(const QString& reason) override;
    AppMessenger& messenger() override { return messenger_; }
    TimerSource& timers() override { return timers_; }
    QStringList entryArguments() const override { return config_.entryArguments; }

private:
    void runEntry();

    ProjectConfig config_;
    CvAppEntryPoint entry_ = nullptr;
    QPointer<EngineView> view_;
    Messenger messenger_;
    QtTimerSource timers_;
    std::map<std::string, std::unique_ptr<CvPluginRegistrar>> registrars_;
    // Plugins are told of the engine's end in the reverse of this order.
    std::vector<std::string> registrationOrder_;
    CvFrameCallback frameCallback_ = nullptr;
    void* frameUserData_ = nullptr;
    bool firstFrameShown_ = false;
    std::vector<std::pair<CvFrameCallback, void*>> afterFirstFrameShown_;
};

} // namespace cv::engine
