/*
 * Builds the app's cloud clients on an engine harness the way the host does: it registers the
 * three native halves, points the native context's timers at the virtual clock, runs the entry
 * point, then wraps the channel clients and records their document client. The destructor undoes
 * this in the reverse order. initialize and signIn each wait at most 10000 ms for their task.
 */
#include "NativeApp.h"

#include "NativeCloudContext.h"

#include <corvalind/cloud/native/plugins.h>

#include <QProcessEnvironment>

namespace cv::test {

NativeApp::NativeApp()
{
    // Registration comes before runEntry, so the entry point finds all three halves registered.
    CvCloudDocumentsPluginRegister(harness_.registrar(CV_CLOUD_DOCUMENTS_PLUGIN));
    CvCloudAuthPluginRegister(harness_.registrar(CV_CLOUD_AUTH_PLUGIN));
    CvCloudCorePluginRegister(harness_.registrar(CV_CLOUD_CORE_PLUGIN));
    // The document half's retries run on the test's clock too.
    context_ = &cv::cloud::native::NativeCloudContext::acquire(messenger());
    context_->setTimerSource(&clock_);
    harness_.runEntry();
    cloud_ = std::make_unique<cv::cloud::ChannelCloudClients>(harness_.messenger());
    // RecordedDocuments keeps a reference to this document client, which is why the destructor
    // drops documents_ before cloud_.
    documents_ = std::make_unique<RecordedDocuments>(cloud_->clients().documents);
    // As in the runner: the kept account is read once the first frame is on screen.
    harness_.showFirstFrame();
}

NativeApp::~NativeApp()
{
    documents_.reset();
    cloud_.reset();
    // The timer source is cleared before the context is released, so the context keeps no pointer
    // to clock_, which is destroyed along with this object.
    context_->setTimerSource(nullptr);
    cv::cloud::native::NativeCloudContext::release(messenger());
}

CvMessenger* NativeApp::messenger() const
{
    return cv_registrar_get_messenger(harness_.registrar(CV_CLOUD_CORE_PLUGIN));
}

cv::test::TaskOutcome<void> NativeApp::initialize()
{
    // No hosted project configured: the local demo project's options.
    const QProcessEnvironment noSettings;
    // The environment is empty, so fromEnvironment sees no hosted-project variables at all.
    auto initialized = cv::test::finish(cloud_->initializeApp(cv::cloud::CloudOptions::fromEnvironment(noSettings)), 10000);
    // This runs only when initialisation succeeded. If the kept account is not known within 10000
    // ms, the outcome carries a "timeout" CloudError in place of success.
    if (initialized.ok() && !cv::test::finish(cloud_->clients().auth.whenCurrentUserKnown(), 10000).ok())
        initialized.error = std::make_exception_ptr(
            cv::cloud::CloudError(QStringLiteral("timeout"), QStringLiteral("the kept account never became known")));
    return initialized;
}

cv::test::TaskOutcome<cv::cloud::UserCredential> NativeApp::signIn(const QString& email, const QString& password)
{
    return cv::test::finish(cloud_->clients().auth.signInWithEmailAndPassword(email, password), 10000);
}

briefing::AppServices NativeApp::services()
{
    const cv::cloud::CloudClients clients = cloud_->clients();
    // Pages built on these services save through the recorder and time their checks on the virtual
    // clock.
    return briefing::AppServices{clients.core, clients.auth, *documents_, clock_};
}

} // namespace cv::test
