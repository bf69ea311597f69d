#pragma once

#include <QCoroTask>

#include <functional>
#include <utility>

namespace briefing {

// What a page may trigger: an immediate action, or one the page waits for. A page is
// handed its actions once, when it is made, and keeps them for its whole life.
using Action = std::function<void()>;
using AsyncAction = std::function<QCoro::Task<>()>;

// Runs an action that may be unset (a page shown on its own gets only the actions it
// needs).
template<typename Function, typename... Args>
void runIfSet(const Function& action, Args&&... args)
{
    if (action)
        action(std::forward<Args>(args)...);
}

} // namespace briefing
