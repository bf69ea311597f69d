#pragma once

#include <string>
#include <vector>

// Opens a console of the process's own and sends standard output and standard error to it.
void OpenDebugConsole();

// The command-line arguments after the program name, in UTF-8; one that cannot be
// converted stays in its place as an empty string.
std::vector<std::string> CommandLineArgumentsUtf8();

// Empty for no text, an empty text or one that is not valid UTF-16. Longer texts are
// cut after 32767 units, the longest a command line can be.
std::string Utf16ToUtf8(const wchar_t* text);
