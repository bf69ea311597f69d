/*
 * Wraps the engine's C view-controller API. create builds an engine description from the project,
 * hands it to the engine and owns the returned handle, which the destructor destroys along with
 * the engine and its view. The accessors that reach the engine check for a missing controller or
 * engine first. The next-frame callback is stored here and given to the engine as a plain
 * function, with this object as its user data.
 */
#include "ViewController.h"

std::unique_ptr<ViewController> ViewController::create(int width, int height, const EngineProject& project)
{
    // The engine copies what it needs, so the description may go afterwards.
    const EngineDescription description(project);
    return std::unique_ptr<ViewController>(new ViewController(cv_view_controller_create(width, height, description.get())));
}

ViewController::ViewController(CvViewController* controller) : controller_(controller) {}

ViewController::~ViewController()
{
    cv_view_controller_destroy(controller_);
}

CvEngine* ViewController::engine() const
{
    return controller_ ? cv_view_controller_get_engine(controller_) : nullptr;
}

CvView* ViewController::view() const
{
    return controller_ ? cv_view_controller_get_view(controller_) : nullptr;
}

HWND ViewController::nativeWindow() const
{
    CvView* shown = view();
    return shown ? static_cast<HWND>(cv_view_get_native_window(shown)) : nullptr;
}

std::string ViewController::error() const
{
    const char* reason = cv_view_controller_error(controller_);
    return reason ? reason : "";
}

void ViewController::setParentWindow(HWND parent)
{
    cv_view_controller_set_parent_window(controller_, parent);
}

void ViewController::forceRedraw()
{
    cv_view_controller_force_redraw(controller_);
}

std::optional<LRESULT> ViewController::handleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (controller_ && cv_view_controller_handle_top_level_message(controller_, window, message, wparam, lparam, &result)) {
        return result;
    }
    return std::nullopt;
}

void ViewController::reloadSystemFonts()
{
    if (CvEngine* running = engine()) {
        cv_engine_reload_system_fonts(running);
    }
}

void ViewController::setNextFrameCallback(std::function<void()> callback)
{
    CvEngine* running = engine();
    if (!running) {
        return;
    }
    // Stored only when there is a running engine; otherwise the callback is never called.
    nextFrameCallback_ = std::move(callback);
    cv_engine_set_next_frame_callback(running, &ViewController::onNextFrame, this);
}

void ViewController::onNextFrame(void* userData)
{
    auto* self = static_cast<ViewController*>(userData);
    // The engine drops its callback after calling it; so do we.
    std::function<void()> callback = std::move(self->nextFrameCallback_);
    // A moved-from std::function is valid but unspecified, so it is emptied explicitly. Because it
    // is taken out before the call, the callback may set a new one without losing it.
    self->nextFrameCallback_ = nullptr;
    if (callback) {
        callback();
    }
}
