#pragma once

#include <corvalind/cloud/CloudError.h>

#include <QCoreApplication>
#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

// Awaited shell operations, run to their end on the fake clients.
namespace operation_result {

using cv::cloud::AuthError;
using cv::cloud::CloudError;

// How an awaited operation ended.
struct Result {
    bool finished = false;
    std::exception_ptr error;

    bool ok() const { return finished && !error; }
    bool isCloudError() const { return kind() >= 1; }
    bool isAuthError() const { return kind() == 2; }
    QString code() const { return failure() ? failure()->code() : QString(); }
    std::optional<QString> message() const { return failure() ? failure()->message() : std::nullopt; }

private:
    // 0 not a cloud error, 1 cloud error, 2 authentication error.
    int kind() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const AuthError&) {
            return 2;
        } catch (const CloudError&) {
            return 1;
        } catch (...) {
        }
        return 0;
    }
    std::optional<CloudError> failure() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const CloudError& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

inline QCoro::Task<> keep(QCoro::Task<> task, std::shared_ptr<Result> result)
{
    try {
        co_await std::move(task);
    } catch (...) {
        result->error = std::current_exception();
    }
    result->finished = true;
}

// Starts the operation now and lets the fakes answer until it has ended.
inline Result run(QCoro::Task<> task)
{
    auto result = std::make_shared<Result>();
    keep(std::move(task), result);
    for (int i = 0; i < 200 && !result->finished; ++i)
        QCoreApplication::processEvents();
    return *result;
}

// An operation that has already ended.
inline QCoro::Task<> nothing()
{
    co_return;
}

} // namespace operation_result
