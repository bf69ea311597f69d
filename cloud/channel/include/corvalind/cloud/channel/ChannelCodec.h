#pragma once

#include <corvalind/cloud/channel/ChannelProtocol.h>

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

// Encoding and decoding of the messages that ChannelProtocol.h names.
namespace cv::cloud::channel {

// A value that the document database replaces with its own time when it applies a
// write. Travels as an empty value under a private CBOR tag.
inline constexpr QCborTag kServerTimestampTag = QCborTag(0x43565453);
QCborValue serverTimestamp();
bool isServerTimestamp(const QCborValue& value);

struct Call {
    QString method;
    QCborMap args;
};

QByteArray encodeCall(const QString& method, const QCborMap& args = {});
std::optional<Call> decodeCall(const QByteArray& message);

QByteArray encodeValue(const QCborValue& value);
std::optional<QCborValue> decodeValue(const QByteArray& message);

} // namespace cv::cloud::channel
