// The app's cloud clients as the app has them: the channel clients on a real engine with
// the native halves registered as the host registers them (documents, auth, core), the
// document client recorded, and timers on a virtual clock. Pages and the shell are built
// on services().
//
// The halves read their settings when they are made (CORVALIND_CLOUD_TIMEOUT_MS) and when
// the app is initialised (the emulator hosts): set them before each.
#pragma once

#include "RecordedDocuments.h"
#include "support/AppServices.h"

#include <corvalind/cloud/ChannelCloudClients.h>
#include <support/EngineHarness.h>
#include <support/TaskOutcome.h>
#include <support/VirtualClock.h>

#include <memory>

namespace cv::cloud::native {
class NativeCloudContext;
}

namespace cv::test {

class NativeApp {
public:
    NativeApp();
    ~NativeApp();

    // Initialises the default app with the options of the local demo project, and waits
    // until the account kept by an earlier run is known.
    cv::test::TaskOutcome<void> initialize();
    // Signs in through the app's own authentication client.
    cv::test::TaskOutcome<cv::cloud::UserCredential> signIn(const QString& email, const QString& password);

    cv::cloud::CloudClients clients() { return cloud_->clients(); }
    RecordedDocuments& documents() { return *documents_; }
    cv::test::VirtualClock& clock() { return clock_; }
    briefing::AppServices services();

private:
    CvMessenger* messenger() const;

    // With content, so that the first frame can be shown.
    cv::test::EngineHarness harness_{"fixture_show_label"};
    std::unique_ptr<cv::cloud::ChannelCloudClients> cloud_;
    std::unique_ptr<RecordedDocuments> documents_;
    cv::test::VirtualClock clock_;
    cv::cloud::native::NativeCloudContext* context_ = nullptr;
};

} // namespace cv::test
