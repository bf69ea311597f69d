#include "documents/DocumentFields.h"
#include "documents/FieldPath.h"

#include "cloud/common/OrderedJson.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace cv::localcloud;

namespace {

QCborMap fields(const char* json)
{
    return cv::cloud::json::parse(QByteArrayView(json, qsizetype(std::strlen(json)))).value_or(QCborValue()).toMap();
}

QByteArray text(const QCborMap& map)
{
    return cv::cloud::json::serialize(map);
}

QStringList path(const char* text)
{
    return parseFieldPath(QString::fromUtf8(text)).value_or(QStringList{QStringLiteral("<invalid>")});
}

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

    for (const char* invalid : {"", ".", "a.", ".a", "a..b", "1a", "a-b", "a b", "``", "`open", "`a`b", "`\\n`"})
        EXPECT_FALSE(parseFieldPath(QString::fromUtf8(invalid))) << invalid;
}

TEST(DocumentFields, WholeWriteReplacesTheDocument)
{
    const QCborMap existing = fields(R"({"a":{"stringValue":"old"},"b":{"integerValue":"1"}})");
    const QCborMap written = fields(R"({"c":{"booleanValue":true},"a":{"stringValue":"new"}})");
    EXPECT_EQ(text(applyUpdate(existing, written, std::nullopt)), text(written));
}

TEST(DocumentFields, MergeUpdatesInPlaceAppendsNewKeysAndRemovesMaskedAbsentOnes)
{
    const QCborMap existing = fields(
        R"({"email":{"stringValue":"e"},"language":{"stringValue":"ja"},"age":{"integerValue":"3"},"old":{"nullValue":null}})");
    const QCborMap written = fields(
        R"({"isPlusPreview":{"booleanValue":true},"language":{"stringValue":"en"},"unmasked":{"stringValue":"x"}})");
    const QCborMap merged = applyUpdate(existing, written, QList<QStringList>{path("language"), path("isPlusPreview"), path("old")});
    EXPECT_EQ(text(merged), QByteArray(R"({"email":{"stringValue":"e"},"language":{"stringValue":"en"},)"
                                       R"("age":{"integerValue":"3"},"isPlusPreview":{"booleanValue":true}})"));
}

TEST(DocumentFields, MergeFollowsNestedPaths)
{
    const QCborMap existing = fields(
        R"({"prefs":{"mapValue":{"fields":{"a":{"integerValue":"1"},"b":{"integerValue":"2"}}}},"n":{"integerValue":"0"}})");
    const QCborMap written = fields(R"({"prefs":{"mapValue":{"fields":{"b":{"integerValue":"20"},"c":{"integerValue":"30"}}}}})");
    const QCborMap merged = applyUpdate(existing, written, QList<QStringList>{path("prefs.b"), path("prefs.c"), path("prefs.a")});
    EXPECT_EQ(text(merged), QByteArray(R"({"prefs":{"mapValue":{"fields":{"b":{"integerValue":"20"},)"
                                       R"("c":{"integerValue":"30"}}}},"n":{"integerValue":"0"}})"));

    // A path through a value that is not a map replaces it with one.
    QCborMap replaced = fields(R"({"n":{"integerValue":"0"}})");
    setFieldAt(replaced, path("n.deep"), fields(R"({"booleanValue":false})"));
    EXPECT_EQ(text(replaced), QByteArray(R"({"n":{"mapValue":{"fields":{"deep":{"booleanValue":false}}}}})"));
    EXPECT_FALSE(fieldAt(replaced, path("n.missing")));
    EXPECT_FALSE(fieldAt(replaced, path("n.deep.deeper")));
    ASSERT_TRUE(fieldAt(replaced, path("n.deep")));
}

} // namespace
