/*
 * Each key holds a bucket with its failures as of atUs and its attempts in flight. Failures drain
 * lazily, only when the key is touched. Each true from begin() needs a matching finished(). Keys
 * with nothing left are erased, and a full table is pruned before a new key is turned away.
 */
#include "auth/AttemptLimiter.h"

#include <algorithm>

namespace cv::localcloud {

AttemptLimiter::AttemptLimiter(int burst, qint64 refillUs, int maxKeys) : burst_(burst), refillUs_(refillUs), maxKeys_(maxKeys) {}

double AttemptLimiter::failuresNow(const Bucket& bucket, qint64 nowUs) const
{
    // With refillUs at 60 s and 3.0 failures stamped 90 s ago, 1.5 have drained and 1.5 remain. A
    // clock that runs backwards drains nothing.
    const double drained = double(std::max<qint64>(0, nowUs - bucket.atUs)) / double(refillUs_);
    return std::max(0.0, bucket.failures - drained);
}

bool AttemptLimiter::begin(const QString& key, qint64 nowUs)
{
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_)
            prune(nowUs);
        // Still full of keys with failures to their name: nobody new gets in until some drain.
        if (buckets_.size() >= maxKeys_)
            return false;
        it = buckets_.insert(key, Bucket{0, nowUs, 0});
    }
    Bucket& bucket = *it;
    bucket.failures = failuresNow(bucket, nowUs);
    bucket.atUs = nowUs;
    // With a burst of 10, nine failures and none in flight give 9 + 0 + 1 = 10, which passes. A
    // second concurrent attempt would make 11 and be refused.
    if (bucket.failures + bucket.inFlight + 1 > burst_)
        return false;
    ++bucket.inFlight;
    return true;
}

void AttemptLimiter::finished(const QString& key, bool failed, qint64 nowUs)
{
    auto it = buckets_.find(key);
    if (it == buckets_.end())
        return;
    Bucket& bucket = *it;
    bucket.failures = failuresNow(bucket, nowUs) + (failed ? 1 : 0);
    bucket.atUs = nowUs;
    bucket.inFlight = std::max(0, bucket.inFlight - 1);
    // failuresNow clamps at zero, so a fully drained bucket compares exactly equal to 0 and is
    // dropped.
    if (bucket.failures == 0 && bucket.inFlight == 0)
        buckets_.erase(it);
}

void AttemptLimiter::prune(qint64 nowUs)
{
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (it->inFlight == 0 && failuresNow(*it, nowUs) == 0)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

} // namespace cv::localcloud
