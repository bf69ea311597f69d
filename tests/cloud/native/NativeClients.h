// The app's cloud clients on a real engine with the native halves registered as the
// runner registers them (documents, then auth, then core), talking to the CloudTarget.
#pragma once

#include "support/TaskOutcome.h"
#include "support/EngineHarness.h"

#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudOptions.h>

#include <memory>

namespace cv::cloud::native {
class NativeCloudContext;
}

namespace native_test {

// Which of the halves before core are registered.
struct Halves {
    bool documents = true;
    bool auth = true;
};

class NativeClients {
public:
    NativeClients();
    explicit NativeClients(Halves halves);
    ~NativeClients();

    // The deployment's options without a hosted project: the local demo project.
    static cv::cloud::CloudOptions demoOptions();

    // Initialises the default app and waits until the account kept by an earlier run is known.
    testing_support::TaskOutcome<void> initialize(const cv::cloud::CloudOptions& options = demoOptions());

    cv::cloud::AuthClient& auth() { return clients_->clients().auth; }
    cv::cloud::DocumentClient& documents() { return clients_->clients().documents; }
    // What the native halves of this engine share (the auth half's token source).
    cv::cloud::native::NativeCloudContext& context();
    CvMessenger* messenger() const;

private:
    testing_support::EngineHarness harness_;
    std::unique_ptr<cv::cloud::ChannelCloudClients> clients_;
    cv::cloud::native::NativeCloudContext* context_ = nullptr;
};

} // namespace native_test
