#pragma once

namespace briefing {

// Which of the account page's two forms is shown.
enum class AccountMode { create, login };

} // namespace briefing
