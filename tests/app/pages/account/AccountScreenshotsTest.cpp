/*
 * Fills in the account screen inside the whole app for every mix of mode, language and window
 * height, then writes a screenshot named after the case. ShellFixture supplies the window, its
 * state, the auth fake, control lookup and settle(). The test works in a fixed order: it resizes
 * the window, sets the language, picks the mode and types the details. For login, it arms a
 * sign-in failure before pressing login so that the error line appears in the image, and it saves
 * only after settle().
 */
#include "app/shell/ShellFixture.h"

#include <support/Screenshot.h>

#include <QLineEdit>
#include <QTest>

using briefing::AppLanguage;

namespace {

// One parameter set. PrintTo gives gtest a readable form, such as login-ja-compact, for failure
// output.
struct ScreenshotCase {
    const char* mode; // "create" or "login"
    AppLanguage language;
    bool compact;
    friend void PrintTo(const ScreenshotCase& c, std::ostream* os)
    {
        *os << c.mode << (c.language == AppLanguage::ja ? "-ja" : "-en") << (c.compact ? "-compact" : "");
    }
};

class AccountScreenshots : public ShellFixture, public ::testing::WithParamInterface<ScreenshotCase> {};

// Each mode in each language, at the runner's window size and in a low window, filled
// in as a reader would; the login form after a failed attempt, with its error line.
TEST_P(AccountScreenshots, SavesTheScreen)
{
    const ScreenshotCase& c = GetParam();
    // A compact case uses a 1280 by 592 window, while the other cases keep the fixture's size.
    if (c.compact)
        app->resize(1280, 72 + 520);
    state().setLanguage(c.language);
    // The mode is a const char*, so it is wrapped in std::string to compare the text rather than
    // the pointers.
    ASSERT_TRUE(cv::test::click(control(c.mode == std::string("create") ? "account-mode-create" : "account-mode-login")));
    auto* email = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-email"));
    QTest::keyClicks(email, QStringLiteral("reader@example.com"));
    QTest::keyClicks(cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-age")), QStringLiteral("34"));
    QTest::keyClicks(cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-password")), QStringLiteral("secret"));
    if (c.mode == std::string("login")) {
        // This is armed before the click, because the click is what starts the sign-in that must
        // fail.
        auth.failNext(QStringLiteral("signIn"), cv::cloud::AuthError(QStringLiteral("wrong-password")));
        ASSERT_TRUE(cv::test::click(control("account-login")));
    }
    settle();
    // This gives names such as account-login-<language name>-compact.
    const QString name = QStringLiteral("account-%1-%2%3")
                             .arg(QString::fromLatin1(c.mode), briefing::languageName(c.language),
                                  c.compact ? QStringLiteral("-compact") : QString());
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), name).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ModesLanguagesLayouts, AccountScreenshots,
    ::testing::Values(ScreenshotCase{"create", AppLanguage::ja, false}, ScreenshotCase{"create", AppLanguage::en, false},
                      ScreenshotCase{"login", AppLanguage::ja, false}, ScreenshotCase{"login", AppLanguage::en, false},
                      ScreenshotCase{"create", AppLanguage::ja, true}, ScreenshotCase{"create", AppLanguage::en, true},
                      ScreenshotCase{"login", AppLanguage::ja, true}, ScreenshotCase{"login", AppLanguage::en, true}),
    [](const auto& info) {
        const ScreenshotCase& c = info.param;
        return std::string(c.mode) + (c.language == AppLanguage::ja ? "Ja" : "En") + (c.compact ? "Compact" : "");
    });

} // namespace
