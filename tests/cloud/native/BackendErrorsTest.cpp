// Backend answers -> the clients' error codes and messages.
#include "rest/BackendErrors.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <gtest/gtest.h>

using cv::cloud::native::RestResponse;

namespace {

// Builds a response as the transport would after an HTTP answer: status, raw body and parsed JSON.
// A body that is not JSON leaves json undefined, so the mapping must fall back to the status.
RestResponse answer(int status, const char* body)
{
    RestResponse response;
    response.httpStatus = status;
    response.body = body;
    response.json = cv::cloud::json::parse(response.body).value_or(QCborValue());
    return response;
}

// Only failure is set, with no status, body or JSON, as for a request that got no answer.
RestResponse noAnswer(const char* why)
{
    RestResponse response;
    response.failure = QString::fromLatin1(why);
    return response;
}

struct ErrorCase {
    const char* name;
    RestResponse response;
    const char* code;
    // nullptr: no message at all.
    const char* message;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class AuthFailures : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AuthFailures, MapToTheClientsCodeWithTheDetailAsMessage)
{
    const cv::cloud::native::NativeError error = cv::cloud::native::authFailure(GetParam().response);
    EXPECT_EQ(error.code(), QLatin1String(GetParam().code));
    if (GetParam().message)
        EXPECT_EQ(error.message().value_or(QStringLiteral("<none>")), QString::fromUtf8(GetParam().message));
    else
        EXPECT_FALSE(error.message().has_value()) << error.message()->toStdString();
}

// Wraps a backend word in the auth error body shape. The text is inserted unescaped, so it must
// not contain quotes or backslashes.
const auto authError = [](const char* message) {
    return answer(400, (std::string(R"({"error":{"code":400,"message":")") + message + R"(","errors":[]}})").c_str());
};

// Text after " : " becomes the message: "WEAK_PASSWORD : Password should be at least 6 characters"
// maps to weak-password with that sentence. A bare word gives a code and no message, and an
// unknown word keeps the whole backend text as the message.
INSTANTIATE_TEST_SUITE_P(
    Messages, AuthFailures,
    ::testing::Values(ErrorCase{"emailExists", authError("EMAIL_EXISTS"), "email-already-in-use", nullptr},
                      ErrorCase{"invalidEmail", authError("INVALID_EMAIL"), "invalid-email", nullptr},
                      ErrorCase{"weakPasswordWithDetail", authError("WEAK_PASSWORD : Password should be at least 6 characters"),
                                "weak-password", "Password should be at least 6 characters"},
                      ErrorCase{"wrongPassword", authError("INVALID_PASSWORD"), "wrong-password", nullptr},
                      ErrorCase{"invalidCredential", authError("INVALID_LOGIN_CREDENTIALS"), "invalid-credential", nullptr},
                      ErrorCase{"emailNotFound", authError("EMAIL_NOT_FOUND"), "user-not-found", nullptr},
                      ErrorCase{"userNotFound", authError("USER_NOT_FOUND"), "user-not-found", nullptr},
                      ErrorCase{"userDisabled", authError("USER_DISABLED"), "user-disabled", nullptr},
                      ErrorCase{"tooManyAttempts", authError("TOO_MANY_ATTEMPTS_TRY_LATER : Try again later."),
                                "too-many-requests", "Try again later."},
                      ErrorCase{"operationNotAllowed", authError("OPERATION_NOT_ALLOWED"), "operation-not-allowed", nullptr},
                      ErrorCase{"passwordLoginDisabled", authError("PASSWORD_LOGIN_DISABLED"), "operation-not-allowed", nullptr},
                      ErrorCase{"missingPassword", authError("MISSING_PASSWORD"), "missing-password", nullptr},
                      ErrorCase{"missingEmail", authError("MISSING_EMAIL"), "missing-email", nullptr},
                      ErrorCase{"invalidIdToken", authError("INVALID_ID_TOKEN"), "invalid-user-token", nullptr},
                      ErrorCase{
                          "invalidRefreshToken",
                          answer(400, R"({"error":{"code":400,"message":"INVALID_REFRESH_TOKEN","status":"INVALID_ARGUMENT"}})"),
                          "invalid-user-token", nullptr},
                      ErrorCase{"tokenExpired", authError("TOKEN_EXPIRED"), "user-token-expired", nullptr},
                      ErrorCase{"userMismatch", authError("USER_MISMATCH"), "user-mismatch", nullptr},
                      // A word that merely starts like a known one is not that one.
                      ErrorCase{"unknownKeepsTheBackendMessage", authError("EMAIL_EXISTS_SOMEHOW : odd"), "internal-error",
                                "EMAIL_EXISTS_SOMEHOW : odd"},
                      // Nothing the reader can act on carries a text of its own.
                      ErrorCase{"errorWithoutMessage", answer(502, "<html>bad gateway</html>"), "internal-error", nullptr},
                      ErrorCase{"refused", noAnswer("Connection refused"), "network-request-failed", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class DocumentFailures : public ::testing::TestWithParam<ErrorCase> {};

// The JSON status is lower-cased with '_' turned into '-'; without JSON the HTTP status decides
// the code.
TEST_P(DocumentFailures, MapToTheStatusInLowerCaseWithHyphens)
{
    const cv::cloud::native::NativeError error = cv::cloud::native::documentsFailure(GetParam().response);
    EXPECT_EQ(error.code(), QLatin1String(GetParam().code));
    if (GetParam().message)
        EXPECT_EQ(error.message().value_or(QStringLiteral("<none>")), QString::fromUtf8(GetParam().message));
    else
        EXPECT_FALSE(error.message().has_value());
}

// PERMISSION_DENIED becomes permission-denied, and an empty message counts as none. A bare 503
// body gives unavailable from the HTTP status alone. An unmapped 418 gives unknown with a message
// naming the number, and no answer also gives unavailable.
INSTANTIATE_TEST_SUITE_P(
    Statuses, DocumentFailures,
    ::testing::Values(
        ErrorCase{
            "permissionDenied",
            answer(403,
                   R"({"error":{"code":403,"message":"Missing or insufficient permissions.","status":"PERMISSION_DENIED"}})"),
            "permission-denied", "Missing or insufficient permissions."},
        ErrorCase{"invalidArgument", answer(400, R"({"error":{"code":400,"message":"bad","status":"INVALID_ARGUMENT"}})"),
                  "invalid-argument", "bad"},
        ErrorCase{"unauthenticated", answer(401, R"({"error":{"code":401,"message":"","status":"UNAUTHENTICATED"}})"),
                  "unauthenticated", nullptr},
        ErrorCase{"statusOnlyFromHttp", answer(503, "Service Unavailable"), "unavailable", nullptr},
        ErrorCase{"unknownHttp", answer(418, ""), "unknown", "The document database answered HTTP 418."},
        ErrorCase{"noAnswer", noAnswer("no answer within 300 ms"), "unavailable", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
