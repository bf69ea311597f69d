#pragma once

#include <QHash>
#include <QString>

#include <coroutine>
#include <deque>
#include <memory>

namespace cv::cloud::native {

// Lets the writes of one document reach the database one after another, in the order
// they arrived; writes to different documents do not wait for each other.
//
//     co_await queue.enter(key);
//     DocumentWriteQueue::Turn turn(queue, key); // the next write starts when it ends
class DocumentWriteQueue {
    struct Lane {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

public:
    class EnterAwaiter {
    public:
        EnterAwaiter(DocumentWriteQueue& queue, QString key) : queue_(queue), key_(std::move(key)) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const noexcept {}

    private:
        DocumentWriteQueue& queue_;
        QString key_;
    };

    // Holds the document's turn and hands it to the next write when it ends.
    class Turn {
    public:
        Turn(std::shared_ptr<DocumentWriteQueue> queue, QString key) : queue_(std::move(queue)), key_(std::move(key)) {}
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        std::shared_ptr<DocumentWriteQueue> queue_;
        QString key_;
    };

    // Resumes once every earlier write of `key` has ended.
    EnterAwaiter enter(const QString& key) { return EnterAwaiter(*this, key); }

private:
    void leave(const QString& key);

    QHash<QString, Lane> lanes_;
};

} // namespace cv::cloud::native
