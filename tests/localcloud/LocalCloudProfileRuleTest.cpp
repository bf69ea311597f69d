// The profile's keys and types as the service checks them on every write, over HTTP on the
// real executable, and the same check read out of the rules file that a hosted project
// deploys: the two must let through and refuse the same documents.
#include <corvalind/cloud/common/OrderedJson.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>
#include <support/localcloud/SharedLocalCloudTest.h>

#include <QCborArray>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using cv::test::HttpResult;
using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;

namespace {

QCborValue typed(const char* json)
{
    return cv::cloud::json::parse(json).value_or(QCborValue());
}

// Turns (key, typed-value JSON) pairs into a fields map. QCborMap::insert replaces an existing
// key, so if a key is repeated the later pair wins.
QCborMap fieldsOf(std::initializer_list<std::pair<const char*, const char*>> members)
{
    QCborMap map;
    for (const auto& [key, json] : members)
        map.insert(QLatin1String(key), typed(json));
    return map;
}

// One write of a commit. With merge set, commitBody adds a mask of exactly the keys in fields.
// serverTimes names the fields that take the request time through transforms instead of a value.
struct Write {
    QCborMap fields;
    bool merge = false;
    QStringList serverTimes;
};

// Builds the commit body, one update per Write, in the given order, each naming the uid's profile
// document. Order matters because the service sees the writes of one commit in sequence; the last
// refused case relies on a good write coming first.
QCborMap commitBody(const LocalCloudClient& client, const QString& uid, const QList<Write>& writes)
{
    QCborArray items;
    for (const Write& w : writes) {
        QCborMap update;
        update.insert(QStringLiteral("name"), client.profileName(uid));
        update.insert(QStringLiteral("fields"), w.fields);
        QCborMap write;
        write.insert(QStringLiteral("update"), update);
        if (w.merge) {
            QCborArray paths;
            for (auto it = w.fields.constBegin(); it != w.fields.constEnd(); ++it)
                paths.append(it.key().toString());
            QCborMap mask;
            mask.insert(QStringLiteral("fieldPaths"), paths);
            write.insert(QStringLiteral("updateMask"), mask);
        }
        QCborArray transforms;
        for (const QString& field : w.serverTimes) {
            QCborMap transform;
            transform.insert(QStringLiteral("fieldPath"), field);
            transform.insert(QStringLiteral("setToServerValue"), QStringLiteral("REQUEST_TIME"));
            transforms.append(transform);
        }
        // The updateTransforms member is left out when no server time is asked for, rather than
        // being sent as an empty array.
        if (!transforms.isEmpty())
            write.insert(QStringLiteral("updateTransforms"), transforms);
        items.append(write);
    }
    QCborMap body;
    body.insert(QStringLiteral("writes"), items);
    return body;
}

// Each test signs up a new account on the service shared by the suite. A unique email keeps
// accounts apart across tests. SetUp stops when the base setup has already failed fatally, so
// client is never used without a running service.
class ProfileRule : public cv::test::SharedLocalCloudTest<ProfileRule> {
protected:
    void SetUp() override
    {
        SharedLocalCloudTest::SetUp();
        if (HasFatalFailure())
            return;
        account = client->signUp(uniqueEmail("rule"), QStringLiteral("secret1"));
        ASSERT_TRUE(account);
    }

    HttpResult commit(const QList<Write>& writes)
    {
        // Sends the commit with the account's own id token, so the writes target the reader's own
        // document.
        return client->commit(commitBody(*client, account->uid, writes), account->idToken);
    }

    QCborMap stored()
    {
        const HttpResult read = client->readProfile(account->uid, account->idToken);
        return read.json().toMap().value(QStringLiteral("fields")).toMap();
    }

    std::optional<LocalCloudClient::SignedIn> account;
};

const QCborMap kWholeProfile = fieldsOf({{"email", R"({"stringValue":"rule@example.com"})"},
                                         {"age", R"({"integerValue":"34"})"},
                                         {"language", R"({"stringValue":"ja"})"},
                                         {"selectedGenres", R"({"arrayValue":{}})"},
                                         {"selectedDetails", R"({"arrayValue":{}})"},
                                         {"isPlusPreview", R"({"booleanValue":false})"}});

QCborMap withEmail(const char* json)
{
    QCborMap whole = kWholeProfile;
    whole.insert(QStringLiteral("email"), typed(json));
    return whole;
}

TEST_F(ProfileRule, TheAppsOwnWritesPassAndAnythingElseIsRefusedAndLeavesTheDocumentAsItWas)
{
    // A whole write without a mask creates the document. A merge of four keys and updatedAt then
    // changes it, so both of the app's write shapes pass first.
    ASSERT_EQ(commit({{kWholeProfile, false, {"createdAt", "updatedAt"}}}).status, 200);
    const QCborMap merge = fieldsOf({{"language", R"({"stringValue":"en"})"},
                                     {"selectedGenres", R"({"arrayValue":{"values":[{"stringValue":"ゲーム"}]}})"},
                                     {"selectedDetails", R"({"arrayValue":{"values":[{"stringValue":"Steam"}]}})"},
                                     {"isPlusPreview", R"({"booleanValue":true})"}});
    ASSERT_EQ(commit({{merge, true, {"updatedAt"}}}).status, 200);
    const QCborMap before = stored();
    ASSERT_EQ(before.size(), 8);

    struct Case {
        const char* name;
        QList<Write> writes;
    };
    // Every row must be refused with 403 PERMISSION_DENIED and leave the stored fields equal to
    // before. A server time on email is refused because email must be text, not a timestamp.
    const Case refused[] = {
        {"a key of its own", {{fieldsOf({{"nickname", R"({"stringValue":"x"})"}}), true}}},
        {"a language other than ja and en", {{fieldsOf({{"language", R"({"stringValue":"fr"})"}}), true}}},
        {"an age as a double", {{fieldsOf({{"age", R"({"doubleValue":34.0})"}}), true}}},
        {"a selection that is a map", {{fieldsOf({{"selectedGenres", R"({"mapValue":{}})"}}), true}}},
        {"a server time on a key of its own", {{QCborMap(), true, {"seenAt"}}}},
        {"a server time on a text key", {{QCborMap(), true, {"email"}}}},
        {"a whole write with one wrong type", {{withEmail(R"({"booleanValue":true})"), false}}},
        // One refused write takes the whole commit with it.
        {"a good merge before a refused one",
         {{fieldsOf({{"language", R"({"stringValue":"ja"})"}}), true}, {fieldsOf({{"extra", R"({"nullValue":null})"}}), true}}},
    };
    for (const Case& row : refused) {
        SCOPED_TRACE(row.name);
        const HttpResult answer = commit(row.writes);
        EXPECT_EQ(answer.status, 403) << answer.body.constData();
        EXPECT_EQ(answer.errorStatus(), QStringLiteral("PERMISSION_DENIED"));
        // Comparing after each row also shows that the good merge in the last row was rolled back
        // along with the refused write.
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(ProfileRule, AFirstMergeCreatesTheDocumentWithItsKeysOnly)
{
    const QCborMap merge = fieldsOf({{"language", R"({"stringValue":"en"})"}, {"isPlusPreview", R"({"booleanValue":false})"}});
    const HttpResult answer = commit({{merge, true, {"updatedAt"}}});
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    // A merge on a missing document stores only its two keys plus updatedAt, so three fields. Keys
    // that only a whole write carries are not required.
    EXPECT_EQ(stored().size(), 3);
}

// The keys, types and languages that deploy/firestore.rules names.
struct RulesFile {
    QStringList keys;                  // hasOnly([...])
    // If the file types the same key more than once, the later match overwrites the earlier one.
    std::map<QString, QString> typeOf; // data.<key> is <type>
    QStringList languages;             // data.language in [...]
};

RulesFile readRulesFile()
{
    QFile file(QStringLiteral(CORVALIND_RULES_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const auto quoted = [](const QString& list) {
        QStringList items;
        for (const auto& match : QRegularExpression(QStringLiteral("'([^']*)'")).globalMatch(list))
            items.append(match.captured(1));
        return items;
    };
    RulesFile rules;
    // Only the first hasOnly list is read. With no match, captured(1) is empty and keys stays
    // empty.
    rules.keys = quoted(QRegularExpression(QStringLiteral("hasOnly\\(\\[([^\\]]*)\\]\\)")).match(text).captured(1));
    for (const auto& match : QRegularExpression(QStringLiteral("data\\.(\\w+) is (\\w+)")).globalMatch(text))
        rules.typeOf[match.captured(1)] = match.captured(2);
    rules.languages = quoted(QRegularExpression(QStringLiteral("data\\.language in \\[([^\\]]*)\\]")).match(text).captured(1));
    return rules;
}

// A typed value of a rules type, and one of another type.
QCborValue sampleOf(const QString& type)
{
    if (type == QLatin1String("string"))
        return typed(R"({"stringValue":"x"})");
    if (type == QLatin1String("int"))
        return typed(R"({"integerValue":"1"})");
    if (type == QLatin1String("list"))
        return typed(R"({"arrayValue":{"values":[{"stringValue":"x"}]}})");
    if (type == QLatin1String("bool"))
        return typed(R"({"booleanValue":true})");
    if (type == QLatin1String("timestamp"))
        return typed(R"({"timestampValue":"2026-12-16T07:30:00Z"})");
    return QCborValue();
}
QCborValue otherThan(const QString& type)
{
    // A string key gets an int, and every other type gets a string. Either way the value differs
    // from what the file names.
    return sampleOf(type == QLatin1String("string") ? QStringLiteral("int") : QStringLiteral("string"));
}

TEST_F(ProfileRule, SaysWhatTheDeployedRulesFileSays)
{
    const RulesFile rules = readRulesFile();
    ASSERT_EQ(rules.keys.size(), 8) << "the rules file was not read";
    ASSERT_EQ(rules.languages, (QStringList{QStringLiteral("ja"), QStringLiteral("en")}));
    for (const QString& key : rules.keys) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(rules.typeOf.count(key)) << "the rules file gives no type";
        const QString type = rules.typeOf.at(key);
        QCborMap good;
        // language gets "en" rather than the string sample "x". The rules also restrict language
        // to a list, so "x" would be refused for its value instead of its type.
        good.insert(key, key == QLatin1String("language") ? typed(R"({"stringValue":"en"})") : sampleOf(type));
        ASSERT_FALSE(good.value(key).isUndefined()) << "a type this test does not know: " << type.toStdString();
        // Each write is a one-key merge: the good one must pass and the wrongly typed one must be
        // refused, key by key.
        EXPECT_EQ(commit({{good, true}}).status, 200);
        QCborMap bad;
        bad.insert(key, otherThan(type));
        EXPECT_EQ(commit({{bad, true}}).status, 403);
    }
    for (const QString& language : rules.languages) {
        QCborMap value;
        value.insert(QStringLiteral("stringValue"), language);
        QCborMap write;
        write.insert(QStringLiteral("language"), value);
        EXPECT_EQ(commit({{write, true}}).status, 200) << language.toStdString();
    }
    QCborMap unknown;
    unknown.insert(QStringLiteral("theme"), sampleOf(QStringLiteral("string")));
    // theme is not in the hasOnly list, so even a well-typed string must be refused.
    EXPECT_EQ(commit({{unknown, true}}).status, 403);
}

// Runs a service of its own with --owner-only-rule, so the shared service keeps its profile rule.
// The body has an integer language and an unknown key, both of which the profile rule refuses. The
// owner's commit passes here, while the same body sent with the other account's token is refused
// because the document is the owner's.
TEST(ProfileRuleOff, TheOwnerOnlyRuleLetsAnyFieldsInTheReadersOwnDocument)
{
    LocalCloudProcess::Options options;
    options.extraArguments = QStringList{QStringLiteral("--owner-only-rule")};
    LocalCloudProcess service(options);
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    LocalCloudClient client(service.baseUrl());
    const auto owner = client.signUp(QStringLiteral("owner@example.com"), QStringLiteral("secret1"));
    const auto other = client.signUp(QStringLiteral("other@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(owner && other);
    const QCborMap body =
        commitBody(client, owner->uid, {{fieldsOf({{"language", R"({"integerValue":"3"})"}, {"x", R"({"nullValue":null})"}})}});
    EXPECT_EQ(client.commit(body, owner->idToken).status, 200);
    EXPECT_EQ(client.commit(body, other->idToken).status, 403);
}

} // namespace
