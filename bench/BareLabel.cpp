// A yardstick of the start-up benchmark: a bare Qt Widgets program that shows one label
// in Qt's default font (its first frame is reported as the runner's is).
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Corvalind"));
    label.setWindowTitle(QStringLiteral("Corvalind"));
    label.setGeometry(10, 10, 1280, 720);
    label.show();
    return application.exec();
}
