/*
 * Starts one of the test programs as a child process, then lets a test wait for it, close its
 * message box and read what it left behind. start points the test engine's log at a fresh
 * temporary file through an environment variable. That variable is set in this process only around
 * CreateProcessW, so the child inherits it. start can also route the child's standard output and
 * error to temporary files of their own. The other members work on the saved process handles and
 * file paths, and the destructor closes the handles and deletes every file the run made.
 */
#include "ProgramRun.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A safety net for a hanging program, far above the time a run takes.
constexpr DWORD kRunLimitMilliseconds = 60000;
// How often a waiting test looks for the program's message box.
constexpr DWORD kLookAgainMilliseconds = 20;

// With 0 as the unique number, GetTempFileNameW creates an empty file under a new name in the
// temporary folder, so the name is taken before the child writes to it.
std::wstring uniqueTemporaryFile()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t file[MAX_PATH];
    GetTempFileNameW(folder, L"cve", 0, file);
    return file;
}

// Binary mode gives the bytes back as written, carriage returns included; a file that cannot be
// opened reads as an empty string.
std::string readWholeFile(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Inheritable so the child can receive it as a standard handle; CREATE_ALWAYS empties the reserved
// file, and the sharing flags let the test read it while it is open.
HANDLE inheritableFile(const std::wstring& path)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool hasClass(HWND window, const wchar_t* name)
{
    wchar_t found[64] = L"";
    GetClassNameW(window, found, 64);
    return std::wcscmp(found, name) == 0;
}

struct MessageBoxSearch {
    DWORD processId;
    HWND found;
};

// Stops the enumeration at the first visible window of the dialog class #32770, the class message
// boxes use, owned by the run's process.
BOOL CALLBACK findMessageBox(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<MessageBoxSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && IsWindowVisible(window) && hasClass(window, L"#32770")) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Goes through every child and appends each non-empty Static text followed by a newline.
BOOL CALLBACK collectStaticText(HWND child, LPARAM data)
{
    auto* text = reinterpret_cast<std::wstring*>(data);
    wchar_t buffer[1024] = L"";
    if (hasClass(child, L"Static") && GetWindowTextW(child, buffer, 1024) > 0) {
        *text += buffer;
        *text += L"\n";
    }
    return TRUE;
}

} // namespace

std::wstring testProgramFolder()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the trailing separator; when no separator is found, npos + 1 wraps to 0 and the result
    // is empty.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

ProgramRun ProgramRun::start(const std::wstring& arguments, const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                             const std::wstring& programName, StandardStreams streams)
{
    ProgramRun run;
    run.logFile_ = uniqueTemporaryFile();
    std::wstring program = testProgramFolder() + programName;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }

    // The child inherits this process's environment with the variables set meanwhile.
    std::vector<std::pair<std::wstring, std::wstring>> variables = environment;
    variables.emplace_back(L"CORVALIND_TEST_ENGINE_LOG", run.logFile_);
    for (const auto& [name, value] : variables) {
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // For none, hStdOutput and hStdError stay null, so the child starts with no standard handles
    // at all.
    if (streams != StandardStreams::inherited) {
        startup.dwFlags = STARTF_USESTDHANDLES;
    }
    if (streams == StandardStreams::toFiles) {
        run.outputFile_ = uniqueTemporaryFile();
        run.errorFile_ = uniqueTemporaryFile();
        startup.hStdOutput = inheritableFile(run.outputFile_);
        startup.hStdError = inheritableFile(run.errorFile_);
    }
    // CreateProcessW may write into its command-line argument, so it gets a modifiable copy.
    std::wstring writable = commandLine;
    // Without a console to inherit, as a program started from the desktop has none.
    DWORD flags = streams == StandardStreams::inherited ? 0 : DETACHED_PROCESS;
    // Handles are inherited only when there are files to hand over; the child runs in the test
    // program's folder.
    if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, streams == StandardStreams::toFiles, flags, nullptr,
                        testProgramFolder().c_str(), &startup, &run.process_)) {
        // A failed start leaves null handles, so wait and closeMessageBox return none.
        run.process_ = {};
    }
    // The child holds its own inherited copies, so this process closes its handles; null handles
    // and ones whose creation failed are skipped.
    for (HANDLE handle : {startup.hStdOutput, startup.hStdError}) {
        if (handle && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    // Removes the variables again, so that later runs do not inherit them.
    for (const auto& [name, value] : variables) {
        SetEnvironmentVariableW(name.c_str(), nullptr);
    }
    return run;
}

// exchange leaves the source with null process handles, so its destructor closes nothing.
ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : process_(std::exchange(other.process_, {})), logFile_(std::move(other.logFile_)), outputFile_(std::move(other.outputFile_)),
      errorFile_(std::move(other.errorFile_))
{
}

ProgramRun::~ProgramRun()
{
    if (process_.hProcess) {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    for (const std::wstring& file : {logFile_, outputFile_, errorFile_}) {
        if (!file.empty()) {
            DeleteFileW(file.c_str());
        }
    }
}

std::optional<DWORD> ProgramRun::wait()
{
    if (!process_.hProcess) {
        return std::nullopt;
    }
    if (WaitForSingleObject(process_.hProcess, kRunLimitMilliseconds) != WAIT_OBJECT_0) {
        // The process is ended with code 255 and awaited, so it is gone before the destructor
        // deletes its files.
        TerminateProcess(process_.hProcess, 255);
        WaitForSingleObject(process_.hProcess, INFINITE);
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::optional<std::wstring> ProgramRun::closeMessageBox()
{
    if (!process_.hProcess) {
        return std::nullopt;
    }
    ULONGLONG deadline = GetTickCount64() + kRunLimitMilliseconds;
    while (GetTickCount64() < deadline) {
        MessageBoxSearch search{process_.dwProcessId, nullptr};
        EnumWindows(&findMessageBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            std::wstring text;
            EnumChildWindows(search.found, &collectStaticText, reinterpret_cast<LPARAM>(&text));
            // The text is read before OK is posted; the post returns at once, and the box closes
            // in the child's own time.
            PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return text;
        }
        // Ends early, with no box to find, when the program ends.
        if (WaitForSingleObject(process_.hProcess, kLookAgainMilliseconds) == WAIT_OBJECT_0) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProgramRun::events() const
{
    std::vector<std::string> recorded;
    std::ifstream log(std::filesystem::path(logFile_), std::ios::binary);
    for (std::string line; std::getline(log, line);) {
        recorded.push_back(line);
    }
    return recorded;
}

std::string ProgramRun::output() const
{
    return outputFile_.empty() ? std::string() : readWholeFile(outputFile_);
}

std::string ProgramRun::errorOutput() const
{
    return errorFile_.empty() ? std::string() : readWholeFile(errorFile_);
}

std::vector<std::string> eventsStartingWith(const std::vector<std::string>& events, const std::string& prefix)
{
    std::vector<std::string> matching;
    for (const std::string& event : events) {
        // rfind starting at position 0 can only match at the start, so this is a prefix test; an
        // empty prefix matches every event.
        if (event.rfind(prefix, 0) == 0) {
            matching.push_back(event);
        }
    }
    return matching;
}
