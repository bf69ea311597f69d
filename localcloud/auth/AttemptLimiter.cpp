#include "auth/AttemptLimiter.h"

#include <algorithm>

namespace cv::localcloud {

AttemptLimiter::AttemptLimiter(int burst, qint64 refillUs, int maxKeys)
    : m_burst(burst), m_refillUs(refillUs), m_maxKeys(maxKeys)
{
}

double AttemptLimiter::failuresNow(const Bucket& bucket, qint64 nowUs) const
{
    const double drained = double(std::max<qint64>(0, nowUs - bucket.atUs)) / double(m_refillUs);
    return std::max(0.0, bucket.failures - drained);
}

bool AttemptLimiter::begin(const QString& key, qint64 nowUs)
{
    auto it = m_buckets.find(key);
    if (it == m_buckets.end()) {
        if (m_buckets.size() >= m_maxKeys)
            prune(nowUs);
        // Still full of keys with failures to their name: nobody new gets in until some drain.
        if (m_buckets.size() >= m_maxKeys)
            return false;
        it = m_buckets.insert(key, Bucket{0, nowUs, 0});
    }
    Bucket& bucket = *it;
    bucket.failures = failuresNow(bucket, nowUs);
    bucket.atUs = nowUs;
    if (bucket.failures + bucket.inFlight + 1 > m_burst)
        return false;
    ++bucket.inFlight;
    return true;
}

void AttemptLimiter::finished(const QString& key, bool failed, qint64 nowUs)
{
    auto it = m_buckets.find(key);
    if (it == m_buckets.end())
        return;
    Bucket& bucket = *it;
    bucket.failures = failuresNow(bucket, nowUs) + (failed ? 1 : 0);
    bucket.atUs = nowUs;
    bucket.inFlight = std::max(0, bucket.inFlight - 1);
    if (bucket.failures == 0 && bucket.inFlight == 0)
        m_buckets.erase(it);
}

void AttemptLimiter::prune(qint64 nowUs)
{
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        if (it->inFlight == 0 && failuresNow(*it, nowUs) == 0)
            it = m_buckets.erase(it);
        else
            ++it;
    }
}

} // namespace cv::localcloud
