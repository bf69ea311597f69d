/*
 * Keeps one process-wide record of the window class. Windows are counted from construction to
 * destruction, and the registration state is tracked, so the class is registered once and
 * unregistered only when the count is zero.
 */
#include "WindowClass.h"

namespace {

constexpr int kIconResource = 101;

} // namespace

WindowClass& WindowClass::forThisProcess()
{
    static WindowClass windowClass;
    return windowClass;
}

void WindowClass::addWindow()
{
    ++activeWindows_;
}

void WindowClass::removeWindow()
{
    --activeWindows_;
}

bool WindowClass::ensureRegistered(WNDPROC procedure)
{
    if (registered_) {
        return true;
    }
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kName;
    // A refused registration leaves registered_ false, so the next Open tries again.
    registered_ = RegisterClassW(&windowClass) != 0;
    return registered_;
}

void WindowClass::unregisterIfUnused()
{
    if (activeWindows_ != 0 || !registered_) {
        return;
    }
    registered_ = UnregisterClassW(kName, GetModuleHandleW(nullptr)) == FALSE;
}
