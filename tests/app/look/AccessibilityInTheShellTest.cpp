// The app through its accessibility interface, as a screen reader drives it: actions
// and reads of the control tree interleaved, on the real pages in the shell.
#include "Outcome.h"
#include "ScreenReader.h"
#include "Taps.h"
#include "app/shell/ShellFixture.h"

#include <QAccessibleActionInterface>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

// Qt's standard action names, fetched once for every test.
const QString kPress = QAccessibleActionInterface::pressAction();
const QString kToggle = QAccessibleActionInterface::toggleAction();

class AccessibilityInTheShell : public ShellFixture {
protected:
    // Lets the loop run until the condition holds, reading the tree at every turn: first
    // by the counts of the turn before, then afresh.
    bool readUntil(ScreenReader& reader, const std::function<bool()>& condition)
    {
        // waitUntil reports whether the condition came true; callers ASSERT on that result.
        return cv::test::waitUntil([&] {
            reader.rereadByOldCounts();
            reader.readTree();
            return condition();
        });
    }
};

// The reader stays alive across three round trips, so interfaces from earlier reads are still held
// when the pages change.
TEST_F(AccessibilityInTheShell, LeavingAndReturningToTheFeedUnderAReaderHandsOutNoStaleChild)
{
    goTo(Screen::feed);
    settle();
    ScreenReader reader(app.get());
    for (int round = 0; round < 3; ++round) {
        reader.readTree();
        // The lookup goes by accessible name and role together, so a control with the wrong role
        // also gives null.
        QAccessibleInterface* explore = reader.find(QStringLiteral("Corvalind+の内容を見る"), QAccessible::Button);
        ASSERT_NE(explore, nullptr);
        ASSERT_TRUE(ScreenReader::act(explore, kPress));
        ASSERT_TRUE(readUntil(reader, [this] { return currentScreen() == static_cast<int>(Screen::plus); }));

        QAccessibleInterface* back = reader.find(QStringLiteral("戻る"), QAccessible::Button);
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(ScreenReader::act(back, kPress));
        ASSERT_TRUE(readUntil(reader, [this] { return currentScreen() == static_cast<int>(Screen::feed); }));
    }
    // A last reread after the final return reaches children handed out during earlier reads and
    // records any that went stale as faults.
    reader.rereadByOldCounts();
    // All faults are printed, one per line.
    EXPECT_TRUE(reader.faults().isEmpty()) << reader.faults().join(QLatin1Char('\n')).toStdString();
}

// ---- Every action of a check box or radio button is a click ----

struct ToggleCase {
    const char* name;
    Screen screen;
    // Taps that lead to the control first (accessible names on that screen).
    std::vector<QString> before;
    QString control;
    QAccessible::Role role;
    // Whether the control shows itself checked once the app has handled the tap.
    bool checkedAfter;
    // Makes gtest print the case name.
    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class ToggleAction : public AccessibilityInTheShell, public ::testing::WithParamInterface<ToggleCase> {
protected:
    QAccessibleInterface* open(const ToggleCase& c)
    {
        goTo(c.screen);
        settle();
        tapInTurn(page(c.screen), c.before);
        // A fresh reader each time, so no interface from before a restart is reused.
        return ScreenReader(app.get()).find(c.control, c.role);
    }

    // A snapshot of the app's state and widgets; two snapshots are compared for equality.
    Outcome outcome() const { return Outcome::of(state(), app.get()); }

    void restart()
    {
        // TearDown and start give a new app, so each action begins untouched instead of from the
        // clicked result.
        TearDown();
        start();
    }
};

TEST_P(ToggleAction, DoesWhatAClickDoesAndReportsTheStateTheAppHolds)
{
    const ToggleCase& c = GetParam();

    QAccessibleInterface* node = open(c);
    ASSERT_NE(node, nullptr) << "no shown " << c.control.toStdString();
    const Outcome untouched = outcome();
    // The mouse click sets the reference outcome that each accessible action must reproduce.
    ASSERT_TRUE(cv::test::click(cv::test::findVisibleButton(page(c.screen), c.control)));
    settle();
    const Outcome clicked = outcome();
    // Without a change, the later equality with the clicked outcome would prove nothing.
    ASSERT_NE(clicked, untouched) << "the click changed nothing";

    restart();
    node = open(c);
    ASSERT_NE(node, nullptr);
    QStringList actions = node->actionInterface()->actionNames();
    // The focus action is left out, since only the state-changing actions are compared with a
    // click.
    actions.removeAll(QAccessibleActionInterface::setFocusAction());
    // Toggle must be on offer; every other remaining action, such as press, is also checked below.
    EXPECT_TRUE(actions.contains(kToggle)) << actions.join(QLatin1Char(',')).toStdString();
    for (const QString& action : actions) {
        restart();
        node = open(c);
        ASSERT_TRUE(ScreenReader::act(node, action)) << action.toStdString();
        settle();
        EXPECT_EQ(outcome(), clicked) << action.toStdString();
        // Looked up again after the action instead of trusting the interface fetched before it.
        node = ScreenReader(app.get()).find(c.control, c.role);
        ASSERT_NE(node, nullptr) << action.toStdString();
        EXPECT_EQ(node->state().checked, c.checkedAfter) << action.toStdString();
        // Checkable is required so that the checked state reported above means something to a
        // reader.
        EXPECT_TRUE(node->state().checkable);
    }
}

// topicTileCloses taps ゲーム first, so the same tile is already open and is expected unchecked
// afterwards. The Sports tap brings up the area chips, and the soccer tap brings up the detail
// chips.
INSTANTIATE_TEST_SUITE_P(
    Controls, ToggleAction,
    ::testing::Values(
        ToggleCase{"accountLoginMode", Screen::account, {}, QStringLiteral("ログイン"), QAccessible::RadioButton, true},
        ToggleCase{"accountEnglish", Screen::account, {}, QStringLiteral("English"), QAccessible::RadioButton, true},
        ToggleCase{"confirmationEnglish", Screen::confirmation, {}, QStringLiteral("English"), QAccessible::RadioButton, true},
        ToggleCase{"settingsEnglish", Screen::settings, {}, QStringLiteral("English"), QAccessible::RadioButton, true},
        ToggleCase{"topicTileOpens", Screen::interests, {}, QStringLiteral("ゲーム"), QAccessible::CheckBox, true},
        ToggleCase{"topicTileCloses",
                   Screen::interests,
                   {QStringLiteral("ゲーム")},
                   QStringLiteral("ゲーム"),
                   QAccessible::CheckBox,
                   false},
        ToggleCase{"areaChip",
                   Screen::interests,
                   {QStringLiteral("スポーツ")},
                   QStringLiteral("サッカー"),
                   QAccessible::RadioButton,
                   true},
        ToggleCase{"detailChip",
                   Screen::interests,
                   {QStringLiteral("スポーツ"), QStringLiteral("サッカー")},
                   QStringLiteral("日本代表"),
                   QAccessible::CheckBox,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
