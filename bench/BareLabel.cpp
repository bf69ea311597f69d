// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows one
// label and reports its first painted frame the way the runner does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>
#include <time.h>

namespace {

class ReportingLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("first-frame %lld\npeak-rss-kb %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            usage.ru_maxrss);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return handled;
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ReportingLabel label(QStringLiteral("Corvalind"));
    label.setWindowTitle(QStringLiteral("Corvalind"));
    label.setGeometry(10, 10, 1280, 720);
    label.show();
    return application.exec();
}
