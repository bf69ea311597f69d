// Runs a coroutine to its end on the event loop, with a bound on the wait (real I/O),
// and keeps what it gave or threw.
#pragma once

#include "support/Widgets.h"

#include <corvalind/cloud/CloudError.h>

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace native_test {

template<typename T>
struct Outcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool finished = false;
    std::optional<Value> value;
    std::exception_ptr error;

    bool ok() const { return finished && !error; }
    // The code of the CloudError (AuthError included) it failed with; empty otherwise.
    QString code() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const cv::cloud::CloudError& failure) {
            return failure.code();
        } catch (...) {
            return QStringLiteral("<not a cloud error>");
        }
    }
    bool isAuthError() const
    {
        if (!error)
            return false;
        try {
            std::rethrow_exception(error);
        } catch (const cv::cloud::AuthError&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    std::optional<QString> message() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const cv::cloud::CloudError& failure) {
            return failure.message();
        } catch (...) {
        }
        return std::nullopt;
    }
    // For assertion messages.
    std::string describe() const
    {
        if (!finished)
            return "did not finish";
        if (!error)
            return "succeeded";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            return std::string("failed: ") + failure.what();
        } catch (...) {
            return "failed with an error of unknown kind";
        }
    }
};

namespace detail {
template<typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}
} // namespace detail

// Starts the task now and returns a handle to look at once it has finished.
template<typename T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    detail::keep(std::move(task), outcome);
    return outcome;
}

// Waits for the task's end, up to timeoutMs.
template<typename T>
Outcome<T> finish(QCoro::Task<T> task, int timeoutMs = 20000)
{
    auto outcome = start(std::move(task));
    testing_support::waitUntil([&] { return outcome->finished; }, timeoutMs);
    return *outcome;
}

} // namespace native_test
