/*
 * Tests the local cloud's document fields. It checks dotted field paths with backtick-quoted
 * segments, the merging of written fields into a stored document under a field mask, removal and
 * order in the ordered `TypedFields` map, and how incoming typed JSON values are checked and
 * normalised. Documents are built from JSON with `fields` and compared through `toJson`, so key
 * order is part of every expectation. Refused input is checked by a substring of the error text,
 * which also carries the field path.
 */
#include "documents/DocumentFields.h"
#include "documents/FieldPath.h"
#include "documents/TypedFieldsReader.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace cv::localcloud;

namespace {

// Reads the JSON as stored fields and calls `value()` without a check, so every input given here
// must be readable.
TypedFields fields(const char* json)
{
    return readStoredFields(QByteArrayView(json, qsizetype(std::strlen(json)))).value();
}

// An unparsable path becomes the single segment "<invalid>" instead of an empty list, so a
// mistyped path in a test stays a visible one-segment mask entry.
QStringList path(const char* text)
{
    return parseFieldPath(QString::fromUtf8(text)).value_or(QStringList{QStringLiteral("<invalid>")});
}

// Unquoted segments use letters, digits and underscores and may not start with a digit ("1a" is
// refused, "_a1" is accepted). Backticks quote any text, dots included. Inside quotes a backslash
// escapes only a backtick or a backslash: the C literal for "back`tick\" becomes that single
// segment, while `\n` is refused.
TEST(FieldPath, ReadsSimpleAndQuotedSegments)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"language", {QStringLiteral("language")}},
        {"_a1.b_2", {QStringLiteral("_a1"), QStringLiteral("b_2")}},
        {"`selected-genres`", {QStringLiteral("selected-genres")}},
        {"`a.b`.c", {QStringLiteral("a.b"), QStringLiteral("c")}},
        {"`back\\`tick\\\\`", {QStringLiteral("back`tick\\")}},
        {"`日本`", {QStringLiteral("日本")}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(parseFieldPath(QString::fromUtf8(input)), std::optional<QStringList>(expected)) << input;

    // Refused: empty segments from leading, trailing or doubled dots; a hyphen or space without
    // quotes; empty quotes; an unclosed quote; and text glued after a closing quote.
    for (const char* invalid : {"", ".", "a.", ".a", "a..b", "1a", "a-b", "a b", "``", "`open", "`a`b", "`\\n`"})
        EXPECT_FALSE(parseFieldPath(QString::fromUtf8(invalid))) << invalid;
}

// `applyMask` visits only masked paths. "language" is replaced in its place (still second).
// "isPlusPreview" is appended at the end. "old" is absent from `written`, so it is removed.
// "unmasked" is ignored because it is not in the mask, and "email" and "age" are untouched.
TEST(DocumentFields, MergeUpdatesInPlaceAppendsNewKeysAndRemovesMaskedAbsentOnes)
{
    TypedFields document = fields(
        R"({"email":{"stringValue":"e"},"language":{"stringValue":"ja"},"age":{"integerValue":"3"},"old":{"nullValue":null}})");
    TypedFields written =
        fields(R"({"isPlusPreview":{"booleanValue":true},"language":{"stringValue":"en"},"unmasked":{"stringValue":"x"}})");
    applyMask(document, written, {path("language"), path("isPlusPreview"), path("old")});
    EXPECT_EQ(document.toJson(), QByteArray(R"({"email":{"stringValue":"e"},"language":{"stringValue":"en"},)"
                                            R"("age":{"integerValue":"3"},"isPlusPreview":{"booleanValue":true}})"));
}

TEST(DocumentFields, MergeFollowsNestedPaths)
{
    const char* existing =
        R"({"prefs":{"mapValue":{"fields":{"a":{"integerValue":"1"},"b":{"integerValue":"2"}}}},"n":{"integerValue":"0"}})";
    const char* written = R"({"prefs":{"mapValue":{"fields":{"b":{"integerValue":"20"},"c":{"integerValue":"30"}}}}})";
    const char* nestedMerge = R"({"prefs":{"mapValue":{"fields":{"b":{"integerValue":"20"},"c":{"integerValue":"30"}}}},)"
                              R"("n":{"integerValue":"0"}})";
    // A path and one that holds it, in either order or twice, mean the outer path alone.
    const std::pair<QList<QStringList>, QByteArray> cases[] = {
        {{path("prefs.b"), path("prefs.c"), path("prefs.a")}, nestedMerge},
        {{path("prefs"), path("prefs.a")}, nestedMerge},
        {{path("prefs.a"), path("prefs"), path("prefs")}, nestedMerge},
        {{path("prefs.b"), path("prefs.b")},
         R"({"prefs":{"mapValue":{"fields":{"a":{"integerValue":"1"},"b":{"integerValue":"20"}}}},"n":{"integerValue":"0"}})"},
        {{path("prefs.c.d")},
         R"({"prefs":{"mapValue":{"fields":{"a":{"integerValue":"1"},"b":{"integerValue":"2"}}}},"n":{"integerValue":"0"}})"},
    };
    // Each case starts from fresh copies because `applyMask` changes the document. In the first
    // three, prefs.a is absent from `written`, so it is removed and prefs becomes `written`'s map.
    // A duplicated prefs.b changes only b. Masking prefs.c.d finds nothing to write or remove, so
    // the document is unchanged.
    for (const auto& [mask, expected] : cases) {
        TypedFields document = fields(existing);
        TypedFields source = fields(written);
        applyMask(document, source, mask);
        EXPECT_EQ(document.toJson(), expected) << mask.size();
    }

    // A path through a value that is not a map replaces it with one.
    TypedFields replaced = fields(R"({"n":{"integerValue":"0"}})");
    // The path passes through the scalar at "n", so "n" becomes a map holding "deep".
    setFieldAt(replaced, path("n.deep"), TypedNode::scalar(R"({"booleanValue":false})"));
    EXPECT_EQ(replaced.toJson(), QByteArray(R"({"n":{"mapValue":{"fields":{"deep":{"booleanValue":false}}}}})"));
    // Looking up a missing name, or going down into a non-map value (deep is a boolean), both give
    // nothing.
    EXPECT_FALSE(fieldAt(replaced, path("n.missing")));
    EXPECT_FALSE(fieldAt(replaced, path("n.deep.deeper")));
    ASSERT_TRUE(fieldAt(replaced, path("n.deep")));
    // Removing below a non-map value does nothing. Removing the last field leaves an empty map,
    // which is serialised without its "fields" member.
    removeFieldAt(replaced, path("n.deep.deeper"));
    removeFieldAt(replaced, path("n.deep"));
    EXPECT_EQ(replaced.toJson(), QByteArray(R"({"n":{"mapValue":{}}})"));
}

TEST(DocumentFields, RemovedFieldsLeaveTheOthersInOrder)
{
    // Enough removals that the map compacts itself on the way.
    TypedFields document;
    // Of the 100 keys, 90 are removed and 3, 13, …, 93 remain. Setting the existing "13" keeps its
    // place while "new" is appended, giving 11 names in that order.
    for (int i = 0; i < 100; ++i)
        document.set(QString::number(i), TypedNode::scalar(R"({"nullValue":null})"));
    for (int i = 0; i < 100; ++i) {
        if (i % 10 != 3)
            document.remove(QString::number(i));
    }
    document.set(QStringLiteral("13"), TypedNode::scalar(R"({"booleanValue":true})"));
    document.set(QStringLiteral("new"), TypedNode::scalar(R"({"booleanValue":false})"));
    QStringList names;
    document.forEach([&](const QString& name, const TypedNode&) { names.append(name); });
    EXPECT_EQ(names, (QStringList{"3", "13", "23", "33", "43", "53", "63", "73", "83", "93", "new"}));
    EXPECT_EQ(document.size(), 11);
    EXPECT_EQ(document.find(QStringLiteral("13"))->json, QByteArray(R"({"booleanValue":true})"));
    EXPECT_FALSE(document.find(QStringLiteral("14")));
}

// Wraps `innermost` in levels-1 single-field maps named "m", then adds the top-level field "m", so
// the value sits `levels` deep. For example, nested(2, v) is
// {"m":{"mapValue":{"fields":{"m":v}}}}.
QByteArray nested(int levels, const QByteArray& innermost)
{
    QByteArray value = innermost;
    for (int i = 1; i < levels; ++i)
        value = R"({"mapValue":{"fields":{"m":)" + value + "}}}";
    return R"({"m":)" + value + "}";
}

TEST(TypedFieldsReader, NormalisesWhatItAcceptsAndNamesWhatItRefuses)
{
    // Normalisations shown here: "007" becomes "7"; a double 2 becomes 2.0; a timestamp at +09:00
    // is shifted nine hours back to Z, which moves it to the previous day, and its fraction is cut
    // to milliseconds; empty arrays and maps lose their "values" and "fields" members. Accepted
    // edge values include 20 levels deep and a 1500-byte field name.
    const std::pair<QByteArray, QByteArray> accepted[] = {
        {R"({"n":{"integerValue":"007"},"d":{"doubleValue":2},"t":{"timestampValue":"2026-12-16T07:30:00.123456+09:00"}})",
         R"({"n":{"integerValue":"7"},"d":{"doubleValue":2.0},"t":{"timestampValue":"2026-12-15T22:30:00.123Z"}})"},
        {R"({"a":{"arrayValue":{"values":[]}},"m":{"mapValue":{"fields":{}}}})",
         R"({"a":{"arrayValue":{}},"m":{"mapValue":{}}})"},
        {R"({"a":{"arrayValue":{"values":[{"mapValue":{"fields":{"x":{"nullValue":null}}}}]}}})",
         R"({"a":{"arrayValue":{"values":[{"mapValue":{"fields":{"x":{"nullValue":null}}}}]}}})"},
        // The deepest level a value may sit at, and an empty map there.
        {nested(20, R"({"booleanValue":true})"), nested(20, R"({"booleanValue":true})")},
        {nested(20, R"({"mapValue":{}})"), nested(20, R"({"mapValue":{}})")},
        {"{\"" + QByteArray(1500, 'k') + R"(":{"nullValue":null}})", "{\"" + QByteArray(1500, 'k') + R"(":{"nullValue":null}})"},
    };
    for (const auto& [input, expected] : accepted) {
        QString error;
        // `cv::cloud::json::parse(...).value()` assumes every input here is valid JSON, so each
        // case tests only `readWrittenFields`.
        const auto read = readWrittenFields(cv::cloud::json::parse(input).value().toMap(), &error);
        ASSERT_TRUE(read) << input.left(200).constData() << ": " << error.toStdString();
        EXPECT_EQ(read->toJson(), expected);
    }

    // Array elements count as a level, so an array with an element at level 20 is refused as too
    // deep. 256 / 3 is 85 levels in integer division, far past the limit, and it gets the same
    // depth message. A 1501-byte name is one byte over the accepted 1500. A typed value needs
    // exactly one known member.
    const std::pair<QByteArray, const char*> refused[] = {
        {nested(21, R"({"booleanValue":true})"), "nested at most 20 levels deep"},
        {nested(20, R"({"arrayValue":{"values":[{"nullValue":null}]}})"), "nested at most 20 levels deep"},
        {nested(256 / 3, R"({"booleanValue":true})"), "nested at most 20 levels deep"},
        {R"({"a":{"arrayValue":{"values":[{"arrayValue":{}}]}}})", "an array cannot directly hold an array"},
        {R"({"a":{"mapValue":{"fields":{"":{"nullValue":null}}}}})", "field \"a\": field names must be non-empty strings"},
        {"{\"" + QByteArray(1501, 'k') + R"(":{"nullValue":null}})", "at most 1500 bytes"},
        {R"({"a":{"stringValue":"x","integerValue":"1"}})", "exactly one member"},
        {R"({"a":{"mapValue":{"values":[]}}})", "mapValue may hold only \"fields\""},
        {R"({"a":{"bytesValue":"AA=="}})", "unknown value type"},
    };
    for (const auto& [input, message] : refused) {
        QString error;
        EXPECT_FALSE(readWrittenFields(cv::cloud::json::parse(input).value().toMap(), &error)) << input.left(200).constData();
        EXPECT_TRUE(error.contains(QLatin1String(message))) << error.left(300).toStdString();
    }
}

} // namespace
