// The rules of kept writes: folding merges, reading through them, their form on disk, and
// whose token a write goes with.
#include "documents/IdTokenOwner.h"
#include "documents/PendingWrites.h"

#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

#include <gtest/gtest.h>

using cv::cloud::native::CommitCall;
using cv::cloud::native::decodeKept;
using cv::cloud::native::encodeKept;
using cv::cloud::native::foldMerge;
using cv::cloud::native::idTokenOwner;
using cv::cloud::native::KeptDocument;
using cv::cloud::native::overlayPending;

namespace {

const QString kName = QStringLiteral("projects/demo-corvalind/databases/(default)/documents/users/uid-1");

// Inserts the members in the order given, so each expected map below is written in the order the
// code under test should leave its keys.
QCborMap map(std::initializer_list<std::pair<const char*, QCborValue>> members)
{
    QCborMap result;
    for (const auto& [key, value] : members)
        result.insert(QLatin1String(key), value);
    return result;
}

// The server-time placeholder from the channel codec: folding carries it along like any value,
// while a read through the writes cannot show it because the server has not yet given it a value.
const QCborValue kNow = cv::cloud::channel::serverTimestamp();

TEST(PendingWrites, ALaterMergeFoldsIntoAnEarlierOneAndNothingFoldsIntoAWholeWrite)
{
    // Not const: foldMerge rewrites its first argument in place when it accepts the later write.
    CommitCall earlier{
        kName,
        map({{"language", QStringLiteral("en")}, {"selectedGenres", QCborArray{QStringLiteral("a")}}, {"updatedAt", kNow}}),
        true};
    const CommitCall later{
        kName, map({{"selectedDetails", QCborArray()}, {"language", QStringLiteral("ja")}, {"updatedAt", kNow}}), true};
    // Trace: "language" keeps its first place but takes "ja", "selectedGenres" and "updatedAt"
    // stay where they were, and "selectedDetails", new in the later write, goes last.
    ASSERT_TRUE(foldMerge(earlier, later));
    // Each key once, with its latest value, in the order it first came.
    EXPECT_EQ(earlier.data, map({{"language", QStringLiteral("ja")},
                                 {"selectedGenres", QCborArray{QStringLiteral("a")}},
                                 {"updatedAt", kNow},
                                 {"selectedDetails", QCborArray()}}));

    // Refused in three ways: the earlier write is whole, the later one is whole, or the document
    // names differ; a refusal must leave the earlier data as it was.
    CommitCall whole{kName, map({{"language", QStringLiteral("en")}}), false};
    EXPECT_FALSE(foldMerge(whole, later));
    EXPECT_EQ(whole.data, map({{"language", QStringLiteral("en")}}));
    CommitCall merge{kName, map({{"language", QStringLiteral("en")}}), true};
    EXPECT_FALSE(foldMerge(merge, CommitCall{kName, map({{"age", 3}}), false}));
    EXPECT_FALSE(foldMerge(merge, CommitCall{kName + QStringLiteral("x"), map({{"age", 3}}), true}));
}

TEST(PendingWrites, AReadShowsTheKeptWritesOverWhatIsStored)
{
    // "updatedAt" is stored as 1, so a case that sends the server-time placeholder can show that
    // the stored 1 stays in place.
    const QCborMap stored =
        map({{"email", QStringLiteral("r@example.com")}, {"language", QStringLiteral("ja")}, {"updatedAt", 1}});
    struct Case {
        const char* name;
        std::vector<CommitCall> writes;
        QCborMap expected;
    };
    // Whole write: "email" and the stored "updatedAt" are gone and "createdAt" is left out, giving
    // only {"language":"en"}; the last case applies the whole write first, then merges "age" into
    // it.
    const Case cases[] = {
        {"a merge changes its keys only, and a server time stays as stored",
         {{kName, map({{"language", QStringLiteral("en")}, {"isPlusPreview", true}, {"updatedAt", kNow}}), true}},
         map({{"email", QStringLiteral("r@example.com")},
              {"language", QStringLiteral("en")},
              {"updatedAt", 1},
              {"isPlusPreview", true}})},
        {"a whole write leaves its own keys, a new server time none",
         {{kName, map({{"language", QStringLiteral("en")}, {"createdAt", kNow}}), false}},
         map({{"language", QStringLiteral("en")}})},
        {"in their order",
         {{kName, map({{"language", QStringLiteral("en")}}), false}, {kName, map({{"age", 4}}), true}},
         map({{"language", QStringLiteral("en")}, {"age", 4}})},
    };
    for (const Case& c : cases) {
        // Names the failing case in the assertion output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlayPending(stored, c.writes), c.expected);
    }
}

TEST(PendingWrites, KeptWritesReadBackAsTheyWereAndAnythingElseIsRefused)
{
    // The values cover a string, an integer past 32 bits (2^40), non-ASCII text in an array,
    // false, null and the server-time placeholder, each of which must come back equal.
    const KeptDocument kept{QStringLiteral("uid-1"),
                            kName,
                            {{kName,
                              map({{"email", QStringLiteral("r@example.com")},
                                   {"age", qint64(1) << 40},
                                   {"selectedGenres", QCborArray{QStringLiteral("ゲーム")}},
                                   {"isPlusPreview", false},
                                   {"nothing", QCborValue(QCborValue::Null)},
                                   {"createdAt", kNow}}),
                              false},
                             {kName, map({{"language", QStringLiteral("en")}, {"updatedAt", kNow}}), true}}};
    const QByteArray bytes = encodeKept(kept);
    const std::optional<KeptDocument> back = decodeKept(bytes);
    // The encoded record is printed as text when decoding fails.
    ASSERT_TRUE(back.has_value()) << bytes.constData();
    EXPECT_EQ(back->uid, kept.uid);
    EXPECT_EQ(back->documentName, kName);
    ASSERT_EQ(back->writes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->writes[i].data, kept.writes[i].data);
        EXPECT_EQ(back->writes[i].merge, kept.writes[i].merge);
        EXPECT_EQ(back->writes[i].documentName, kName);
    }

    // Refused in turn: empty input, a top-level array, an empty uid, no "writes", an "idToken"
    // member, a non-boolean "merge", an "integerValue" that is not a number, and an unknown
    // "serverTimestamp" value.
    const char* refused[] = {
        "",
        "[]",
        R"({"uid":"","document":"d","writes":[]})",
        R"({"uid":"u","document":"d"})",
        R"({"uid":"u","document":"d","writes":[],"idToken":"x"})",
        R"({"uid":"u","document":"d","writes":[{"merge":1,"fields":{}}]})",
        R"({"uid":"u","document":"d","writes":[{"merge":true,"fields":{"a":{"integerValue":"x"}}}]})",
        R"({"uid":"u","document":"d","writes":[{"merge":true,"fields":{"a":{"serverTimestamp":"NOW"}}}]})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(decodeKept(text).has_value()) << text;
}

// Builds a three-part token from base64url text with no padding and a fixed last part, so only the
// claims vary between the cases below.
QString jwt(const char* claims)
{
    const QByteArray header =
        QByteArray(R"({"alg":"HS256"})").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray payload = QByteArray(claims).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(header + '.' + payload + ".c2lnbmF0dXJl");
}

// Only a string "sub" claim names an owner: "user_id" alone, a numeric "sub", claims that are not
// JSON, the wrong number of parts, undecodable base64 and an empty token all yield an empty owner.
TEST(PendingWrites, AWriteBelongsToTheSubjectOfItsToken)
{
    struct Case {
        QString token;
        const char* owner;
    };
    const Case cases[] = {
        {jwt(R"({"sub":"uid-1","user_id":"uid-1"})"), "uid-1"},
        {jwt(R"({"user_id":"uid-1"})"), ""},
        {jwt(R"({"sub":7})"), ""},
        {jwt("not json"), ""},
        {QStringLiteral("scripted-id-token"), ""},
        {QStringLiteral("a.b"), ""},
        {QStringLiteral("a.!!!.c"), ""},
        {QString(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idTokenOwner(c.token), QLatin1String(c.owner)) << c.token.toStdString();
}

} // namespace
