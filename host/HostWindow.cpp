#include "HostWindow.h"

#include "RegisterPluginSet.h"

HostWindow::HostWindow(const EngineProject& project) : project_(project) {}

HostWindow::~HostWindow() {
    view_controller_.reset();
}

std::string HostWindow::startFailure() const {
    return view_controller_ ? view_controller_->error() : std::string();
}

bool HostWindow::OnOpened() {
    if (!Win32Window::OnOpened()) {
        return false;
    }
    RECT frame = ClientRect();
    view_controller_ = ViewController::create(frame.right - frame.left, frame.bottom - frame.top, project_);
    if (!view_controller_->engine() || !view_controller_->view()) {
        return false;
    }
    RegisterPluginSet(view_controller_->engine());
    // The engine's toolkit must know its view is our child, or it keeps treating the
    // view as a window of its own: stale screen positions, no DPI changes.
    view_controller_->setParentWindow(windowHandle());
    AttachContent(view_controller_->nativeWindow());
    view_controller_->setNextFrameCallback([this] { Reveal(); });
    view_controller_->forceRedraw();
    return true;
}

void HostWindow::OnDisposing() {
    // Cleared before the engine goes, so messages sent while it ends skip it.
    std::unique_ptr<ViewController> ending = std::move(view_controller_);
    ending.reset();
    Win32Window::OnDisposing();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (view_controller_) {
        if (std::optional<LRESULT> result = view_controller_->handleTopLevelMessage(window, message, wparam, lparam)) {
            return *result;
        }
    }
    if (message == WM_FONTCHANGE && view_controller_) {
        view_controller_->reloadSystemFonts();
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
