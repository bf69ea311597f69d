#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Sets a desktop-window-manager attribute of a window. Replaceable so that tests can
// see the title-bar theme, which Wine accepts without effect.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD size);
extern WindowAttributeSetter window_attribute_setter;

// Base of the host's top-level window: a DPI-scaled, themed window whose one child
// (the content) fills the client area. Derived classes hook in through HandleMessage,
// OnOpened and OnDisposing.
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
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden; origin and size are in units of 96 dots per inch.
    // True when the window exists and OnOpened agreed.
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

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool quit_when_closed = false;
    HWND window_handle = nullptr;
    HWND content_handle = nullptr;
};
