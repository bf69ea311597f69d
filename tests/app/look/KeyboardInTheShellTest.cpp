// The app with the keyboard alone: where the focus lands, what Tab reaches, how focus
// shows and what Enter does, on the real pages in the shell.
#include "Outcome.h"
#include "Taps.h"
#include "app/shell/ShellFixture.h"

#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <map>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

// The name a screen reader hears; it is empty for a null widget or a widget without an interface.
QString nameOf(QWidget* widget)
{
    QAccessibleInterface* node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

// A size change counts as every pixel of a differing, so a grab that changed size always exceeds
// any threshold.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

class Keyboard : public ShellFixture {
protected:
    // Tab until the control of this name has the focus; false after a whole round.
    bool tabTo(const QString& name, Qt::Key key = Qt::Key_Tab)
    {
        // The name is checked before each key, so a control that already has focus counts. 120
        // keys bound a round, and the loop ends early once nothing has focus.
        for (int i = 0; i < 120 && focused(); ++i) {
            if (nameOf(focused()) == name)
                return true;
            QTest::keyClick(focused(), key);
        }
        // Checks the focus left by the last key of the round.
        return nameOf(focused()) == name;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key, modifiers);
        // Lets the app handle the key's effects before the caller checks them.
        settle();
    }
};

// ---- Arrival and Tab stops ----

struct ArrivalCase {
    const char* name;
    Screen from;
    Screen to;
    // The object name expected to hold the focus on arrival.
    const char* first;
    // Taps after the arrival that bring more controls on screen.
    std::vector<QString> taps = {};
    friend void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }
};

// Whether b comes after a as the page reads: on a later line, or further right on the
// same one.
bool readsAfter(const QRect& a, const QRect& b)
{
    // Two rects share a line when their vertical ranges overlap. For a at top 0 and bottom 20, b
    // at top 10 shares its line and must lie further right, while b at top 25 is on a later line
    // and need only start lower.
    const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
    return sameLine ? b.left() > a.left() : b.top() >= a.top();
}

QRect onWindow(const QWidget* w)
{
    // Window coordinates, so widgets under different parents can be compared.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

class Arrival : public Keyboard, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, FocusLandsOnTheFirstControlAndEveryTabStopIsANamedControlThatShowsItsFocus)
{
    const ArrivalCase& c = GetParam();
    goTo(c.from);
    settle();
    // Focus given to the app, as the window gives it, reaches a control of the page.
    app->setFocus();
    ASSERT_NE(focused(), nullptr);
    ASSERT_TRUE(page(c.from)->isAncestorOf(focused())) << focused()->objectName().toStdString();

    goTo(c.to);
    settle();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName().toStdString(), c.first);

    QWidget* first = focused();
    tapInTurn(page(c.to), c.taps);
    // The TabFocusReason matches how Tab would have given the focus.
    first->setFocus(Qt::TabFocusReason);
    // A reader on the keyboard: the ring shows from the first key on.
    QTest::keyClick(first, Qt::Key_Shift);
    std::vector<QWidget*> stops;
    // Each button's look is grabbed while it has focus and compared after the focus is gone.
    std::map<QWidget*, QImage> focusedLook;
    do {
        QWidget* stop = focused();
        stops.push_back(stop);
        EXPECT_TRUE(page(c.to)->isAncestorOf(stop)) << stop->metaObject()->className();
        // Only buttons and line edits may be Tab stops.
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(stop) || qobject_cast<QLineEdit*>(stop))
            << "a container takes the focus: " << stop->metaObject()->className();
        EXPECT_FALSE(nameOf(stop).isEmpty())
            << "unnamed: " << stop->metaObject()->className() << " " << stop->objectName().toStdString();
        if (stops.size() > 1) {
            // Each stop is checked against the one before it.
            EXPECT_TRUE(readsAfter(onWindow(stops[stops.size() - 2]), onWindow(stop)))
                << nameOf(stop).toStdString() << " comes after " << nameOf(stops[stops.size() - 2]).toStdString();
        }
        // Only buttons are grabbed, so the focus look of line edits goes unchecked.
        if (qobject_cast<QAbstractButton*>(stop))
            focusedLook[stop] = stop->grab().toImage();
        QTest::keyClick(stop, Qt::Key_Tab);
    } while (focused() && focused() != first && stops.size() < 100);
    EXPECT_EQ(focused(), first) << "Tab does not come round";

    // Clearing the focus makes the grabs below show each button unfocused.
    first->clearFocus();
    for (const auto& [stop, look] : focusedLook)
        EXPECT_GT(differingPixels(look, stop->grab().toImage()), 40) << "focus does not show on " << nameOf(stop).toStdString();
}

// Most pages put the first focus on their back control; account puts it on the email field and
// feed on its settings button. The taps of interestsWithChoices bring up areas and details, so
// they also join the Tab order.
INSTANTIATE_TEST_SUITE_P(
    Pages, Arrival,
    ::testing::Values(ArrivalCase{"account", Screen::feed, Screen::account, "account-email"},
                      ArrivalCase{"interests", Screen::account, Screen::interests, "interests-back"},
                      ArrivalCase{"feed", Screen::account, Screen::feed, "feed-settings"},
                      ArrivalCase{"plan", Screen::feed, Screen::plus, "plus-back"},
                      ArrivalCase{"settings", Screen::feed, Screen::settings, "settings-back"},
                      ArrivalCase{"verification", Screen::account, Screen::verification, "verification-back"},
                      ArrivalCase{"confirmation", Screen::verification, Screen::confirmation, "confirmation-back"},
                      ArrivalCase{"interestsWithChoices",
                                  Screen::account,
                                  Screen::interests,
                                  "interests-back",
                                  {QStringLiteral("ゲーム"), QStringLiteral("家庭用ゲーム"), QStringLiteral("Nintendo Switch"),
                                   QStringLiteral("PlayStation"), QStringLiteral("新作ゲーム")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Enter on a focused button presses it ----

struct EnterCase {
    const char* name;
    Screen screen;
    std::vector<QString> before;
    QString control;
    Qt::Key key;
    friend void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }
};

class EnterOnAButton : public Keyboard, public ::testing::WithParamInterface<EnterCase> {
protected:
    QAbstractButton* open(const EnterCase& c)
    {
        goTo(c.screen);
        settle();
        tapInTurn(page(c.screen), c.before);
        return cv::test::findVisibleButton(page(c.screen), c.control);
    }
};

TEST_P(EnterOnAButton, PressesItAsAClickDoes)
{
    const EnterCase& c = GetParam();
    QAbstractButton* button = open(c);
    ASSERT_NE(button, nullptr);
    // The mouse click sets the outcome that the key must reproduce.
    const Outcome untouched = Outcome::of(state(), app.get());
    ASSERT_TRUE(cv::test::click(button));
    settle();
    const Outcome clicked = Outcome::of(state(), app.get());
    ASSERT_NE(clicked, untouched);

    // A new app, so the key acts on the untouched state.
    TearDown();
    start();
    button = open(c);
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), button);
    // Key_Enter is the keypad key and is sent with KeypadModifier; Return is sent bare. The cases
    // use both keys.
    press(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(Outcome::of(state(), app.get()), clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EnterOnAButton,
    ::testing::Values(EnterCase{"outlined", Screen::feed, {}, QStringLiteral("Corvalind+の内容を見る"), Qt::Key_Return},
                      EnterCase{"iconOnly", Screen::feed, {}, QStringLiteral("設定"), Qt::Key_Return},
                      EnterCase{"text", Screen::feed, {}, QStringLiteral("許可する"), Qt::Key_Return},
                      EnterCase{"tile", Screen::feed, {}, QStringLiteral("モーニングニュースの通知を許可する"), Qt::Key_Return},
                      EnterCase{"back", Screen::plus, {}, QStringLiteral("戻る"), Qt::Key_Enter},
                      EnterCase{"primary", Screen::interests, {}, QStringLiteral("選んだ話題でニュースを見る"), Qt::Key_Return},
                      EnterCase{"topicTile", Screen::interests, {}, QStringLiteral("ゲーム"), Qt::Key_Return},
                      EnterCase{"detailChip",
                                Screen::interests,
                                {QStringLiteral("ゲーム"), QStringLiteral("家庭用ゲーム")},
                                QStringLiteral("Nintendo Switch"),
                                Qt::Key_Enter},
                      EnterCase{"languageSegment", Screen::settings, {}, QStringLiteral("English"), Qt::Key_Return},
                      EnterCase{"modeButton", Screen::account, {}, QStringLiteral("ログイン"), Qt::Key_Return}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Enter in a field ----

TEST_F(Keyboard, EnterInTheAccountFormsLastFieldRunsItsEnabledActionAndNowhereElse)
{
    // There is no goTo: the test works on the screen the fixture starts on, which must hold the
    // account form.
    auto* email = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-email"));
    auto* age = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-age"));
    auto* password = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-password"));
    ASSERT_TRUE(email && age && password);

    // Sign-up without an age: the send is not enabled, Enter does nothing.
    QTest::keyClicks(email, QStringLiteral("reader@example.com"));
    QTest::keyClicks(password, QStringLiteral("secret123"));
    // Without an age the send is not enabled, so no call reaches the fake auth.
    QTest::keyClick(password, Qt::Key_Return);
    settle();
    EXPECT_TRUE(auth.calls().isEmpty()) << auth.calls().join(QLatin1Char(',')).toStdString();

    // Enter in a field other than the last runs nothing.
    QTest::keyClicks(age, QStringLiteral("30"));
    // With the form now complete, Enter in the email and age fields still calls nothing.
    QTest::keyClick(email, Qt::Key_Return);
    QTest::keyClick(age, Qt::Key_Return);
    settle();
    EXPECT_TRUE(auth.calls().isEmpty()) << auth.calls().join(QLatin1Char(',')).toStdString();

    QTest::keyClick(password, Qt::Key_Return);
    settle();
    // Exactly one createUser call, carrying the typed address.
    EXPECT_EQ(auth.callsOf(QStringLiteral("createUser")), QStringList{QStringLiteral("createUser reader@example.com")});
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::verification));
}

TEST_F(Keyboard, EnterInTheLoginFormsPasswordLogsIn)
{
    auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("secret123"), true);
    // Switches the form to login mode before typing.
    ASSERT_TRUE(cv::test::click(control("account-mode-login")));
    settle();
    auto* email = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-email"));
    auto* password = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("account-password"));
    QTest::keyClicks(email, QStringLiteral("reader@example.com"));
    // An email without a password leaves the login disabled.
    QTest::keyClick(password, Qt::Key_Return);
    settle();
    EXPECT_TRUE(auth.callsOf(QStringLiteral("signIn")).isEmpty()) << "no password yet: the login is not enabled";

    QTest::keyClicks(password, QStringLiteral("secret123"));
    // Keypad Enter submits as Return does.
    QTest::keyClick(password, Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("signIn")).size(), 1);
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::feed));
}

TEST_F(Keyboard, EnterInTheOwnNameFieldAddsNothing)
{
    goTo(Screen::interests);
    settle();
    ASSERT_TRUE(cv::test::click(cv::test::findVisibleButton(page(Screen::interests), QStringLiteral("ゲーム"))));
    settle();
    ASSERT_TRUE(cv::test::click(cv::test::findVisibleButton(page(Screen::interests), QStringLiteral("その他"))));
    settle();
    auto* field = cv::test::findByName<QLineEdit>(app.get(), QStringLiteral("interests-own-name"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, QStringLiteral("Chess"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // Return in the own-name field adds no detail and leaves the typed text in place.
    EXPECT_TRUE(state().selectedDetails().isEmpty());
    EXPECT_EQ(field->text(), QStringLiteral("Chess"));
}

// ---- The whole road with the keyboard alone ----

TEST_F(Keyboard, SignUpToTheBriefingWithTabEnterSpaceAndEscape)
{
    // Focus given to the app lands on the email field first.
    app->setFocus();
    ASSERT_EQ(nameOf(focused()), QStringLiteral("メールアドレス"));
    QTest::keyClicks(focused(), QStringLiteral("reader@example.com"));
    press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(focused()), QStringLiteral("年齢"));
    QTest::keyClicks(focused(), QStringLiteral("30"));
    press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(focused()), QStringLiteral("パスワード"));
    QTest::keyClicks(focused(), QStringLiteral("secret123"));
    // Return in the last field submits the sign-up.
    press(Qt::Key_Return);
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::verification));

    auth.verify(QStringLiteral("reader@example.com"));
    // After the fake auth marks the address verified and the test clock moves three seconds, the
    // app is expected on the confirmation screen.
    clock.advance(std::chrono::seconds(3));
    settle();
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::confirmation));
    ASSERT_TRUE(tabTo(QStringLiteral("アカウントを作成して次へ")));
    // Space presses the focused button.
    press(Qt::Key_Space);
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::interests));

    // A topic, an area and its three details with Space; a fourth from another area
    // meets the Free limit, and Escape closes the sheet.
    ASSERT_TRUE(tabTo(QStringLiteral("ゲーム")));
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(QStringLiteral("家庭用ゲーム")));
    press(Qt::Key_Space);
    for (const char* detail : {"Nintendo Switch", "PlayStation", "新作ゲーム"}) {
        ASSERT_TRUE(tabTo(QString::fromUtf8(detail))) << detail;
        press(Qt::Key_Space);
    }
    EXPECT_EQ(state().selectedDetails().size(), 3);
    // The areas are one radio group: Tab stops at the chosen one, an arrow moves on.
    ASSERT_TRUE(tabTo(QStringLiteral("家庭用ゲーム"), Qt::Key_Backtab));
    press(Qt::Key_Right);
    // The arrow moves the focus within the radio group to the next area.
    ASSERT_EQ(nameOf(focused()), QStringLiteral("PCゲーム"));
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(QStringLiteral("Steam")));
    // A fourth detail opens the limit sheet instead of being added.
    press(Qt::Key_Return);
    auto* sheet = cv::test::findByName(app.get(), QStringLiteral("limit-sheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    // Escape returns the focus to the control that opened the sheet.
    EXPECT_EQ(nameOf(focused()), QStringLiteral("Steam"));
    EXPECT_EQ(state().selectedDetails().size(), 3);

    ASSERT_TRUE(tabTo(QStringLiteral("選んだ話題でニュースを見る")));
    press(Qt::Key_Return);
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    // On arrival at the feed the focus is on its settings button, which Return then presses.
    EXPECT_EQ(nameOf(focused()), QStringLiteral("設定"));
    press(Qt::Key_Return);
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::settings));
}

} // namespace
