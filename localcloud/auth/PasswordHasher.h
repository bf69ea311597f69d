// Argon2id password hashes (libsodium's self-describing string form). Slow on purpose:
// call it off the event loop.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace cv::localcloud {

class PasswordHasher {
public:
    enum class Cost {
        Interactive, // libsodium's interactive limits: the default
        Minimum,     // the smallest limits, for tests only
    };

    explicit PasswordHasher(Cost cost = Cost::Interactive) : m_cost(cost) {}

    // Empty on failure (out of memory).
    QByteArray hash(QByteArrayView password) const;
    // The cost is read from the stored string, so hashes made at either cost verify.
    static bool verify(const QByteArray& storedHash, QByteArrayView password);

private:
    Cost m_cost;
};

} // namespace cv::localcloud
