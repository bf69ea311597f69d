// Failed attempts per key (an account, a client address), counted as a leaky bucket: up to
// `burst` failures at once, then one more for each `refillUs` that passes. Attempts still
// being checked count as failures until they are known, so a burst of concurrent guesses
// cannot overtake the count.
#pragma once

#include <QHash>
#include <QString>

namespace cv::localcloud {

class AttemptLimiter {
public:
    AttemptLimiter(int burst, qint64 refillUs, int maxKeys);

    // True when `key` may try once more now; the attempt is then counted as in flight
    // until finished() says how it went.
    bool begin(const QString& key, qint64 nowUs);
    void finished(const QString& key, bool failed, qint64 nowUs);

private:
    struct Bucket {
        double failures = 0; // as of atUs
        qint64 atUs = 0;
        int inFlight = 0;
    };
    double failuresNow(const Bucket& bucket, qint64 nowUs) const;
    void prune(qint64 nowUs);

    int burst_;
    qint64 refillUs_;
    int maxKeys_;
    QHash<QString, Bucket> buckets_;
};

} // namespace cv::localcloud
