#include "HostUtilities.h"

#include <corvalind/engine/engine.h>

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <iostream>

namespace {

constexpr size_t kMaxTextUnits = 32767;

}  // namespace

void OpenDebugConsole() {
    if (!AllocConsole()) {
        return;
    }
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio(true);
    cv_resync_output_streams();
}

std::vector<std::string> CommandLineArgumentsUtf8() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) {
        return {};
    }
    std::vector<std::string> converted;
    for (int i = 1; i < count; ++i) {
        converted.push_back(Utf16ToUtf8(arguments[i]));
    }
    LocalFree(arguments);
    return converted;
}

std::string Utf16ToUtf8(const wchar_t* text) {
    if (!text) {
        return {};
    }
    int length = static_cast<int>(wcsnlen(text, kMaxTextUnits));
    int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::string converted(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, converted.data(), size, nullptr, nullptr) ==
        0) {
        return {};
    }
    return converted;
}
