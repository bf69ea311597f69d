/*
 * Clears the stored handle before calling DestroyWindow; resetting to the handle already held
 * destroys nothing.
 */
#include "WindowHandle.h"

#include <utility>

WindowHandle::WindowHandle(HWND window) : window_(window) {}

WindowHandle::~WindowHandle()
{
    reset();
}

void WindowHandle::reset(HWND window)
{
    HWND previous = std::exchange(window_, window);
    if (previous && previous != window) {
        DestroyWindow(previous);
    }
}

HWND WindowHandle::release()
{
    return std::exchange(window_, nullptr);
}
