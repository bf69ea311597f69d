// The engine's Windows side: what a Win32 host calls besides the common C interface.
// Built only with a Windows Qt.
#include "EngineView.h"
#include "ViewController.h"

#include <corvalind/engine/engine.h>

#include <shellscalingapi.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

namespace cv::engine {

// Qt creates a view without a parent as a top-level window; the host reparents it
// with SetParent and leaves its style alone, so the view must already be a child.
void prepareForWin32Parent(EngineView& view)
{
    view.setWindowFlags(Qt::FramelessWindowHint);
    const HWND window = reinterpret_cast<HWND>(view.winId());
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);
    style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    SetWindowLongPtrW(window, GWL_STYLE, style);
}

} // namespace cv::engine

extern "C" {

bool cv_view_controller_handle_top_level_message(CvViewController*, HWND, UINT, WPARAM, LPARAM, LRESULT*)
{
    // Qt's own windows receive their messages directly; nothing of the host's
    // top-level window needs the engine's answer.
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
