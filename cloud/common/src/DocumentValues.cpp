/*
 * Converts between plain CBOR values and the typed-value form used by the document database's REST
 * interface, and formats and parses RFC 3339 timestamps. Encoding walks the plain value and wraps
 * each node in a one-member map. Decoding goes the other way through decodeAt and decodeFieldsAt,
 * which recurse into each other with a depth count capped at the JSON parser's kMaxDepth. They
 * stop at the first error and build a message prefixed with the field path. Timestamps are parsed
 * by hand with readDigits and expect over a single moving position.
 */
#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace cv::cloud::values {

namespace {

// Member names of the typed form; every typed value carries exactly one of the first eight, and
// the last two name the bodies of arrays and maps.
const QString kString = QStringLiteral("stringValue");
const QString kInteger = QStringLiteral("integerValue");
const QString kDouble = QStringLiteral("doubleValue");
const QString kBoolean = QStringLiteral("booleanValue");
const QString kNull = QStringLiteral("nullValue");
const QString kTimestamp = QStringLiteral("timestampValue");
const QString kArray = QStringLiteral("arrayValue");
const QString kMap = QStringLiteral("mapValue");
const QString kValues = QStringLiteral("values");
const QString kFields = QStringLiteral("fields");

QCborMap single(const QString& key, const QCborValue& value)
{
    QCborMap map;
    map.insert(key, value);
    return map;
}

bool setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Accepts only an optional '-' followed by one or more ASCII digits, with no '+' and no spaces;
// from_chars then rejects values outside qint64. Example: "-42" gives -42, while
// "9223372036854775808", "+1" and "-" give none.
std::optional<qint64> parseDecimal(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || text.size() != latin.size())
        return std::nullopt;
    const char* first = latin.constData();
    const char* last = first + latin.size();
    // from_chars would take "-" alone or a leading '+'-less sign; insist on digits.
    const char* digits = (*first == '-') ? first + 1 : first;
    if (digits == last)
        return std::nullopt;
    for (const char* p = digits; p != last; ++p) {
        if (*p < '0' || *p > '9')
            return std::nullopt;
    }
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<QCborMap> decodeFieldsAt(const QCborMap& typed, int depth, QString* error);

// Depth counts nesting from the top call. Each array element goes one level deeper, and a map's
// fields go one deeper and their values one more, so each map level costs two.
std::optional<QCborValue> decodeAt(const QCborValue& typed, int depth, QString* error)
{
    if (depth > json::kMaxDepth) {
        setError(error, QStringLiteral("value nested too deep"));
        return std::nullopt;
    }
    // Rejects non-maps and maps with zero or several members before the first member is read.
    if (!typed.isMap() || typed.toMap().size() != 1) {
        setError(error, QStringLiteral("a value must be an object with exactly one member"));
        return std::nullopt;
    }
    const QCborMap map = typed.toMap();
    const QCborValue keyValue = map.constBegin().key();
    const QCborValue inner = map.constBegin().value();
    // A non-string key becomes empty, matches no known type and falls through to the unknown-type
    // error.
    const QString key = keyValue.isString() ? keyValue.toString() : QString();
    // Writes the "key must be ..." message and returns none for the shape mismatches below.
    auto wrong = [&](const char* expected) -> std::optional<QCborValue> {
        setError(error, QStringLiteral("%1 must be %2").arg(key, QLatin1String(expected)));
        return std::nullopt;
    };

    if (key == kString)
        return inner.isString() ? std::optional<QCborValue>(inner) : wrong("a string");
    if (key == kInteger) {
        if (!inner.isString())
            return wrong("a decimal string");
        const auto value = parseDecimal(inner.toString());
        return value ? std::optional<QCborValue>(QCborValue(*value)) : wrong("a decimal string within 64 bits");
    }
    // Accepts a JSON number of either kind, since the JSON parser keeps integral numbers as
    // integers, or one of three non-finite names. It always yields a double: {"doubleValue": 2}
    // decodes to 2.0.
    if (key == kDouble) {
        if (inner.isDouble() || inner.isInteger())
            return QCborValue(inner.toDouble());
        if (inner.isString()) {
            const QString text = inner.toString();
            if (text == QLatin1String("NaN"))
                return QCborValue(std::numeric_limits<double>::quiet_NaN());
            if (text == QLatin1String("Infinity"))
                return QCborValue(std::numeric_limits<double>::infinity());
            if (text == QLatin1String("-Infinity"))
                return QCborValue(-std::numeric_limits<double>::infinity());
        }
        return wrong("a number");
    }
    if (key == kBoolean)
        return inner.isBool() ? std::optional<QCborValue>(inner) : wrong("true or false");
    if (key == kNull)
        return inner.isNull() ? std::optional<QCborValue>(QCborValue(nullptr)) : wrong("null");
    if (key == kTimestamp) {
        if (!inner.isString())
            return wrong("an RFC 3339 string");
        const auto time = parseTimestamp(inner.toString());
        return time ? std::optional<QCborValue>(QCborValue(*time)) : wrong("an RFC 3339 time");
    }
    // An empty body gives an empty array, which is how encodeValue writes one; any member other
    // than values is rejected.
    if (key == kArray) {
        if (!inner.isMap())
            return wrong("an object");
        const QCborMap body = inner.toMap();
        QCborArray result;
        for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
            if (it.key() != QCborValue(kValues)) {
                setError(error, QStringLiteral("arrayValue may hold only \"values\""));
                return std::nullopt;
            }
            if (!it.value().isArray())
                return wrong("an object whose \"values\" is an array");
            for (const QCborValue& element : it.value().toArray()) {
                // Checks the element's typed form, not its decoded value, so an array wrapped
                // inside a mapValue is still allowed.
                if (element.isMap() && element.toMap().contains(kArray)) {
                    setError(error, QStringLiteral("an array cannot directly hold an array"));
                    return std::nullopt;
                }
                auto decoded = decodeAt(element, depth + 1, error);
                if (!decoded)
                    return std::nullopt;
                result.append(*decoded);
            }
        }
        return QCborValue(result);
    }
    // Same body rule as arrays: an empty body gives an empty map, and only fields is accepted.
    if (key == kMap) {
        if (!inner.isMap())
            return wrong("an object");
        const QCborMap body = inner.toMap();
        QCborMap result;
        for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
            if (it.key() != QCborValue(kFields)) {
                setError(error, QStringLiteral("mapValue may hold only \"fields\""));
                return std::nullopt;
            }
            if (!it.value().isMap())
                return wrong("an object whose \"fields\" is an object");
            auto fields = decodeFieldsAt(it.value().toMap(), depth + 1, error);
            if (!fields)
                return std::nullopt;
            result = *fields;
        }
        return QCborValue(result);
    }
    setError(error, QStringLiteral("unknown value type \"%1\"").arg(key));
    return std::nullopt;
}

// Keys must be non-empty strings. Each value's error is wrapped as field "name": message, so a
// nested failure reads like field "a": field "b": integerValue must be a decimal string. Fields
// are inserted in the typed map's order.
std::optional<QCborMap> decodeFieldsAt(const QCborMap& typed, int depth, QString* error)
{
    QCborMap result;
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it) {
        if (!it.key().isString() || it.key().toString().isEmpty()) {
            setError(error, QStringLiteral("field names must be non-empty strings"));
            return std::nullopt;
        }
        QString inner;
        auto value = decodeAt(it.value(), depth + 1, &inner);
        if (!value) {
            setError(error, QStringLiteral("field \"%1\": %2").arg(it.key().toString(), inner));
            return std::nullopt;
        }
        result.insert(it.key(), *value);
    }
    return result;
}

// Reads exactly `count` digits at `pos`.
bool readDigits(QStringView text, qsizetype& pos, int count, int& value)
{
    // Fails when too few characters remain or one is not a digit; pos moves only on success.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    pos += count;
    return true;
}

// Consumes the given character, or fails and leaves pos unchanged.
bool expect(QStringView text, qsizetype& pos, char c)
{
    if (pos >= text.size() || text[pos] != QLatin1Char(c))
        return false;
    ++pos;
    return true;
}

} // namespace

// Integers go out as decimal strings, the form parseDecimal reads back; for example, -42 becomes
// {"integerValue":"-42"}.
QCborValue encodeValue(const QCborValue& plain)
{
    switch (plain.type()) {
    case QCborValue::String:
        return single(kString, plain);
    case QCborValue::Integer:
        return single(kInteger, QString::number(plain.toInteger()));
    case QCborValue::Double: {
        const double value = plain.toDouble();
        // Non-finite doubles become the three names that decodeAt maps back.
        if (std::isnan(value))
            return single(kDouble, QStringLiteral("NaN"));
        if (std::isinf(value))
            return single(kDouble, value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
        return single(kDouble, value);
    }
    case QCborValue::True:
    case QCborValue::False:
        return single(kBoolean, plain);
    case QCborValue::DateTime:
        return single(kTimestamp, formatTimestamp(plain.toDateTime()));
    case QCborValue::Array: {
        QCborArray values;
        for (const QCborValue& element : plain.toArray())
            values.append(encodeValue(element));
        QCborMap body;
        // decodeAt's loop never runs on the empty body, so this form reads back as an empty array.
        if (!values.isEmpty())
            body.insert(kValues, values);
        return single(kArray, body);
    }
    case QCborValue::Map: {
        const QCborMap fields = encodeFields(plain.toMap());
        QCborMap body;
        if (!fields.isEmpty())
            body.insert(kFields, fields);
        return single(kMap, body);
    }
    default:
        return single(kNull, QCborValue(nullptr));
    }
}

// Non-string keys are turned into their CBOR diagnostic text so every typed field name is a
// string; for example, integer key 3 becomes "3".
QCborMap encodeFields(const QCborMap& plain)
{
    QCborMap typed;
    for (auto it = plain.constBegin(); it != plain.constEnd(); ++it) {
        const QCborValue key = it.key();
        typed.insert(key.isString() ? key.toString() : key.toDiagnosticNotation(), encodeValue(it.value()));
    }
    return typed;
}

std::optional<QCborValue> decodeValue(const QCborValue& typed, QString* error)
{
    return decodeAt(typed, 0, error);
}

std::optional<QCborMap> decodeFields(const QCborMap& typed, QString* error)
{
    return decodeFieldsAt(typed, 0, error);
}

// The fraction is either absent or exactly three digits. Example: 12:00:05.250 gives
// ...T12:00:05.250Z, and 12:00:05.000 gives ...T12:00:05Z.
QString formatTimestamp(const QDateTime& time)
{
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(), clock.hour(),
                                     clock.minute(), clock.second());
    if (clock.msec() != 0)
        text += QString::asprintf(".%03d", clock.msec());
    return text + QLatin1Char('Z');
}

// Reads the fixed date-time prefix, an optional fraction, then Z or ±HH:MM, and the text must end
// exactly there; a lowercase t or z is refused.
std::optional<QDateTime> parseTimestamp(QStringView text)
{
    qsizetype pos = 0;
    int year, month, day, hour, minute, second;
    if (!readDigits(text, pos, 4, year) || !expect(text, pos, '-') || !readDigits(text, pos, 2, month) || !expect(text, pos, '-')
        || !readDigits(text, pos, 2, day) || !expect(text, pos, 'T') || !readDigits(text, pos, 2, hour) || !expect(text, pos, ':')
        || !readDigits(text, pos, 2, minute) || !expect(text, pos, ':') || !readDigits(text, pos, 2, second))
        return std::nullopt;
    int msec = 0;
    // Digits past the third are consumed but dropped, and short fractions are scaled up. Example:
    // ".5" gives 500 ms, ".123456789" gives 123 ms, and ten digits fail.
    if (pos < text.size() && text[pos] == QLatin1Char('.')) {
        ++pos;
        int count = 0;
        while (pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9')) {
            if (count < 3)
                msec = msec * 10 + (text[pos].unicode() - '0');
            ++count;
            ++pos;
        }
        if (count == 0 || count > 9)
            return std::nullopt;
        for (int i = count; i < 3; ++i)
            msec *= 10;
    }
    int offsetSeconds = 0;
    if (pos < text.size() && text[pos] == QLatin1Char('Z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) {
        // Example: "+05:30" gives 19800 seconds east of UTC, and "-00:00" is accepted as zero.
        const int sign = text[pos] == QLatin1Char('-') ? -1 : 1;
        ++pos;
        int offsetHours, offsetMinutes;
        if (!readDigits(text, pos, 2, offsetHours) || !expect(text, pos, ':') || !readDigits(text, pos, 2, offsetMinutes)
            || offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    // Year 0000 passes readDigits but is refused here. Month, day and clock ranges are left to
    // QDate and QTime validity, so a day 31 in a 30-day month, or hour 24, fails.
    if (pos != text.size() || year < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime clock(hour, minute, second, msec);
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    // The fields are read in the given offset and then converted, so the returned time is always
    // UTC.
    const QDateTime local(date, clock, Qt::OffsetFromUTC, offsetSeconds);
    if (!local.isValid())
        return std::nullopt;
    return local.toUTC();
}

} // namespace cv::cloud::values
