/*
 * Checks the plan page and the Plus preview inside the whole app shell built by ShellFixture. The
 * free function press clicks a control, fails with a message naming it if the click does not go
 * through, and then calls settle(); both fixtures route their own press through it by name.
 * PlanBack walks from a start screen through a list of presses to the plan page, then checks that
 * back returns to the screen that opened it. The StoredPreview tests start from a stored profile
 * and follow when the preview flag reaches that document: the flag goes only with a later save,
 * and the switch itself writes nothing.
 */
#include "app/shell/ShellFixture.h"
#include "look/LanguageSelector.h"

#include <support/Screenshot.h>

#include <QCborArray>
#include <QImage>
#include <QPushButton>

// Stored values in failure messages, in CBOR's diagnostic notation.
static void PrintTo(const QCborValue& value, std::ostream* os)
{
    *os << value.toDiagnosticNotation().toStdString();
}

using briefing::AppLanguage;
using briefing::Screen;
using cv::cloud::WriteMode;

namespace {

// An ASSERT in a void helper returns from the helper only. A failed click is recorded as a fatal
// failure and settle is skipped, but the calling test goes on.
void press(QAbstractButton* button, const char* name)
{
    ASSERT_TRUE(cv::test::click(button)) << name << " is missing, hidden or disabled";
    settle();
}

class PlanInTheShell : public ShellFixture {
protected:
    // The leading :: picks the free press over this member. The name is passed along so the
    // failure message can say which control was missing.
    void press(const char* name) { ::press(control(name), name); }
};

struct BackCase {
    const char* name;
    Screen start;
    std::vector<const char*> presses; // the last one opens the plan page
    Screen expected;
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
};

class PlanBack : public PlanInTheShell, public ::testing::WithParamInterface<BackCase> {};

// goTo sets the starting screen, the presses reach the plan page, and only then is back pressed.
// The ASSERT stops the case if the presses did not land on the plan page.
TEST_P(PlanBack, ReturnsToTheScreenThatOpenedThePlanPage)
{
    goTo(GetParam().start);
    for (const char* name : GetParam().presses)
        press(name);
    // currentScreen returns an int, hence the cast of the enum on each comparison.
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::plus));
    press("plus-back");
    EXPECT_EQ(currentScreen(), static_cast<int>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Openers, PlanBack,
    ::testing::Values(
        // Nothing opened it yet: the feed.
        BackCase{"atStart", Screen::plus, {}, Screen::feed},
        BackCase{"exploreOnTheFeed", Screen::feed, {"feed-explore-plus"}, Screen::feed},
        BackCase{"viewPlusOnTheInterests", Screen::interests, {"interests-plan-note-button"}, Screen::interests},
        BackCase{"comparePlansOnTheSettings", Screen::settings, {"settings-compare-plans"}, Screen::settings},
        // The preview's detour through the interests page leaves the plan page's slot alone.
        BackCase{"afterThePreviewFromTheSettings",
                 Screen::settings,
                 {"settings-compare-plans", "plus-open-preview", "interests-back"},
                 Screen::settings}),
    [](const auto& info) { return std::string(info.param.name); });

// Turns the preview on, returns to the plan page, then presses open again while the preview is
// already on. The preview must stay on, the interests page must show again, and nothing may be
// written to the documents.
TEST_F(PlanInTheShell, OpeningThePreviewWhileItIsOnKeepsItOnAndShowsTheInterestsAgain)
{
    goTo(Screen::feed);
    press("feed-explore-plus");
    press("plus-open-preview");
    ASSERT_TRUE(state().isPlusPreview());
    press("interests-back");
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::plus));

    press("plus-open-preview");
    EXPECT_TRUE(state().isPlusPreview());
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::interests));
    press("interests-back");
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::plus));
    // Switching the preview on, even twice, writes nothing to the documents by itself.
    EXPECT_TRUE(documents.writes().empty());
}

// The plan page must look the same pixel for pixel whichever way the preview flag is set, and must
// show the same texts.
TEST_F(PlanInTheShell, LooksTheSameWithThePreviewOnOrOff)
{
    goTo(Screen::plus);
    QWidget* plan = page(Screen::plus);
    const QStringList textsOff = cv::test::visibleTexts(plan);
    const QImage off = plan->grab().toImage();

    // edit changes the state without pressing any control, so only the flag differs between the
    // two grabs.
    edit([](auto& s) { s.isPlusPreview = true; });
    EXPECT_EQ(cv::test::visibleTexts(plan), textsOff);
    // QImage's == compares size, format and every pixel, so any drawing change caused by the flag
    // fails the test.
    EXPECT_TRUE(plan->grab().toImage() == off);
}

TEST_F(PlanInTheShell, Screenshots)
{
    // Saves the app window once per language, under the names plan-ja and plan-en; each save must
    // return a non-empty result.
    goTo(Screen::plus);
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("plan-ja")).isEmpty());
    state().setLanguage(AppLanguage::en);
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("plan-en")).isEmpty());
}

// A verified reader signed in from an earlier run, restored onto the feed.
class StoredPreview : public ShellFixture {
protected:
    // The verified account is made current and its profile document is put in place before
    // start(), so starting restores onto the feed. The write log is cleared afterwards so that
    // each test counts only its own writes.
    void SetUp() override
    {
        uid = auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("secret-1"), true);
        auth.setCurrentUser(cv::cloud::CloudUser{uid, QStringLiteral("reader@example.com"), true});
        // As the confirmation wrote it.
        QCborMap profile;
        profile.insert(QStringLiteral("email"), QStringLiteral("reader@example.com"));
        profile.insert(QStringLiteral("age"), 30);
        profile.insert(QStringLiteral("language"), QStringLiteral("ja"));
        profile.insert(QStringLiteral("selectedGenres"), QCborArray());
        profile.insert(QStringLiteral("selectedDetails"), QCborArray());
        profile.insert(QStringLiteral("isPlusPreview"), false);
        // The document key is users/ followed by the uid; stored() reads the same key, so both see
        // one document.
        documents.documents.insert(QStringLiteral("users/") + uid, profile);
        start();
        ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));
        documents.clearLog();
    }

    void press(const char* name) { ::press(control(name), name); }

    // A language change is the save that carries the preview flag along. The segment is pressed
    // through the free press, so it is settled and a missing segment is reported.
    void chooseLanguage(AppLanguage language)
    {
        goTo(Screen::settings);
        auto* selector = page(Screen::settings)->findChild<briefing::LanguageSelector*>();
        ::press(selector->segment(language), "a language segment");
    }

    QCborMap stored() const { return documents.documents.value(QStringLiteral("users/") + uid); }

    QString uid;
};

// Switching the flag on or off leaves the write count unchanged. Only the two language changes
// write, and each carries the flag's value at that moment together with the language; the first
// write is also checked to be a merge.
TEST_F(StoredPreview, FollowsTheFlagOnlyWithTheNextSave)
{
    press("feed-explore-plus");
    press("plus-open-preview");
    ASSERT_TRUE(state().isPlusPreview());
    EXPECT_TRUE(documents.writes().empty()) << "switching the preview on wrote to the profile";

    chooseLanguage(AppLanguage::en);
    ASSERT_EQ(documents.writes().size(), 1u);
    EXPECT_EQ(documents.writes()[0].mode, WriteMode::merge);
    EXPECT_EQ(documents.writes()[0].data.value(QStringLiteral("isPlusPreview")), QCborValue(true));
    EXPECT_EQ(documents.writes()[0].data.value(QStringLiteral("language")), QCborValue(QStringLiteral("en")));

    press("settings-return-to-free");
    ASSERT_FALSE(state().isPlusPreview());
    EXPECT_EQ(documents.writes().size(), 1u) << "switching the preview off wrote to the profile";
    // The stored profile still has the flag on after the return to free, since no save came in
    // between.
    EXPECT_EQ(stored().value(QStringLiteral("isPlusPreview")), QCborValue(true));

    chooseLanguage(AppLanguage::ja);
    ASSERT_EQ(documents.writes().size(), 2u);
    EXPECT_EQ(documents.writes()[1].data.value(QStringLiteral("isPlusPreview")), QCborValue(false));
    EXPECT_EQ(stored().value(QStringLiteral("isPlusPreview")), QCborValue(false));
}

TEST_F(StoredPreview, ASwitchWithoutASaveIsForgottenAtTheNextStart)
{
    // Stored off, switched on, quit: off again.
    press("feed-explore-plus");
    press("plus-open-preview");
    // app.reset() drops the shell and start() builds it again from the stored documents, as a new
    // run would.
    app.reset();
    start();
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    EXPECT_FALSE(state().isPlusPreview());

    // Stored on, switched off, quit: on again.
    press("feed-explore-plus");
    press("plus-open-preview");
    chooseLanguage(AppLanguage::en);
    // The language save stored the flag on, so the second half starts from a stored on.
    ASSERT_EQ(stored().value(QStringLiteral("isPlusPreview")), QCborValue(true));
    press("settings-return-to-free");
    app.reset();
    start();
    EXPECT_TRUE(state().isPlusPreview());
}

} // namespace
