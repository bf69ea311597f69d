// The C interface over the engine's classes. Handles are the classes themselves, seen
// from C as incomplete types.
#include "Engine.h"
#include "EngineView.h"
#include "Messenger.h"
#include "PluginRegistrar.h"
#include "ViewController.h"

#include <corvalind/engine/engine.h>

#include <QApplication>
#include <QScreen>

namespace {

using cv::engine::Engine;
using cv::engine::EngineView;

// A null path becomes an empty string, which for the app library Engine::load reports as missing.
QString fromPath(const CvPathChar* path)
{
    if (!path)
        return {};
#if defined(_WIN32)
    return QString::fromWCharArray(path);
#else
    return QString::fromUtf8(path);
#endif
}

// A host without Qt of its own (the Windows program) leaves the application object to us.
void ensureApplication()
{
    // A host that already made a Qt application keeps it; only a first controller without one
    // creates it.
    if (QCoreApplication::instance())
        return;
    // Static because QApplication keeps references to argc and argv for its whole life; the object
    // is never deleted here, so it outlives every controller.
    static int argc = 1;
    static char name[] = "corvalind";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Hosts measure in device pixels, the toolkit lays out in scaled ones. The screen is
// the primary one until a host tells where the view is shown.
QSize scaledSize(int width, int height)
{
    // E.g. 1600x1200 device pixels on a screen with ratio 2 give an 800x600 view; without a screen
    // the ratio is 1.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QSize(qRound(width / ratio), qRound(height / ratio));
}

Engine* toEngine(CvEngine* engine)
{
    return reinterpret_cast<Engine*>(engine);
}

// Completes and frees a reply; one whose engine has ended is only freed.
void complete(CvReply* reply, cv::engine::ChannelReply answer)
{
    // The handle is freed when this returns, whether or not a messenger remains to deliver to.
    std::unique_ptr<CvReply> owned(reply);
    if (owned->messenger)
        owned->messenger->deliver(std::move(owned->onReply), std::move(answer));
}

} // namespace

extern "C" {

// Every failure still returns the controller with error set, so the host always has a handle to
// read the error from and to destroy.
CvViewController* cv_view_controller_create(int width, int height, const CvEngineProject* project)
{
    auto controller = std::make_unique<CvViewController>();
    if (!project) {
        controller->error = "no project was given";
        return controller.release();
    }
    ensureApplication();

    cv::engine::ProjectConfig config;
    config.assetsPath = fromPath(project->assets_path);
    config.icuDataPath = fromPath(project->icu_data_path);
    config.appLibraryPath = fromPath(project->app_library_path);
    config.entryPoint = QString::fromUtf8(project->entry_point ? project->entry_point : "");
    // A null argument array or entry yields empty strings and keeps the count the host gave; e.g.
    // count 2 with a null array gives two empty arguments.
    for (size_t i = 0; i < project->entry_argument_count; ++i) {
        const char* argument = project->entry_arguments ? project->entry_arguments[i] : nullptr;
        config.entryArguments.append(QString::fromUtf8(argument ? argument : ""));
    }

    auto engine = std::make_unique<Engine>(std::move(config));
    QString error;
    // Loading comes before the view is made, so a missing library or entry point leaves both
    // getters returning NULL.
    if (!engine->load(&error)) {
        controller->error = error.toStdString();
        return controller.release();
    }
    // A bad size still keeps the loaded engine, so get_engine returns it while get_view returns
    // NULL; the entry point is never started.
    if (width <= 0 || height <= 0) {
        controller->error = "the view needs a positive size";
        controller->engine = std::move(engine);
        return controller.release();
    }
    controller->view = std::make_unique<EngineView>(scaledSize(width, height));
    controller->engine = std::move(engine);
    // start queues the entry point on the event loop, so it runs after this function returns and
    // the host can register plugins first.
    controller->engine->start(controller->view.get());
    return controller.release();
}

void cv_view_controller_destroy(CvViewController* controller)
{
    delete controller;
}

CvEngine* cv_view_controller_get_engine(CvViewController* controller)
{
    return controller ? reinterpret_cast<CvEngine*>(controller->engine.get()) : nullptr;
}

CvView* cv_view_controller_get_view(CvViewController* controller)
{
    return controller ? reinterpret_cast<CvView*>(controller->view.get()) : nullptr;
}

const char* cv_view_controller_error(CvViewController* controller)
{
    return controller ? controller->error.c_str() : "no view controller";
}

void cv_view_controller_force_redraw(CvViewController* controller)
{
    if (controller && controller->view)
        controller->view->requestFrame();
}

void* cv_view_get_native_window(CvView* view)
{
#if defined(_WIN32)
    // winId creates the native window if there is none yet.
    return view ? reinterpret_cast<void*>(reinterpret_cast<EngineView*>(view)->winId()) : nullptr;
#else
    // A null view gives a null pointer here too, since both casts keep null as null.
    return static_cast<QWidget*>(reinterpret_cast<EngineView*>(view));
#endif
}

void cv_engine_set_next_frame_callback(CvEngine* engine, CvFrameCallback callback, void* user_data)
{
    if (engine)
        toEngine(engine)->setNextFrameCallback(callback, user_data);
}

void cv_engine_reload_system_fonts(CvEngine* engine)
{
    if (engine)
        toEngine(engine)->reloadSystemFonts();
}

CvPluginRegistrar* cv_engine_get_registrar(CvEngine* engine, const char* plugin_name)
{
    if (!engine || !plugin_name)
        return nullptr;
    return toEngine(engine)->registrar(plugin_name);
}

CvMessenger* cv_registrar_get_messenger(CvPluginRegistrar* registrar)
{
    // The messenger is the engine's own, shared by every registrar of that engine.
    return registrar ? reinterpret_cast<CvMessenger*>(registrar->messenger) : nullptr;
}

void cv_registrar_set_destroy_callback(CvPluginRegistrar* registrar, CvRegistrarDestroyed callback, void* user_data)
{
    if (!registrar)
        return;
    // A second call replaces the first; the engine's destructor calls whichever was set last.
    registrar->onDestroyed = callback;
    registrar->destroyedUserData = user_data;
}

void cv_registrar_set_first_frame_callback(CvPluginRegistrar* registrar, CvFrameCallback callback, void* user_data)
{
    // A null callback is ignored rather than queued.
    if (registrar && registrar->engine && callback)
        registrar->engine->callAfterFirstFrameShown(callback, user_data);
}

void cv_messenger_set_handler(CvMessenger* messenger, const char* channel, CvMessageHandler handler, void* user_data)
{
    if (messenger && channel)
        reinterpret_cast<cv::engine::Messenger*>(messenger)->setHandler(QString::fromUtf8(channel), handler, user_data);
}

void cv_messenger_send(CvMessenger* messenger, const char* channel, const uint8_t* message, size_t length)
{
    if (!messenger || !channel)
        return;
    reinterpret_cast<cv::engine::Messenger*>(messenger)->post(
        QString::fromUtf8(channel),
        QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(message ? length : 0)));
}

void cv_reply_success(CvReply* reply, const uint8_t* data, size_t length)
{
    if (!reply)
        return;
    cv::engine::ChannelReply answer;
    answer.ok = true;
    answer.data = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(data ? length : 0));
    complete(reply, std::move(answer));
}

void cv_reply_error(CvReply* reply, const char* code, const char* message)
{
    if (!reply)
        return;
    cv::engine::ChannelReply answer;
    // A null code is sent as "unknown".
    answer.errorCode = QString::fromUtf8(code ? code : "unknown");
    if (message)
        answer.errorMessage = QString::fromUtf8(message);
    complete(reply, std::move(answer));
}

} // extern "C"
