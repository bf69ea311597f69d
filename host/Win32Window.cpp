#include "Win32Window.h"

#include <corvalind/engine/engine.h>

#include <dwmapi.h>

WindowAttributeSetter window_attribute_setter = &DwmSetWindowAttribute;

namespace {

constexpr const wchar_t* kWindowClassName = L"HOST_RUNNER_WIN32_WINDOW";
constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kAppsUseLightTheme = L"AppsUseLightTheme";
// Older SDK headers lack the name of this attribute.
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr int kIconResource = 101;

// Main thread only.
int active_window_count = 0;
bool class_registered = false;

void RegisterWindowClass(WNDPROC procedure) {
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClassName;
    RegisterClassW(&window_class);
}

// Lets Windows scale the title bar and frame with the DPI. Looked up at run time
// because older versions of Windows lack it.
void EnableNonClientScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) {
        return;
    }
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable) {
        enable(window);
    }
    FreeLibrary(user32);
}

// Gives the title bar the dark or light look of the personalisation setting; an
// unreadable setting leaves it as it is.
void ApplyThemePreference(HWND window) {
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightTheme, RRF_RT_REG_DWORD, nullptr, &light,
                     &size) != ERROR_SUCCESS) {
        return;
    }
    BOOL dark = light == 0 ? TRUE : FALSE;
    window_attribute_setter(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

int Scale(int64_t value, double scale) {
    return static_cast<int>(static_cast<double>(value) * scale);
}

}  // namespace

Win32Window::Win32Window() {
    ++active_window_count;
}

Win32Window::~Win32Window() {
    --active_window_count;
    Dispose();
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size) {
    Dispose();

    if (!class_registered) {
        RegisterWindowClass(&Win32Window::WindowProcedure);
        class_registered = true;
    }

    HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    double scale = static_cast<double>(cv_get_dpi_for_monitor(monitor)) / 96.0;

    HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                                  Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        return false;
    }
    ApplyThemePreference(window);
    return OnOpened();
}

void Win32Window::Dispose() {
    OnDisposing();
    if (window_handle) {
        DestroyWindow(window_handle);
        window_handle = nullptr;
    }
    if (active_window_count == 0) {
        // Refused while a window of the class still exists (inside its WM_DESTROY);
        // the Dispose that destroyed that window repeats it once the window is gone.
        UnregisterClassW(kWindowClassName, nullptr);
        class_registered = false;
    }
}

RECT Win32Window::ClientRect() const {
    RECT rect{};
    GetClientRect(window_handle, &rect);
    return rect;
}

void Win32Window::AttachContent(HWND content) {
    content_handle = content;
    SetParent(content, window_handle);
    RECT rect = ClientRect();
    MoveWindow(content, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    SetFocus(content);
}

void Win32Window::SetQuitWhenClosed(bool value) {
    quit_when_closed = value;
}

bool Win32Window::Reveal() {
    return ShowWindow(window_handle, SW_SHOWNORMAL) != FALSE;
}

bool Win32Window::OnOpened() {
    return true;
}

void Win32Window::OnDisposing() {}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableNonClientScaling(window);
        self->window_handle = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        window_handle = nullptr;
        Dispose();
        if (quit_when_closed) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_SIZE: {
        RECT rect{};
        GetClientRect(window, &rect);
        if (content_handle) {
            MoveWindow(content_handle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (content_handle) {
            SetFocus(content_handle);
        }
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyThemePreference(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
