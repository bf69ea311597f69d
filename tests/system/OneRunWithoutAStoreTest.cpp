// Without any credential store, one run of the app goes the whole way from sign-up to a
// restored profile: the signed-in reader is kept in memory for the run, and the app
// says so once.
#include "NativeApp.h"
#include "SilentServer.h"
#include "StderrCapture.h"
#include "shell/AppShell.h"
#include "shell/AppShellState.h"

#include <support/Widgets.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using briefing::AppLanguage;
using briefing::Screen;
using cv::test::NativeApp;
using cv::test::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString kEmail = QStringLiteral("memory.reader@example.com");
const QString kPassword = QStringLiteral("secret-1");

TEST(OneRunWithoutAStore, SignsUpConfirmsSavesLogsOutAndInAndRestoresTheProfile)
{
    // From before the app starts: the notice comes when the app is initialised.
    cv::test::StderrCapture capture;
    // The capture starts before the cloud and the app exist, so it sees the single notice written
    // while the app initialises.
    ASSERT_TRUE(capture.isValid());
    cv::test::LocalCloudProcess cloud;
    ASSERT_TRUE(cloud.start()) << cloud.errorString().toStdString();
    const QByteArray host = cloud.hostAndPort().toUtf8();
    // The settings are in place before NativeApp is built and initialised, because the halves read
    // them at both points. The 5000 ms timeout makes a hanging call fail well inside the test's
    // waits.
    cv::test::ScopedSettings settings{
        {"FIREBASE_AUTH_EMULATOR_HOST", host}, {"FIRESTORE_EMULATOR_HOST", host}, {"CORVALIND_CLOUD_TIMEOUT_MS", "5000"}};
    NativeApp app;
    ASSERT_TRUE(app.initialize().ok());
    auto shell = std::make_unique<briefing::AppShell>(app.services());
    briefing::AppShellState* state = &shell->state();

    // The age goes in as the text "41". A successful send leaves the shell on the verification
    // screen.
    const auto sent = cv::test::finish(state->startVerification(kEmail, QStringLiteral("41"), kPassword));
    ASSERT_TRUE(sent.ok()) << sent.describe();
    ASSERT_EQ(state->screen(), Screen::verification);
    const std::optional<QUrl> link = cloud.waitForVerificationLink(kEmail);
    ASSERT_TRUE(link.has_value());
    cv::test::LocalCloudClient rest(cloud.baseUrl(), cloud.projectId());
    // Opening the link over REST marks the address as verified on the service; the page has not
    // yet noticed this.
    ASSERT_EQ(rest.get(*link).status, 200);
    // The verification check runs on the virtual clock, so advancing it by 3 seconds makes the
    // next check fire.
    app.clock().advance(3s);
    ASSERT_TRUE(waitUntil([&] { return state->screen() == Screen::confirmation; })) << "the check did not confirm the reader";

    state->setLanguage(AppLanguage::en);
    state->toggleGenre(QStringLiteral("ゲーム"));
    state->toggleDetail(QStringLiteral("Steam"));
    // The shell does not await its saves. The test waits until the recorder has no call under way,
    // then requires every recorded write to have been acknowledged.
    ASSERT_TRUE(waitUntil([&] { return !app.documents().callsUnderWay(); }));
    for (const auto& write : app.documents().writes())
        EXPECT_TRUE(write.acknowledged()) << write.errorCode.value_or(QString()).toStdString();

    ASSERT_TRUE(cv::test::finish(state->logout()).ok());
    EXPECT_FALSE(app.clients().auth.currentUser().has_value());
    // Logging out clears the local selection, so the values checked after login can only come from
    // the stored profile.
    EXPECT_TRUE(state->selectedGenres().values().isEmpty());
    const auto login = cv::test::finish(state->login(kEmail, kPassword));
    ASSERT_TRUE(login.ok()) << login.describe();
    EXPECT_EQ(state->screen(), Screen::feed);
    EXPECT_EQ(state->selectedGenres().values(), QStringList{QStringLiteral("ゲーム")});
    EXPECT_EQ(state->selectedDetails().values(), QStringList{QStringLiteral("Steam")});
    EXPECT_EQ(state->language(), AppLanguage::en);

    // A new shell later in the run finds the reader still signed in and restores them.
    shell = std::make_unique<briefing::AppShell>(app.services());
    state = &shell->state();
    // No login happens here, so reaching the feed shows the kept reader was restored.
    ASSERT_TRUE(waitUntil([&] { return state->screen() == Screen::feed; })) << "the kept reader was not restored";
    EXPECT_EQ(state->selectedGenres().values(), QStringList{QStringLiteral("ゲーム")});
    EXPECT_EQ(state->language(), AppLanguage::en);
    ASSERT_TRUE(waitUntil([&] { return !app.documents().callsUnderWay(); }));

    const QStringList lines = capture.appLines();
    // Exactly one line over the whole run, two shells included, shows the notice is given once.
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("no credential store"))) << lines[0].toStdString();
    shell.reset();
}

} // namespace
