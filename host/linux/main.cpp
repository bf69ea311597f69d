// The Linux runner: the counterpart of the Windows program on this platform. It opens
// the window, runs the engine on the data folder beside it and ends with the window.
#include "HostWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Taken before Qt removes the options it knows from argv.
    EngineProject project;
    project.assetsPath = "data/app_assets";
    project.icuDataPath = "data/icudtl.dat";
    project.appLibraryPath = "data/app.so";
    for (int i = 1; i < argc; ++i)
        project.entryArguments.emplace_back(argv[i]);

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    HostWindow window(std::move(project));
    QString error;
    if (!window.open(QStringLiteral("Corvalind"), QPoint(10, 10), QSize(1280, 720), &error)) {
        std::fprintf(stderr, "corvalind: the engine could not start: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    window.setQuitWhenClosed(true);
    application.exec();
    return 0;
}
