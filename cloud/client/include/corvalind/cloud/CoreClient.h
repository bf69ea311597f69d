#pragma once

#include <corvalind/cloud/CloudOptions.h>

#include <QCoroTask>

namespace cv::cloud {

// The cloud core client: the default cloud app.
class CoreClient {
public:
    virtual ~CoreClient() = default;
    // Initialises the default app; fails with CloudError.
    virtual QCoro::Task<> initializeApp(const CloudOptions& options) = 0;
    // Whether the default app has been initialised.
    virtual bool hasApp() const = 0;
};

} // namespace cv::cloud
