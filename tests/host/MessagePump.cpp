/*
 * Empties this thread's message queue for tests, dispatching everything but a quit message, which
 * stays queued until takeQuitMessage removes it and reads its code.
 */
#include "MessagePump.h"

void pumpPendingMessages()
{
    MSG message;
    // Everything below WM_QUIT, then everything above it.
    while (PeekMessageW(&message, nullptr, 0, WM_QUIT - 1, PM_REMOVE)
           || PeekMessageW(&message, nullptr, WM_QUIT + 1, 0xFFFFFFFF, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::optional<int> takeQuitMessage()
{
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        // A quit message carries its exit code in wParam.
        return static_cast<int>(message.wParam);
    }
    return std::nullopt;
}
