// Runs a coroutine to its end on the event loop, with a bound on the wait, and keeps what
// it gave or threw.
#pragma once

#include "support/Widgets.h"

#include <corvalind/cloud/CloudError.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace cv::test {

template<typename T = void>
struct TaskOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool finished = false;
    std::optional<Value> value;
    std::exception_ptr error;

    bool ok() const { return finished && !error; }
    // Failed with a CloudError, an AuthError included.
    bool isCloudError() const { return failure().has_value(); }
    bool isAuthError() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const cv::cloud::AuthError&) {
            return true;
        } catch (...) {
        }
        return false;
    }
    // The code of the CloudError it failed with; empty when it did not fail.
    QString code() const
    {
        if (!error)
            return {};
        const std::optional<cv::cloud::CloudError> cloud = failure();
        return cloud ? cloud->code() : QStringLiteral("<not a cloud error>");
    }
    std::optional<QString> message() const
    {
        const std::optional<cv::cloud::CloudError> cloud = failure();
        return cloud ? cloud->message() : std::nullopt;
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

private:
    std::optional<cv::cloud::CloudError> failure() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const cv::cloud::CloudError& failure) {
            return failure;
        } catch (...) {
        }
        return std::nullopt;
    }
};

namespace detail {
template<typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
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
std::shared_ptr<TaskOutcome<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    detail::keep(std::move(task), outcome);
    return outcome;
}

// Waits for the task's end, up to timeoutMs: for real I/O.
template<typename T>
TaskOutcome<T> finish(QCoro::Task<T> task, int timeoutMs = 20000)
{
    auto outcome = start(std::move(task));
    waitUntil([&] { return outcome->finished; }, timeoutMs);
    return *outcome;
}

// Lets the fake clients answer until the task has ended, for a bounded number of turns of
// the event loop.
template<typename T>
TaskOutcome<T> run(QCoro::Task<T> task)
{
    auto outcome = start(std::move(task));
    for (int i = 0; i < 200 && !outcome->finished; ++i)
        QCoreApplication::processEvents();
    return *outcome;
}

// A task that has already ended.
inline QCoro::Task<> nothing()
{
    co_return;
}

} // namespace cv::test
