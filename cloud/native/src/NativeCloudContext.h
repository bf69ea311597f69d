#pragma once

#include "AppOptions.h"
#include "IdTokenSource.h"

#include <corvalind/engine/TimerSource.h>
#include <corvalind/engine/engine.h>

#include <QCborValue>
#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace cv::cloud::native {

// What the native halves of one engine share: the default app's options once it is
// initialised, and each half's part in that initialisation.
class NativeCloudContext {
public:
    // Gives a plugin's value for the app side's plugin constants, once the options are known.
    using Initializer = std::function<QCoro::Task<QCborValue>(const AppOptions&)>;

    // The context of the engine that owns this messenger; made on first use and freed
    // when the last plugin that took it releases it.
    static NativeCloudContext& acquire(CvMessenger* messenger);
    static void release(CvMessenger* messenger);

    void addInitializer(QString pluginName, Initializer initializer);
    void removeInitializer(const QString& pluginName);
    const std::vector<std::pair<QString, Initializer>>& initializers() const { return initializers_; }

    const std::optional<AppOptions>& options() const { return options_; }
    void setOptions(AppOptions options) { options_ = std::move(options); }

    // The authentication half, while it is there; the document half takes its tokens.
    IdTokenSource* idTokenSource() const { return idTokenSource_; }
    void setIdTokenSource(IdTokenSource* source) { idTokenSource_ = source; }

    // Where the halves take their timers (the document half's retries); none: the event
    // loop's. Tests drive time through it.
    cv::engine::TimerSource* timerSource() const { return timerSource_; }
    void setTimerSource(cv::engine::TimerSource* source) { timerSource_ = source; }

private:
    std::optional<AppOptions> options_;
    IdTokenSource* idTokenSource_ = nullptr;
    cv::engine::TimerSource* timerSource_ = nullptr;
    std::vector<std::pair<QString, Initializer>> initializers_;
    int users_ = 0;
};

} // namespace cv::cloud::native
