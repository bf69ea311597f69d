#include "documents/DocumentWriteQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace cv::cloud::native {

bool DocumentWriteQueue::EnterAwaiter::await_ready()
{
    Lane& lane = queue_.lanes_[key_];
    if (lane.busy)
        return false;
    lane.busy = true;
    return true;
}

void DocumentWriteQueue::EnterAwaiter::await_suspend(std::coroutine_handle<> waiting)
{
    queue_.lanes_[key_].waiting.push_back(waiting);
}

DocumentWriteQueue::Turn::~Turn()
{
    queue_->leave(key_);
}

void DocumentWriteQueue::leave(const QString& key)
{
    auto it = lanes_.find(key);
    if (it == lanes_.end())
        return;
    if (it->waiting.empty()) {
        lanes_.erase(it);
        return;
    }
    // The lane stays busy: the turn passes straight to the next write, on a later turn
    // of the event loop so that it never runs inside the one that ended.
    const std::coroutine_handle<> next = it->waiting.front();
    it->waiting.pop_front();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace cv::cloud::native
