// The document limits on the real executable: what passes one is refused whole with 400
// INVALID_ARGUMENT naming it, nothing of it is stored, and the service goes on answering;
// what stays within them is stored and reads back.
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>
#include <support/localcloud/SharedLocalCloudTest.h>

#include <gtest/gtest.h>

using cv::test::HttpResult;
using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;

namespace {

class LocalCloudLimitsTest : public cv::test::SharedLocalCloudTest<LocalCloudLimitsTest> {
public:
    static LocalCloudProcess::Options serviceOptions()
    {
        LocalCloudProcess::Options options;
        // Shapes other than the profile's, to reach the limits themselves.
        options.extraArguments = QStringList{QStringLiteral("--owner-only-rule")};
        return options;
    }

protected:
    void SetUp() override
    {
        SharedLocalCloudTest::SetUp();
        if (HasFatalFailure())
            return;
        const auto account = client->signUp(uniqueEmail("limits"), QStringLiteral("secret1"));
        ASSERT_TRUE(account);
        uid = account->uid;
        idToken = account->idToken;
    }

    QByteArray update(const QByteArray& fields, const QByteArray& extra = {}) const
    {
        return R"({"update":{"name":")" + client->profileName(uid).toUtf8() + R"(","fields":)" + fields + "}" + extra + "}";
    }

    HttpResult commit(const QByteArray& writes) const
    {
        return client->post(client->url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents:commit")),
                            R"({"writes":[)" + writes + "]}", "application/json", idToken);
    }

    HttpResult read() const { return client->readProfile(uid, idToken); }

    // Refused as a whole, the document as it was, and the service still answering.
    void expectRefused(const HttpResult& result, const char* message, const char* what) const
    {
        EXPECT_EQ(result.status, 400) << what << ": " << result.body.left(300).constData();
        EXPECT_EQ(result.errorStatus(), QStringLiteral("INVALID_ARGUMENT")) << what;
        EXPECT_TRUE(result.errorMessage().contains(QLatin1String(message)))
            << what << ": " << result.errorMessage().left(300).toStdString();
        EXPECT_EQ(read().status, 404) << what;
    }

    static QByteArray repeated(const QByteArray& first, const QByteArray& next, int count)
    {
        QByteArray text = first;
        for (int i = 1; i < count; ++i)
            text += next;
        return text;
    }

    // {"m":{"mapValue":{"fields":{"m": ... innermost}}}} with `levels` levels of fields.
    static QByteArray nestedFields(int levels, const QByteArray& innermost)
    {
        QByteArray value = innermost;
        for (int i = 1; i < levels; ++i)
            value = R"({"mapValue":{"fields":{"m":)" + value + "}}}";
        return R"({"m":)" + value + "}";
    }

    static QByteArray manyFields(int count)
    {
        QByteArray fields = "{";
        for (int i = 0; i < count; ++i)
            fields += (i ? ",\"f" : "\"f") + QByteArray::number(i) + R"(":{"integerValue":"1"})";
        return fields + "}";
    }

    QString uid;
    QString idToken;
};

TEST_F(LocalCloudLimitsTest, RefusesFieldPathsAndValuesNestedPastTheLimit)
{
    // A server time at the deepest path allowed is stored and reads back.
    const QByteArray deepest = repeated("a", ".a", 20);
    const HttpResult atLimit =
        commit(update("{}", R"(,"updateTransforms":[{"fieldPath":")" + deepest + R"(","setToServerValue":"REQUEST_TIME"}])"));
    ASSERT_EQ(atLimit.status, 200) << atLimit.body.constData();
    const HttpResult stored = read();
    ASSERT_EQ(stored.status, 200) << stored.body.left(300).constData();
    EXPECT_EQ(stored.body.count("mapValue"), 19);
    EXPECT_TRUE(stored.body.contains("timestampValue"));
    ASSERT_EQ(commit(update(nestedFields(20, R"({"booleanValue":true})"))).status, 200);
    EXPECT_EQ(read().status, 200);

    // The rest goes to a fresh document, which none of them may create.
    SetUp();
    struct Case {
        const char* what;
        QByteArray write;
        const char* message;
    };
    auto transformAt = [&](const QByteArray& path) {
        return R"(,"updateTransforms":[{"fieldPath":")" + path + R"(","setToServerValue":"REQUEST_TIME"}])";
    };
    const Case cases[] = {
        {"transform 21 deep", update("{}", transformAt(repeated("a", ".a", 21))), "more than 20 segments"},
        {"transform 30,000 deep", update("{}", transformAt(repeated("a", ".a", 30000))), "longer than 1500 bytes"},
        {"transform path of 1,501 bytes", update("{}", transformAt("`" + QByteArray(1499, 'x') + "`")), "longer than 1500 bytes"},
        {"mask 21 deep", update("{}", R"(,"updateMask":{"fieldPaths":[")" + repeated("a", ".a", 21) + R"("]})"),
         "more than 20 segments"},
        {"fields 21 deep", update(nestedFields(21, R"({"booleanValue":true})")), "nested at most 20 levels deep"},
        {"fields 80 deep", update(nestedFields(80, R"({"booleanValue":true})")), "nested at most 20 levels deep"},
    };
    for (const Case& c : cases)
        expectRefused(commit(c.write), c.message, c.what);
}

TEST_F(LocalCloudLimitsTest, RefusesCommitsPastTheirWritesFieldsOrSize)
{
    const QByteArray merge = update(R"({"m":{"integerValue":"1"}})", R"(,"updateMask":{"fieldPaths":["m"]})");
    struct Case {
        const char* what;
        QByteArray writes;
        const char* message;
    };
    const Case cases[] = {
        // The shape that took the service a minute: one big write and thousands of merges.
        {"4,000 merges after a big write", update(manyFields(4000)) + repeated("," + merge, "," + merge, 4000),
         "maximum 500 writes allowed per request"},
        {"501 writes", repeated(merge, "," + merge, 501), "maximum 500 writes allowed per request"},
        {"20,001 fields", update(manyFields(20001)), "would hold 20001 fields and array values; at most 20000"},
        {"20,000 fields and one array value",
         update(manyFields(19999).chopped(1) + R"(,"a":{"arrayValue":{"values":[{"nullValue":null}]}}})"),
         "would hold 20001 fields"},
    };
    for (const Case& c : cases)
        expectRefused(commit(c.writes), c.message, c.what);

    // At the limits: 500 writes, 20,000 fields, all in one commit, stored whole.
    SetUp();
    const QByteArray change = update(R"({"f0":{"integerValue":"2"}})", R"(,"updateMask":{"fieldPaths":["f0"]})");
    const HttpResult atLimit = commit(update(manyFields(20000)) + repeated("," + change, "," + change, 499));
    ASSERT_EQ(atLimit.status, 200) << atLimit.body.left(300).constData();
    const HttpResult stored = read();
    ASSERT_EQ(stored.status, 200);
    EXPECT_EQ(stored.body.count("integerValue"), 20000);
    EXPECT_TRUE(stored.body.contains(R"("f19999":{"integerValue":"1"})"));
    EXPECT_TRUE(stored.body.contains(R"({"f0":{"integerValue":"2"},"f1")")) << "merged on top of the write before it";
    // A merge that would take it past the field limit is refused, the document kept.
    const HttpResult past = commit(update(R"({"n":{"integerValue":"1"}})", R"(,"updateMask":{"fieldPaths":["n"]})"));
    EXPECT_EQ(past.status, 400);
    EXPECT_EQ(read().body, stored.body);

    // Each commit within the body limit, together past the document's size.
    SetUp();
    const QByteArray half(600 * 1024, 'x');
    ASSERT_EQ(commit(update(R"({"a":{"stringValue":")" + half + R"("}})")).status, 200);
    const HttpResult first = read();
    const HttpResult tooBig =
        commit(update(R"({"b":{"stringValue":")" + half + R"("}})", R"(,"updateMask":{"fieldPaths":["b"]})"));
    EXPECT_EQ(tooBig.status, 400);
    EXPECT_TRUE(tooBig.errorMessage().contains(QStringLiteral("exceeds the maximum allowed size of 1048576 bytes")))
        << tooBig.body.constData();
    EXPECT_EQ(read().body, first.body);
}

} // namespace
