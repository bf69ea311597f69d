// The service's logic in process, with a clock the tests move.
#include "service/LocalCloudService.h"
#include "storage/DocumentStore.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QCborMap>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace cv::localcloud;

namespace {

constexpr qint64 kStartUs = 1'797'400'000'000'000;
constexpr qint64 kSecondUs = 1'000'000;

class LocalCloudServiceTest : public ::testing::Test {
protected:
    // Every test starts on an in-memory database. Tests that need a restart reopen on a file of
    // their own.
    void SetUp() override { ASSERT_TRUE(open(QStringLiteral(":memory:"))); }

    // Drops the running service before creating a new one on path, so calling this again on the
    // same file acts as a restart. The clock reads nowUs, so a test moves time just by changing
    // that member. Password hashing uses the lowest cost. The create error text is not passed
    // back; only false is.
    bool open(const QString& path)
    {
        service.reset();
        ServiceConfig config;
        config.databasePath = path;
        config.hashCost = PasswordHasher::Cost::minimum;
        config.clock = [this] { return nowUs; };
        // The commit cases write keys of their own; the profile's are checked over HTTP.
        config.profileRule = false;
        QString error;
        service = LocalCloudService::create(config, &error);
        if (!service)
            return false;
        service->setLinkBase(QStringLiteral("http://127.0.0.1:1"));
        service->setLinkSink([this](const QString&, const QString& link) { links.append(link); });
        return true;
    }

    // A content-type header is always added, and an authorization header only when bearer is not
    // empty.
    static HttpRequest request(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                               const QString& bearer = {}, const QByteArray& contentType = "application/json")
    {
        HttpRequest request;
        request.method = method;
        request.target = target;
        request.version = "HTTP/1.1";
        request.headers.append({"content-type", contentType});
        if (!bearer.isEmpty())
            request.headers.append({"authorization", "Bearer " + bearer.toUtf8()});
        request.body = body;
        return request;
    }

    // handle may answer before it returns or later from the event loop. When the answer has
    // already arrived the loop is never run. Otherwise the loop runs until the callback quits it
    // or ten seconds pass. A timeout yields status 0 with an empty body, which fails any status
    // expectation.
    HttpResponse call(const QByteArray& method, const QByteArray& target, const QByteArray& body = {}, const QString& bearer = {},
                      const QByteArray& contentType = "application/json")
    {
        const HttpRequest request = this->request(method, target, body, bearer, contentType);
        std::optional<HttpResponse> answer;
        QEventLoop loop;
        service->handle(request, [&](HttpResponse response) {
            answer = std::move(response);
            loop.quit();
        });
        if (!answer) {
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return answer.value_or(HttpResponse::json(0, {}));
    }

    static QCborMap json(const HttpResponse& response)
    {
        // A body that does not parse, or is not an object, gives an empty map, so lookups on it
        // give empty strings.
        return cv::cloud::json::parse(response.body).value_or(QCborValue()).toMap();
    }

    static QString errorMessage(const HttpResponse& response)
    {
        return json(response).value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString();
    }

    HttpResponse accounts(const char* verb, const QByteArray& body)
    {
        // POSTs to the accounts:<verb> endpoint with a key query parameter; the key value is not
        // checked by any test here.
        return call("POST", QByteArray("/identitytoolkit.googleapis.com/v1/accounts:") + verb + "?key=k", body);
    }

    struct Session {
        QString uid;
        QString idToken;
        QString refreshToken;
    };

    Session signUp(const char* email = "reader@example.com")
    {
        const HttpResponse response =
            accounts("signUp", QByteArray(R"({"email":")") + email + R"(","password":"secret1","returnSecureToken":true})");
        EXPECT_EQ(response.status, 200) << response.body.constData();
        const QCborMap body = json(response);
        return {body.value(QStringLiteral("localId")).toString(), body.value(QStringLiteral("idToken")).toString(),
                body.value(QStringLiteral("refreshToken")).toString()};
    }

    HttpResponse refresh(const QString& refreshToken)
    {
        // The token is appended to the form without URL encoding.
        return call("POST", "/securetoken.googleapis.com/v1/token?key=k",
                    "grant_type=refresh_token&refresh_token=" + refreshToken.toUtf8(), {}, "application/x-www-form-urlencoded");
    }

    HttpResponse lookup(const QString& idToken) { return accounts("lookup", R"({"idToken":")" + idToken.toUtf8() + R"("})"); }

    QByteArray profilePath(const QString& uid) const
    {
        return "/v1/projects/demo-corvalind/databases/(default)/documents/users/" + uid.toUtf8();
    }

    // Builds the JSON of one write by joining strings. extra is pasted after the update object and
    // before the closing brace, so it must begin with a comma, for example
    // ,"currentDocument":{"exists":false}.
    QByteArray write(const QString& uid, const QByteArray& fields, const QByteArray& extra = {}) const
    {
        return R"({"update":{"name":"projects/demo-corvalind/databases/(default)/documents/users/)" + uid.toUtf8()
               + R"(","fields":)" + fields + "}" + extra + "}";
    }

    HttpResponse commit(const QByteArray& writes, const QString& idToken)
    {
        // Callers join several writes with commas before passing them in.
        return call("POST", "/v1/projects/demo-corvalind/databases/(default)/documents:commit", R"({"writes":[)" + writes + "]}",
                    idToken);
    }

    qint64 nowUs = kStartUs;
    std::unique_ptr<LocalCloudService> service;
    QStringList links;
};

TEST_F(LocalCloudServiceTest, ExpiredTokensAreRefusedUntilRefreshed)
{
    const Session session = signUp();
    // The token lifetime is 3600 seconds (see expires_in below). Moving exactly that far makes the
    // token count as expired at the boundary.
    nowUs += 3600 * kSecondUs;
    EXPECT_EQ(errorMessage(lookup(session.idToken)), QStringLiteral("TOKEN_EXPIRED"));
    EXPECT_EQ(call("GET", profilePath(session.uid), {}, session.idToken).status, 401);

    const HttpResponse refreshed = refresh(session.refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.body.constData();
    const QCborMap body = json(refreshed);
    // Refreshing hands back the same refresh token and a new id token.
    EXPECT_EQ(body.value(QStringLiteral("refresh_token")).toString(), session.refreshToken);
    EXPECT_EQ(body.value(QStringLiteral("user_id")).toString(), session.uid);
    EXPECT_EQ(body.value(QStringLiteral("expires_in")).toString(), QStringLiteral("3600"));
    const QString fresh = body.value(QStringLiteral("id_token")).toString();
    EXPECT_EQ(lookup(fresh).status, 200);
    // 404 rather than 401 shows the fresh token is accepted: the reader is authorised, but no
    // document exists yet.
    EXPECT_EQ(call("GET", profilePath(session.uid), {}, fresh).status, 404);
}

TEST_F(LocalCloudServiceTest, RefusesBadRefreshRequests)
{
    const Session session = signUp();
    // The rows are: no grant_type, the wrong grant_type, no token, an id token used as a refresh
    // token, and a refresh token with one extra character in front.
    const std::pair<QByteArray, const char*> cases[] = {
        {"refresh_token=" + session.refreshToken.toUtf8(), "MISSING_GRANT_TYPE"},
        {"grant_type=password&refresh_token=" + session.refreshToken.toUtf8(), "INVALID_GRANT_TYPE"},
        {"grant_type=refresh_token", "MISSING_REFRESH_TOKEN"},
        {"grant_type=refresh_token&refresh_token=" + session.idToken.toUtf8(), "INVALID_REFRESH_TOKEN"},
        {"grant_type=refresh_token&refresh_token=x" + session.refreshToken.toUtf8(), "INVALID_REFRESH_TOKEN"},
    };
    for (const auto& [form, message] : cases) {
        const HttpResponse response =
            call("POST", "/securetoken.googleapis.com/v1/token", form, {}, "application/x-www-form-urlencoded");
        EXPECT_EQ(response.status, 400) << form.constData();
        EXPECT_EQ(errorMessage(response), QLatin1String(message)) << form.constData();
        EXPECT_EQ(json(response).value(QStringLiteral("error")).toMap().value(QStringLiteral("status")).toString(),
                  QStringLiteral("INVALID_ARGUMENT"));
    }
    // The JSON form of the same request is accepted too.
    const HttpResponse asJson =
        call("POST", "/securetoken.googleapis.com/v1/token",
             R"({"grant_type":"refresh_token","refresh_token":")" + session.refreshToken.toUtf8() + R"("})");
    EXPECT_EQ(asJson.status, 200) << asJson.body.constData();
}

// Reopening the same file keeps both tokens valid, but a different database does not accept an id
// token issued by the first one.
TEST_F(LocalCloudServiceTest, TokensOutliveARestartOnTheSameDatabaseOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(open(folder.filePath(QStringLiteral("cloud.sqlite"))));
    const Session session = signUp();
    ASSERT_TRUE(open(folder.filePath(QStringLiteral("cloud.sqlite"))));
    EXPECT_EQ(lookup(session.idToken).status, 200);
    EXPECT_EQ(refresh(session.refreshToken).status, 200);
    ASSERT_TRUE(open(folder.filePath(QStringLiteral("other.sqlite"))));
    EXPECT_EQ(errorMessage(lookup(session.idToken)), QStringLiteral("INVALID_ID_TOKEN"));
}

TEST_F(LocalCloudServiceTest, CommitsAreAllOrNothing)
{
    const Session session = signUp();
    // The second write targets another user's document. The whole commit is refused, and the 404
    // that follows shows the first write was not kept.
    const HttpResponse denied = commit(write(session.uid, R"({"a":{"integerValue":"1"}})") + ","
                                           + write(QStringLiteral("someone-else"), R"({"a":{"integerValue":"1"}})"),
                                       session.idToken);
    EXPECT_EQ(denied.status, 403);
    EXPECT_EQ(call("GET", profilePath(session.uid), {}, session.idToken).status, 404);

    // The document does not exist before this commit (404 above). Only the first write of the same
    // commit creates it, so the exists:false precondition on the second write fails with 409, and
    // nothing stays.
    const HttpResponse precondition =
        commit(write(session.uid, R"({"a":{"integerValue":"1"}})") + ","
                   + write(session.uid, R"({"b":{"integerValue":"2"}})", R"(,"currentDocument":{"exists":false})"),
               session.idToken);
    EXPECT_EQ(precondition.status, 409) << precondition.body.constData();
    EXPECT_EQ(call("GET", profilePath(session.uid), {}, session.idToken).status, 404);

    // An exists:true precondition on a missing document gives 404.
    const HttpResponse missing = commit(write(session.uid, "{}", R"(,"currentDocument":{"exists":true})"), session.idToken);
    EXPECT_EQ(missing.status, 404) << missing.body.constData();
}

TEST_F(LocalCloudServiceTest, LaterWritesOfACommitSeeEarlierOnesAndTimesKeepRising)
{
    const Session session = signUp();
    // The second write masks only c, so a and b from the first write survive. Its transform sets
    // at, giving one transformResult.
    const HttpResponse first = commit(
        write(session.uid, R"({"a":{"integerValue":"1"},"b":{"integerValue":"2"}})") + ","
            + write(
                session.uid, R"({"c":{"integerValue":"3"}})",
                R"(,"updateMask":{"fieldPaths":["c"]},"updateTransforms":[{"fieldPath":"at","setToServerValue":"REQUEST_TIME"}])"),
        session.idToken);
    ASSERT_EQ(first.status, 200) << first.body.constData();
    const QCborArray results = json(first).value(QStringLiteral("writeResults")).toArray();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].toMap().value(QStringLiteral("transformResults")).toArray().size(), 1);

    // The clock stands still; the second commit still gets a later time.
    const HttpResponse second =
        commit(write(session.uid, R"({"d":{"integerValue":"4"}})", R"(,"updateMask":{"fieldPaths":["d"]})"), session.idToken);
    ASSERT_EQ(second.status, 200);
    const QString firstTime = json(first).value(QStringLiteral("commitTime")).toString();
    const QString secondTime = json(second).value(QStringLiteral("commitTime")).toString();
    EXPECT_EQ(firstTime, QStringLiteral("2026-12-16T05:46:40.000000Z"));
    // The clock has not moved, yet the second commit time is one microsecond later than the first.
    EXPECT_EQ(secondTime, QStringLiteral("2026-12-16T05:46:40.000001Z"));

    const QCborMap document = json(call("GET", profilePath(session.uid), {}, session.idToken));
    // The serialized fields come out in the order they were first written: a, b, c, at, d.
    EXPECT_EQ(cv::cloud::json::serialize(document.value(QStringLiteral("fields"))),
              QByteArray(R"({"a":{"integerValue":"1"},"b":{"integerValue":"2"},"c":{"integerValue":"3"},)"
                         R"("at":{"timestampValue":"2026-12-16T05:46:40.000000Z"},"d":{"integerValue":"4"}})"));
    // createTime keeps the first commit's time, while updateTime takes the second's.
    EXPECT_EQ(document.value(QStringLiteral("createTime")).toString(), firstTime);
    EXPECT_EQ(document.value(QStringLiteral("updateTime")).toString(), secondTime);
}

TEST_F(LocalCloudServiceTest, RefusesWritesItDoesNotSupportOrUnderstand)
{
    const Session session = signUp();
    // Each row is a single-write commit that must get 400 INVALID_ARGUMENT. "server time in
    // fields" gives a bare string instead of a typed value. "malformed value" gives integerValue
    // as a number, not a string.
    const std::pair<const char*, QByteArray> cases[] = {
        {"delete", R"({"delete":"projects/demo-corvalind/databases/(default)/documents/users/)" + session.uid.toUtf8() + "\"}"},
        {"other transform",
         write(session.uid, "{}", R"(,"updateTransforms":[{"fieldPath":"n","increment":{"integerValue":"1"}}])")},
        {"other server value", write(session.uid, "{}", R"(,"updateTransforms":[{"fieldPath":"n","setToServerValue":"NOW"}])")},
        {"bad mask path", write(session.uid, "{}", R"(,"updateMask":{"fieldPaths":["a-b"]})")},
        {"mask not strings", write(session.uid, "{}", R"(,"updateMask":{"fieldPaths":[1]})")},
        {"server time in fields", write(session.uid, R"({"at":"REQUEST_TIME"})")},
        {"malformed value", write(session.uid, R"({"age":{"integerValue":12}})")},
        {"unknown write member", write(session.uid, "{}", R"(,"upsert":true)")},
        {"other project",
         R"({"update":{"name":"projects/other/databases/(default)/documents/users/)" + session.uid.toUtf8() + "\"}}"},
        {"collection name", R"({"update":{"name":"projects/demo-corvalind/databases/(default)/documents/users"}})"},
        {"empty segment", R"({"update":{"name":"projects/demo-corvalind/databases/(default)/documents/users//x"}})"},
    };
    for (const auto& [name, writeJson] : cases) {
        const HttpResponse response = commit(writeJson, session.idToken);
        EXPECT_EQ(response.status, 400) << name << ": " << response.body.constData();
        EXPECT_EQ(json(response).value(QStringLiteral("error")).toMap().value(QStringLiteral("status")).toString(),
                  QStringLiteral("INVALID_ARGUMENT"))
            << name;
    }
    // None of the refused writes left a document behind.
    EXPECT_EQ(call("GET", profilePath(session.uid), {}, session.idToken).status, 404);
}

TEST_F(LocalCloudServiceTest, AVerificationCodeAppliesOnce)
{
    const Session session = signUp();
    ASSERT_EQ(accounts("sendOobCode", R"({"requestType":"VERIFY_EMAIL","idToken":")" + session.idToken.toUtf8() + R"("})").status,
              200);
    ASSERT_EQ(links.size(), 1);
    const QUrl link(links.front());
    EXPECT_EQ(link.host(), QStringLiteral("127.0.0.1"));
    // Removing scheme and authority keeps only the path and query, which call sends to the service
    // directly.
    const QByteArray target = link.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    EXPECT_EQ(call("GET", target).status, 200);
    // A code works once; using it again, an unknown code, and an unsupported mode each give 400.
    EXPECT_EQ(call("GET", target).status, 400);
    EXPECT_EQ(call("GET", "/emulator/action?mode=verifyEmail&oobCode=unknown").status, 400);
    EXPECT_EQ(call("GET", "/emulator/action?mode=resetPassword&oobCode=x").status, 400);
}

TEST_F(LocalCloudServiceTest, RefusesOtherOutOfBandRequests)
{
    const Session session = signUp();
    // The messages are compared by prefix because they may carry more text after the code. No row
    // may produce a link.
    const std::pair<QByteArray, const char*> cases[] = {
        {R"({"idToken":")" + session.idToken.toUtf8() + R"("})", "MISSING_REQ_TYPE"},
        {R"({"requestType":"PASSWORD_RESET","email":"reader@example.com"})", "OPERATION_NOT_ALLOWED"},
        {R"({"requestType":"SOMETHING","idToken":"x"})", "INVALID_REQ_TYPE"},
        {R"({"requestType":"VERIFY_EMAIL"})", "INVALID_ID_TOKEN"},
        {R"({"requestType":"VERIFY_EMAIL","idToken":"abc.def.ghi"})", "INVALID_ID_TOKEN"},
    };
    for (const auto& [body, message] : cases) {
        const HttpResponse response = accounts("sendOobCode", body);
        EXPECT_EQ(response.status, 400) << body.constData();
        EXPECT_TRUE(errorMessage(response).startsWith(QLatin1String(message))) << response.body.constData();
    }
    EXPECT_TRUE(links.isEmpty());
}

TEST_F(LocalCloudServiceTest, RoutesByMethodAndPath)
{
    const Session session = signUp();
    const QByteArray uid = session.uid.toUtf8();
    const QByteArray documents = "/v1/projects/demo-corvalind/databases/(default)/documents";
    struct Case {
        QByteArray method;
        QByteArray target;
        int status;
        const char* errorStatus; // of the error answer, if one is expected
    };
    // A known path with the wrong method gives 405 UNIMPLEMENTED. Extra segments, another version,
    // a trailing slash, or a bare documents path give 404. Another project gives 403 for documents
    // but 404 for oobCodes. Percent-encoded parentheses are answered as the plain path is.
    const Case cases[] = {
        {"GET", "/identitytoolkit.googleapis.com/v1/accounts:lookup", 405, "UNIMPLEMENTED"},
        {"POST", "/identitytoolkit.googleapis.com/v1/accounts:lookup/more?key=k", 404, "NOT_FOUND"},
        {"POST", "/identitytoolkit.googleapis.com/v2/accounts:lookup?key=k", 404, "NOT_FOUND"},
        {"GET", "/securetoken.googleapis.com/v1/token", 405, "UNIMPLEMENTED"},
        {"POST", "/securetoken.googleapis.com/v1/token/", 404, "NOT_FOUND"},
        {"POST", "/emulator/action?mode=verifyEmail&oobCode=x", 405, "UNIMPLEMENTED"},
        {"GET", "/emulator/action/", 404, "NOT_FOUND"},
        {"GET", "/emulator/v1/projects/demo-corvalind/oobCodes", 200, nullptr},
        {"DELETE", "/emulator/v1/projects/demo-corvalind/oobCodes", 405, "UNIMPLEMENTED"},
        {"GET", "/emulator/v1/projects/other/oobCodes", 404, "NOT_FOUND"},
        {"GET", documents + "/users/" + uid, 404, "NOT_FOUND"},
        // An encoded slash stays inside its segment: not the reader's own document.
        {"GET", documents + "/users%2F" + uid, 403, "PERMISSION_DENIED"},
        {"GET", "/v1/projects/demo-corvalind/databases/%28default%29/documents/users/" + uid, 404, "NOT_FOUND"},
        {"POST", documents + "/users/" + uid, 405, "UNIMPLEMENTED"},
        {"GET", documents, 404, "NOT_FOUND"},
        {"GET", documents + ":commit", 405, "UNIMPLEMENTED"},
        {"POST", documents + ":commit/more", 404, "NOT_FOUND"},
        {"POST", "/v1/projects/other/databases/(default)/documents:commit", 403, "PERMISSION_DENIED"},
        {"GET", "/v1/projects/other/databases/(default)/documents/users/" + uid, 403, "PERMISSION_DENIED"},
        {"POST", "/v1/projects/demo-corvalind/databases/other/documents:commit", 404, "NOT_FOUND"},
        {"GET", "/", 404, "NOT_FOUND"},
    };
    for (const Case& c : cases) {
        const HttpResponse response = call(c.method, c.target, {}, session.idToken);
        EXPECT_EQ(response.status, c.status) << c.method.constData() << " " << c.target.constData();
        if (c.errorStatus) {
            EXPECT_EQ(json(response).value(QStringLiteral("error")).toMap().value(QStringLiteral("status")).toString(),
                      QLatin1String(c.errorStatus))
                << c.method.constData() << " " << c.target.constData() << " " << response.body.constData();
        }
    }
}

TEST_F(LocalCloudServiceTest, ALockedAccountOpensAgainAsTimePasses)
{
    signUp();
    auto signIn = [&](const char* password) {
        return errorMessage(
            accounts("signInWithPassword", QByteArray(R"({"email":"reader@example.com","password":")") + password + R"("})"));
    };
    // Ten wrong passwords in a row lock the account. After that even the right password is
    // refused, and still is 59 seconds later.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(signIn("wrong"), QStringLiteral("INVALID_PASSWORD")) << i;
    EXPECT_TRUE(signIn("secret1").startsWith(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")));
    nowUs += 59 * kSecondUs;
    EXPECT_TRUE(signIn("secret1").startsWith(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")));
    // A minute gives back one attempt; spent on a wrong password, the wait starts again.
    nowUs += 1 * kSecondUs;
    EXPECT_EQ(signIn("wrong"), QStringLiteral("INVALID_PASSWORD"));
    EXPECT_TRUE(signIn("secret1").startsWith(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")));
    nowUs += 60 * kSecondUs;
    // An empty message means the sign-in succeeded, since a success body has no error member.
    EXPECT_EQ(signIn("secret1"), QString()) << "the right password once the account opens again";
}

TEST_F(LocalCloudServiceTest, KeepsTheNewestThousandVerificationCodes)
{
    QStringList firstLinks;
    // 201 accounts with five codes each make 1005 links in the order they were sent.
    for (int account = 0; account < 201; ++account) {
        const Session session = signUp(QByteArray("reader" + QByteArray::number(account) + "@example.com").constData());
        for (int code = 0; code < 5; ++code) {
            ASSERT_EQ(accounts("sendOobCode", R"({"requestType":"VERIFY_EMAIL","idToken":")" + session.idToken.toUtf8() + R"("})")
                          .status,
                      200);
        }
    }
    ASSERT_EQ(links.size(), 1005);
    const QCborArray listed =
        json(call("GET", "/emulator/v1/projects/demo-corvalind/oobCodes")).value(QStringLiteral("oobCodes")).toArray();
    // Only the newest 1000 are kept, oldest first. Links 0 to 4 are dropped, so the list starts at
    // links[5] and ends at the last link.
    ASSERT_EQ(listed.size(), 1000);
    EXPECT_EQ(listed.first().toMap().value(QStringLiteral("oobLink")).toString(), links[5]);
    EXPECT_EQ(listed.last().toMap().value(QStringLiteral("oobLink")).toString(), links.last());
}

TEST_F(LocalCloudServiceTest, CommitsThatArriveTogetherShareOneTransactionAndARefusedOneIsUndoneAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("cloud.sqlite"));
    ASSERT_TRUE(open(path));
    const Session a = signUp("a@example.com");
    const Session b = signUp("b@example.com");
    const Session c = signUp("c@example.com");
    // Every document starts with n at 0. b's later exists:false precondition is then bound to
    // fail.
    for (const Session* session : {&a, &b, &c})
        ASSERT_EQ(commit(write(session->uid, R"({"n":{"integerValue":"0"}})"), session->idToken).status, 200);

    // Three commits handed over in one go: none is answered until the batch is stored.
    const QByteArray commitPath = "/v1/projects/demo-corvalind/databases/(default)/documents:commit";
    auto body = [&](const Session& session, const QByteArray& extra) {
        return R"({"writes":[)" + write(session.uid, R"({"n":{"integerValue":"1"}})", extra) + "]}";
    };
    std::vector<std::pair<int, HttpResponse>> answers;
    int order = 0;
    for (const auto& [session, extra] : {std::pair{&a, QByteArray(R"(,"updateMask":{"fieldPaths":["n"]})")},
                                         std::pair{&b, QByteArray(R"(,"currentDocument":{"exists":false})")},
                                         std::pair{&c, QByteArray(R"(,"updateMask":{"fieldPaths":["n"]})")}}) {
        const int index = order++;
        service->handle(request("POST", commitPath, body(*session, extra), session->idToken),
                        [&answers, index](HttpResponse response) { answers.emplace_back(index, std::move(response)); });
    }
    EXPECT_TRUE(answers.empty());
    QEventLoop loop;
    // A zero timer quits the loop after one turn, and by then all three answers must have arrived.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].second.status, 200);
    // Only b is refused, with 409 because its document exists. a and c are still stored.
    EXPECT_EQ(answers[1].second.status, 409);
    EXPECT_EQ(answers[2].second.status, 200);

    // What was answered as written is on disk, seen through a connection of its own.
    QString error;
    // Reading through a separate connection shows what was answered as written is on disk, and
    // that b's document was left at 0.
    auto other = Database::open(path, &error);
    ASSERT_TRUE(other) << error.toStdString();
    DocumentStore documents(*other);
    EXPECT_EQ(documents.find(QStringLiteral("users/") + a.uid)->fieldsJson, QByteArray(R"({"n":{"integerValue":"1"}})"));
    EXPECT_EQ(documents.find(QStringLiteral("users/") + b.uid)->fieldsJson, QByteArray(R"({"n":{"integerValue":"0"}})"));
    EXPECT_EQ(documents.find(QStringLiteral("users/") + c.uid)->fieldsJson, QByteArray(R"({"n":{"integerValue":"1"}})"));
    // Commit times are compared as text. They have a fixed width, so text order is time order.
    EXPECT_LT(json(answers[0].second).value(QStringLiteral("commitTime")).toString(),
              json(answers[2].second).value(QStringLiteral("commitTime")).toString())
        << "commit times rise in the order the commits came";
}

TEST_F(LocalCloudServiceTest, CommitTimesKeepRisingAcrossARestartWhenTheClockGoesBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("cloud.sqlite"));
    ASSERT_TRUE(open(path));
    const Session session = signUp();
    const HttpResponse first = commit(write(session.uid, R"({"n":{"integerValue":"1"}})"), session.idToken);
    ASSERT_EQ(first.status, 200);
    // Each pass moves the clock back an hour and reopens the same file, taking a fresh id token
    // through refresh. The new commit time must still be later than the first one, so the last
    // commit time outlives a restart.
    for (int restart = 0; restart < 2; ++restart) {
        nowUs -= 3600 * kSecondUs;
        ASSERT_TRUE(open(path));
        const QString idToken = json(refresh(session.refreshToken)).value(QStringLiteral("id_token")).toString();
        const HttpResponse later = commit(write(session.uid, R"({"n":{"integerValue":"2"}})"), idToken);
        ASSERT_EQ(later.status, 200) << later.body.constData();
        EXPECT_GT(json(later).value(QStringLiteral("commitTime")).toString(),
                  json(first).value(QStringLiteral("commitTime")).toString())
            << "restart " << restart;
    }
}

} // namespace
