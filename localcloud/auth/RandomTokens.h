// Random identifiers and secrets from libsodium's generator.
#pragma once

#include <QByteArray>
#include <QString>

namespace cv::localcloud {

// 28 characters of [A-Za-z0-9], the shape of the hosted service's user ids.
QString randomUid();
// `bytes` random bytes in unpadded base64url: refresh tokens and out-of-band codes.
QByteArray randomToken(int bytes);
QByteArray randomBytes(int bytes);

} // namespace cv::localcloud
