#pragma once

#include "EngineProject.h"

#include <corvalind/engine/engine.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

// Owns the engine's view controller handle, and with it the engine and its view.
class ViewController {
public:
    // Never null; the engine or the view may be missing (see Engine and View).
    static std::unique_ptr<ViewController> Create(int width, int height, const EngineProject& project);
    ~ViewController();

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    CvEngine* Engine() const;
    CvView* View() const;
    HWND NativeWindow() const;

    void ForceRedraw();
    // The result to return for the message when the engine consumed it.
    std::optional<LRESULT> HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void ReloadSystemFonts();
    // Called once, when the engine's next frame is ready.
    void SetNextFrameCallback(std::function<void()> callback);

private:
    explicit ViewController(CvViewController* controller);
    static void OnNextFrame(void* user_data);

    CvViewController* controller_;
    std::function<void()> next_frame_callback_;
};
