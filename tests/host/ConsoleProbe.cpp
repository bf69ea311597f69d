// Sets up a console as the host does, writes to both standard streams and reads the
// console back. The exit code holds what went wrong, bit by bit.
//
//   console_probe            a console of its own, as the host opens under a debugger
//   console_probe attached   a console reached as the host reaches its parent's. Wine
//                            refuses to attach, so a new console stands in for it; and
//                            its runtime cannot reopen a stream that had no handle at
//                            start-up (Windows' can), so standard output, started on a
//                            file, is taken as one that led nowhere.
#include "HostUtilities.h"
#include "TestEngineControl.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::wstring consoleText()
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &buffer)) {
        return {};
    }
    std::wstring shown(static_cast<size_t>(buffer.dwSize.X) * 8, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), COORD{0, 0}, &read);
    shown.resize(read);
    CloseHandle(console);
    return shown;
}

bool shows(const std::wstring& console, const wchar_t* text)
{
    return console.find(text) != std::wstring::npos;
}

} // namespace

int main(int argc, char** argv)
{
    const bool attached = argc > 1 && std::string(argv[1]) == "attached";
    StandardHandles atStart = startupStandardHandles();
    if (attached) {
        atStart.output = nullptr;
    }
    // Without a console, as a GUI program starts.
    FreeConsole();
    if (attached) {
        AllocConsole();
        connectAttachedConsole(atStart);
    } else {
        OpenDebugConsole();
    }

    std::printf("standard-output-text\n");
    std::fflush(stdout);
    std::fprintf(stderr, "standard-error-text\n");
    std::cout << "output-stream-text" << std::endl;
    std::cerr << "error-stream-text" << std::endl;

    std::wstring console = consoleText();
    if (console.empty()) {
        return 1;
    }
    // A standard error that was connected at start-up (redirected) stays where it led.
    const bool errorStays = attached && isConnectedHandle(atStart.error);
    int failures = 0;
    if (!shows(console, L"standard-output-text")) {
        failures |= 2;
    }
    if (shows(console, L"standard-error-text") == errorStays) {
        failures |= 4;
    }
    if (!shows(console, L"output-stream-text") || shows(console, L"error-stream-text") == errorStays) {
        failures |= 8;
    }
    bool resynced = false;
    for (size_t i = 0; i < cv_test_engine_event_count(); ++i) {
        resynced = resynced || std::string(cv_test_engine_event(i)) == "resync-output-streams";
    }
    if (!resynced) {
        failures |= 16;
    }
    return failures;
}
