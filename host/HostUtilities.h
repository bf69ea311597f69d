#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// Opens a console of the process's own and sends standard output and standard error to it.
void OpenDebugConsole();

// Where a stream writes after reopenStream.
enum class StreamTarget {
    device,    // the device asked for
    shared,    // the destination of the stream it was to share
    discarded, // NUL: the device could not be opened and there was nothing to share
    closed,    // not even NUL could be opened
};

// Reopens stream for writing on device. A stream whose device cannot be opened writes
// where shareWith writes, when that is given, and otherwise to NUL: never to a closed
// descriptor.
StreamTarget reopenStream(FILE* stream, const char* device, FILE* shareWith);

// Whether a standard handle leads somewhere (a console, a file, a pipe), which is
// what the C runtime checks at start-up before binding a standard stream to it.
bool isConnectedHandle(HANDLE handle);

// The standard output and error handles that the process was started with.
struct StandardHandles {
    HANDLE output = nullptr;
    HANDLE error = nullptr;
};
StandardHandles startupStandardHandles();

// After the process attached to its parent's console: a GUI program's runtime bound its
// standard streams at start-up, when there was no console, so each one whose start-up
// handle led nowhere is reopened on the console. Redirected streams stay as they are.
void connectAttachedConsole(const StandardHandles& atStart);

// Tells why the program could not start: in a message box, and on standard error for
// a console or a redirection that may be there.
void reportStartFailure(const std::string& reason);

// The command-line arguments after the program name, in UTF-8; one that cannot be
// converted stays in its place as an empty string.
std::vector<std::string> CommandLineArgumentsUtf8();

// Empty for no text, an empty text or one that is not valid UTF-16. Longer texts are
// cut after 32767 units, the longest a command line can be.
std::string Utf16ToUtf8(const wchar_t* text);
// Invalid UTF-8 sequences become replacement characters.
std::wstring utf8ToUtf16(const std::string& text);
