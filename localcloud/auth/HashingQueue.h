// Password hashing off the event loop on a small fixed pool of threads, so that the memory
// Argon2id takes at once stays bounded (each hash holds its memory cost while it runs).
// Work waits its turn in order; past the queue's bound it is refused at once.
#pragma once

#include <QObject>
#include <QThreadPool>

namespace cv::localcloud {

class HashingQueue : public QObject {
    Q_OBJECT
public:
    HashingQueue(int threads, int maxWaiting, QObject* parent = nullptr);
    // Drops the work not yet started and waits for the hashing in flight; no result is
    // delivered.
    ~HashingQueue() override;

    // Runs `work` on the pool and `done(result)` back on this object's thread. False, and
    // nothing runs, when `maxWaiting` jobs already wait or run.
    template<typename Work, typename Done>
    bool submit(Work work, Done done)
    {
        if (pending_ >= maxWaiting_)
            return false;
        ++pending_;
        pool_.start([this, work, done] {
            yieldToTheEventLoop();
            auto result = work();
            QMetaObject::invokeMethod(
                this,
                [this, done, result] {
                    --pending_;
                    done(result);
                },
                Qt::QueuedConnection);
        });
        return true;
    }

    int pending() const { return pending_; }

private:
    // Hashing runs at a lower scheduling priority than the event loop, so that requests are
    // answered promptly while a burst of sign-ups waits its turn.
    static void yieldToTheEventLoop();

    QThreadPool pool_;
    int maxWaiting_;
    int pending_ = 0; // submitted, result not yet delivered
};

} // namespace cv::localcloud
