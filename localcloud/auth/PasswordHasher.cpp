/*
 * Wraps libsodium's Argon2id string hashing at one of two cost settings, and the matching
 * verification.
 */
#include "auth/PasswordHasher.h"

#include <sodium.h>

namespace cv::localcloud {

QByteArray PasswordHasher::hash(QByteArrayView password) const
{
    const bool minimum = cost_ == Cost::minimum;
    const unsigned long long opsLimit =
        minimum ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t memLimit = minimum ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    // crypto_pwhash_STRBYTES holds the longest string the call writes, NUL included;
    // QByteArray(out) copies up to that NUL.
    char out[crypto_pwhash_STRBYTES];
    // A nonzero return, as when the memory limit cannot be allocated, gives an empty array.
    if (crypto_pwhash_argon2id_str(out, password.data(), static_cast<unsigned long long>(password.size()), opsLimit, memLimit)
        != 0)
        return {};
    return QByteArray(out);
}

bool PasswordHasher::verify(const QByteArray& storedHash, QByteArrayView password)
{
    // crypto_pwhash_str_verify wants a NUL-terminated string; QByteArray guarantees one.
    return crypto_pwhash_str_verify(storedHash.constData(), password.data(), static_cast<unsigned long long>(password.size()))
           == 0;
}

} // namespace cv::localcloud
