#include "ProgramRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A safety net for a hanging program, far above the time a run takes.
constexpr DWORD kRunLimitMilliseconds = 60000;

std::wstring UniqueLogFile() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t file[MAX_PATH];
    GetTempFileNameW(folder, L"cve", 0, file);
    return file;
}

}  // namespace

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

ProgramRun ProgramRun::Start(const std::wstring& arguments,
                             const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                             const std::wstring& program_name) {
    ProgramRun run;
    run.log_file_ = UniqueLogFile();
    std::wstring program = TestProgramFolder() + program_name;
    std::wstring command_line = L"\"" + program + L"\"";
    if (!arguments.empty()) {
        command_line += L" " + arguments;
    }

    // The child inherits this process's environment with the variables set meanwhile.
    std::vector<std::pair<std::wstring, std::wstring>> variables = environment;
    variables.emplace_back(L"CORVALIND_TEST_ENGINE_LOG", run.log_file_);
    for (const auto& [name, value] : variables) {
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring writable = command_line;
    if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        TestProgramFolder().c_str(), &startup, &run.process_)) {
        run.process_ = {};
    }
    for (const auto& [name, value] : variables) {
        SetEnvironmentVariableW(name.c_str(), nullptr);
    }
    return run;
}

ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : process_(std::exchange(other.process_, {})), log_file_(std::move(other.log_file_)) {}

ProgramRun::~ProgramRun() {
    if (process_.hProcess) {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    if (!log_file_.empty()) {
        DeleteFileW(log_file_.c_str());
    }
}

std::optional<DWORD> ProgramRun::Wait() {
    if (!process_.hProcess) {
        return std::nullopt;
    }
    if (WaitForSingleObject(process_.hProcess, kRunLimitMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 255);
        WaitForSingleObject(process_.hProcess, INFINITE);
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::vector<std::string> ProgramRun::Events() const {
    std::vector<std::string> events;
    std::ifstream log(std::filesystem::path(log_file_), std::ios::binary);
    for (std::string line; std::getline(log, line);) {
        events.push_back(line);
    }
    return events;
}

std::vector<std::string> EventsStartingWith(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> matching;
    for (const std::string& event : events) {
        if (event.rfind(prefix, 0) == 0) {
            matching.push_back(event);
        }
    }
    return matching;
}
