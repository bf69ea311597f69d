#include "HostWindow.h"

#include "RegisterPluginSet.h"

HostWindow::HostWindow(const EngineProject& project) : project_(project) {}

HostWindow::~HostWindow()
{
    viewController_.reset();
}

std::string HostWindow::startFailure() const
{
    return viewController_ ? viewController_->error() : std::string();
}

bool HostWindow::OnOpened()
{
    if (!Win32Window::OnOpened()) {
        return false;
    }
    RECT frame = ClientRect();
    viewController_ = ViewController::create(frame.right - frame.left, frame.bottom - frame.top, project_);
    if (!viewController_->engine() || !viewController_->view()) {
        return false;
    }
    RegisterPluginSet(viewController_->engine());
    // The engine's toolkit must know its view is our child, or it keeps treating the
    // view as a window of its own: stale screen positions, no DPI changes.
    viewController_->setParentWindow(windowHandle());
    AttachContent(viewController_->nativeWindow());
    viewController_->setNextFrameCallback([this] { Reveal(); });
    viewController_->forceRedraw();
    return true;
}

void HostWindow::OnDisposing()
{
    // Cleared before the engine goes, so messages sent while it ends skip it.
    std::unique_ptr<ViewController> ending = std::move(viewController_);
    ending.reset();
    Win32Window::OnDisposing();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (viewController_) {
        if (std::optional<LRESULT> result = viewController_->handleTopLevelMessage(window, message, wparam, lparam)) {
            return *result;
        }
    }
    if (message == WM_FONTCHANGE && viewController_) {
        viewController_->reloadSystemFonts();
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
