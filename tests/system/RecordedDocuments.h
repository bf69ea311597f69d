// The app's real document client with a record of every call made through it and how
// each one ended, so a test knows when the shell's unawaited saves are done and which
// of them the client reported as written.
#pragma once

#include <corvalind/cloud/DocumentClient.h>

#include <QCborMap>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace cv::test {

class RecordedDocuments final : public cv::cloud::DocumentClient {
public:
    struct Write {
        QCborMap data;
        cv::cloud::WriteMode mode = cv::cloud::WriteMode::merge;
        bool finished = false;
        // The code of the error it ended with; none when it was written.
        std::optional<QString> errorCode;

        bool acknowledged() const { return finished && !errorCode; }
    };

    explicit RecordedDocuments(cv::cloud::DocumentClient& inner) : inner_(inner) {}

    QCoro::Task<std::optional<QCborMap>> get(const cv::cloud::DocumentPath& path) override;
    QCoro::Task<> set(const cv::cloud::DocumentPath& path, const QCborMap& data, cv::cloud::WriteMode mode) override;

    // In the order they were made.
    const std::deque<Write>& writes() const { return writes_; }
    bool callsUnderWay() const { return readsUnderWay_ > 0 || writesUnderWay_ > 0; }
    int readsEnded() const { return readsEnded_; }

    // Called as each write ends, with its index, before the caller hears of it.
    std::function<void(std::size_t)> onWriteEnded;

private:
    cv::cloud::DocumentClient& inner_;
    std::deque<Write> writes_;
    int readsUnderWay_ = 0;
    int writesUnderWay_ = 0;
    int readsEnded_ = 0;
};

} // namespace cv::test
