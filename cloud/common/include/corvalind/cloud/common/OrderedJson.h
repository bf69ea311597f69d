// Strict JSON in and out with object members kept in the order they were written.
// QJsonObject sorts its keys; the document service and its clients need the order kept.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborValue>
#include <QString>

#include <optional>

namespace cv::cloud::json {

// Deepest nesting of arrays and objects that parse() accepts.
inline constexpr int kMaxDepth = 256;

// Parses RFC 8259 JSON (UTF-8, no BOM). Objects become QCborMap in member order, arrays
// QCborArray; integers that fit in qint64 stay integers, other numbers become doubles.
// Rejects duplicate keys, invalid UTF-8, lone surrogates, trailing text and nesting past
// kMaxDepth. On failure returns nothing and, when asked, a message with the byte offset.
std::optional<QCborValue> parse(QByteArrayView text, QString* error = nullptr);

// Compact JSON, map members in insertion order. Doubles are written so that they read back
// as the same double (integral ones with ".0"); non-finite doubles, undefined and other
// simple values become null; date-times, URLs and UUIDs become strings, byte arrays base64.
QByteArray serialize(const QCborValue& value);
// Appends `utf8` as a JSON string literal, quotes included.
void appendString(QByteArray& out, QByteArrayView utf8);

} // namespace cv::cloud::json
