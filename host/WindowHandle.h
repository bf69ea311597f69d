#pragma once

#include <windows.h>

// Owns a window and destroys it when it goes or is replaced. The handle is cleared
// before the window is destroyed, so the messages sent meanwhile see none.
class WindowHandle {
public:
    WindowHandle() = default;
    explicit WindowHandle(HWND window);
    ~WindowHandle();

    WindowHandle(const WindowHandle&) = delete;
    WindowHandle& operator=(const WindowHandle&) = delete;

    HWND get() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }

    // Destroys the window held, if any, and takes window.
    void reset(HWND window = nullptr);
    // Gives the window up without destroying it: for one that Windows is destroying.
    HWND release();

private:
    HWND window_ = nullptr;
};
