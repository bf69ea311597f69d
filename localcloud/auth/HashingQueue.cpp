#include "auth/HashingQueue.h"

namespace cv::localcloud {

HashingQueue::HashingQueue(int threads, int maxWaiting, QObject* parent) : QObject(parent), m_maxWaiting(maxWaiting)
{
    m_pool.setMaxThreadCount(threads);
}

HashingQueue::~HashingQueue()
{
    m_pool.waitForDone();
}

} // namespace cv::localcloud
