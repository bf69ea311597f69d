// The commit body for whole and merged writes of a profile document.
#include "NativeError.h"
#include "documents/CommitCall.h"

#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

#include <gtest/gtest.h>

using cv::cloud::native::CommitCall;

namespace {

// The full document name every test writes to; the serialized body echoes it as the update's
// "name".
const QString kName = QStringLiteral("projects/demo-corvalind/databases/(default)/documents/users/uid-1");

// Builds a CommitCall and serializes its body with the ordered JSON writer, so the expected
// strings check key order byte for byte and not just content.
QByteArray body(const QCborMap& data, bool merge)
{
    return cv::cloud::json::serialize(CommitCall{kName, data, merge}.body());
}

// A whole write, with merge false, has no updateMask. Values appear under "fields" in insertion
// order. Integers become strings ("7"), and an empty array becomes {"arrayValue":{}} with no
// "values" key.
TEST(CommitCall, WholeWriteSendsTheKeysInOrderAndServerTimesAsTransformsWithoutMask)
{
    QCborMap data;
    data.insert(QStringLiteral("email"), QStringLiteral("reader@example.com"));
    data.insert(QStringLiteral("age"), qint64(7));
    data.insert(QStringLiteral("language"), QStringLiteral("ja"));
    data.insert(QStringLiteral("selectedGenres"), QCborArray());
    data.insert(QStringLiteral("selectedDetails"), QCborArray());
    data.insert(QStringLiteral("isPlusPreview"), false);
    // Server timestamps never appear under "fields". Each one becomes an updateTransforms entry
    // with REQUEST_TIME, in the order the keys were inserted.
    data.insert(QStringLiteral("createdAt"), cv::cloud::channel::serverTimestamp());
    data.insert(QStringLiteral("updatedAt"), cv::cloud::channel::serverTimestamp());
    EXPECT_EQ(body(data, false),
              R"({"writes":[{"update":{"name":"projects/demo-corvalind/databases/(default)/documents/users/uid-1",)"
              R"("fields":{"email":{"stringValue":"reader@example.com"},"age":{"integerValue":"7"},)"
              R"("language":{"stringValue":"ja"},"selectedGenres":{"arrayValue":{}},"selectedDetails":{"arrayValue":{}},)"
              R"("isPlusPreview":{"booleanValue":false}}},)"
              R"("updateTransforms":[{"fieldPath":"createdAt","setToServerValue":"REQUEST_TIME"},)"
              R"({"fieldPath":"updatedAt","setToServerValue":"REQUEST_TIME"}]}]})");
}

// With merge true, the mask lists the four keys that carry values, in insertion order. updatedAt
// is a server time, so it appears only as a transform and is left out of the mask.
TEST(CommitCall, MergeMasksExactlyTheKeysThatAreValues)
{
    QCborMap data;
    data.insert(QStringLiteral("language"), QStringLiteral("en"));
    data.insert(QStringLiteral("selectedGenres"), QCborArray{QStringLiteral("ゲーム"), QStringLiteral("経済")});
    data.insert(QStringLiteral("selectedDetails"), QCborArray{QStringLiteral("Nintendo")});
    data.insert(QStringLiteral("isPlusPreview"), true);
    data.insert(QStringLiteral("updatedAt"), cv::cloud::channel::serverTimestamp());
    EXPECT_EQ(body(data, true),
              R"({"writes":[{"update":{"name":"projects/demo-corvalind/databases/(default)/documents/users/uid-1",)"
              R"("fields":{"language":{"stringValue":"en"},)"
              R"("selectedGenres":{"arrayValue":{"values":[{"stringValue":"ゲーム"},{"stringValue":"経済"}]}},)"
              R"("selectedDetails":{"arrayValue":{"values":[{"stringValue":"Nintendo"}]}},)"
              R"("isPlusPreview":{"booleanValue":true}}},)"
              R"("updateMask":{"fieldPaths":["language","selectedGenres","selectedDetails","isPlusPreview"]},)"
              R"("updateTransforms":[{"fieldPath":"updatedAt","setToServerValue":"REQUEST_TIME"}]}]})");
}

// A merge whose only key is a server time still sends "updateMask" with an empty list and
// "fields":{}. The transform alone sets the time.
TEST(CommitCall, MergeOfServerTimesOnlyHasAnEmptyMask)
{
    QCborMap data;
    data.insert(QStringLiteral("updatedAt"), cv::cloud::channel::serverTimestamp());
    EXPECT_EQ(body(data, true),
              R"({"writes":[{"update":{"name":"projects/demo-corvalind/databases/(default)/documents/users/uid-1","fields":{}},)"
              R"("updateMask":{"fieldPaths":[]},)"
              R"("updateTransforms":[{"fieldPath":"updatedAt","setToServerValue":"REQUEST_TIME"}]}]})");
}

// A server time nested one level down, inside a map or inside an array, makes body() throw
// NativeError with code "invalid-argument". If body() returns, ADD_FAILURE records "accepted".
TEST(CommitCall, AServerTimeInsideAnotherValueIsRefusedRatherThanWrittenAsNull)
{
    QCborMap nested;
    nested.insert(QStringLiteral("at"), cv::cloud::channel::serverTimestamp());
    // The two rows are a map holding a server time and an array holding one.
    for (const QCborValue& value : {QCborValue(nested), QCborValue(QCborArray{cv::cloud::channel::serverTimestamp()})}) {
        QCborMap data;
        data.insert(QStringLiteral("inner"), value);
        try {
            CommitCall{kName, data, false}.body();
            ADD_FAILURE() << "accepted";
        } catch (const cv::cloud::native::NativeError& error) {
            EXPECT_EQ(error.code(), QLatin1String("invalid-argument"));
        }
    }
}

// A key and the field path fieldPath must give for it; PrintTo names each generated test by its
// key.
struct PathCase {
    const char* key;
    const char* path;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.key; }
};

class FieldPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(FieldPaths, SimpleNamesStayOthersAreQuoted)
{
    // Per the rows below, letters, digits and underscores stay bare unless the key starts with a
    // digit. Any other key is wrapped in backticks, with each backtick or backslash escaped by a
    // backslash.
    EXPECT_EQ(CommitCall::fieldPath(QString::fromUtf8(GetParam().key)), QString::fromUtf8(GetParam().path));
}

// In the C++ literals, "`a\\`b`" is `a\`b` and "`a\\\\b`" is `a\\b`. The rows show a non-ASCII key
// ("言語") is quoted like a dotted or spaced one.
INSTANTIATE_TEST_SUITE_P(Keys, FieldPaths,
                         ::testing::Values(PathCase{"selectedGenres", "selectedGenres"}, PathCase{"_a1", "_a1"},
                                           PathCase{"1a", "`1a`"}, PathCase{"a.b", "`a.b`"}, PathCase{"a b", "`a b`"},
                                           PathCase{"言語", "`言語`"}, PathCase{"a`b", "`a\\`b`"}, PathCase{"a\\b", "`a\\\\b`"}));

} // namespace
