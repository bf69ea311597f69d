/*
 * Draws every character and byte from libsodium's generator.
 */
#include "auth/RandomTokens.h"

#include <sodium.h>

namespace cv::localcloud {

QString randomUid()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString uid;
    uid.reserve(28);
    for (int i = 0; i < 28; ++i)
        uid.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return uid;
}

QByteArray randomBytes(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    randombytes_buf(data.data(), size_t(bytes));
    return data;
}

QByteArray randomToken(int bytes)
{
    return randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace cv::localcloud
