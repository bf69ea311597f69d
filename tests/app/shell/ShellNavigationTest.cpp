/*
 * Drives the whole app on fake clients to check navigation between pages. The main table presses
 * one control per row after setting the state's fields directly. Each press must change the fields
 * by exactly the row's change and show the matching page. It must also send no document write.
 * Each control's caption and accessible name are checked first in Japanese, then in English. The
 * other tests check that pages are made once and kept, that Back returns to the screen recorded
 * when a page was opened, that a language change reaches hidden pages, and that pages made before
 * the window's first frame carry the state set before it.
 */
#include "ShellFixture.h"
#include "look/LanguageSelector.h"
#include "pages/account/AccountPage.h"

#include <support/Screenshot.h>

#include <QCborMap>
#include <QLabel>
#include <QPushButton>

#include <functional>

using briefing::AppLanguage;
using briefing::Screen;
using Fields = briefing::AppShellState::Fields;

namespace {

// One row of the table: the page the press starts on, the objectName of the control, and its
// caption in each language. It also holds an optional setup step and the change the press should
// make.
struct NavigationCase {
    const char* name;
    Screen from;
    const char* control;
    const char* japanese;
    const char* english;
    // Sets up the state before the press; by default the back slots point elsewhere,
    // so a row that writes one shows it.
    std::function<void(Fields&)> before;
    // Applied to a copy of the fields read after the switch to English, so the row lists only what
    // the press itself alters; everything else must stay equal.
    std::function<void(Fields&)> change;
    friend void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }
};

// The setup for rows whose control acts on the preview. With it on, the plan-note button on the
// interests page is expected to read "Return to Free view" instead of "View Plus".
void previewOn(Fields& s)
{
    s.isPlusPreview = true;
}

class Navigation : public ShellFixture, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(Navigation, EachControlMakesItsOneChangeAndWritesNothing)
{
    const NavigationCase& c = GetParam();
    // The return slots, a genre and the pending e-mail and password are set to values a press
    // could overwrite or clear, so an unlisted change breaks the comparison. The screen is set
    // after the row's setup, so no setup step can move the start page.
    edit([&c](Fields& s) {
        s.plusReturnScreen = Screen::settings;
        s.interestsReturnScreen = Screen::settings;
        s.selectedGenres.toggle(QStringLiteral("ゲーム"));
        s.pendingEmail = QStringLiteral("reader@example.com");
        s.pendingPassword = QStringLiteral("hoshi-2026");
        if (c.before)
            c.before(s);
        s.screen = c.from;
    });

    QAbstractButton* button = control(c.control);
    ASSERT_NE(button, nullptr) << c.control;
    // An icon-only control shows its label as its tooltip.
    const auto label = [button] { return button->text().isEmpty() ? button->toolTip() : cv::test::caption(button); };
    EXPECT_EQ(label(), QString::fromUtf8(c.japanese));
    EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.japanese));
    // The language is switched through edit rather than a control, so the press stays the only
    // action under test.
    edit([](Fields& s) { s.language = AppLanguage::en; });
    EXPECT_EQ(label(), QString::fromUtf8(c.english));
    EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.english));

    // Taken after the switch, so the expected fields already hold English and every setup value.
    Fields expected = state().fields();
    c.change(expected);
    // A click that returns false means the control was hidden or disabled on its page.
    ASSERT_TRUE(cv::test::click(button)) << "the control is hidden or disabled";
    settle();
    EXPECT_EQ(state().fields(), expected);
    // The shown page index must equal the Screen value the state names.
    EXPECT_EQ(currentScreen(), static_cast<int>(expected.screen));
    EXPECT_TRUE(documents.writes().empty());
}

// One case a row, its changes on the line below.
// clang-format off
const NavigationCase kNavigation[] = {
    {"viewNews", Screen::interests, "interests-view-news", "選んだ話題でニュースを見る", "View news with these interests", {},
     [](Fields& s) { s.screen = Screen::feed; }},
    {"skipToNews", Screen::interests, "interests-skip", "今は選ばず、ニュースを見る", "Skip for now and view news", {},
     [](Fields& s) { s.screen = Screen::feed; }},
    {"interestsBack", Screen::interests, "interests-back", "戻る", "Back", {},
     [](Fields& s) { s.screen = Screen::settings; }},
    {"interestsViewPlus", Screen::interests, "interests-plan-note-button", "Plusを見る", "View Plus", {},
     [](Fields& s) { s.plusReturnScreen = Screen::interests; s.screen = Screen::plus; }},
    {"freeLimitCardViewPlus", Screen::interests, "limit-card-view-plus", "Plusを見る", "View Plus",
     [](Fields& s) {
         // Toggling these three details on must leave the limit card's View Plus control visible
         // and enabled for this row.
         for (const char* detail : {"Steam", "FPS", "MLB"})
             s.selectedDetails.toggle(QString::fromLatin1(detail));
     },
     [](Fields& s) { s.plusReturnScreen = Screen::interests; s.screen = Screen::plus; }},
    {"interestsReturnToFree", Screen::interests, "interests-plan-note-button", "Free表示に戻す", "Return to Free view", previewOn,
     [](Fields& s) { s.isPlusPreview = false; }},
    {"setupNotifications", Screen::interests, "setup-notifications", "ニュースの通知を許可", "Allow briefing notifications", {},
     [](Fields& s) { s.notificationsEnabled = true; }},
    {"setupWeather", Screen::interests, "setup-weather", "現在地の天気を表示", "Show local weather", {},
     [](Fields& s) { s.weatherEnabled = true; }},
    {"feedSettings", Screen::feed, "feed-settings", "設定", "Settings", {},
     [](Fields& s) { s.screen = Screen::settings; }},
    {"feedExplorePlus", Screen::feed, "feed-explore-plus", "Corvalind+の内容を見る", "Explore Corvalind+", {},
     [](Fields& s) { s.plusReturnScreen = Screen::feed; s.screen = Screen::plus; }},
    {"pillFreeView", Screen::feed, "preview-pill-free-view", "Freeに戻す", "Free view", previewOn,
     [](Fields& s) { s.isPlusPreview = false; }},
    {"notificationTile", Screen::feed, "feed-notification-tile", "モーニングニュースの通知を許可する",
     "Enable morning briefing notifications", {}, [](Fields& s) { s.notificationsEnabled = true; }},
    {"weatherAllow", Screen::feed, "weather-allow", "許可する", "Allow", {},
     [](Fields& s) { s.weatherEnabled = true; }},
    {"planBack", Screen::plus, "plus-back", "戻る", "Back", {},
     [](Fields& s) { s.screen = Screen::settings; }},
    {"openPlusPreview", Screen::plus, "plus-open-preview", "Plusのニュースを開く（デモ）", "Open the Plus briefing (Demo)", {},
     [](Fields& s) { s.isPlusPreview = true; s.interestsReturnScreen = Screen::plus; s.screen = Screen::interests; }},
    {"backToBriefing", Screen::settings, "settings-back", "ニュースに戻る", "Back to briefing", {},
     [](Fields& s) { s.screen = Screen::feed; }},
    {"changeInterests", Screen::settings, "settings-change-interests", "興味を変更する", "Change interests",
     [](Fields& s) { s.interestsReturnScreen = Screen::account; },
     [](Fields& s) { s.interestsReturnScreen = Screen::settings; s.screen = Screen::interests; }},
    {"comparePlans", Screen::settings, "settings-compare-plans", "プランを比較する", "Compare plans",
     [](Fields& s) { s.plusReturnScreen = Screen::feed; },
     [](Fields& s) { s.plusReturnScreen = Screen::settings; s.screen = Screen::plus; }},
    {"settingsReturnToFree", Screen::settings, "settings-return-to-free", "Free表示に戻す", "Return to Free view", previewOn,
     [](Fields& s) { s.isPlusPreview = false; }},
    {"verificationBack", Screen::verification, "verification-back", "戻る", "Back", {},
     [](Fields& s) { s.screen = Screen::account; }},
    // Leaving the confirmation, the last page to show the password's length, lets the
    // password go; leaving the verification page does not, as a check under way may
    // still open the confirmation.
    {"confirmationBack", Screen::confirmation, "confirmation-back", "戻る", "Back", {},
     [](Fields& s) { s.screen = Screen::account; s.pendingPassword.clear(); }},
    {"createAccountAndContinue", Screen::confirmation, "confirmation-continue", "アカウントを作成して次へ",
     "Create account and continue", {},
     [](Fields& s) { s.interestsReturnScreen = Screen::account; s.screen = Screen::interests; s.pendingPassword.clear(); }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Controls, Navigation, ::testing::ValuesIn(kNavigation),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain fixture for tests that start from the app's first state.
class Shell : public ShellFixture {};

TEST_F(Shell, StartsOnTheAccountPageInJapaneseUnderTheBrandHeader)
{
    // Index 0 is the account page, as the next check on its visibility confirms.
    EXPECT_EQ(currentScreen(), 0);
    EXPECT_TRUE(page(Screen::account)->isVisible());
    EXPECT_EQ(state().language(), AppLanguage::ja);
    EXPECT_TRUE(state().selectedGenres().isEmpty());
    EXPECT_FALSE(state().isPlusPreview());
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("Corvalind")));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("YOUR DAILY FEED")));
    auto* header = cv::test::findByName<QWidget>(app.get(), QStringLiteral("brand-header"));
    ASSERT_NE(header, nullptr);
    // The brand header is expected to be 72 pixels high and sit at the window's top edge.
    EXPECT_EQ(header->height(), 72);
    EXPECT_EQ(header->geometry().top(), 0);
}

TEST_F(Shell, EveryPageStaysAliveAndOnlyTheCurrentOneIsShown)
{
    // The page pointers are taken before any move, so a page rebuilt on navigation would fail the
    // pointer check below.
    QList<QWidget*> pages;
    for (int i = 0; i < briefing::kScreenCount; ++i)
        pages << app->shell().page(i);
    // goTo writes the screen field directly, so only the shell's page switching is exercised here.
    for (int screen = 0; screen < briefing::kScreenCount; ++screen) {
        goTo(static_cast<Screen>(screen));
        for (int i = 0; i < briefing::kScreenCount; ++i) {
            EXPECT_EQ(app->shell().page(i), pages[i]);
            EXPECT_EQ(pages[i]->isVisible(), i == screen) << "page " << i << " on screen " << screen;
        }
    }
}

// A path of presses starting from the feed, and the screen the last press must reach.
struct BackCase {
    const char* name;
    std::vector<const char*> presses; // from the feed
    Screen expected;
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
};

class BackSlots : public ShellFixture, public ::testing::WithParamInterface<BackCase> {};

// Each press is settled before the next one, so a return slot written by one press is in place
// when a later Back reads it.
TEST_P(BackSlots, BackReturnsToTheScreenThatOpenedThePage)
{
    goTo(Screen::feed);
    for (const char* name : GetParam().presses) {
        ASSERT_TRUE(cv::test::click(control(name))) << name;
        settle();
    }
    EXPECT_EQ(state().screen(), GetParam().expected);
}

// In planAfterPreviewRoundTrip, Compare plans sets the plan's return to settings and Open preview
// sets the interests return to plus. Interests Back then goes to plus, and the plan's return is
// still settings, so plus-back ends on settings.
INSTANTIATE_TEST_SUITE_P(
    Paths, BackSlots,
    ::testing::Values(
        BackCase{"planFromFeed", {"feed-explore-plus", "plus-back"}, Screen::feed},
        BackCase{"planFromSettings", {"feed-settings", "settings-compare-plans", "plus-back"}, Screen::settings},
        BackCase{"planFromInterests",
                 {"feed-settings", "settings-change-interests", "interests-plan-note-button", "plus-back"},
                 Screen::interests},
        BackCase{"interestsFromSettings", {"feed-settings", "settings-change-interests", "interests-back"}, Screen::settings},
        BackCase{"interestsAfterPreview", {"feed-explore-plus", "plus-open-preview", "interests-back"}, Screen::plus},
        BackCase{"planAfterPreviewRoundTrip",
                 {"feed-settings", "settings-compare-plans", "plus-open-preview", "interests-back", "plus-back"},
                 Screen::settings}),
    [](const auto& info) { return std::string(info.param.name); });

// Continue on the confirmation sets the interests return slot to the account page, as its table
// row shows, so Back from interests goes there.
TEST_F(Shell, InterestsBackReturnsToTheAccountPageWhenOpenedFromTheConfirmation)
{
    goTo(Screen::confirmation);
    ASSERT_TRUE(cv::test::click(control("confirmation-continue")));
    ASSERT_TRUE(cv::test::click(control("interests-back")));
    EXPECT_EQ(state().screen(), Screen::account);
}

TEST_F(Shell, PlanBackGoesToTheFeedAtStartAndInterestsBackToTheAccountPage)
{
    // The return slots the app starts with; a Back pressed before any page has set them follows
    // these.
    EXPECT_EQ(state().plusReturnScreen(), Screen::feed);
    EXPECT_EQ(state().interestsReturnScreen(), Screen::account);
}

TEST_F(Shell, LanguageChangeReachesHiddenPagesAndKeepsTheScreen)
{
    goTo(Screen::settings);
    // The language is changed from the settings page. The feed and verification pages are hidden
    // at that point, and their captions must still change.
    auto* selector = page(Screen::settings)->findChild<briefing::LanguageSelector*>();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(cv::test::click(selector->segment(AppLanguage::en)));
    EXPECT_EQ(state().language(), AppLanguage::en);
    EXPECT_EQ(state().screen(), Screen::settings);
    EXPECT_EQ(cv::test::caption(control("feed-explore-plus")), QStringLiteral("Explore Corvalind+"));
    EXPECT_EQ(cv::test::caption(control("verification-back")), QStringLiteral("Back"));
    auto* accountSelector = page(Screen::account)->findChild<briefing::LanguageSelector*>();
    // The account page's selector is a separate widget and must show the new language too.
    EXPECT_TRUE(accountSelector->segment(AppLanguage::en)->isChecked());
    EXPECT_FALSE(accountSelector->segment(AppLanguage::ja)->isChecked());
}

// The weather and notification choices are not reset by logout, which is settled because it runs
// as a task.
TEST_F(Shell, DemonstrationFlagsStayOnThroughLogout)
{
    goTo(Screen::feed);
    ASSERT_TRUE(cv::test::click(control("weather-allow")));
    ASSERT_TRUE(cv::test::click(control("feed-notification-tile")));
    goTo(Screen::settings);
    ASSERT_TRUE(cv::test::click(control("settings-logout")));
    settle();
    EXPECT_EQ(state().screen(), Screen::account);
    EXPECT_TRUE(state().weatherEnabled());
    EXPECT_TRUE(state().notificationsEnabled());
}

} // namespace

namespace {

// The app made and not shown yet: its window has not painted its first frame.
class BeforeTheFirstFrame : public ShellFixture {
protected:
    // Left empty, so the app is not made or shown until a test calls make; the inherited TearDown
    // still resets and settles it.
    void SetUp() override {}

    // Builds the app as start does, but without showing it.
    void make()
    {
        app = std::make_unique<briefing::CorvalindApp>(briefing::AppServices{core, auth, documents, clock});
        app->resize(1280, 720);
        settle();
    }

    void showFirstFrame()
    {
        app->show();
        settle();
    }
};

// A page's objectName, one of its controls, and that control's English caption.
struct LatePageCase {
    const char* page;
    const char* control;
    const char* english;
};

// A control of each page with its caption in English.
const LatePageCase kEveryPage[] = {
    {"account-page", "account-send", "Send verification"},
    {"interests-page", "interests-back", "Back"},
    {"feed-page", "feed-explore-plus", "Explore Corvalind+"},
    {"plus-page", "plus-back", "Back"},
    {"settings-page", "settings-logout", "Log out"},
    {"verification-page", "verification-back", "Back"},
    {"confirmation-page", "confirmation-continue", "Create account and continue"},
};

TEST_F(BeforeTheFirstFrame, EveryPageIsMadeAtTheFirstShowingWithTheChangesMadeBeforeIt)
{
    make();
    // The account page's selector already exists before the window is shown, so the language can
    // be changed through it.
    ASSERT_TRUE(cv::test::click(page(Screen::account)->findChild<briefing::LanguageSelector*>()->segment(AppLanguage::en)));
    ASSERT_EQ(state().language(), AppLanguage::en);

    showFirstFrame();
    // Every page must exist after the first showing and must show English, the choice made before
    // it.
    for (const LatePageCase& c : kEveryPage) {
        EXPECT_NE(cv::test::findByName<QWidget>(app.get(), QString::fromLatin1(c.page)), nullptr) << c.page << " was not made";
        EXPECT_EQ(cv::test::caption(control(c.control)), QString::fromUtf8(c.english)) << c.control;
    }
    EXPECT_EQ(currentScreen(), int(Screen::account));
    EXPECT_FALSE(page(Screen::verification)->isVisible());
}

TEST_F(BeforeTheFirstFrame, APageToBeShownSoonerIsMadeThenWithTheState)
{
    // A verified reader is signed in before the app is made, with a stored profile that only sets
    // English, so the restore at start opens the feed.
    auth.setCurrentUser(
        cv::cloud::CloudUser{.uid = QStringLiteral("u1"), .email = QStringLiteral("r@example.com"), .emailVerified = true});
    // The document key is "users/" followed by the uid, the same form ReaderChange::keyOf builds.
    documents.documents.insert(QStringLiteral("users/u1"), QCborMap{{QStringLiteral("language"), QStringLiteral("en")}});
    make();

    // The restore found the reader before the window was first painted.
    ASSERT_EQ(state().screen(), Screen::feed);
    EXPECT_EQ(currentScreen(), int(Screen::feed));
    // isVisibleTo is used because the window itself is not shown yet; the feed must already be the
    // page it would show.
    EXPECT_TRUE(page(Screen::feed)->isVisibleTo(app.get()));
    EXPECT_EQ(cv::test::caption(control("feed-explore-plus")), QStringLiteral("Explore Corvalind+"));

    showFirstFrame();
    EXPECT_TRUE(page(Screen::feed)->isVisible());
    // Pages other than the one shown early are made at the first showing, with the restored
    // English.
    EXPECT_EQ(cv::test::caption(control("verification-back")), QStringLiteral("Back"));
}

class ShellScreenshots : public ShellFixture {};

TEST_F(ShellScreenshots, AccountScreenInBothLanguages)
{
    // A non-empty return from saveScreenshot is taken as a saved image, once per language.
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("account-ja")).isEmpty());
    state().setLanguage(AppLanguage::en);
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("account-en")).isEmpty());
}

} // namespace
