// The engine's Windows side: what a Win32 host calls besides the common C interface.
// Built only with a Windows Qt.
#include "EngineView.h"
#include "ViewController.h"

#include <corvalind/engine/engine.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <windows.h>
#include <shellscalingapi.h>

#include <cstdio>
#include <iostream>

namespace {

// Qt keeps each screen's origin in device pixels and scales only its size, so the
// origin names the monitor.
QScreen* screenOfMonitor(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return nullptr;
    const QPoint origin(info.rcMonitor.left, info.rcMonitor.top);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen->geometry().topLeft() == origin)
            return screen;
    }
    return nullptr;
}

// Qt learns of a move to another monitor only for windows of its own; the host's window
// is foreign to it, so the view's screen, and with it its scale, follows from here.
void followMonitor(CvViewController& controller, HMONITOR monitor)
{
    if (!controller.hostWindow)
        return;
    QScreen* screen = screenOfMonitor(monitor);
    if (screen && controller.hostWindow->screen() != screen)
        controller.hostWindow->setScreen(screen);
}

} // namespace

extern "C" {

void cv_view_controller_set_parent_window(CvViewController* controller, HWND parent)
{
    if (!controller || !controller->view || !parent || controller->hostWindow)
        return;
    std::unique_ptr<QWindow> host(QWindow::fromWinId(reinterpret_cast<WId>(parent)));
    if (!host)
        return;
    controller->hostWindow = std::move(host);
    followMonitor(*controller, MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST));

    // Qt's own way into a foreign window: it makes the view's window a child and keeps
    // its position relative to the parent from then on.
    cv::engine::EngineView& view = *controller->view;
    view.winId();
    view.windowHandle()->setParent(controller->hostWindow.get());

    // The view fills the host's client area, which Windows measures in device pixels.
    RECT client{};
    GetClientRect(parent, &client);
    const qreal ratio = controller->hostWindow->devicePixelRatio();
    view.setGeometry(0, 0, qRound((client.right - client.left) / ratio), qRound((client.bottom - client.top) / ratio));
}

bool cv_view_controller_handle_top_level_message(CvViewController* controller, HWND window, UINT message, WPARAM, LPARAM lparam,
                                                 LRESULT*)
{
    if (!controller)
        return false;
    switch (message) {
    case WM_DPICHANGED:
        // Windows sends it to top-level windows only. The host's window takes the
        // suggested rectangle next, and its resize moves the view, which by then is on
        // the new screen and scales with it.
        followMonitor(*controller, MonitorFromRect(reinterpret_cast<const RECT*>(lparam), MONITOR_DEFAULTTONEAREST));
        break;
    case WM_MOVE:
        // A monitor of the same scale: no DPI change, but the view's screen changes.
        followMonitor(*controller, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
        break;
    default:
        break;
    }
    // Qt's own windows receive their messages directly; the host handles these too.
    return false;
}

UINT cv_get_dpi_for_monitor(HMONITOR monitor)
{
    UINT x = 96;
    UINT y = 96;
    if (monitor && GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) == S_OK)
        return x;
    return 96;
}

void cv_resync_output_streams(void)
{
    // The C runtime's streams now write to the new console; reset the C++ streams that
    // may have failed before it existed.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::clog.clear();
    std::fflush(stdout);
    std::fflush(stderr);
}

} // extern "C"
