/*
 * Win32 helpers for the host's start: binding the C standard streams to a console, reporting a
 * failed start, and converting text between UTF-16 and UTF-8. OpenDebugConsole and
 * connectAttachedConsole route each stream through reopenStream, with standard output first so
 * that standard error can fall back to sharing it. Both then resynchronise the C++ streams. The
 * command-line reader relies on Utf16ToUtf8, and the message box of reportStartFailure relies on
 * utf8ToUtf16.
 */
#include "HostUtilities.h"

#include <corvalind/engine/engine.h>

#include <io.h>
#include <shellapi.h>

#include <cwchar>
#include <iostream>

namespace {

constexpr size_t kMaxTextUnits = 32767;
// The console's output device; opening it succeeds only while the process has a console.
constexpr const char* kConsoleOutput = "CONOUT$";

} // namespace

void OpenDebugConsole()
{
    if (!AllocConsole()) {
        return;
    }
    StreamTarget output = reopenStream(stdout, kConsoleOutput, nullptr);
    reopenStream(stderr, kConsoleOutput, output == StreamTarget::closed ? nullptr : stdout);
    // Keeps std::cout and std::cerr writing through the reopened C streams.
    std::ios::sync_with_stdio(true);
    cv_resync_output_streams();
}

StreamTarget reopenStream(FILE* stream, const char* device, FILE* shareWith)
{
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, device, "w", stream) == 0) {
        return StreamTarget::device;
    }
    // The failed reopen has closed the stream; until it is open again, every write to
    // it would fail or reach a descriptor it no longer owns.
    if (freopen_s(&reopened, "NUL", "w", stream) != 0) {
        return StreamTarget::closed;
    }
    if (shareWith && shareWith != stream) {
        int from = _fileno(shareWith);
        int to = _fileno(stream);
        if (from >= 0 && to >= 0 && std::fflush(shareWith) == 0 && _dup2(from, to) == 0) {
            return StreamTarget::shared;
        }
    }
    return StreamTarget::discarded;
}

bool isConnectedHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    return GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

StandardHandles startupStandardHandles()
{
    return StandardHandles{GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
}

void connectAttachedConsole(const StandardHandles& atStart)
{
    bool reopened = false;
    if (!isConnectedHandle(atStart.output)) {
        reopenStream(stdout, kConsoleOutput, nullptr);
        reopened = true;
    }
    if (!isConnectedHandle(atStart.error)) {
        // When standard output was redirected and the console cannot be opened, standard error
        // follows that redirection instead of writing to NUL.
        reopenStream(stderr, kConsoleOutput, stdout);
        reopened = true;
    }
    if (!reopened) {
        return;
    }
    std::ios::sync_with_stdio(true);
    cv_resync_output_streams();
}

void reportStartFailure(const std::string& reason)
{
    const std::string text = "Corvalind could not start: " + reason;
    // Lost without a word when standard error leads nowhere, as from the desktop.
    std::fprintf(stderr, "%s\n", text.c_str());
    // Flushed before the modal message box, which blocks until it is dismissed.
    std::fflush(stderr);
    MessageBoxW(nullptr, utf8ToUtf16(text).c_str(), L"Corvalind", MB_OK | MB_ICONERROR);
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // A failed split gives the same empty list as a command line with no arguments.
    if (!arguments) {
        return {};
    }
    std::vector<std::string> converted;
    for (int i = 1; i < count; ++i) {
        converted.push_back(Utf16ToUtf8(arguments[i]));
    }
    // The array from CommandLineToArgvW must be freed with LocalFree; every string has been copied
    // out by now.
    LocalFree(arguments);
    return converted;
}

std::string Utf16ToUtf8(const wchar_t* text)
{
    if (!text) {
        return {};
    }
    int length = static_cast<int>(wcsnlen(text, kMaxTextUnits));
    // The first call measures and the second fills. With an explicit length the terminator is not
    // converted, so L"ab" gives size 2 and no trailing NUL. WC_ERR_INVALID_CHARS makes an unpaired
    // surrogate fail with 0.
    int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::string converted(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, converted.data(), size, nullptr, nullptr) == 0) {
        return {};
    }
    return converted;
}

std::wstring utf8ToUtf16(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    int length = static_cast<int>(text.size());
    // The same two-pass measuring; a size of 0 on failure gives an empty string.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring converted(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), size);
    return converted;
}
