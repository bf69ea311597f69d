#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a started program's standard output and error lead to.
enum class StandardStreams {
    inherited, // this process's, as Windows passes them on
    none,      // no handles and no console, as for a program started from the desktop
    toFiles,   // files of their own (output, errorOutput), and no console
};

// One run of a program from the folder of the test program (Corvalind.exe unless
// named), with the test engine's log in a file of its own.
class ProgramRun {
public:
    // arguments: the command line after the program's quoted path, as written.
    // environment: variables for the test engine, added to this process's own.
    static ProgramRun start(const std::wstring& arguments, const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                            const std::wstring& programName = L"Corvalind.exe",
                            StandardStreams streams = StandardStreams::inherited);

    ProgramRun(ProgramRun&& other) noexcept;
    ~ProgramRun();

    // The exit code, or none when the program had not ended within the time limit
    // (it is then ended).
    std::optional<DWORD> wait();
    // Waits for a message box of the program, as a reader would, and presses its OK
    // button. Its texts, one a line; none when no box came within the time limit or the
    // program ended first.
    std::optional<std::wstring> closeMessageBox();
    // The test engine's events, in order.
    std::vector<std::string> events() const;
    // What the program wrote to standard output and error (StandardStreams::toFiles).
    std::string output() const;
    std::string errorOutput() const;

private:
    ProgramRun() = default;

    PROCESS_INFORMATION process_{};
    std::wstring logFile_;
    std::wstring outputFile_;
    std::wstring errorFile_;
};

// The folder of the running test program, with a trailing backslash.
std::wstring testProgramFolder();

// The events that begin with prefix, in order.
std::vector<std::string> eventsStartingWith(const std::vector<std::string>& events, const std::string& prefix);
