/*
 * Turns channel messages into CBOR bytes and back: a call is a map of method and args, a reply is
 * one value. decodeCall parses through decodeValue and then checks the call's shape, returning
 * nothing for malformed bytes or a wrong shape.
 */
#include <corvalind/cloud/channel/ChannelCodec.h>

#include <QCborStreamReader>

namespace cv::cloud::channel {

QCborValue serverTimestamp()
{
    return QCborValue(kServerTimestampTag, QCborValue(QCborValue::Null));
}

bool isServerTimestamp(const QCborValue& value)
{
    // Only the tag is checked, so any content under it counts, not just the null that
    // serverTimestamp() wraps.
    return value.isTag() && value.tag() == kServerTimestampTag;
}

QByteArray encodeCall(const QString& method, const QCborMap& args)
{
    QCborMap call;
    call.insert(key::kMethod, method);
    call.insert(key::kArgs, args);
    return call.toCborValue().toCbor();
}

std::optional<Call> decodeCall(const QByteArray& message)
{
    const std::optional<QCborValue> value = decodeValue(message);
    if (!value || !value->isMap())
        return std::nullopt;
    const QCborMap map = value->toMap();
    const QCborValue method = map.value(key::kMethod);
    const QCborValue args = map.value(key::kArgs);
    // A missing "args" reads as undefined and is accepted; toMap() then gives an empty map, so
    // {"method": "signOut"} decodes with empty args.
    if (!method.isString() || !(args.isMap() || args.isUndefined()))
        return std::nullopt;
    return Call{method.toString(), args.toMap()};
}

QByteArray encodeValue(const QCborValue& value)
{
    return value.toCbor();
}

std::optional<QCborValue> decodeValue(const QByteArray& message)
{
    QCborParserError error;
    QCborValue value = QCborValue::fromCbor(message, &error);
    if (error.error != QCborError::NoError)
        return std::nullopt;
    return value;
}

} // namespace cv::cloud::channel
