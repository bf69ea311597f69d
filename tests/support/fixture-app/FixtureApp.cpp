// A small app library for the engine's and the runners' tests. Each entry point shows
// one behaviour; the default one is what the runner tests start.
#include <corvalind/engine/AppBinding.h>

#include <QCoreApplication>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

#define FIXTURE_ENTRY extern "C" __attribute__((visibility("default"))) void

namespace {

// Reports the window once it is really on screen, and closes it when asked to.
class ShownReporter final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent* event) override
    {
        QLabel::showEvent(event);
        if (reported_ || !window()->isVisible())
            return;
        reported_ = true;
        const QRect g = window()->geometry();
        std::printf("shown %d %d %d %d\n", g.x(), g.y(), g.width(), g.height());
        std::printf("device pixels %d %d\n", qRound(g.width() * devicePixelRatioF()), qRound(g.height() * devicePixelRatioF()));
        std::fflush(stdout);
        if (qEnvironmentVariableIntValue("CORVALIND_FIXTURE_CLOSE") == 1)
            QTimer::singleShot(0, window(), [w = window()] { w->close(); });
    }

private:
    bool reported_ = false;
};

// Counts its paints in its property "paints".
class PaintCountingLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        setProperty("paints", property("paints").toInt() + 1);
        QLabel::paintEvent(event);
    }
};

} // namespace

FIXTURE_ENTRY corvalind_app_main()
{
    auto& binding = cv::engine::AppBinding::ensureInitialized();
    std::printf("arguments: %s\n", binding.entryArguments().join(QLatin1Char('|')).toUtf8().constData());
    std::fflush(stdout);
    binding.runApp(std::make_unique<ShownReporter>(QStringLiteral("fixture")));
}

// Nothing on screen: for tests that only need the engine's channels.
FIXTURE_ENTRY fixture_idle()
{
    cv::engine::AppBinding::ensureInitialized();
}

FIXTURE_ENTRY fixture_show_label()
{
    auto label = std::make_unique<QLabel>(QStringLiteral("fixture"));
    label->setObjectName(QStringLiteral("fixture-label"));
    cv::engine::AppBinding::ensureInitialized().runApp(std::move(label));
}

// Made in the view, as the app makes its root.
FIXTURE_ENTRY fixture_label_in_view()
{
    auto& binding = cv::engine::AppBinding::ensureInitialized();
    auto label = std::make_unique<PaintCountingLabel>(QStringLiteral("fixture"), binding.contentParent());
    label->setObjectName(QStringLiteral("fixture-label"));
    binding.runApp(std::move(label));
}

// Sends one message at once: it reaches a plugin registered right after the engine was made.
FIXTURE_ENTRY fixture_ping()
{
    auto& binding = cv::engine::AppBinding::ensureInitialized();
    auto label = std::make_unique<QLabel>(QStringLiteral("waiting"));
    label->setObjectName(QStringLiteral("fixture-label"));
    QLabel* shown = label.get();
    binding.runApp(std::move(label));
    binding.messenger().send(QStringLiteral("test/ping"), QByteArray("ping"), [shown](cv::engine::ChannelReply reply) {
        shown->setText(reply.ok ? QString::fromUtf8(reply.data) : QStringLiteral("error ") + reply.errorCode);
    });
}

FIXTURE_ENTRY fixture_fail()
{
    cv::engine::AppBinding::ensureInitialized().entryFailed(QStringLiteral("no cloud today"));
}

FIXTURE_ENTRY fixture_throw()
{
    throw std::runtime_error("broken entry");
}
