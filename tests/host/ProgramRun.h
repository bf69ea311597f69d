#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One run of a program from the folder of the test program (Corvalind.exe unless
// named), with the test engine's log in a file of its own.
class ProgramRun {
public:
    // arguments: the command line after the program's quoted path, as written.
    // environment: variables for the test engine, added to this process's own.
    static ProgramRun Start(const std::wstring& arguments,
                            const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                            const std::wstring& program_name = L"Corvalind.exe");

    ProgramRun(ProgramRun&& other) noexcept;
    ~ProgramRun();

    // The exit code, or none when the program had not ended within the time limit
    // (it is then ended).
    std::optional<DWORD> Wait();
    // The test engine's events, in order.
    std::vector<std::string> Events() const;

private:
    ProgramRun() = default;

    PROCESS_INFORMATION process_{};
    std::wstring log_file_;
};

// The folder of the running test program, with a trailing backslash.
std::wstring TestProgramFolder();

// The events that begin with prefix, in order.
std::vector<std::string> EventsStartingWith(const std::vector<std::string>& events, const std::string& prefix);
