/*
 * Runs one app library inside the engine. load finds the library and its entry point, start wires
 * the view's frame and shown listeners and queues the entry, and runEntry calls it with this
 * engine published as the current AppBinding. Registrars are kept per plugin name in creation
 * order, so the destructor can call their destroy callbacks in reverse. Next-frame callbacks fire
 * once per setting, and first-frame callbacks wait for the view to be shown, or are queued once it
 * has been.
 */
#include "Engine.h"

#include "EngineView.h"
#include "PluginRegistrar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaObject>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace cv::engine {

namespace {
// Set only when an entry point starts and left set afterwards, until that engine is destroyed;
// ensureInitialized reads it.
Engine* currentEngine = nullptr;

QString resolveAgainstExecutable(const QString& path)
{
    const QString normalised = QDir::fromNativeSeparators(path);
    if (QFileInfo(normalised).isAbsolute())
        return normalised;
    // A relative path such as "app/lib" becomes <executable folder>/app/lib, whatever the current
    // directory is.
    return QDir(QCoreApplication::applicationDirPath()).filePath(normalised);
}
} // namespace

AppBinding::~AppBinding() = default;

AppBinding& AppBinding::ensureInitialized()
{
    if (!currentEngine)
        throw std::logic_error("no engine is running this app");
    return *currentEngine;
}

Engine::Engine(ProjectConfig config) : config_(std::move(config)) {}

Engine::~Engine()
{
    if (currentEngine == this)
        currentEngine = nullptr;
    // Plugins free their state last registered first, as a stack unwinds.
    for (auto it = registrationOrder_.rbegin(); it != registrationOrder_.rend(); ++it) {
        const CvPluginRegistrar& registrar = *registrars_.at(*it);
        if (registrar.onDestroyed)
            registrar.onDestroyed(registrar.destroyedUserData);
    }
}

bool Engine::load(QString* error)
{
    const QString path = resolveAgainstExecutable(config_.appLibraryPath);
    // An empty path resolves to the executable's folder, which exists, so emptiness is checked on
    // its own.
    if (config_.appLibraryPath.isEmpty() || !QFileInfo::exists(path)) {
        *error = QStringLiteral("the app library %1 does not exist").arg(path);
        return false;
    }
    // Never unloaded: the app's code must outlive every object it made.
    QLibrary library(path);
    if (!library.load()) {
        *error = QStringLiteral("the app library %1 could not be loaded: %2").arg(path, library.errorString());
        return false;
    }
    const QString name = config_.entryPoint.isEmpty() ? QString::fromLatin1(CV_DEFAULT_ENTRY_POINT) : config_.entryPoint;
    entry_ = reinterpret_cast<CvAppEntryPoint>(library.resolve(name.toUtf8().constData()));
    if (!entry_) {
        *error = QStringLiteral("the app library %1 has no entry point %2").arg(path, name);
        return false;
    }
    return true;
}

void Engine::start(EngineView* view)
{
    view_ = view;
    view_->setFrameListener([this] { onFrameProduced(); });
    view_->setShownListener([this] {
        firstFrameShown_ = true;
        // std::exchange empties the list before the calls, so a callback that registers another
        // sees firstFrameShown_ true and queues it instead of appending to the list being walked.
        for (const auto& [callback, userData] : std::exchange(afterFirstFrameShown_, {}))
            callback(userData);
    });
    // Queued so the entry point runs on a later turn of the event loop, after
    // cv_view_controller_create has returned.
    QMetaObject::invokeMethod(this, &Engine::runEntry, Qt::QueuedConnection);
}

void Engine::runEntry()
{
    currentEngine = this;
    // Exceptions from the app are caught here so they never unwind into the event loop; their text
    // reaches entryFailed.
    try {
        entry_();
    } catch (const std::exception& e) {
        entryFailed(QString::fromUtf8(e.what()));
    } catch (...) {
        entryFailed(QStringLiteral("the entry point ended with an unknown error"));
    }
}

CvPluginRegistrar* Engine::registrar(const std::string& pluginName)
{
    auto it = registrars_.find(pluginName);
    if (it == registrars_.end()) {
        auto registrar = std::make_unique<CvPluginRegistrar>();
        registrar->pluginName = pluginName;
        registrar->engine = this;
        registrar->messenger = &messenger_;
        // Only a new name is added and recorded in registrationOrder_, so repeated lookups return
        // the same registrar without changing the order.
        it = registrars_.emplace(pluginName, std::move(registrar)).first;
        registrationOrder_.push_back(pluginName);
    }
    return it->second.get();
}

void Engine::setNextFrameCallback(CvFrameCallback callback, void* userData)
{
    frameCallback_ = callback;
    frameUserData_ = userData;
}

void Engine::onFrameProduced()
{
    // One call per setting: the callback is dropped before it runs.
    CvFrameCallback callback = frameCallback_;
    void* userData = frameUserData_;
    frameCallback_ = nullptr;
    frameUserData_ = nullptr;
    if (callback)
        callback(userData);
}

void Engine::callAfterFirstFrameShown(CvFrameCallback callback, void* userData)
{
    if (!firstFrameShown_) {
        afterFirstFrameShown_.emplace_back(callback, userData);
        return;
    }
    // Dropped with the engine when it ends first.
    QMetaObject::invokeMethod(
        this, [callback, userData] { callback(userData); }, Qt::QueuedConnection);
}

void Engine::reloadSystemFonts()
{
    // Qt keeps its own font list; telling every widget that the fonts changed makes it
    // resolve its font afresh and lay itself out again.
    QEvent event(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent changed(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &changed);
    }
}

QWidget* Engine::contentParent()
{
    return view_;
}

void Engine::runApp(std::unique_ptr<QWidget> root)
{
    // Without a view the root is destroyed when the unique_ptr goes out of scope.
    if (view_)
        view_->setContent(std::move(root));
}

void Engine::entryFailed(const QString& reason)
{
    const QString text = QStringLiteral("Corvalind could not start: %1").arg(reason);
    // Converted to the local 8-bit encoding for the console, and stderr is flushed so the line
    // appears even if the process ends soon after.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (view_)
        view_->showFailure(text);
}

} // namespace cv::engine
