// A session the auth half drops because the service refuses its refresh token: the app
// side learns of it at once, so a resend asks the reader to register again instead of
// failing in the native half.
#include "NativeApp.h"
#include "SilentServer.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"

#include <support/localcloud/LocalCloudProcess.h>

#include <gtest/gtest.h>

#include <memory>

using cv::test::NativeApp;

namespace {

const QString kEmail = QStringLiteral("dropped.reader@example.com");
const QString kPassword = QStringLiteral("secret-1");

enum class RefreshedBy { documentsCall, verificationCheck };

struct RefusalCase {
    const char* name;
    RefreshedBy by;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedRefresh : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedRefresh, LeavesTheAppSideWithNobodySignedInAndAResendAsksToRegisterAgain)
{
    cv::test::LocalCloudProcess cloud; // in memory: a restart forgets every account and token
    ASSERT_TRUE(cloud.start()) << cloud.errorString().toStdString();
    const QByteArray host = cloud.hostAndPort().toUtf8();
    cv::test::ScopedSettings settings{
        {"FIREBASE_AUTH_EMULATOR_HOST", host}, {"FIRESTORE_EMULATOR_HOST", host}, {"CORVALIND_CLOUD_TIMEOUT_MS", "5000"}};
    NativeApp app;
    ASSERT_TRUE(app.initialize().ok());
    briefing::AppShell shell(app.services());
    briefing::AppShellState& state = shell.state();
    const auto sent = cv::test::finish(state.startVerification(kEmail, QStringLiteral("30"), kPassword));
    ASSERT_TRUE(sent.ok()) << sent.describe();
    const std::optional<cv::cloud::CloudUser> user = app.clients().auth.currentUser();
    ASSERT_TRUE(user.has_value());

    // The service no longer knows the account: its ID token is refused, and so is the
    // refresh that the call makes to get a new one.
    ASSERT_TRUE(cloud.restart()) << cloud.errorString().toStdString();
    if (GetParam().by == RefreshedBy::documentsCall) {
        const auto read = cv::test::finish(app.clients().documents.get({QStringLiteral("users"), user->uid}));
        EXPECT_FALSE(read.ok()) << read.describe();
    } else {
        const auto check = cv::test::finish(state.completeVerification());
        EXPECT_TRUE(check.isAuthError()) << check.describe();
    }
    EXPECT_FALSE(app.clients().auth.currentUser().has_value()) << "the app side still takes the reader as signed in";

    const auto resend = cv::test::finish(state.resendVerification());
    EXPECT_TRUE(resend.isAuthError()) << resend.describe();
    EXPECT_EQ(resend.code(), QLatin1String("user-not-found"));
    EXPECT_EQ(resend.message(), QStringLiteral("もう一度登録してください。"));
}

INSTANTIATE_TEST_SUITE_P(Calls, RefusedRefresh,
                         ::testing::Values(RefusalCase{"documentsCall", RefreshedBy::documentsCall},
                                           RefusalCase{"verificationCheck", RefreshedBy::verificationCheck}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
