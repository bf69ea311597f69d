#include "HostWindow.h"

#include "RegisterPluginSet.h"

HostWindow::HostWindow(const EngineProject& project) : project(project) {}

HostWindow::~HostWindow() {
    view_controller.reset();
}

bool HostWindow::OnOpened() {
    if (!Win32Window::OnOpened()) {
        return false;
    }
    RECT frame = ClientRect();
    view_controller = ViewController::Create(frame.right - frame.left, frame.bottom - frame.top, project);
    if (!view_controller->Engine() || !view_controller->View()) {
        return false;
    }
    RegisterPluginSet(view_controller->Engine());
    AttachContent(view_controller->NativeWindow());
    view_controller->SetNextFrameCallback([this] { Reveal(); });
    view_controller->ForceRedraw();
    return true;
}

void HostWindow::OnDisposing() {
    // Cleared before the engine goes, so messages sent while it ends skip it.
    std::unique_ptr<ViewController> ending = std::move(view_controller);
    ending.reset();
    Win32Window::OnDisposing();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (view_controller) {
        if (std::optional<LRESULT> result = view_controller->HandleTopLevelMessage(window, message, wparam, lparam)) {
            return *result;
        }
    }
    if (message == WM_FONTCHANGE && view_controller) {
        view_controller->ReloadSystemFonts();
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
