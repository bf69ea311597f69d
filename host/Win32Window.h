#pragma once

#include "WindowHandle.h"

#include <windows.h>

#include <cstdint>
#include <string>

// Sets a desktop-window-manager attribute of a window. Replaceable so that tests can
// see the title-bar theme, which Wine accepts without effect.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD size);
extern WindowAttributeSetter windowAttributeSetter;

// Base of the host's top-level window: a DPI-scaled, themed window whose one child
// (the content) fills the client area, which is never made smaller than the app's
// minimum. Derived classes hook in through HandleMessage, OnOpened and OnDisposing.
class Win32Window {
public:
    struct Point {
        int32_t x;
        int32_t y;
    };
    struct Size {
        uint32_t width;
        uint32_t height;
    };

    Win32Window();
    // Runs none of the hooks: a derived class releases what it owns in its own
    // destructor, and the window's last messages go to the default procedure.
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden; origin and size are in units of 96 dots per inch.
    // True when the window class is registered, the window exists and OnOpened agreed.
    bool Open(const std::wstring& title, const Point& origin, const Size& size);
    void Dispose();

    RECT ClientRect() const;
    // Makes the content the child that fills the client area and has the focus.
    void AttachContent(HWND content);
    void SetQuitWhenClosed(bool value);
    // True when the window was visible before.
    bool Reveal();

protected:
    // What a derived class does not handle it passes on to this one.
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnOpened();
    virtual void OnDisposing();

    HWND windowHandle() const { return window_.get(); }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Destroys the window and gives up the class when no window object is left.
    void destroyWindow();

    bool quitWhenClosed_ = false;
    WindowHandle window_;
    // The engine's, not ours: it goes with its owner or with the window it is a child of.
    HWND content_ = nullptr;
};
