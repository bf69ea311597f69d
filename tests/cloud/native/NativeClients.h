// The app's cloud clients on a real engine with the native halves registered as the
// runner registers them (documents, then auth, then core), talking to the CloudTarget.
#pragma once

#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudOptions.h>
#include <support/EngineHarness.h>
#include <support/TaskOutcome.h>

#include <memory>

namespace cv::cloud::native {
class NativeCloudContext;
}

namespace cv::test {

// Which of the halves before core are registered.
struct Halves {
    bool documents = true;
    bool auth = true;
};

// Whether the engine's first frame is on screen once the clients are made; the auth
// half reads the account kept by an earlier run only then.
enum class FirstFrame { shown, notYet };

class NativeClients {
public:
    NativeClients();
    explicit NativeClients(Halves halves, FirstFrame firstFrame = FirstFrame::shown);
    ~NativeClients();

    // For FirstFrame::notYet: puts the first frame on screen now.
    bool showFirstFrame() { return harness_.showFirstFrame(); }

    // The deployment's options without a hosted project: the local demo project.
    static cv::cloud::CloudOptions demoOptions();

    // Initialises the default app and waits until the account kept by an earlier run is known.
    cv::test::TaskOutcome<void> initialize(const cv::cloud::CloudOptions& options = demoOptions());

    cv::cloud::ChannelCloudClients& cloud() { return *clients_; }
    cv::cloud::AuthClient& auth() { return clients_->clients().auth; }
    cv::cloud::DocumentClient& documents() { return clients_->clients().documents; }
    // What the native halves of this engine share (the auth half's token source).
    cv::cloud::native::NativeCloudContext& context();
    CvMessenger* messenger() const;

private:
    // With content, so that there is a frame to show.
    cv::test::EngineHarness harness_{"fixture_show_label"};
    std::unique_ptr<cv::cloud::ChannelCloudClients> clients_;
    cv::cloud::native::NativeCloudContext* context_ = nullptr;
};

} // namespace cv::test
