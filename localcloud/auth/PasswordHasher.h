// Argon2id password hashes (libsodium's self-describing string form). Slow on purpose:
// call it off the event loop.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace cv::localcloud {

class PasswordHasher {
public:
    enum class Cost {
        interactive, // libsodium's interactive limits: the default
        minimum,     // the smallest limits, for tests only
    };

    explicit PasswordHasher(Cost cost = Cost::interactive) : cost_(cost) {}

    // Empty on failure (out of memory).
    QByteArray hash(QByteArrayView password) const;
    // The cost is read from the stored string, so hashes made at either cost verify.
    static bool verify(const QByteArray& storedHash, QByteArrayView password);

private:
    Cost cost_;
};

} // namespace cv::localcloud
