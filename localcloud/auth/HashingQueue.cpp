#include "auth/HashingQueue.h"

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cv::localcloud {

HashingQueue::HashingQueue(int threads, int maxWaiting, QObject* parent) : QObject(parent), maxWaiting_(maxWaiting)
{
    pool_.setMaxThreadCount(threads);
}

HashingQueue::~HashingQueue()
{
    // What has not started never will: a full queue would otherwise hold the shutdown for
    // every hash in it.
    pool_.clear();
    pool_.waitForDone();
}

void HashingQueue::yieldToTheEventLoop()
{
#if defined(Q_OS_LINUX)
    // Linux keeps a niceness per thread: this one's, not the process's.
    thread_local const bool niced = ::setpriority(PRIO_PROCESS, id_t(::gettid()), 10) == 0;
    Q_UNUSED(niced);
#endif
}

} // namespace cv::localcloud
