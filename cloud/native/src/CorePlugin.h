#pragma once

#include "ChannelPlugin.h"

namespace cv::cloud::native {

class NativeCloudContext;

// The cloud core client's native half: initialises the default app.
class CorePlugin final : public ChannelPlugin {
    Q_OBJECT
public:
    explicit CorePlugin(CvPluginRegistrar* registrar);
    ~CorePlugin() override;

protected:
    QCoro::Task<QCborValue> handle(const channel::Call& call) override;

private:
    QCoro::Task<QCborValue> initializeApp(const QCborMap& args);

    NativeCloudContext& context_;
};

} // namespace cv::cloud::native
