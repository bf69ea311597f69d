// A yardstick of the start-up benchmark: a bare Qt Widgets program that shows one label
// in Qt's default font and reports its first painted frame the way the runner does.
#include "host/linux/FirstFrameReport.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Corvalind"));
    label.setWindowTitle(QStringLiteral("Corvalind"));
    label.setGeometry(10, 10, 1280, 720);
    label.show();
    new FirstFrameReport(label.windowHandle());
    return application.exec();
}
