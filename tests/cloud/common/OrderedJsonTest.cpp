/*
 * Tests the project's JSON reader and writer, which convert between text and QCborValue. parse
 * takes bytes and returns an optional value, filling an optional error string when it rejects the
 * input; serialize writes a value back as compact JSON. The cases pin down several behaviours:
 * member order is kept as written, integers and doubles are read apart, string escapes and UTF-8
 * are decoded, input RFC 8259 forbids is rejected, and nesting is limited. They also fix how CBOR
 * values with no JSON form are written. roundTrip chains the two calls, so a case reads as input
 * text beside expected output.
 */
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QCborMap>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using cv::cloud::json::parse;
using cv::cloud::json::serialize;

namespace {

// Parses and writes straight back. A rejected input becomes the "<rejected>" marker, so a failed
// parse shows up as a mismatch in EXPECT_EQ and does not dereference an empty optional.
QByteArray roundTrip(const char* text)
{
    // strlen stops at the terminator, so the view covers exactly the text; none of these inputs
    // holds a NUL byte.
    const auto value = parse(QByteArrayView(text, qsizetype(std::strlen(text))));
    return value ? serialize(*value) : QByteArray("<rejected>");
}

TEST(OrderedJson, KeepsMemberOrderAndWritesCompactly)
{
    // Keys come back in source order (zeta before alpha, b before a), not sorted, and every space
    // between tokens is dropped.
    EXPECT_EQ(roundTrip(R"({ "zeta" : 1, "alpha" : {"b": [true, false, null], "a": "x"}, "mid": [] })"),
              R"({"zeta":1,"alpha":{"b":[true,false,null],"a":"x"},"mid":[]})");
    // Tab, CR, LF and space are accepted around the single top-level value.
    EXPECT_EQ(roundTrip("\t\r\n {}\n"), "{}");
}

TEST(OrderedJson, ReadsIntegersAsIntegersAndOtherNumbersAsDoubles)
{
    // The second to last underflows without an exponent.
    const auto value =
        parse("[0, -0, 7, 9223372036854775807, -9223372036854775808, 9223372036854775808, 1.5, 2e3, 1E-2, 1e-400, 0."
              + QByteArray(400, '0') + "1, 1000e-3]");
    ASSERT_TRUE(value);
    const QCborArray array = value->toArray();
    // Twelve elements: the 400 zeros belong to one number literal and are not separate entries.
    ASSERT_EQ(array.size(), 12);
    // Indexes 0 to 4 have no '.', 'e' or 'E' and fit in qint64, so they stay integers; -0
    // therefore reads as integer zero.
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_TRUE(array[i].isInteger()) << i;
    // Both qint64 bounds read exactly, so the integer range is inclusive at each end.
    EXPECT_EQ(array[3].toInteger(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(array[4].toInteger(), std::numeric_limits<qint64>::min());
    // 9223372036854775808 is one past qint64 max and falls back to a double instead of failing. A
    // literal with a fraction or exponent is a double even when its value is whole, as 2e3 and
    // 1000e-3 show.
    for (int i : {5, 6, 7, 8, 9, 10, 11})
        EXPECT_TRUE(array[i].isDouble()) << i;
    // 2^63 is exactly representable as a double, so no rounding hides here.
    EXPECT_DOUBLE_EQ(array[5].toDouble(), 9223372036854775808.0);
    EXPECT_DOUBLE_EQ(array[7].toDouble(), 2000.0);
    EXPECT_DOUBLE_EQ(array[8].toDouble(), 0.01);
    // Underflow is accepted and yields zero: 1e-400 is below the smallest subnormal, about
    // 4.9e-324. Overflow is rejected instead, as the rejection cases show.
    EXPECT_EQ(array[9].toDouble(), 0.0);
    EXPECT_EQ(array[10].toDouble(), 0.0);
    EXPECT_EQ(array[11].toDouble(), 1.0);
}

TEST(OrderedJson, DecodesStringEscapesAndUtf8)
{
    const auto value = parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u3042", "\ud83d\ude00", "\u0000", "日本語 ✓"])");
    ASSERT_TRUE(value);
    const QCborArray array = value->toArray();
    EXPECT_EQ(array[0].toString(), QStringLiteral("\"\\/\b\f\n\r\t"));
    EXPECT_EQ(array[1].toString(), QStringLiteral("é\u3042"));
    EXPECT_EQ(array[2].toString(), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(array[3].toString(), QString(QChar(0)));
    EXPECT_EQ(array[4].toString(), QStringLiteral("日本語 ✓"));
}

TEST(OrderedJson, RejectsWhatRfc8259DoesNotAllow)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"only whitespace", "  "},
        {"duplicate key", R"({"a":1,"a":2})"},
        {"duplicate key after escape", R"({"a":1,"\u0061":2})"},
        {"duplicate key among many", R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10,"b":11})"},
        {"duplicate key past the first eight", R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10,"j":11})"},
        {"trailing comma in array", "[1,]"},
        {"trailing comma in object", R"({"a":1,})"},
        {"trailing text", R"({"a":1} x)"},
        {"two values", "1 2"},
        {"leading zero", "01"},
        {"bare dot", "1."},
        {"leading dot", ".5"},
        {"plus sign", "+1"},
        {"empty exponent", "1e"},
        {"overflowing double", "1e400"},
        {"overflowing double without exponent", "-1" + QByteArray(400, '0')},
        {"NaN", "NaN"},
        {"Infinity", "-Infinity"},
        {"single quotes", "'a'"},
        {"unquoted key", "{a:1}"},
        {"cut literal", "tru"},
        {"capital literal", "True"},
        {"raw control character", "\"a\x01\""},
        {"raw newline", "\"a\nb\""},
        {"bad escape", R"("\x41")"},
        {"short unicode escape", R"("\u12")"},
        {"lone high surrogate", R"("\ud800")"},
        {"lone low surrogate", R"("\udc00")"},
        {"high surrogate then letter", R"("\ud800\u0041")"},
        {"invalid UTF-8", "\"\xC3\x28\""},
        {"overlong UTF-8", "\"\xC0\xAF\""},
        {"UTF-8 surrogate", "\"\xED\xA0\x80\""},
        {"beyond U+10FFFF", "\"\xF4\x90\x80\x80\""},
        {"cut UTF-8", "\"\xE3\x81\""},
        {"byte order mark", "\xEF\xBB\xBF{}"},
        {"unterminated string", "\"abc"},
        {"unterminated array", "[1, 2"},
        {"non-string key", "{1:2}"},
        {"missing colon", R"({"a" 1})"},
    };
    for (const auto& [name, text] : cases) {
        QString error;
        // Each row must both fail and leave a non-empty reason in the out-parameter; the name is
        // streamed so a failing row can be identified.
        EXPECT_FALSE(parse(text, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST(OrderedJson, LimitsNesting)
{
    using cv::cloud::json::kMaxDepth;
    // kMaxDepth opening brackets followed by as many closing ones is the deepest accepted input,
    // so the limit is inclusive.
    const QByteArray deepest = QByteArray(kMaxDepth, '[') + QByteArray(kMaxDepth, ']');
    EXPECT_TRUE(parse(deepest));
    const QByteArray tooDeep = QByteArray(kMaxDepth + 1, '[') + QByteArray(kMaxDepth + 1, ']');
    EXPECT_FALSE(parse(tooDeep));
    QByteArray objects;
    // The loop runs kMaxDepth + 1 times (i from 0 to kMaxDepth). With kMaxDepth 3 that gives four
    // {"a": openings, then 1 and four closing braces. Objects therefore count toward the same
    // limit as arrays.
    for (int i = 0; i <= kMaxDepth; ++i)
        objects += R"({"a":)";
    objects += "1" + QByteArray(kMaxDepth + 1, '}');
    EXPECT_FALSE(parse(objects));
}

TEST(OrderedJson, EscapesControlCharactersAndKeepsUnicode)
{
    // The key holds a quote and a backslash; the value holds U+0001, U+001F, newline, tab, DEL and
    // a CJK character.
    QCborMap map;
    map.insert(QStringLiteral("k\"\\"), QString::fromUtf8("a\x01\x1f\n\t\x7f"
                                                          "日"));
    EXPECT_EQ(serialize(map), QByteArray("{\"k\\\"\\\\\":\"a\\u0001\\u001f\\n\\t\x7f"
                                         "日\"}"));
}

TEST(OrderedJson, DoublesReadBackAsTheSameDouble)
{
    // Covers negative zero, the smallest subnormal, the largest finite double, 1e21 and a
    // repeating fraction, so the written form must read back exactly at both ends of the range.
    const double values[] = {0.1, 2.0, -0.0, 1e-300, 5e-324, 1.7976931348623157e308, 123456789.123456789, 1e21, -3.5, 1.0 / 3.0};
    for (const double value : values) {
        const QByteArray text = serialize(QCborValue(value));
        const auto back = parse(text);
        ASSERT_TRUE(back) << text.constData();
        // Whole values such as 2.0 must keep a double marker in the text, or parse would read them
        // as integers.
        ASSERT_TRUE(back->isDouble()) << text.constData();
        const double read = back->toDouble();
        EXPECT_EQ(read, value) << text.constData();
        // signbit catches -0.0, which == cannot tell apart from 0.0.
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << text.constData();
    }
    // 2.0 is written with ".0" so it reads back as a double under the integer and double rule.
    EXPECT_EQ(serialize(QCborValue(2.0)), "2.0");
    // NaN has no JSON form and is written as null.
    EXPECT_EQ(serialize(QCborValue(std::numeric_limits<double>::quiet_NaN())), "null");
}

TEST(OrderedJson, WritesOtherCborValuesAsJson)
{
    // qint64 min is written as an integer literal, not through a double.
    EXPECT_EQ(serialize(QCborValue(std::numeric_limits<qint64>::min())), "-9223372036854775808");
    // A default-constructed QCborValue is undefined and is written as null.
    EXPECT_EQ(serialize(QCborValue()), "null");
    // A byte array is written as a quoted JSON string.
    EXPECT_EQ(serialize(QCborValue(QByteArray("\x01\x02"))), "\"AQI=\"");
    // A date-time is written as a quoted ISO 8601 text in UTC, with milliseconds and a Z suffix.
    EXPECT_EQ(serialize(QCborValue(QDateTime(QDate(2026, 12, 16), QTime(7, 30), Qt::UTC))), "\"2026-12-16T07:30:00.000Z\"");
}

} // namespace
