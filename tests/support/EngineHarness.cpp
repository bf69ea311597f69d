/*
 * Builds a view controller over the fixture app library with a chosen entry point and size. It
 * lets tests run that entry, show the view in a window of its own until the first frame arrives,
 * and reach the app's messenger. The controller is held with cv_view_controller_destroy as its
 * deleter, so it ends with the harness.
 */
#include "support/EngineHarness.h"

#include "support/Widgets.h"

#include <QCoreApplication>
#include <QWidget>

namespace cv::test {

QString fixtureAppPath()
{
    return QStringLiteral(CORVALIND_FIXTURE_APP);
}

QString fixtureNoEntryPath()
{
    return QStringLiteral(CORVALIND_FIXTURE_NO_ENTRY);
}

EngineHarness::EngineHarness(const char* entryPoint, int width, int height) : controller_(nullptr, &cv_view_controller_destroy)
{
    // project keeps a raw pointer into library, which lives until the constructor returns.
    const QByteArray library = fixtureAppPath().toUtf8();
    CvEngineProject project{};
    project.assets_path = "data/app_assets";
    project.icu_data_path = "data/icudtl.dat";
    project.app_library_path = library.constData();
    project.entry_point = entryPoint;
    controller_.reset(cv_view_controller_create(width, height, &project));
}

EngineHarness::~EngineHarness() = default;

void EngineHarness::runEntry()
{
    QCoreApplication::processEvents();
}

bool EngineHarness::showFirstFrame()
{
    // The callback writes through the context pointer into firstFrameShown_. The forced redraw
    // then asks for a frame, and waitUntil pumps events until the flag is set or the default
    // timeout passes.
    cv_registrar_set_first_frame_callback(
        registrar("test/first-frame"), [](void* shown) { *static_cast<bool*>(shown) = true; }, &firstFrameShown_);
    cv_view_controller_force_redraw(controller());
    // In a window of its own without size constraints, which not every platform takes.
    auto* view = static_cast<QWidget*>(cv_view_get_native_window(cv_view_controller_get_view(controller())));
    window_ = std::make_unique<QWidget>();
    // Reparenting the view into window_ ties its lifetime to window_ as well.
    view->setParent(window_.get());
    window_->resize(view->size());
    window_->show();
    return waitUntil([this] { return firstFrameShown_; });
}

cv::engine::AppMessenger& EngineHarness::messenger() const
{
    return cv::engine::AppBinding::ensureInitialized().messenger();
}

} // namespace cv::test
