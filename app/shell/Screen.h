#pragma once

namespace briefing {

// The shell's screen index: the order of the pages in its stack.
enum class Screen : int {
    account = 0,
    interests = 1,
    feed = 2,
    plus = 3,
    settings = 4,
    verification = 5,
    confirmation = 6,
};

inline constexpr int kScreenCount = 7;

} // namespace briefing
