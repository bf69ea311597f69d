#include "WindowClass.h"

namespace {

constexpr int kIconResource = 101;

}  // namespace

WindowClass& WindowClass::forThisProcess() {
    static WindowClass window_class;
    return window_class;
}

void WindowClass::addWindow() {
    ++active_windows_;
}

void WindowClass::removeWindow() {
    --active_windows_;
}

bool WindowClass::ensureRegistered(WNDPROC procedure) {
    if (registered_) {
        return true;
    }
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kName;
    registered_ = RegisterClassW(&window_class) != 0;
    return registered_;
}

void WindowClass::unregisterIfUnused() {
    if (active_windows_ != 0 || !registered_) {
        return;
    }
    registered_ = UnregisterClassW(kName, GetModuleHandleW(nullptr)) == FALSE;
}
