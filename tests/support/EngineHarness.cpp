#include "support/EngineHarness.h"

#include <QCoreApplication>

namespace testing_support {

QString fixtureAppPath()
{
    return QStringLiteral(CORVALIND_FIXTURE_APP);
}

QString fixtureNoEntryPath()
{
    return QStringLiteral(CORVALIND_FIXTURE_NO_ENTRY);
}

EngineHarness::EngineHarness(const char* entryPoint, int width, int height)
    : controller_(nullptr, &cv_view_controller_destroy)
{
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

cv::engine::AppMessenger& EngineHarness::messenger() const
{
    return cv::engine::AppBinding::ensureInitialized().messenger();
}

} // namespace testing_support
