#pragma once

#include <QCoroTask>

#include <functional>
#include <utility>

namespace briefing {

// What a page may trigger: an immediate action, or one the page waits for.
using Action = std::function<void()>;
using AsyncAction = std::function<QCoro::Task<>()>;

// Calls a page input through a copy: the call rebuilds the page, which replaces the
// input while it is still running.
template<typename Function, typename... Args>
auto fire(const Function& function, Args&&... args)
{
    Function copy = function;
    return copy(std::forward<Args>(args)...);
}

// The same for an input that may be empty.
template<typename... Args>
void fireIfSet(const std::function<void(Args...)>& function, Args... args)
{
    if (function)
        fire(function, std::forward<Args>(args)...);
}

} // namespace briefing
