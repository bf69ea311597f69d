// The service as clients see it: the real executable over HTTP on a free port.
#include <corvalind/cloud/common/OrderedJson.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>
#include <support/localcloud/RawConnection.h>
#include <support/localcloud/SharedLocalCloudTest.h>

#include <QCborArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using cv::test::HttpResult;
using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;
using cv::test::RawConnection;

namespace {

// Fixture for the tests below, built on SharedLocalCloudTest, which supplies the `client` and
// `process` members and `uniqueEmail`. Its static helpers build CBOR request bodies in the JSON
// shapes the service's accounts and commit endpoints take.
class LocalCloudHttpTest : public cv::test::SharedLocalCloudTest<LocalCloudHttpTest> {
protected:
    // Builds a map from name/value pairs in the order they are listed. QCborMap::insert replaces
    // an existing key, so a repeated name keeps only its last value and no duplicate key can be
    // produced this way.
    static QCborMap object(std::initializer_list<std::pair<const char*, QCborValue>> members)
    {
        QCborMap map;
        for (const auto& [name, value] : members)
            map.insert(QLatin1String(name), value);
        return map;
    }

    // Reads a token's claims without checking its signature: it takes the second dot-separated
    // segment, decodes it as base64url and parses it as JSON. A token with fewer segments, or a
    // payload that does not parse, gives an empty map, so later lookups give undefined values that
    // fail the comparisons instead of crashing.
    static QCborMap tokenClaims(const QString& idToken)
    {
        const QByteArray payload = idToken.toLatin1().split('.').value(1);
        return cv::cloud::json::parse(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding))
            .value_or(QCborValue())
            .toMap();
    }

    // Builds a commit body holding one write to `uid`'s profile document. With an empty `mask` the
    // write has no updateMask and replaces the whole document. Each name in `serverTimes` becomes
    // a REQUEST_TIME transform. For example, mask {} and serverTimes {createdAt, updatedAt} give
    // writes[0] = {update, updateTransforms with two entries}.
    QCborMap profileWrite(const QString& uid, const QCborMap& fields, const QStringList& mask,
                          const QStringList& serverTimes) const
    {
        QCborMap update;
        update.insert(QStringLiteral("name"), client->profileName(uid));
        update.insert(QStringLiteral("fields"), fields);
        QCborMap write;
        write.insert(QStringLiteral("update"), update);
        // Only a non-empty mask makes this a merge; the tests below rely on the empty case
        // replacing every field.
        if (!mask.isEmpty())
            write.insert(QStringLiteral("updateMask"), object({{"fieldPaths", QCborArray::fromStringList(mask)}}));
        QCborArray transforms;
        for (const QString& field : serverTimes)
            transforms.append(object({{"fieldPath", field}, {"setToServerValue", QStringLiteral("REQUEST_TIME")}}));
        // No transforms means no updateTransforms key at all, rather than an empty array.
        if (!transforms.isEmpty())
            write.insert(QStringLiteral("updateTransforms"), transforms);
        return object({{"writes", QCborArray{write}}});
    }

    // Turns a JSON literal into the typed value form a field takes, such as {"stringValue":...}. A
    // literal that does not parse gives an undefined value.
    static QCborValue typed(const char* json) { return cv::cloud::json::parse(json).value_or(QCborValue()); }
};

// An address given in upper case is stored in lower case, and signing in with the other case
// reaches the same account.
TEST_F(LocalCloudHttpTest, SignsUpAndSignsInCaseInsensitively)
{
    const QString email = uniqueEmail("Reader.One");
    const auto created = client->signUp(email.toUpper(), QStringLiteral("secret1"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->email, email.toLower());
    // The uid length is pinned at 28 characters, and two dots mean the id token has three
    // segments.
    EXPECT_EQ(created->uid.size(), 28);
    EXPECT_EQ(created->idToken.count(QLatin1Char('.')), 2);
    EXPECT_FALSE(created->refreshToken.isEmpty());

    const HttpResult signIn =
        client->accounts(QStringLiteral("signInWithPassword"),
                         object({{"email", email}, {"password", QStringLiteral("secret1")}, {"returnSecureToken", true}}));
    ASSERT_EQ(signIn.status, 200) << signIn.body.constData();
    const QCborMap body = signIn.json().toMap();
    EXPECT_EQ(body.value(QStringLiteral("localId")).toString(), created->uid);
    EXPECT_EQ(body.value(QStringLiteral("registered")), QCborValue(true));
    // expiresIn is compared as a string, so a numeric value would fail here.
    EXPECT_EQ(body.value(QStringLiteral("expiresIn")).toString(), QStringLiteral("3600"));
    EXPECT_TRUE(signIn.contentType.startsWith("application/json"));
}

// Each bad account request must be answered with 400 and the same message both at the top level
// and in the single detail entry of the error envelope.
TEST_F(LocalCloudHttpTest, RefusesAccountRequestsWithTheServiceMessages)
{
    const QString email = uniqueEmail("taken");
    ASSERT_TRUE(client->signUp(email, QStringLiteral("secret1")));
    const QString fresh = uniqueEmail("fresh");
    struct Case {
        const char* verb;
        QString email;
        QCborValue password;
        const char* message;
    };
    const Case cases[] = {
        {"signUp", email.toUpper(), QStringLiteral("secret1"), "EMAIL_EXISTS"},
        {"signUp", fresh, QStringLiteral("12345"), "WEAK_PASSWORD : Password should be at least 6 characters"},
        // Five characters, ten UTF-16 units: still too short.
        {"signUp", fresh, QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"),
         "WEAK_PASSWORD : Password should be at least 6 characters"},
        {"signUp", QStringLiteral("not-an-email"), QStringLiteral("secret1"), "INVALID_EMAIL"},
        {"signUp", QStringLiteral("two@@example.com"), QStringLiteral("secret1"), "INVALID_EMAIL"},
        {"signUp", fresh, QCborValue(), "MISSING_PASSWORD"},
        {"signUp", QString(), QStringLiteral("secret1"), "MISSING_EMAIL"},
        {"signInWithPassword", email, QStringLiteral("wrong-password"), "INVALID_PASSWORD"},
        {"signInWithPassword", fresh, QStringLiteral("secret1"), "EMAIL_NOT_FOUND"},
        {"signInWithPassword", QStringLiteral("not-an-email"), QStringLiteral("secret1"), "INVALID_EMAIL"},
        {"signInWithPassword", email, QCborValue(), "MISSING_PASSWORD"},
    };
    for (const Case& c : cases) {
        QCborMap body;
        // An empty address leaves the key out altogether, which is how the MISSING_EMAIL case is
        // sent.
        if (!c.email.isEmpty())
            body.insert(QStringLiteral("email"), c.email);
        // A default QCborValue is undefined, so those cases send no password key, giving
        // MISSING_PASSWORD rather than a type error.
        if (!c.password.isUndefined())
            body.insert(QStringLiteral("password"), c.password);
        const HttpResult result = client->accounts(QLatin1String(c.verb), body);
        EXPECT_EQ(result.status, 400) << c.verb << " " << c.message;
        EXPECT_EQ(result.errorMessage(), QLatin1String(c.message)) << result.body.constData();
        // Checks the full envelope: error.code is the integer 400, and errors[0] carries the
        // message with domain "global" and reason "invalid".
        const QCborMap error = result.json().toMap().value(QStringLiteral("error")).toMap();
        EXPECT_EQ(error.value(QStringLiteral("code")).toInteger(), 400);
        const QCborMap detail = error.value(QStringLiteral("errors")).toArray().at(0).toMap();
        EXPECT_EQ(detail.value(QStringLiteral("message")).toString(), QLatin1String(c.message));
        EXPECT_EQ(detail.value(QStringLiteral("domain")).toString(), QStringLiteral("global"));
        EXPECT_EQ(detail.value(QStringLiteral("reason")).toString(), QStringLiteral("invalid"));
    }
    // Six characters are enough, in any script.
    EXPECT_TRUE(client->signUp(uniqueEmail("six"), QStringLiteral("日本語日本語")));
}

// Follows a verification from request to link to page. Afterwards the account reads as verified,
// the code is gone from the listing, and the link cannot be used again.
TEST_F(LocalCloudHttpTest, VerificationLinkMarksTheAddressVerified)
{
    const QString email = uniqueEmail("verify");
    const auto account = client->signUp(email, QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    // Looks the account up by id token, checks it is the same user and address, and returns
    // emailVerified as it is stored, not as a token states it.
    auto verified = [&](const QString& idToken) {
        const HttpResult lookup = client->accounts(QStringLiteral("lookup"), object({{"idToken", idToken}}));
        EXPECT_EQ(lookup.status, 200) << lookup.body.constData();
        const QCborMap user = lookup.json().toMap().value(QStringLiteral("users")).toArray().at(0).toMap();
        EXPECT_EQ(user.value(QStringLiteral("localId")).toString(), account->uid);
        EXPECT_EQ(user.value(QStringLiteral("email")).toString(), email);
        return user.value(QStringLiteral("emailVerified"));
    };
    EXPECT_EQ(verified(account->idToken), QCborValue(false));

    // Asking for a verification code needs only the id token; the reply names the address the link
    // goes to.
    const HttpResult sent = client->accounts(
        QStringLiteral("sendOobCode"), object({{"requestType", QStringLiteral("VERIFY_EMAIL")}, {"idToken", account->idToken}}));
    ASSERT_EQ(sent.status, 200) << sent.body.constData();
    EXPECT_EQ(sent.json().toMap().value(QStringLiteral("email")).toString(), email);

    // Waits for the service process to report a link for this address. The link must point at the
    // service's own base URL and carry the fixed test API key.
    const auto link = process->waitForVerificationLink(email);
    ASSERT_TRUE(link);
    const QString prefix = process->baseUrl().toString() + QStringLiteral("/emulator/action?mode=verifyEmail&oobCode=");
    EXPECT_TRUE(link->toString().startsWith(prefix)) << link->toString().toStdString();
    EXPECT_TRUE(link->toString().endsWith(QStringLiteral("&apiKey=test-api-key"))) << link->toString().toStdString();
    EXPECT_TRUE(process->verificationLinks().contains(link->toString()));

    const QUrl codesUrl = client->url(QStringLiteral("/emulator/v1/projects/demo-corvalind/oobCodes"));
    // Returns the listed code whose oobLink equals the link, or an empty map once it is no longer
    // listed.
    auto listed = [&] {
        const HttpResult codes = client->get(codesUrl);
        EXPECT_EQ(codes.status, 200);
        for (const QCborValue& code : codes.json().toMap().value(QStringLiteral("oobCodes")).toArray()) {
            if (code.toMap().value(QStringLiteral("oobLink")).toString() == link->toString())
                return code.toMap();
        }
        return QCborMap();
    };
    const QCborMap code = listed();
    EXPECT_EQ(code.value(QStringLiteral("email")).toString(), email);
    EXPECT_EQ(code.value(QStringLiteral("requestType")).toString(), QStringLiteral("VERIFY_EMAIL"));
    // The listed oobCode must appear in the link, tying the listing to the mail that was sent.
    EXPECT_TRUE(link->toString().contains(code.value(QStringLiteral("oobCode")).toString()));

    // Following the link is a plain GET that returns an HTML page with text in two languages.
    const HttpResult page = client->get(*link);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.contentType.startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("メールアドレスを確認しました")));
    EXPECT_TRUE(page.body.contains("has been verified"));
    // The code is removed from the listing as soon as the link is used.
    EXPECT_TRUE(listed().isEmpty());

    EXPECT_EQ(verified(account->idToken), QCborValue(true));
    // The old token still says what was true when it was issued; a refreshed one is fresh.
    EXPECT_EQ(tokenClaims(account->idToken).value(QStringLiteral("email_verified")), QCborValue(false));
    // The refresh reply uses snake_case keys (id_token, project_id), unlike the camelCase of the
    // accounts replies.
    const HttpResult refreshed = client->refresh(account->refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.body.constData();
    const QString idToken = refreshed.json().toMap().value(QStringLiteral("id_token")).toString();
    EXPECT_EQ(tokenClaims(idToken).value(QStringLiteral("email_verified")), QCborValue(true));
    EXPECT_EQ(refreshed.json().toMap().value(QStringLiteral("project_id")).toString(), QStringLiteral("demo-corvalind"));

    // A second GET of the same link finds no code and gets 400.
    EXPECT_EQ(client->get(*link).status, 400); // used up
}

// A whole write followed by a masked merge. Fields keep the order in which they were first
// written, server-time fields come after the fields the client sent, and createTime/updateTime
// follow the two commit times.
TEST_F(LocalCloudHttpTest, WholeWriteThenMergeKeepsOtherKeysInOrder)
{
    const auto account = client->signUp(uniqueEmail("profile"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    QCborMap whole;
    whole.insert(QStringLiteral("email"), typed(R"({"stringValue":"profile@example.com"})"));
    whole.insert(QStringLiteral("age"), typed(R"({"integerValue":"34"})"));
    whole.insert(QStringLiteral("language"), typed(R"({"stringValue":"ja"})"));
    whole.insert(QStringLiteral("selectedGenres"), typed(R"({"arrayValue":{}})"));
    whole.insert(QStringLiteral("selectedDetails"), typed(R"({"arrayValue":{}})"));
    whole.insert(QStringLiteral("isPlusPreview"), typed(R"({"booleanValue":false})"));
    // The first write has no mask, so it creates the document whole, and both createdAt and
    // updatedAt are set to its request time.
    const HttpResult first = client->commit(
        profileWrite(account->uid, whole, {}, {QStringLiteral("createdAt"), QStringLiteral("updatedAt")}), account->idToken);
    ASSERT_EQ(first.status, 200) << first.body.constData();

    QCborMap merge;
    merge.insert(QStringLiteral("language"), typed(R"({"stringValue":"en"})"));
    merge.insert(QStringLiteral("selectedGenres"),
                 typed(R"({"arrayValue":{"values":[{"stringValue":"tech"},{"stringValue":"world"}]}})"));
    merge.insert(QStringLiteral("selectedDetails"), typed(R"({"arrayValue":{"values":[{"stringValue":"ai"}]}})"));
    merge.insert(QStringLiteral("isPlusPreview"), typed(R"({"booleanValue":true})"));
    // Only the masked fields are changed; email and age must come through the merge untouched.
    const QStringList mask{QStringLiteral("language"), QStringLiteral("selectedGenres"), QStringLiteral("selectedDetails"),
                           QStringLiteral("isPlusPreview")};
    const HttpResult second =
        client->commit(profileWrite(account->uid, merge, mask, {QStringLiteral("updatedAt")}), account->idToken);
    ASSERT_EQ(second.status, 200) << second.body.constData();

    const HttpResult read = client->readProfile(account->uid, account->idToken);
    ASSERT_EQ(read.status, 200) << read.body.constData();
    const QCborMap document = read.json().toMap();
    EXPECT_EQ(document.value(QStringLiteral("name")).toString(), client->profileName(account->uid));
    const QCborMap fields = document.value(QStringLiteral("fields")).toMap();
    // Collects the keys as they come back, so the check below tests order as well as presence.
    QStringList order;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        order.append(it.key().toString());
    EXPECT_EQ(order, (QStringList{"email", "age", "language", "selectedGenres", "selectedDetails", "isPlusPreview", "createdAt",
                                  "updatedAt"}));
    // Compared as serialized bytes, so the integer must still be the string "34" and no other keys
    // may be added.
    EXPECT_EQ(cv::cloud::json::serialize(fields.value(QStringLiteral("age"))), QByteArray(R"({"integerValue":"34"})"));
    EXPECT_EQ(fields.value(QStringLiteral("language")).toMap().value(QStringLiteral("stringValue")).toString(),
              QStringLiteral("en"));
    EXPECT_EQ(cv::cloud::json::serialize(fields.value(QStringLiteral("selectedGenres"))),
              QByteArray(R"({"arrayValue":{"values":[{"stringValue":"tech"},{"stringValue":"world"}]}})"));

    // Each commit reply carries its commitTime, and the REQUEST_TIME transforms must equal it
    // exactly.
    const QString firstTime = first.json().toMap().value(QStringLiteral("commitTime")).toString();
    const QString secondTime = second.json().toMap().value(QStringLiteral("commitTime")).toString();
    EXPECT_EQ(fields.value(QStringLiteral("createdAt")).toMap().value(QStringLiteral("timestampValue")).toString(), firstTime);
    EXPECT_EQ(fields.value(QStringLiteral("updatedAt")).toMap().value(QStringLiteral("timestampValue")).toString(), secondTime);
    EXPECT_EQ(document.value(QStringLiteral("createTime")).toString(), firstTime);
    EXPECT_EQ(document.value(QStringLiteral("updateTime")).toString(), secondTime);
    // A plain QString comparison, so it orders the two times correctly only when both have the
    // same textual format.
    EXPECT_LT(firstTime, secondTime);

    // A second whole write keeps exactly what it names.
    QCborMap only;
    only.insert(QStringLiteral("language"), typed(R"({"stringValue":"ja"})"));
    // An unmasked write with no transforms replaces every field, including the earlier server-time
    // fields.
    ASSERT_EQ(client->commit(profileWrite(account->uid, only, {}, {}), account->idToken).status, 200);
    const QCborMap replaced = client->readProfile(account->uid, account->idToken).json().toMap();
    EXPECT_EQ(cv::cloud::json::serialize(replaced.value(QStringLiteral("fields"))),
              QByteArray(R"({"language":{"stringValue":"ja"}})"));
    // Replacing the fields does not reset createTime; the document keeps the time it was first
    // created.
    EXPECT_EQ(replaced.value(QStringLiteral("createTime")).toString(), firstTime);
}

// Each user may reach only the profile document named by their own uid, and a request with no
// valid id token is refused before anything is looked up.
TEST_F(LocalCloudHttpTest, LetsAUserReachOnlyTheirOwnProfile)
{
    const auto owner = client->signUp(uniqueEmail("owner"), QStringLiteral("secret1"));
    const auto other = client->signUp(uniqueEmail("other"), QStringLiteral("secret1"));
    ASSERT_TRUE(owner && other);
    QCborMap fields;
    fields.insert(QStringLiteral("language"), typed(R"({"stringValue":"ja"})"));
    ASSERT_EQ(client->commit(profileWrite(owner->uid, fields, {}, {}), owner->idToken).status, 200);

    // A user's own profile that was never written is NOT_FOUND, not PERMISSION_DENIED.
    const HttpResult missing = client->readProfile(other->uid, other->idToken);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.errorStatus(), QStringLiteral("NOT_FOUND"));

    const HttpResult readOthers = client->readProfile(owner->uid, other->idToken);
    EXPECT_EQ(readOthers.status, 403);
    EXPECT_EQ(readOthers.errorStatus(), QStringLiteral("PERMISSION_DENIED"));
    // The same write that succeeded for the owner is refused when sent with another user's token.
    const HttpResult writeOthers = client->commit(profileWrite(owner->uid, fields, {}, {}), other->idToken);
    EXPECT_EQ(writeOthers.status, 403);
    EXPECT_EQ(writeOthers.errorStatus(), QStringLiteral("PERMISSION_DENIED"));
    // Even the owner's uid under another collection is refused, so only the profile path is open.
    const HttpResult otherCollection =
        client->get(client->url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents/notes/") + owner->uid),
                    owner->idToken);
    EXPECT_EQ(otherCollection.status, 403);

    // No token, a token that does not parse, and a refresh token used as an id token all give 401
    // on both reads and commits.
    for (const QString& token : {QString(), QStringLiteral("not-a-token"), owner->refreshToken}) {
        const HttpResult read = client->readProfile(owner->uid, token);
        EXPECT_EQ(read.status, 401) << token.toStdString();
        EXPECT_EQ(read.errorStatus(), QStringLiteral("UNAUTHENTICATED"));
        EXPECT_EQ(client->commit(profileWrite(owner->uid, fields, {}, {}), token).status, 401);
    }
}

// Bodies that are not valid JSON, or that do not match the request's fields and types, are
// answered with 400 INVALID_ARGUMENT on both endpoints.
TEST_F(LocalCloudHttpTest, AnswersMalformedBodiesWith400)
{
    const auto account = client->signUp(uniqueEmail("malformed"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    const QUrl signUp = client->url(QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k"));
    const QUrl commit = client->url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents:commit"));
    // The cases are: an unterminated object, a top-level array, trailing text, a repeated key, a
    // misspelled key, values of the wrong type, and text in a bad encoding; for commit, writes
    // given as an object, a misspelled writes key and a write that is not an object.
    const std::pair<QUrl, QByteArray> cases[] = {
        {signUp, "{"},
        {signUp, "[]"},
        {signUp, R"({"email":"a@example.com","password":"secret1"} trailing)"},
        {signUp, R"({"email":"a@example.com","email":"b@example.com","password":"secret1"})"},
        {signUp, R"({"email":"a@example.com","pasword":"secret1"})"},
        {signUp, R"({"email":7,"password":"secret1"})"},
        {signUp, R"({"email":"a@example.com","password":"secret1","returnSecureToken":"yes"})"},
        {signUp, "{\"email\":\"\xC3\x28@example.com\",\"password\":\"secret1\"}"},
        {commit, "{"},
        {commit, R"({"writes":{}})"},
        {commit, R"({"writs":[]})"},
        {commit, R"({"writes":["x"]})"},
    };
    for (const auto& [url, body] : cases) {
        // The id token is sent with every case, so the commit cases fail on the body and not on
        // authentication.
        const HttpResult result = client->post(url, body, "application/json", account->idToken);
        EXPECT_EQ(result.status, 400) << body.constData();
        EXPECT_EQ(result.errorStatus(), QStringLiteral("INVALID_ARGUMENT")) << result.body.constData();
    }
    // An accounts verb the service does not know is 404, not 400.
    const HttpResult unknownVerb = client->accounts(QStringLiteral("deleteEverything"), {});
    EXPECT_EQ(unknownVerb.status, 404);
}

// Checks the body limit of 1,048,576 bytes on both endpoints, one byte over it and exactly at it.
TEST_F(LocalCloudHttpTest, RefusesBodiesOverOneMebibyte)
{
    const auto account = client->signUp(uniqueEmail("big"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    // One byte over the limit, made only of spaces, so it is the size and not the content that is
    // refused.
    const QByteArray big(1024 * 1024 + 1, ' ');
    const HttpResult commit =
        client->post(client->url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents:commit")), big,
                     "application/json", account->idToken);
    EXPECT_EQ(commit.status, 413);
    EXPECT_EQ(commit.errorStatus(), QStringLiteral("INVALID_ARGUMENT"));
    // The message must state the limit in bytes.
    EXPECT_TRUE(commit.errorMessage().contains(QStringLiteral("1048576"))) << commit.body.constData();

    const HttpResult signUp =
        client->post(client->url(QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k")), big);
    EXPECT_EQ(signUp.status, 413);
    // The accounts endpoint answers 413 in its own envelope, with exactly one entry in errors.
    EXPECT_EQ(signUp.json().toMap().value(QStringLiteral("error")).toMap().value(QStringLiteral("errors")).toArray().size(), 1);

    // Exactly the limit is read (and then refused for what it says).
    const HttpResult atLimit = client->post(
        client->url(QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k")), QByteArray(1024 * 1024, ' '));
    // A body at exactly the limit is read in full. Being only whitespace, it is then refused as
    // missing an email, not as too large.
    EXPECT_EQ(atLimit.status, 400);
    EXPECT_EQ(atLimit.errorMessage(), QStringLiteral("MISSING_EMAIL"));
}

// Sends raw HTTP/1.1 over a socket to check keep-alive, pipelining, Connection: close, Expect:
// 100-continue and the refusals of bad framing.
TEST_F(LocalCloudHttpTest, KeepsConnectionsAliveAndRefusesBadFraming)
{
    const QByteArray codes = "GET /emulator/v1/projects/demo-corvalind/oobCodes HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    {
        RawConnection connection(process->port());
        ASSERT_TRUE(connection.connected());
        // Two requests in one send; the two responses must come back in order on the same
        // connection.
        connection.send(codes + codes); // pipelined
        EXPECT_TRUE(connection.response().startsWith("HTTP/1.1 200 OK\r\n"));
        EXPECT_TRUE(connection.response().startsWith("HTTP/1.1 200 OK\r\n"));
        // The connection is still open after the pipelined pair.
        connection.send(codes);
        EXPECT_TRUE(connection.response().startsWith("HTTP/1.1 200 OK\r\n"));
        // A request asking to close gets its response with Connection: close, and then the service
        // closes the socket.
        connection.send("GET /emulator/v1/projects/demo-corvalind/oobCodes HTTP/1.1\r\nConnection: close\r\n\r\n");
        const QByteArray last = connection.response();
        EXPECT_TRUE(last.startsWith("HTTP/1.1 200 OK\r\n"));
        EXPECT_TRUE(last.contains("Connection: close\r\n"));
        EXPECT_TRUE(connection.closedByPeer());
    }
    {
        // Refused on its head, before any of the body is sent.
        RawConnection connection(process->port());
        ASSERT_TRUE(connection.connected());
        // Content-Length alone is over the limit, so 413 comes back before any body is sent, and
        // the connection is closed.
        connection.send("POST /v1/projects/demo-corvalind/databases/(default)/documents:commit HTTP/1.1\r\n"
                        "Content-Length: 2000000\r\n\r\n");
        const QByteArray answer = connection.response();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 413 ")) << answer.constData();
        EXPECT_TRUE(answer.contains("\"status\":\"INVALID_ARGUMENT\"")) << answer.constData();
        EXPECT_TRUE(connection.closedByPeer());
    }
    {
        RawConnection connection(process->port());
        ASSERT_TRUE(connection.connected());
        // With Expect: 100-continue, an interim 100 must come first; the two-byte body is sent
        // only after it, and the real answer follows.
        connection.send("POST /identitytoolkit.googleapis.com/v1/accounts:signUp HTTP/1.1\r\nExpect: 100-continue\r\n"
                        "Content-Length: 2\r\n\r\n");
        EXPECT_TRUE(connection.response().startsWith("HTTP/1.1 100 Continue\r\n"));
        connection.send("{}");
        EXPECT_TRUE(connection.response().contains("MISSING_EMAIL"));
    }
    // Each is refused with its own status: a request line that is not HTTP gives 400, a header
    // line of 20,000 bytes gives 431, and a chunked body with no Content-Length gives 411.
    const std::pair<QByteArray, const char*> refused[] = {
        {"NOT HTTP\r\n\r\n", "HTTP/1.1 400 "},
        {"GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'x') + "\r\n\r\n", "HTTP/1.1 431 "},
        {"POST /securetoken.googleapis.com/v1/token HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411 "},
    };
    for (const auto& [request, statusLine] : refused) {
        RawConnection connection(process->port());
        ASSERT_TRUE(connection.connected());
        connection.send(request);
        const QByteArray answer = connection.response();
        EXPECT_TRUE(answer.startsWith(statusLine)) << answer.left(200).constData();
        // Even framing errors get a JSON error body, and the connection is then closed.
        EXPECT_TRUE(answer.contains("\"error\"")) << answer.constData();
        EXPECT_TRUE(connection.closedByPeer());
    }
}

// Twelve concurrent sign-ups for one address, in alternating letter case, must create exactly one
// account; the other eleven get EMAIL_EXISTS.
TEST_F(LocalCloudHttpTest, OneAccountWinsConcurrentSignUpsForTheSameAddress)
{
    const QString email = uniqueEmail("race");
    QNetworkAccessManager network;
    // Without a proxy, the requests go straight to the service on the loopback port.
    network.setProxy(QNetworkProxy::NoProxy);
    QList<QNetworkReply*> replies;
    const QUrl url = client->url(QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k"));
    // All posts are queued before the event loop runs, so the manager sends them over several
    // connections at once.
    for (int i = 0; i < 12; ++i) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Alternate the case: the address is the same account either way.
        const QString variant = i % 2 ? email.toUpper() : email;
        replies.append(network.post(
            request, cv::cloud::json::serialize(object({{"email", variant}, {"password", QStringLiteral("secret1")}}))));
    }
    // Runs the event loop for up to 20 seconds until every reply has finished.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(replies.begin(), replies.end(), [](auto* r) { return r->isFinished(); }); }, 20000));
    int created = 0;
    int exists = 0;
    for (QNetworkReply* reply : replies) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // Any other status, or a 400 with another message, counts as neither, so it shows up as a
        // mismatch in the totals below.
        if (status == 200)
            ++created;
        else if (status == 400 && body.contains("\"EMAIL_EXISTS\""))
            ++exists;
        // Replies belong to the manager; deleteLater frees each one once control is back in the
        // event loop.
        reply->deleteLater();
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(exists, 11);
}

// Uses a process of its own rather than the shared one, so that hashing runs at its interactive
// cost and takes long enough to overlap with another request.
TEST(LocalCloudHashing, OtherRequestsAreAnsweredWhileAPasswordIsHashed)
{
    LocalCloudProcess::Options options;
    options.minimumHashCost = false; // the interactive cost takes a noticeable time
    LocalCloudProcess process(options);
    // Stops the test with the process's error text if the service fails to start.
    ASSERT_TRUE(process.start()) << process.errorString().toStdString();
    LocalCloudClient client(process.baseUrl());

    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest signUp(client.url(QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k")));
    signUp.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The slow request: a sign-up whose password hashing takes noticeable time.
    QNetworkReply* slow = network.post(signUp, R"({"email":"slow@example.com","password":"secret1"})");
    QNetworkReply* quick = nullptr;
    QList<QNetworkReply*> order;
    QObject::connect(slow, &QNetworkReply::finished, [&] { order.append(slow); });
    // Once the sign-up has reached the service, ask for something quick on another connection.
    QObject::connect(slow, &QNetworkReply::uploadProgress, [&](qint64 sent, qint64 total) {
        // Starts the quick request only once, and only when the upload size is known and fully
        // sent, so the sign-up has reached the service first.
        if (quick || sent < total || total <= 0)
            return;
        // The quick request only lists codes, so nothing in its work waits on hashing.
        quick = network.get(QNetworkRequest(client.url(QStringLiteral("/emulator/v1/projects/demo-corvalind/oobCodes"))));
        QObject::connect(quick, &QNetworkReply::finished, [&] { order.append(quick); });
    });
    // Waits until both replies have finished, in whatever order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 20000));
    // The quick reply finishing first shows that hashing does not hold up other requests.
    EXPECT_EQ(order.front(), quick);
    EXPECT_EQ(slow->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The slow sign-up really created the account: it answered 200, and its password now signs in.
    EXPECT_TRUE(client.signIn(QStringLiteral("slow@example.com"), QStringLiteral("secret1")));
}

} // namespace
