#pragma once

#include <windows.h>

// The window class of the host's top-level windows. It is registered by the first Open
// and unregistered once no window object is left; one per process, used on the main
// thread only.
class WindowClass {
public:
    static constexpr const wchar_t* kName = L"HOST_RUNNER_WIN32_WINDOW";

    static WindowClass& forThisProcess();

    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    // Window objects, counted from their construction to their destruction.
    void addWindow();
    void removeWindow();

    // Registers the class with procedure unless it is registered; false when Windows
    // refuses, for example because another class of the same name exists.
    bool ensureRegistered(WNDPROC procedure);
    // Unregisters the class when no window object is left. Windows refuses while a
    // window of the class still exists (inside that window's WM_DESTROY); the class then
    // stays registered, and a later call, once the window is gone, unregisters it.
    void unregisterIfUnused();

private:
    WindowClass() = default;

    int activeWindows_ = 0;
    bool registered_ = false;
};
