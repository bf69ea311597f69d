// Opens the debug console as the host does under a debugger, writes to both standard
// streams and reads the console back. The exit code holds what went wrong, bit by bit.
#include "HostUtilities.h"
#include "TestEngineControl.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    // Started without a console of its own, as from the desktop.
    FreeConsole();
    OpenDebugConsole();

    std::printf("standard-output-text\n");
    std::fflush(stdout);
    std::fprintf(stderr, "standard-error-text\n");
    std::cout << "output-stream-text" << std::endl;
    std::cerr << "error-stream-text" << std::endl;

    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &buffer)) {
        return 1;
    }
    std::wstring shown(static_cast<size_t>(buffer.dwSize.X) * 8, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), COORD{0, 0}, &read);
    shown.resize(read);

    int failures = 0;
    if (shown.find(L"standard-output-text") == std::wstring::npos) {
        failures |= 2;
    }
    if (shown.find(L"standard-error-text") == std::wstring::npos) {
        failures |= 4;
    }
    if (shown.find(L"output-stream-text") == std::wstring::npos || shown.find(L"error-stream-text") == std::wstring::npos) {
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
