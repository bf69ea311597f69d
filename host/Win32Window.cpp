#include "Win32Window.h"

#include "WindowClass.h"

#include <corvalind/engine/engine.h>

#include <dwmapi.h>

WindowAttributeSetter windowAttributeSetter = &DwmSetWindowAttribute;

namespace {

constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kAppsUseLightTheme = L"AppsUseLightTheme";
// Older SDK headers lack the name of this attribute.
constexpr DWORD kUseImmersiveDarkMode = 20;
// The app's minimum size, in units of 96 dots per inch: every page stays whole at it.
// The Linux runner takes the same from the app's layout.
constexpr Win32Window::Size kMinimumContentSize{480, 420};

// Gives the title bar the dark or light look of the personalisation setting; an
// unreadable setting leaves it as it is.
void ApplyThemePreference(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightTheme, RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS) {
        return;
    }
    BOOL dark = light == 0 ? TRUE : FALSE;
    windowAttributeSetter(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

int scaled(int64_t value, double scale)
{
    return static_cast<int>(static_cast<double>(value) * scale);
}

// The scaling of the title bar and frame, a window's own DPI and the frame for it come
// from functions that Windows 10 gained in version 1607: looked up at run time, once,
// because older versions of Windows lack them.
struct DpiFunctions {
    using EnableNonClientScaling = BOOL(WINAPI*)(HWND);
    using DpiForWindow = UINT(WINAPI*)(HWND);
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    EnableNonClientScaling enableNonClientScaling = nullptr;
    DpiForWindow dpiForWindow = nullptr;
    AdjustForDpi adjustForDpi = nullptr;
};

const DpiFunctions& windowDpiFunctions()
{
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            found.enableNonClientScaling = reinterpret_cast<DpiFunctions::EnableNonClientScaling>(
                reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
            found.dpiForWindow =
                reinterpret_cast<DpiFunctions::DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
            found.adjustForDpi = reinterpret_cast<DpiFunctions::AdjustForDpi>(
                reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
        }
        return found;
    }();
    return functions;
}

// Lets Windows scale the title bar and frame with the DPI.
void enableNonClientScaling(HWND window)
{
    if (const DpiFunctions::EnableNonClientScaling enable = windowDpiFunctions().enableNonClientScaling) {
        enable(window);
    }
}

// The outer size whose client area is the minimum content size at the window's DPI.
POINT minimumTrackSize(HWND window)
{
    const DpiFunctions& functions = windowDpiFunctions();
    UINT dpi = functions.dpiForWindow ? functions.dpiForWindow(window) : 0;
    if (dpi == 0) {
        dpi = cv_get_dpi_for_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    }
    const double scale = static_cast<double>(dpi) / 96.0;
    RECT frame{0, 0, scaled(kMinimumContentSize.width, scale), scaled(kMinimumContentSize.height, scale)};
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    if (!functions.adjustForDpi || !functions.adjustForDpi(&frame, style, FALSE, extendedStyle, dpi)) {
        AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    }
    return POINT{frame.right - frame.left, frame.bottom - frame.top};
}

void fillClientArea(HWND window, HWND content)
{
    RECT rect{};
    GetClientRect(window, &rect);
    MoveWindow(content, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

} // namespace

Win32Window::Win32Window()
{
    WindowClass::forThisProcess().addWindow();
}

Win32Window::~Win32Window()
{
    WindowClass::forThisProcess().removeWindow();
    const bool hadWindow = static_cast<bool>(window_);
    if (hadWindow) {
        // The derived part is gone already: the messages of the window's end go to the
        // default procedure, and the end is told here instead.
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    }
    destroyWindow();
    if (hadWindow && quitWhenClosed_) {
        PostQuitMessage(0);
    }
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size)
{
    Dispose();
    if (!WindowClass::forThisProcess().ensureRegistered(&Win32Window::WindowProcedure)) {
        return false;
    }

    HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    double scale = static_cast<double>(cv_get_dpi_for_monitor(monitor)) / 96.0;

    HWND window = CreateWindowExW(0, WindowClass::kName, title.c_str(), WS_OVERLAPPEDWINDOW, scaled(origin.x, scale),
                                  scaled(origin.y, scale), scaled(size.width, scale), scaled(size.height, scale), nullptr,
                                  nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        return false;
    }
    ApplyThemePreference(window);
    return OnOpened();
}

void Win32Window::Dispose()
{
    OnDisposing();
    destroyWindow();
}

void Win32Window::destroyWindow()
{
    // Its WM_DESTROY arrives inside.
    window_.reset();
    WindowClass::forThisProcess().unregisterIfUnused();
}

RECT Win32Window::ClientRect() const
{
    RECT rect{};
    GetClientRect(window_.get(), &rect);
    return rect;
}

void Win32Window::AttachContent(HWND content)
{
    content_ = content;
    // An engine that made its view our child through its own toolkit keeps that link
    // as the toolkit set it up.
    if (GetParent(content) != window_.get()) {
        SetParent(content, window_.get());
    }
    fillClientArea(window_.get(), content);
    SetFocus(content);
}

void Win32Window::SetQuitWhenClosed(bool value)
{
    quitWhenClosed_ = value;
}

bool Win32Window::Reveal()
{
    return ShowWindow(window_.get(), SW_SHOWNORMAL) != FALSE;
}

bool Win32Window::OnOpened()
{
    return true;
}

void Win32Window::OnDisposing() {}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientScaling(window);
        self->window_.reset(window);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        window_.release();
        // A child goes with its parent.
        content_ = nullptr;
        Dispose();
        if (quitWhenClosed_) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_SIZE:
        if (content_) {
            fillClientArea(window, content_);
        }
        return 0;
    case WM_ACTIVATE:
        if (content_) {
            SetFocus(content_);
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
    case WM_GETMINMAXINFO:
        // No smaller than the app's minimum, so that no page is cut; the rest as Windows
        // filled it in.
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = minimumTrackSize(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
