#include "EngineProject.h"
#include "HostUtilities.h"
#include "HostWindow.h"

#include <windows.h>
#include <objbase.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // A console only when started from one, or under a debugger for its output.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        OpenDebugConsole();
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Relative on purpose: the engine resolves them against the executable's folder.
    EngineProject project;
    project.assets_path = L"data\\app_assets";
    project.icu_data_path = L"data\\icudtl.dat";
    project.app_library_path = L"data\\app.so";
    project.entry_arguments = CommandLineArgumentsUtf8();

    HostWindow window(project);
    if (!window.Open(L"Corvalind", {10, 10}, {1280, 720})) {
        return 1;
    }
    window.SetQuitWhenClosed(true);

    // Every window of the thread, not only ours: the engine's view and the
    // document client's message-only window are served here too.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return 0;
}
