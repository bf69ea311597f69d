#pragma once

#include "EngineProject.h"
#include "ViewController.h"
#include "Win32Window.h"

#include <memory>
#include <string>

// The top-level window that hosts the UI engine's view and shows itself once the
// engine's first frame is ready.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(const EngineProject& project);
    ~HostWindow() override;

    // Why the engine or its view could not be made, in UTF-8; empty while no engine
    // was asked for, or when both were made.
    std::string startFailure() const;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnOpened() override;
    void OnDisposing() override;

private:
    EngineProject project_;
    std::unique_ptr<ViewController> viewController_;
};
