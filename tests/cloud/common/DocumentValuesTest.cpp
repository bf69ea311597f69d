/*
 * Checks the conversion between plain CBOR values and the typed JSON form the document service
 * uses, where each value is an object with one key such as integerValue. Encoding is checked per
 * type, then a whole field map goes out and back through JSON text with its key order kept.
 * Decoding is checked on the looser forms the service may send and on malformed inputs, which must
 * fail with a non-empty error that names the bad field. Timestamp formatting and parsing are
 * checked on their own, always ending in UTC.
 */
#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace values = cv::cloud::values;
namespace json = cv::cloud::json;

namespace {

// Turns JSON text into a CBOR value; a parse failure is recorded with the text and an undefined
// value is returned so the calling check still runs.
QCborValue parsed(const char* text)
{
    const auto value = json::parse(QByteArrayView(text, qsizetype(std::strlen(text))));
    EXPECT_TRUE(value) << text;
    return value.value_or(QCborValue());
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// A sample profile including a zero age and an empty array, so the round trip covers falsy values.
QCborMap profile()
{
    QCborMap map;
    map.insert(QStringLiteral("language"), QStringLiteral("ja"));
    map.insert(QStringLiteral("age"), 0);
    map.insert(QStringLiteral("selectedGenres"), QCborArray{QStringLiteral("tech"), QStringLiteral("world")});
    map.insert(QStringLiteral("selectedDetails"), QCborArray{});
    map.insert(QStringLiteral("isPlusPreview"), false);
    return map;
}

TEST(DocumentValues, EncodesEachPlainType)
{
    QCborMap nested;
    nested.insert(QStringLiteral("z"), 1);
    nested.insert(QStringLiteral("a"), QStringLiteral("x"));
    // Integers become strings, even the qint64 minimum; whole doubles keep ".0"; NaN and
    // infinities are strings; timestamps show milliseconds only when not zero; empty arrays and
    // maps give empty objects without values or fields keys; and nested maps keep insertion order,
    // z before a.
    const std::pair<QCborValue, const char*> cases[] = {
        {QCborValue(QStringLiteral("日本")), R"({"stringValue":"日本"})"},
        {QCborValue(7), R"({"integerValue":"7"})"},
        {QCborValue(std::numeric_limits<qint64>::min()), R"({"integerValue":"-9223372036854775808"})"},
        {QCborValue(1.5), R"({"doubleValue":1.5})"},
        {QCborValue(2.0), R"({"doubleValue":2.0})"},
        {QCborValue(std::numeric_limits<double>::quiet_NaN()), R"({"doubleValue":"NaN"})"},
        {QCborValue(-std::numeric_limits<double>::infinity()), R"({"doubleValue":"-Infinity"})"},
        {QCborValue(true), R"({"booleanValue":true})"},
        {QCborValue(nullptr), R"({"nullValue":null})"},
        {QCborValue(utc(2026, 12, 16, 7, 30, 0, 123)), R"({"timestampValue":"2026-12-16T07:30:00.123Z"})"},
        {QCborValue(utc(2026, 12, 16, 7, 30, 0)), R"({"timestampValue":"2026-12-16T07:30:00Z"})"},
        {QCborValue(QCborArray{}), R"({"arrayValue":{}})"},
        {QCborValue(QCborArray{QStringLiteral("a"), 1}),
         R"({"arrayValue":{"values":[{"stringValue":"a"},{"integerValue":"1"}]}})"},
        {QCborValue(QCborMap{}), R"({"mapValue":{}})"},
        {QCborValue(nested), R"({"mapValue":{"fields":{"z":{"integerValue":"1"},"a":{"stringValue":"x"}}}})"},
    };
    for (const auto& [plain, expected] : cases)
        EXPECT_EQ(json::serialize(values::encodeValue(plain)), QByteArray(expected)) << expected;
}

TEST(DocumentValues, FieldsRoundTripInOrder)
{
    QCborMap plain = profile();
    // A 6 ms timestamp checks that milliseconds survive the trip.
    plain.insert(QStringLiteral("createdAt"), QCborValue(utc(2026, 1, 2, 3, 4, 5, 6)));
    plain.insert(QStringLiteral("nested"), QCborMap{{QStringLiteral("list"), QCborArray{1.25, QCborMap{}}}});
    const QCborMap typed = values::encodeFields(plain);
    // Through JSON text, as a client and the service exchange it.
    const auto reread = json::parse(json::serialize(typed));
    ASSERT_TRUE(reread);
    QString error;
    const auto decoded = values::decodeFields(reread->toMap(), &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    // Comparing serialized text checks types and values together; the key comparison also checks
    // the order is kept.
    EXPECT_EQ(json::serialize(*decoded), json::serialize(plain));
    EXPECT_EQ(decoded->keys(), plain.keys());
}

TEST(DocumentValues, DecodesTheLooserFormsTheServiceMaySend)
{
    auto decode = [](const char* text) { return values::decodeValue(parsed(text)); };
    // A double written without a fraction must still decode as a double, not an integer.
    const auto wholeDouble = decode(R"({"doubleValue":2})");
    ASSERT_TRUE(wholeDouble);
    EXPECT_TRUE(wholeDouble->isDouble());
    EXPECT_EQ(wholeDouble->toDouble(), 2.0);

    // The +09:00 offset is moved to UTC, 16:30 becoming 07:30, and the nanoseconds are cut to 123
    // ms.
    const auto offset = decode(R"({"timestampValue":"2026-12-16T16:30:00.123456789+09:00"})");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->toDateTime(), utc(2026, 12, 16, 7, 30, 0, 123));

    // An explicit empty values list is accepted as well as the omitted one.
    const auto emptyValues = decode(R"({"arrayValue":{"values":[]}})");
    ASSERT_TRUE(emptyValues);
    EXPECT_TRUE(emptyValues->isArray());
    EXPECT_TRUE(emptyValues->toArray().isEmpty());

    const auto infinity = decode(R"({"doubleValue":"Infinity"})");
    ASSERT_TRUE(infinity);
    EXPECT_TRUE(std::isinf(infinity->toDouble()));

    // "-007" is accepted as -7, though a leading plus or space is rejected below.
    const auto leadingZeros = decode(R"({"integerValue":"-007"})");
    ASSERT_TRUE(leadingZeros);
    EXPECT_EQ(leadingZeros->toInteger(), -7);
}

TEST(DocumentValues, RejectsMalformedTypedValues)
{
    // Among others: one past the qint64 maximum, a double written as a string other than the
    // special values, month 13, February 30, a space for T, no zone, second 60, an empty or
    // ten-digit fraction, year 0, an array directly inside an array's values, an empty field name,
    // and the bytes and reference types.
    const char* cases[] = {
        R"("plain")",
        R"({})",
        R"({"stringValue":"a","integerValue":"1"})",
        R"({"stringValue":1})",
        R"({"integerValue":7})",
        R"({"integerValue":"1.5"})",
        R"({"integerValue":"9223372036854775808"})",
        R"({"integerValue":" 7"})",
        R"({"integerValue":"+7"})",
        R"({"integerValue":""})",
        R"({"integerValue":"-"})",
        R"({"integerValue":"0x10"})",
        R"({"doubleValue":"1.5"})",
        R"({"doubleValue":null})",
        R"({"booleanValue":"true"})",
        R"({"booleanValue":1})",
        R"({"nullValue":0})",
        R"({"timestampValue":"2026-13-01T00:00:00Z"})",
        R"({"timestampValue":"2026-02-30T00:00:00Z"})",
        R"({"timestampValue":"2026-12-16 07:30:00Z"})",
        R"({"timestampValue":"2026-12-16T07:30:00"})",
        R"({"timestampValue":"2026-12-16T07:30:60Z"})",
        R"({"timestampValue":"2026-12-16T07:30:00.Z"})",
        R"({"timestampValue":"2026-12-16T07:30:00.1234567890Z"})",
        R"({"timestampValue":"0000-01-01T00:00:00Z"})",
        R"({"timestampValue":1797412064})",
        R"({"arrayValue":[]})",
        R"({"arrayValue":{"values":{}}})",
        R"({"arrayValue":{"other":[]}})",
        R"({"arrayValue":{"values":[{"arrayValue":{}}]}})",
        R"({"arrayValue":{"values":[{"stringValue":1}]}})",
        R"({"mapValue":{"fields":[]}})",
        R"({"mapValue":{"other":{}}})",
        R"({"mapValue":{"fields":{"":{"stringValue":"a"}}}})",
        R"({"mapValue":{"fields":{"a":"plain"}}})",
        R"({"bytesValue":"AA=="})",
        R"({"referenceValue":"projects/p/databases/(default)/documents/a/b"})",
    };
    for (const char* text : cases) {
        QString error;
        EXPECT_FALSE(values::decodeValue(parsed(text), &error)) << text;
        // Every rejection must also explain itself.
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(DocumentValues, NamesTheFieldThatIsMalformed)
{
    QString error;
    // The error must quote the failing field's name, here "age".
    EXPECT_FALSE(values::decodeFields(parsed(R"({"ok":{"stringValue":"a"},"age":{"integerValue":"x"}})").toMap(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"age\""))) << error.toStdString();
}

TEST(DocumentValues, FormatsAndParsesTimestamps)
{
    EXPECT_EQ(values::formatTimestamp(utc(1, 1, 1, 0, 0, 0)), QStringLiteral("0001-01-01T00:00:00Z"));
    // 16:30:00.005 at +9 hours becomes 07:30:00.005Z, keeping three-digit milliseconds; year 1 is
    // padded to four digits.
    EXPECT_EQ(values::formatTimestamp(QDateTime(QDate(2026, 12, 16), QTime(16, 30, 0, 5), Qt::OffsetFromUTC, 9 * 3600)),
              QStringLiteral("2026-12-16T07:30:00.005Z"));
    // One fraction digit means tenths, so .5 is 500 ms; six digits are cut to 123 ms; -07:00 adds
    // seven hours.
    const std::pair<const char*, QDateTime> cases[] = {
        {"2026-12-16T07:30:00Z", utc(2026, 12, 16, 7, 30, 0)},
        {"2026-12-16T07:30:00.5Z", utc(2026, 12, 16, 7, 30, 0, 500)},
        {"2026-12-16T07:30:00.123456Z", utc(2026, 12, 16, 7, 30, 0, 123)},
        {"2026-12-16T00:30:00-07:00", utc(2026, 12, 16, 7, 30, 0)},
        {"9999-12-31T23:59:59.999Z", utc(9999, 12, 31, 23, 59, 59, 999)},
    };
    for (const auto& [text, expected] : cases) {
        const auto time = values::parseTimestamp(QString::fromLatin1(text));
        ASSERT_TRUE(time) << text;
        EXPECT_EQ(*time, expected) << text;
        // The result must be in UTC, not merely the same instant with an offset.
        EXPECT_EQ(time->timeSpec(), Qt::UTC) << text;
    }
}

} // namespace
