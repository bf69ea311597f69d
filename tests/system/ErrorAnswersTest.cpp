// Answers that are not a readable success, from a scripted server standing in for both
// services: each reaches the app's clients as the error kind of the call (an AuthError
// for authentication, a plain CloudError for documents) with the code the protocol gives
// it, within a bounded time.
#include "NativeApp.h"
#include "ScriptedHttpServer.h"
#include "SilentServer.h"

#include <corvalind/cloud/CloudError.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using cv::test::NativeApp;
using cv::test::ScriptedHttpServer;
using Answer = cv::test::ScriptedHttpServer::Answer;

namespace {

// Sign-in details for the fixture. signedInAnswer looks only at the request path, never at the
// body, so this password succeeds for as long as that script is set.
const QString kEmail = QStringLiteral("reader@example.com");
const QString kPassword = QStringLiteral("secret-1");

// A signed-in reader as the authentication service would answer for it.
Answer signedInAnswer(const ScriptedHttpServer::Request& request)
{
    // Only sign-in and account lookup get a success here. That is enough for SetUp to sign in and
    // load the current user before the script is switched.
    if (request.path.endsWith("accounts:signInWithPassword"))
        return Answer::http(200, "OK",
                            R"({"localId":"scripted-uid","email":"reader@example.com","idToken":"scripted-id-token",)"
                            R"("refreshToken":"scripted-refresh-token","expiresIn":"3600","registered":true})");
    if (request.path.endsWith("accounts:lookup"))
        return Answer::http(200, "OK",
                            R"({"users":[{"localId":"scripted-uid","email":"reader@example.com","emailVerified":false}]})");
    // Any other path gets a 404 in the protocol's JSON error shape. An unexpected call during
    // SetUp therefore fails with an error answer rather than a success.
    return Answer::http(404, "Not Found", R"({"error":{"code":404,"message":"not scripted","status":"NOT_FOUND"}})");
}

// One parameter row: the answer given to every request after sign-in, and the codes that each kind
// of call must report for it.
struct BadAnswer {
    const char* name;
    Answer answer;
    // Every authentication call expects "internal-error" for any HTTP answer, whatever its status,
    // and "network-request-failed" when no HTTP answer comes at all.
    const char* authCode;
    // The backend's message, which an auth error of an unknown message keeps; empty: not checked.
    const char* authMessage;
    // Document calls follow the HTTP status instead. 401 gives "unauthenticated", 403 gives
    // "permission-denied", 500 and an unreadable 200 give "internal", and a reset or close gives
    // "unavailable".
    const char* documentsCode;
    // GoogleTest prints a row by its name alone, instead of dumping the Answer it holds.
    friend void PrintTo(const BadAnswer& row, std::ostream* os) { *os << row.name; }
};

// Rows whose body has no readable error.message (an HTML page, a truncated or empty body, no
// answer) leave authMessage empty, because no backend message exists to keep.
const BadAnswer kBadAnswers[] = {
    {"unauthorized",
     Answer::http(
         401, "Unauthorized",
         R"({"error":{"code":401,"message":"Request had invalid authentication credentials.","status":"UNAUTHENTICATED"}})"),
     "internal-error", "Request had invalid authentication credentials.", "unauthenticated"},
    {"forbidden",
     Answer::http(403, "Forbidden",
                  R"({"error":{"code":403,"message":"Missing or insufficient permissions.","status":"PERMISSION_DENIED"}})"),
     "internal-error", "Missing or insufficient permissions.", "permission-denied"},
    {"serverError",
     Answer::http(500, "Internal Server Error",
                  R"({"error":{"code":500,"message":"Internal error encountered.","status":"INTERNAL"}})"),
     "internal-error", "Internal error encountered.", "internal"},
    {"serverErrorPage", Answer::http(500, "Internal Server Error", "<html><body>Oops</body></html>", "text/html"),
     "internal-error", "", "internal"},
    {"malformedJson", Answer::http(200, "OK", R"({"localId":"scripted-uid","idToken":)"), "internal-error", "", "internal"},
    {"emptyBody", Answer::http(200, "OK", "", ""), "internal-error", "", "internal"},
    {"connectionReset", Answer::reset(), "network-request-failed", "", "unavailable"},
    {"closedWithoutAnswer", Answer::close(), "network-request-failed", "", "unavailable"},
};

// Signs in against the scripted server while it still answers well, then points every later
// request at the row's bad answer.
class BadAnswers : public ::testing::TestWithParam<BadAnswer> {
protected:
    void SetUp() override
    {
        // The good script must be set before signIn, or SetUp itself would meet the bad answer.
        server.setScript(signedInAnswer);
        // One address serves both emulator variables, so a single scripted server answers both
        // authentication and document calls.
        const QByteArray host = server.hostAndPort().toUtf8();
        const std::initializer_list<std::pair<const char*, QByteArray>> values{
            {"FIREBASE_AUTH_EMULATOR_HOST", host},
            {"FIRESTORE_EMULATOR_HOST", host},
            // A call that hangs shows as a network failure well before the test gives up.
            {"CORVALIND_CLOUD_TIMEOUT_MS", "3000"}};
        // The settings are held in a member so they stay in force for the whole test. They are set
        // before NativeApp is created.
        settings = std::make_unique<cv::test::ScopedSettings>(values);
        app = std::make_unique<NativeApp>();
        ASSERT_TRUE(app->initialize().ok());
        const auto signedIn = app->signIn(kEmail, kPassword);
        ASSERT_TRUE(signedIn.ok()) << signedIn.describe();
        ASSERT_TRUE(app->clients().auth.currentUser().has_value());
        // A copy of the signed-in user. It is passed to reload and sendEmailVerification, and
        // compared again after all the failures.
        user = *app->clients().auth.currentUser();
        // The row's answer is copied into the lambda, so the script does not depend on the row
        // staying in place.
        const Answer bad = GetParam().answer;
        server.setScript([bad](const ScriptedHttpServer::Request&) { return bad; });
    }

    ScriptedHttpServer server;
    std::unique_ptr<cv::test::ScopedSettings> settings;
    std::unique_ptr<NativeApp> app;
    cv::cloud::CloudUser user;
};

// One call must have finished, in an error, of the expected kind and with the expected code. The
// message is checked only when a non-empty one is given, and a missing message counts as an empty
// string.
template<typename T>
void expectFailure(const cv::test::TaskOutcome<T>& outcome, const char* call, bool authError, const QString& code,
                   const QString& message)
{
    // The test makes seven calls against the same row, so each failure names the call it came
    // from.
    SCOPED_TRACE(call);
    // An ASSERT inside this helper returns only from the helper, so the test goes on to check the
    // next call.
    ASSERT_TRUE(outcome.finished) << "the call did not end";
    ASSERT_TRUE(outcome.error) << "a bad answer was taken as a success";
    EXPECT_EQ(outcome.isAuthError(), authError) << outcome.describe();
    EXPECT_EQ(outcome.code(), code) << outcome.describe();
    if (!message.isEmpty()) {
        EXPECT_EQ(outcome.message().value_or(QString()), message);
    }
}

TEST_P(BadAnswers, ReachTheAppAsTheCallsErrorKindWithTheProtocolsCode)
{
    const BadAnswer& row = GetParam();
    const QString authCode = QLatin1String(row.authCode);
    const QString authMessage = QString::fromUtf8(row.authMessage);
    const QString documentsCode = QLatin1String(row.documentsCode);
    cv::cloud::AuthClient& auth = app->clients().auth;
    cv::cloud::DocumentClient& documents = app->clients().documents;
    // The reader's own profile document, users/<uid>. It is the target of the read and of both
    // writes.
    const cv::cloud::DocumentPath profile{QStringLiteral("users"), user.uid};
    QCborMap data;
    data.insert(QStringLiteral("language"), QStringLiteral("en"));
    data.insert(QStringLiteral("updatedAt"), cv::cloud::DocumentClient::serverTimestamp());
    using cv::test::finish;

    // Each call gets 10000 ms, which is above the 3000 ms client timeout set in SetUp.
    expectFailure(finish(auth.reload(user), 10000), "reload", true, authCode, authMessage);
    // The verification page shows a failed resend's text, so none of these carries one.
    const auto resend = finish(auth.sendEmailVerification(user), 10000);
    expectFailure(resend, "sendEmailVerification", true, authCode, {});
    // The message must be absent, not merely empty. The streamed text is evaluated only when the
    // check fails, which is exactly when a message exists, so the dereference is reached only
    // then.
    EXPECT_FALSE(resend.message().has_value()) << resend.message()->toStdString();
    // For document calls even 401 and 403 must not arrive as an AuthError; only the code reflects
    // the status.
    expectFailure(finish(documents.get(profile), 10000), "get", false, documentsCode, {});
    expectFailure(finish(documents.set(profile, data, cv::cloud::WriteMode::merge), 10000), "merge", false, documentsCode, {});
    expectFailure(finish(documents.set(profile, data, cv::cloud::WriteMode::replace), 10000), "whole write", false, documentsCode,
                  {});
    // Sign-in and sign-up run after the switch, so they get the same bad answer as the other
    // calls.
    expectFailure(finish(auth.signInWithEmailAndPassword(kEmail, kPassword), 10000), "signIn", true, authCode, authMessage);
    expectFailure(finish(auth.createUserWithEmailAndPassword(QStringLiteral("new@example.com"), kPassword), 10000), "signUp",
                  true, authCode, authMessage);

    // A refused call leaves the signed-in reader as it was.
    EXPECT_EQ(auth.currentUser(), user);
}

// Each instance is named by its row, e.g.
// Answers/BadAnswers.ReachTheAppAsTheCallsErrorKindWithTheProtocolsCode/connectionReset.
INSTANTIATE_TEST_SUITE_P(Answers, BadAnswers, ::testing::ValuesIn(kBadAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
