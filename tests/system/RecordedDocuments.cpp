/*
 * Wraps the app's document client and records each call. Every get and set counts itself as under
 * way while it awaits the inner client, then records how it ended before returning or rethrowing.
 * callsUnderWay therefore turns false only after every call has settled, whether it succeeded or
 * failed.
 */
#include "RecordedDocuments.h"

#include <corvalind/cloud/CloudError.h>

#include <exception>

namespace cv::test {

QCoro::Task<std::optional<QCborMap>> RecordedDocuments::get(const cv::cloud::DocumentPath& path)
{
    ++readsUnderWay_;
    std::optional<QCborMap> data;
    std::exception_ptr failure;
    try {
        data = co_await inner_.get(path);
    } catch (...) {
        // The failure is held rather than left to propagate, so the counters below are updated on
        // failure too.
        failure = std::current_exception();
    }
    --readsUnderWay_;
    ++readsEnded_;
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

QCoro::Task<> RecordedDocuments::set(const cv::cloud::DocumentPath& path, const QCborMap& data, cv::cloud::WriteMode mode)
{
    // The index is taken before push_back, so it is the new entry's position.
    const std::size_t index = writes_.size();
    writes_.push_back(Write{data, mode});
    ++writesUnderWay_;
    std::exception_ptr failure;
    try {
        co_await inner_.set(path, data, mode);
    } catch (const cv::cloud::CloudError& error) {
        writes_[index].errorCode = error.code();
        failure = std::current_exception();
    } catch (...) {
        writes_[index].errorCode = QStringLiteral("<not a cloud error>");
        failure = std::current_exception();
    }
    writes_[index].finished = true;
    --writesUnderWay_;
    // The hook sees the finished record before the caller learns the outcome.
    if (onWriteEnded)
        onWriteEnded(index);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace cv::test
