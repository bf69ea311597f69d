// Plain values <-> the document database's REST typed values, e.g. 7 <-> {"integerValue":"7"}.
#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace cv::cloud::values {

// Plain string, qint64, double, bool, null, date-time (QCborValue::DateTime), array and map
// become their typed form. Empty arrays and maps encode as {"arrayValue":{}} and
// {"mapValue":{}}; non-finite doubles as "NaN", "Infinity" or "-Infinity". Other CBOR types
// (byte arrays, URLs, ...) have no place in a profile document and encode as null.
QCborValue encodeValue(const QCborValue& plain);
QCborMap encodeFields(const QCborMap& plain);

// The reverse. Rejects anything that is not exactly one known member with a value of the
// right shape: integerValue must be a decimal string within 64 bits, timestampValue an
// RFC 3339 time, an array may not hold an array directly, field names must be non-empty.
std::optional<QCborValue> decodeValue(const QCborValue& typed, QString* error = nullptr);
std::optional<QCborMap> decodeFields(const QCborMap& typed, QString* error = nullptr);

// RFC 3339 in UTC with "Z": no fraction for whole seconds, else milliseconds.
QString formatTimestamp(const QDateTime& time);
// RFC 3339 with "Z" or a numeric offset, up to nine fraction digits (kept to the
// millisecond), years 0001-9999. Returns a UTC time.
std::optional<QDateTime> parseTimestamp(QStringView text);

} // namespace cv::cloud::values
