#pragma once

#include <windows.h>

#include <optional>

// Dispatches every message already queued for this thread, except a quit message,
// which stays queued for takeQuitMessage.
void pumpPendingMessages();

// Removes a queued quit message and gives its exit code.
std::optional<int> takeQuitMessage();
