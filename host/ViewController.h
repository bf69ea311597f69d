#pragma once

#include "EngineProject.h"

#include <corvalind/engine/engine.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Owns the engine's view controller handle, and with it the engine and its view.
class ViewController {
public:
    // Never null; the engine or the view may be missing (see engine, view and error).
    // width and height are device pixels, as the client area of a window measures.
    static std::unique_ptr<ViewController> create(int width, int height, const EngineProject& project);
    ~ViewController();

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    CvEngine* engine() const;
    CvView* view() const;
    HWND nativeWindow() const;
    // Why the engine or the view is missing, in UTF-8; empty when both exist.
    std::string error() const;

    // Lets the engine make its view a child of parent through its own toolkit.
    void setParentWindow(HWND parent);
    void forceRedraw();
    // The result to return for the message when the engine consumed it.
    std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void reloadSystemFonts();
    // Called once, when the engine's next frame is ready.
    void setNextFrameCallback(std::function<void()> callback);

private:
    explicit ViewController(CvViewController* controller);
    static void onNextFrame(void* userData);

    CvViewController* controller_;
    std::function<void()> nextFrameCallback_;
};
