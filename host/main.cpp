#include "EngineProject.h"
#include "HostUtilities.h"
#include "HostWindow.h"

#include <windows.h>
#include <objbase.h>

#include <string>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    // A console only when started from one, or under a debugger for its output.
    const StandardHandles atStart = startupStandardHandles();
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        connectAttachedConsole(atStart);
    } else if (IsDebuggerPresent()) {
        OpenDebugConsole();
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Relative on purpose: the engine resolves them against the executable's folder.
    EngineProject project;
    project.assetsPath = L"data\\app_assets";
    project.icuDataPath = L"data\\icudtl.dat";
    project.appLibraryPath = L"data\\app.so";
    project.entryArguments = CommandLineArgumentsUtf8();

    std::string failure;
    {
        HostWindow window(project);
        if (window.Open(L"Corvalind", {10, 10}, {1280, 720})) {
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
        failure = window.startFailure();
    }
    // Told once the window and the engine's remains are gone, so nothing of them waits
    // behind the message box.
    reportStartFailure(failure.empty() ? "its window could not be created" : failure);
    return 1;
}
