/*
 * Puts the app's cloud clients on a test engine. The constructor registers the chosen native
 * halves before core, takes hold of the shared native context, runs the engine's entry, and then
 * wraps the messenger in ChannelCloudClients. The destructor undoes this in reverse order: the
 * clients go first, then the context is released. initialize() chains initializeApp with the wait
 * for the kept account, and turns a failed wait into a timeout error.
 */
#include "NativeClients.h"

#include "NativeCloudContext.h"

#include <corvalind/cloud/native/plugins.h>

namespace cv::test {

// All halves are registered and the first frame is shown.
NativeClients::NativeClients() : NativeClients(Halves{}) {}

NativeClients::NativeClients(Halves halves, FirstFrame firstFrame)
{
    if (halves.documents)
        CvCloudDocumentsPluginRegister(harness_.registrar(CV_CLOUD_DOCUMENTS_PLUGIN));
    if (halves.auth)
        CvCloudAuthPluginRegister(harness_.registrar(CV_CLOUD_AUTH_PLUGIN));
    CvCloudCorePluginRegister(harness_.registrar(CV_CLOUD_CORE_PLUGIN));
    // Held for the tests' look at it; released with the engine's plugins.
    context_ = &cv::cloud::native::NativeCloudContext::acquire(messenger());
    harness_.runEntry();
    clients_ = std::make_unique<cv::cloud::ChannelCloudClients>(harness_.messenger());
    if (firstFrame == FirstFrame::shown)
        harness_.showFirstFrame();
}

NativeClients::~NativeClients()
{
    clients_.reset();
    cv::cloud::native::NativeCloudContext::release(messenger());
}

CvMessenger* NativeClients::messenger() const
{
    return cv_registrar_get_messenger(harness_.registrar(CV_CLOUD_CORE_PLUGIN));
}

cv::cloud::native::NativeCloudContext& NativeClients::context()
{
    return *context_;
}

cv::cloud::CloudOptions NativeClients::demoOptions()
{
    // An empty environment keeps the runner's own variables out of the options.
    QProcessEnvironment none;
    return cv::cloud::CloudOptions::fromEnvironment(none);
}

cv::test::TaskOutcome<void> NativeClients::initialize(const cv::cloud::CloudOptions& options)
{
    cv::test::TaskOutcome<void> initialized = cv::test::finish(clients_->initializeApp(options));
    // Checked only after initializeApp succeeded; a failed wait replaces the success with a
    // timeout error.
    if (initialized.ok() && !cv::test::finish(clients_->clients().auth.whenCurrentUserKnown()).ok())
        initialized.error = std::make_exception_ptr(
            cv::cloud::CloudError(QStringLiteral("timeout"), QStringLiteral("the kept account never became known")));
    return initialized;
}

} // namespace cv::test
