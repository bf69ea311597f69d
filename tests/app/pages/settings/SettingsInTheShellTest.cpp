/*
 * Checks the settings page inside the whole app shell, starting from a signed-in, verified
 * account. Its stored profile has English, one selected genre and the preview on. SetUp restores
 * that profile onto the feed, clears the document write log and presses the feed's settings
 * button, so every test begins on the settings screen. The tests cover choosing each language,
 * returning to the free plan, logging out once, twice or after a failure, and screenshots. press
 * clicks a control by object name and settles, while the language segments are clicked directly.
 */
#include "app/shell/ShellFixture.h"
#include "look/LanguageSelector.h"
#include "support/Unhandled.h"

#include <support/Screenshot.h>

#include <QCborArray>
#include <QPushButton>

// Stored values in failure messages, in CBOR's diagnostic notation.
static void PrintTo(const QCborValue& value, std::ostream* os)
{
    *os << value.toDiagnosticNotation().toStdString();
}

using briefing::AppLanguage;
using briefing::Screen;

namespace {

// A verified reader signed in from an earlier run, restored onto the feed with the
// preview stored on, then on the settings page.
class SettingsInTheShell : public ShellFixture {
protected:
    // The ASSERTs guard the starting point. If the profile did not restore onto the feed with the
    // preview on, the rest of a test would be checking the wrong state.
    void SetUp() override
    {
        uid = auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("secret-1"), true);
        auth.setCurrentUser(cv::cloud::CloudUser{uid, QStringLiteral("reader@example.com"), true});
        QCborMap profile;
        profile.insert(QStringLiteral("language"), QStringLiteral("en"));
        profile.insert(QStringLiteral("selectedGenres"), QCborArray{QStringLiteral("ゲーム")});
        profile.insert(QStringLiteral("selectedDetails"), QCborArray());
        profile.insert(QStringLiteral("isPlusPreview"), true);
        documents.documents.insert(QStringLiteral("users/") + uid, profile);
        start();
        ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));
        ASSERT_TRUE(state().isPlusPreview());
        // The log is cleared before the settings press, so any write caused by that navigation
        // would show up in the tests' counts.
        documents.clearLog();
        press("feed-settings");
    }

    // An ASSERT here returns from this helper only, so settle is skipped and the test carries on
    // to its own checks.
    void press(const char* name)
    {
        ASSERT_TRUE(cv::test::click(control(name))) << name << " is missing, hidden or disabled";
        settle();
    }

    // Looks the selector up afresh on each call and returns that language's segment button.
    QPushButton* segment(AppLanguage language) const
    {
        return page(Screen::settings)->findChild<briefing::LanguageSelector*>()->segment(language);
    }

    QString uid;
};

// Clicking the segment that is already selected must leave the language, the checked segments and
// the write log as they were.
TEST_F(SettingsInTheShell, ChoosingTheSelectedLanguageDoesNothingAndSavesNothing)
{
    ASSERT_TRUE(cv::test::click(segment(AppLanguage::en)));
    settle();
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_TRUE(segment(AppLanguage::en)->isChecked());
    EXPECT_FALSE(segment(AppLanguage::ja)->isChecked());
    EXPECT_TRUE(documents.writes().empty());
}

// One click changes the language across the shell. The plus page's back button, on a page not
// being shown, also takes the Japanese caption, the screen stays on settings, and exactly one
// write carries the new language.
TEST_F(SettingsInTheShell, ChoosingTheOtherLanguageSwitchesEveryPageKeepsTheScreenAndSavesOnce)
{
    ASSERT_TRUE(cv::test::click(segment(AppLanguage::ja)));
    settle();
    EXPECT_EQ(state().language(), AppLanguage::ja);
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::settings));
    EXPECT_TRUE(segment(AppLanguage::ja)->isChecked());
    EXPECT_EQ(cv::test::caption(control("settings-logout")), QStringLiteral("ログアウト"));
    EXPECT_EQ(cv::test::caption(control("plus-back")), QStringLiteral("戻る"));
    ASSERT_EQ(documents.writes().size(), 1u);
    EXPECT_EQ(documents.writes()[0].data.value(QStringLiteral("language")), QCborValue(QStringLiteral("ja")));
}

// Returning to free changes only the state in memory. The card shows the free plan at once, the
// return button is no longer visible in the app window, and nothing is written.
TEST_F(SettingsInTheShell, ReturnToFreeShowsTheFreePlanAtOnceAndSavesNothing)
{
    ASSERT_TRUE(cv::test::showsText(page(Screen::settings), QStringLiteral("Corvalind+（デモ）")));
    press("settings-return-to-free");
    EXPECT_FALSE(state().isPlusPreview());
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::settings));
    EXPECT_TRUE(cv::test::showsText(page(Screen::settings), QStringLiteral("Free")));
    EXPECT_TRUE(cv::test::showsText(page(Screen::settings),
                                    QStringLiteral("Includes up to three detailed preferences. No payment is made.")));
    // Visibility is checked against the app window, so a button hidden by any of its ancestors
    // also counts as not shown.
    EXPECT_FALSE(control("settings-return-to-free")->isVisibleTo(app.get()));
    EXPECT_TRUE(documents.writes().empty());
}

// Logging out clears the session's preview, genres and user but keeps the language, and writes
// nothing. The stored profile still has the preview on, so the next login reads it back together
// with the genre.
TEST_F(SettingsInTheShell, LogOutShowsTheAccountScreenKeepsTheLanguageAndTheNextLoginRestoresTheStoredPreview)
{
    press("settings-logout");
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::account));
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_FALSE(state().isPlusPreview());
    EXPECT_TRUE(state().selectedGenres().isEmpty());
    EXPECT_FALSE(auth.currentUser().has_value());
    EXPECT_TRUE(documents.writes().empty());
    EXPECT_EQ(documents.documents.value(QStringLiteral("users/") + uid).value(QStringLiteral("isPlusPreview")), QCborValue(true));

    // login returns a task that runDetached starts without waiting on it here; settle follows
    // before the checks.
    briefing::runDetached(state().login(QStringLiteral("reader@example.com"), QStringLiteral("secret-1")),
                          QStringLiteral("test login"));
    settle();
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    EXPECT_TRUE(state().isPlusPreview());
    EXPECT_EQ(state().selectedGenres().values(), QStringList{QStringLiteral("ゲーム")});
}

TEST_F(SettingsInTheShell, TwoPressesOfLogOutBothEndOnTheAccountScreen)
{
    // The second press comes while the first sign-out is still under way.
    ASSERT_TRUE(cv::test::click(control("settings-logout")));
    // The screen is still settings after a click with no settle, which shows the first sign-out
    // has not finished. Each click must still call signOut.
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::settings));
    ASSERT_TRUE(cv::test::click(control("settings-logout")));
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("signOut")).size(), 2);
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::account));
    EXPECT_FALSE(auth.currentUser().has_value());
}

TEST_F(SettingsInTheShell, AFailedLogOutLeavesEverythingAsItWas)
{
    // failNext makes only the next signOut fail, so the second press below succeeds.
    auth.failNext(QStringLiteral("signOut"), cv::cloud::AuthError(QStringLiteral("network-request-failed")));
    // stderr is captured around the failing press because the error is reported there. The screen
    // and the preview must be unchanged by it.
    testing::internal::CaptureStderr();
    press("settings-logout");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("network-request-failed"), std::string::npos) << errors;
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::settings));
    EXPECT_TRUE(state().isPlusPreview());
    press("settings-logout");
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::account));
}

TEST_F(SettingsInTheShell, Screenshots)
{
    // Each language change starts a save; it is let finish before the next step.
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("settings-preview-en")).isEmpty());
    state().setLanguage(AppLanguage::ja);
    settle();
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("settings-preview-ja")).isEmpty());
    // returnToFree saves nothing, so no settle is needed before the next shot.
    state().returnToFree();
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("settings-free-ja")).isEmpty());
    state().setLanguage(AppLanguage::en);
    settle();
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("settings-free-en")).isEmpty());
}

} // namespace
