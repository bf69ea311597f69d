/*
 * Drives the account page through the fixture's helpers and checks two things: what reaches the
 * fake auth service, and what the page then shows. The helpers type into fields, click buttons,
 * advance a fake clock and let queued calls finish. The fake auth records each call by method name
 * and email. For the next call of a given method, it can be told to fail, to wait behind a gate,
 * or to throw. These instructions are queued before the click that triggers the call. Tests that
 * never switch language compare against Japanese texts, since that is the starting language.
 */
#include "AccountFixture.h"
#include "look/Buttons.h"
#include "look/LanguageSelector.h"
#include "pages/account/AccountModeButton.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QToolButton>

#include <stdexcept>

using briefing::AppLanguage;
using briefing::Screen;
using cv::cloud::AuthError;
using cv::cloud::CloudError;
using cv::test::caption;
using cv::test::click;

namespace {

// The Japanese wrong-credentials line, expected after a login with a wrong password and after an
// error code the page has no own text for.
const QString kWrongJa = QStringLiteral("メールアドレスまたはパスワードが違います。");
const QString kWrongEn = QStringLiteral("Email address or password is incorrect.");

// Plain fixture so the non-parameterised tests share the AccountFixture setup.
class AccountPageTest : public AccountFixture {};

// ---- What the actions pass on ----

TEST_F(AccountPageTest, SendPassesEmailAndAgeTrimmedAndThePasswordAsTyped)
{
    // Leading ASCII blanks and a trailing ideographic space (U+3000) are both trimmed, so
    // createUser is logged with the bare address.
    type(email(), QStringLiteral("  reader@example.com\u3000"));
    type(age(), QStringLiteral("42"));
    // The password keeps its inner and outer blanks: the account stored in the fake and the
    // pending password both hold it verbatim.
    type(password(), QStringLiteral(" pa ss "));
    ASSERT_TRUE(click(sendButton()));
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("createUser")), QStringList{QStringLiteral("createUser reader@example.com")});
    EXPECT_EQ(auth.account(QStringLiteral("reader@example.com"))->password, QStringLiteral(" pa ss "));
    // Age and password are kept on the shared state for the verification screen reached after a
    // successful send.
    EXPECT_EQ(state().pendingAge(), QStringLiteral("42"));
    EXPECT_EQ(state().pendingPassword(), QStringLiteral(" pa ss "));
    EXPECT_EQ(state().screen(), Screen::verification);
}

TEST_F(AccountPageTest, LoginPassesTheEmailTrimmedAndThePasswordAsTyped)
{
    // The stored password has blanks, so the sign-in succeeds only if the typed password is passed
    // untrimmed.
    auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral(" pw "), false);
    chooseMode("account-mode-login");
    type(email(), QStringLiteral(" reader@example.com "));
    type(password(), QStringLiteral(" pw "));
    ASSERT_TRUE(click(loginButton()));
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("signIn")), QStringList{QStringLiteral("signIn reader@example.com")});
    EXPECT_EQ(state().screen(), Screen::verification);
    EXPECT_EQ(state().pendingPassword(), QStringLiteral(" pw "));
    // A successful login goes to verification without asking the service for a verification email.
    EXPECT_TRUE(auth.callsOf(QStringLiteral("sendEmailVerification")).isEmpty());
}

TEST_F(AccountPageTest, AnEmailOfBlanksEnablesTheButtonAndIsPassedOnEmpty)
{
    chooseMode("account-mode-login");
    // Blanks count as filled for enabling the button, but trimming empties the email, so signIn is
    // called without an address.
    type(email(), QStringLiteral("   "));
    type(password(), QStringLiteral("secret"));
    ASSERT_TRUE(click(loginButton()));
    settle();
    // The fake logs a call without argument as its bare name.
    EXPECT_EQ(auth.callsOf(QStringLiteral("signIn")), QStringList{QStringLiteral("signIn")});
    // The fake finds no account for the empty address, so the not-found line is shown rather than
    // the wrong-credentials one.
    EXPECT_EQ(shownError(), QStringLiteral("このメールアドレスのアカウントは見つかりません。"));
}

// ---- Which button may be pressed ----

struct EnableCase {
    // One row of the enabling table. mode is "create" or "login", and enabled is the expected
    // state of that mode's action button once the three texts are set.
    const char* name;
    const char* mode;
    const char* email;
    const char* age;
    const char* password;
    bool enabled;
    // Prints only the name, so gtest messages show the case label instead of the raw field values.
    friend void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }
};

// Table-driven fixture; GetParam yields one EnableCase per instantiated row.
class ActionButton : public AccountFixture, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ActionButton, FollowsTheTypingAndIgnoresAgeWhenLoggingIn)
{
    const EnableCase& c = GetParam();
    // Wrapping in std::string compares the characters, not the char pointers.
    const bool create = c.mode == std::string("create");
    chooseMode(create ? "account-mode-create" : "account-mode-login");
    QAbstractButton* action = create ? sendButton() : loginButton();
    // With every field still empty, the action button starts disabled in either mode.
    EXPECT_FALSE(action->isEnabled());
    // The age field keeps its text while hidden.
    age()->setText(QString::fromUtf8(c.age));
    type(email(), QString::fromUtf8(c.email));
    type(password(), QString::fromUtf8(c.password));
    // The current mode's button must be visible, and the other mode's button hidden.
    EXPECT_TRUE(action->isVisibleTo(app.get()));
    EXPECT_EQ(action->isEnabled(), c.enabled);
    EXPECT_FALSE((create ? loginButton() : sendButton())->isVisibleTo(app.get()));
}

// Blank texts count as filled, so createBlankEmail and loginBlankPassword enable the button. An
// empty age disables only the create button.
INSTANTIATE_TEST_SUITE_P(Fields, ActionButton,
                         ::testing::Values(EnableCase{"createFilled", "create", "a@b.jp", "30", "pw", true},
                                           EnableCase{"createWithoutAge", "create", "a@b.jp", "", "pw", false},
                                           EnableCase{"createWithoutPassword", "create", "a@b.jp", "30", "", false},
                                           EnableCase{"createBlankEmail", "create", "  ", "30", "pw", true},
                                           EnableCase{"loginWithoutAge", "login", "a@b.jp", "", "pw", true},
                                           EnableCase{"loginWithoutEmail", "login", "", "30", "pw", false},
                                           EnableCase{"loginBlankPassword", "login", "a@b.jp", "", " ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountPageTest, APressOfTheDisabledLoginButtonDoesNothing)
{
    chooseMode("account-mode-login");
    type(email(), QStringLiteral("a@b.jp"));
    // Only the email is typed, so the login button is disabled and the helper reports the click as
    // not delivered.
    EXPECT_FALSE(click(loginButton()));
    // QAbstractButton::click() does nothing on a disabled button, so no signIn is triggered.
    loginButton()->click(); // even a programmatic click of the disabled button
    settle();
    // The fake logged no call of any method.
    EXPECT_TRUE(auth.calls().isEmpty());
}

// ---- The age field ----

struct AgeCase {
    // before and caret set the field and cursor before input. pasted chooses a clipboard paste
    // over typing. after and caretAfter are the expected text and cursor once everything but ASCII
    // digits is dropped.
    const char* name;
    const char* before;
    int caret;
    bool pasted;
    const char* input;
    const char* after;
    int caretAfter;
    friend void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.name; }
};

class AgeField : public AccountFixture, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeField, KeepsOnlyTheDigitsOfWhatIsTypedOrPasted)
{
    const AgeCase& c = GetParam();
    QLineEdit* field = age();
    field->setText(QString::fromUtf8(c.before));
    field->setCursorPosition(c.caret);
    field->setFocus();
    if (c.pasted) {
        // Writes the system clipboard, so each pasted case replaces whatever it held.
        QApplication::clipboard()->setText(QString::fromUtf8(c.input));
        field->paste();
    } else {
        type(field, QString::fromUtf8(c.input));
    }
    EXPECT_EQ(field->text(), QString::fromUtf8(c.after));
    EXPECT_EQ(field->cursorPosition(), c.caretAfter);
}

// pastedIntoTheMiddle: "x8y" at caret 1 of "19" gives "1x8y9", which keeps "189", and the caret
// after the 8 lands at 2. Full-width digits are not ASCII, so pastedFullWidth keeps nothing.
// pastedNothingUsable leaves "7" and its caret as they were.
INSTANTIATE_TEST_SUITE_P(Inputs, AgeField,
                         ::testing::Values(AgeCase{"typedDigits", "", 0, false, "42", "42", 2},
                                           AgeCase{"typedLetters", "", 0, false, "4a2b", "42", 2},
                                           AgeCase{"typedSignAndBlank", "", 0, false, "-3 1", "31", 2},
                                           AgeCase{"pastedMixed", "", 0, true, "age: 34 years", "34", 2},
                                           AgeCase{"pastedFullWidth", "", 0, true, "３４", "", 0},
                                           AgeCase{"pastedIntoTheMiddle", "19", 1, true, "x8y", "189", 2},
                                           AgeCase{"pastedNothingUsable", "7", 1, true, "abc", "7", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The error line ----

struct UnknownCodeCase {
    // login picks the signIn path instead of createUser. shown is the expected error line in the
    // chosen language.
    const char* name;
    AppLanguage language;
    bool login;
    const char* shown;
    friend void PrintTo(const UnknownCodeCase& c, std::ostream* os) { *os << c.name; }
};

class UnknownCode : public AccountFixture, public ::testing::WithParamInterface<UnknownCodeCase> {};

TEST_P(UnknownCode, ReadsAsWrongCredentials)
{
    const UnknownCodeCase& c = GetParam();
    chooseLanguage(c.language);
    if (c.login)
        chooseMode("account-mode-login");
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    // An error code the page has no own text for; both paths must fall back to the
    // wrong-credentials line.
    auth.failNext(c.login ? QStringLiteral("signIn") : QStringLiteral("createUser"),
                  AuthError(QStringLiteral("quota-exceeded"), QStringLiteral("QUOTA_EXCEEDED")));
    ASSERT_TRUE(click(c.login ? loginButton() : sendButton()));
    settle();
    EXPECT_EQ(shownError(), QString::fromUtf8(c.shown));
    // A failure keeps the page on the account screen.
    EXPECT_EQ(state().screen(), Screen::account);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnknownCode,
    ::testing::Values(UnknownCodeCase{"sendJa", AppLanguage::ja, false, "メールアドレスまたはパスワードが違います。"},
                      UnknownCodeCase{"sendEn", AppLanguage::en, false, "Email address or password is incorrect."},
                      UnknownCodeCase{"loginJa", AppLanguage::ja, true, "メールアドレスまたはパスワードが違います。"},
                      UnknownCodeCase{"loginEn", AppLanguage::en, true, "Email address or password is incorrect."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountPageTest, ErrorLineSurvivesASuccessfulLoginAndALanguageChange)
{
    auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("right"), false);
    chooseMode("account-mode-login");
    type(email(), QStringLiteral("reader@example.com"));
    type(password(), QStringLiteral("wrong"));
    ASSERT_TRUE(click(loginButton()));
    settle();
    // The wrong password first fills the error line in Japanese.
    ASSERT_EQ(shownError(), kWrongJa);

    // Emptied so the second attempt holds exactly "right".
    password()->clear();
    type(password(), QStringLiteral("right"));
    ASSERT_TRUE(click(loginButton()));
    settle();
    ASSERT_EQ(state().screen(), Screen::verification);
    // After a successful login, returning to the account page still shows the old failure, so a
    // success does not clear the line.
    goTo(Screen::account);
    EXPECT_EQ(shownError(), kWrongJa);

    chooseLanguage(AppLanguage::en);
    // The error keeps the language it arrived in, while the button caption, heading and demo note
    // switch to English.
    EXPECT_EQ(shownError(), kWrongJa);
    EXPECT_EQ(caption(loginButton()), QStringLiteral("Log in and continue"));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("LOG IN")));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("Login is a demo. Your entries are not saved.")));
}

TEST_F(AccountPageTest, AFailureTakesTheLanguageCurrentWhenItArrives)
{
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("123"));
    cv::test::Gate gate;
    // Both the hold and the failure are queued for the next createUser, so the held call is the
    // one that fails.
    auth.holdNext(QStringLiteral("createUser"), gate);
    auth.failNext(QStringLiteral("createUser"), AuthError(QStringLiteral("weak-password")));
    ASSERT_TRUE(click(sendButton()));
    // The switch happens while the call is still held.
    chooseLanguage(AppLanguage::en);
    gate.open();
    settle();
    // The failure arrives after the switch and is rendered in English, the language current at its
    // arrival rather than at the press.
    EXPECT_EQ(shownError(), QStringLiteral("Use a password with at least six characters."));
}

// ---- Modes ----

TEST_F(AccountPageTest, PressingTheSelectedModeClearsTheErrorLineAndNothingElse)
{
    chooseMode("account-mode-login");
    fillIn(QStringLiteral("reader@example.com"), QString(), QStringLiteral("secret"));
    // Shows the password, so the test can later prove that re-pressing the mode leaves the echo
    // mode alone.
    ASSERT_TRUE(click(password()->visibilityButton()));
    auth.failNext(QStringLiteral("signIn"), AuthError(QStringLiteral("user-disabled")));
    ASSERT_TRUE(click(loginButton()));
    settle();
    ASSERT_EQ(shownError(), QStringLiteral("このアカウントは利用できません。"));

    // Pressing the already selected login mode only empties the error line. Selection, texts, echo
    // mode and the visible button stay as they were.
    chooseMode("account-mode-login");
    EXPECT_EQ(shownError(), QString());
    EXPECT_TRUE(part<briefing::AccountModeButton>("account-mode-login")->isSelected());
    EXPECT_FALSE(part<briefing::AccountModeButton>("account-mode-create")->isSelected());
    EXPECT_EQ(email()->text(), QStringLiteral("reader@example.com"));
    EXPECT_EQ(password()->text(), QStringLiteral("secret"));
    EXPECT_EQ(password()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(loginButton()->isVisibleTo(app.get()));
}

TEST_F(AccountPageTest, SwitchingModesShowsEachFormAndKeepsTheAgeText)
{
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("アカウント作成")));
    EXPECT_TRUE(age()->isVisibleTo(app.get()));

    chooseMode("account-mode-login");
    // In login mode both the age field and its label are hidden.
    EXPECT_FALSE(age()->isVisibleTo(app.get()));
    EXPECT_FALSE(cv::test::showsText(app.get(), QStringLiteral("年齢")));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("ログイン")));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("ログインはデモです。入力内容は保存されません。")));

    chooseMode("account-mode-create");
    EXPECT_TRUE(age()->isVisibleTo(app.get()));
    // The age typed in create mode survives the round trip through login mode.
    EXPECT_EQ(age()->text(), QStringLiteral("30"));
    EXPECT_EQ(email()->text(), QStringLiteral("reader@example.com"));
    EXPECT_TRUE(cv::test::showsText(app.get(), QStringLiteral("登録はデモです。入力内容は保存されません。")));
}

// ---- Sending and the countdown ----

TEST_F(AccountPageTest, CountdownRunsFromSixtyToOneAndThenOffersTheSendAgain)
{
    chooseLanguage(AppLanguage::en);
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    ASSERT_TRUE(click(sendButton()));
    settle();
    ASSERT_EQ(state().screen(), Screen::verification);
    // The countdown runs on while the verification screen is shown.
    advanceSeconds(15);
    goTo(Screen::account);
    // The 60-second countdown starts at the successful send; after 15 seconds, 45 remain.
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Resend in 45 s"));
    EXPECT_FALSE(sendButton()->isEnabled());
    // Each further second lowers the count by one down to 1, and the button stays disabled
    // throughout.
    for (int left = 44; left >= 1; --left) {
        advanceSeconds(1);
        ASSERT_EQ(caption(sendButton()), QStringLiteral("Resend in %1 s").arg(left));
        ASSERT_FALSE(sendButton()->isEnabled());
    }
    // At zero the caption returns to the ready text and the button is enabled again. Further
    // seconds change nothing, so the countdown does not restart by itself.
    advanceSeconds(1);
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Send verification"));
    EXPECT_TRUE(sendButton()->isEnabled());
    advanceSeconds(5);
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Send verification"));
}

TEST_F(AccountPageTest, CountdownStartsAtSixtyAndSurvivesAModeSwitch)
{
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    ASSERT_TRUE(click(sendButton()));
    settle();
    goTo(Screen::account);
    // Right after the send, the Japanese caption shows the full 60.
    EXPECT_EQ(caption(sendButton()), QStringLiteral("再送できるまで 60 秒"));
    chooseMode("account-mode-login");
    // Time passes while login mode is shown. Back in create mode after 59 seconds the caption
    // reads 1, so the mode switch neither reset nor paused the countdown.
    advanceSeconds(59);
    chooseMode("account-mode-create");
    EXPECT_EQ(caption(sendButton()), QStringLiteral("再送できるまで 1 秒"));
    // The countdown caption is rebuilt at once in the new language.
    chooseLanguage(AppLanguage::en);
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Resend in 1 s"));
}

TEST_F(AccountPageTest, AFailedSendStartsNoCountdown)
{
    chooseLanguage(AppLanguage::en);
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("123"));
    auth.failNext(QStringLiteral("createUser"), AuthError(QStringLiteral("weak-password")));
    ASSERT_TRUE(click(sendButton()));
    settle();
    EXPECT_EQ(shownError(), QStringLiteral("Use a password with at least six characters."));
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Send verification"));
    EXPECT_TRUE(sendButton()->isEnabled());
    advanceSeconds(1);
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Send verification"));
    // No timer was ever started on the fake clock, so the failed send began no countdown at all.
    EXPECT_EQ(clock.startedTimers(), 0);
}

TEST_F(AccountPageTest, WhileASendIsUnderWayOnlyTheSendButtonIsBusy)
{
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    chooseMode("account-mode-login");
    // An earlier login failure fills the error line, so the test can see that a new send clears
    // it.
    auth.failNext(QStringLiteral("signIn"), AuthError(QStringLiteral("wrong-password")));
    ASSERT_TRUE(click(loginButton()));
    settle();
    ASSERT_EQ(shownError(), kWrongJa);

    chooseMode("account-mode-create");
    cv::test::Gate gate;
    auth.holdNext(QStringLiteral("createUser"), gate);
    auth.failNext(QStringLiteral("createUser"), AuthError(QStringLiteral("too-many-requests")));
    ASSERT_TRUE(click(sendButton()));
    // While the held createUser is pending, the send button shows the busy caption and is
    // disabled, and the error line is empty.
    EXPECT_EQ(caption(sendButton()), QStringLiteral("送信中…"));
    EXPECT_FALSE(sendButton()->isEnabled());
    EXPECT_EQ(shownError(), QString());
    chooseLanguage(AppLanguage::en);
    // The busy caption is retranslated while the call is still pending.
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Sending…"));

    // Typing, the eye and the mode buttons stay usable; the call keeps the texts of the press.
    type(email(), QStringLiteral(".jp"));
    EXPECT_TRUE(click(password()->visibilityButton()));
    chooseMode("account-mode-login");
    gate.open();
    settle();
    EXPECT_EQ(auth.callsOf(QStringLiteral("createUser")), QStringList{QStringLiteral("createUser reader@example.com")});
    // The failure arrives while login mode is shown and reads in English, the language at arrival.
    EXPECT_EQ(shownError(), QStringLiteral("Too many attempts. Please wait and try again."));
    chooseMode("account-mode-create");
    // Once the call has failed, the send button is back to its ready caption and enabled.
    EXPECT_EQ(caption(sendButton()), QStringLiteral("Send verification"));
    EXPECT_TRUE(sendButton()->isEnabled());
}

TEST_F(AccountPageTest, LoginHasNoBusyStateAndTheLastFailureWins)
{
    chooseMode("account-mode-login");
    fillIn(QStringLiteral("reader@example.com"), QString(), QStringLiteral("secret"));
    // This first failure sets the line that the later, still pending presses must leave alone.
    auth.failNext(QStringLiteral("signIn"), AuthError(QStringLiteral("invalid-email")));
    ASSERT_TRUE(click(loginButton()));
    settle();
    const QString earlier = QStringLiteral("メールアドレスの形式を確認してください。");
    ASSERT_EQ(shownError(), earlier);

    cv::test::Gate first;
    cv::test::Gate second;
    // Holds and failures queue in order: the first new signIn waits on first and fails with
    // network-request-failed, the second waits on second and fails with user-disabled.
    auth.holdNext(QStringLiteral("signIn"), first);
    auth.holdNext(QStringLiteral("signIn"), second);
    auth.failNext(QStringLiteral("signIn"), AuthError(QStringLiteral("network-request-failed")));
    auth.failNext(QStringLiteral("signIn"), AuthError(QStringLiteral("user-disabled")));
    ASSERT_TRUE(click(loginButton()));
    // A pending login neither clears the error line nor changes the login caption.
    EXPECT_EQ(shownError(), earlier);
    EXPECT_EQ(caption(loginButton()), QStringLiteral("ログインして次へ"));
    // A second press is accepted while the first is pending, since login has no busy state.
    ASSERT_TRUE(click(loginButton()));
    settle();
    // Three signIn calls are logged: the earlier failed one and the two now pending.
    EXPECT_EQ(auth.callsOf(QStringLiteral("signIn")).size(), 3);
    first.open();
    settle();
    // Each arriving failure replaces the line, so the one released last is what remains.
    EXPECT_EQ(shownError(), QStringLiteral("通信できませんでした。接続を確認してもう一度試してください。"));
    second.open();
    settle();
    EXPECT_EQ(shownError(), QStringLiteral("このアカウントは利用できません。"));
}

// ---- The password's eye button ----

QImage iconImage(const QIcon& icon)
{
    // Renders the icon at a fixed 20x20 into an image, so two icons can be compared by their
    // pixels.
    return icon.pixmap(QSize(20, 20)).toImage();
}

TEST_F(AccountPageTest, EyeButtonShowsAndHidesThePassword)
{
    type(password(), QStringLiteral("abc"));
    QToolButton* eye = password()->visibilityButton();
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    // Password echo shows one bullet per character, three for "abc".
    EXPECT_EQ(password()->displayText(), QStringLiteral("•••"));
    EXPECT_EQ(eye->toolTip(), QStringLiteral("パスワードを表示"));
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("パスワードを表示"));
    // The hidden state uses the eye-off asset, and the tooltip and accessible name describe the
    // action a click would take.
    EXPECT_EQ(iconImage(eye->icon()), iconImage(QIcon(QStringLiteral(":/assets/password_eye_off.png"))));

    ASSERT_TRUE(click(eye));
    EXPECT_EQ(password()->displayText(), QStringLiteral("abc"));
    EXPECT_EQ(eye->toolTip(), QStringLiteral("パスワードを隠す"));
    EXPECT_EQ(iconImage(eye->icon()), iconImage(QIcon(QStringLiteral(":/assets/password_eye.png"))));
    chooseLanguage(AppLanguage::en);
    // The tooltip and accessible name follow a language change without another click.
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Hide password"));
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("Hide password"));

    ASSERT_TRUE(click(eye));
    EXPECT_EQ(password()->displayText(), QStringLiteral("•••"));
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Show password"));
    // Hiding again changes only the display; the text itself is untouched.
    EXPECT_EQ(password()->text(), QStringLiteral("abc"));
}

TEST_F(AccountPageTest, FieldsAreNamedByTheirLabelsInTheCurrentLanguage)
{
    struct Field {
        const char* field;
        const char* label;
        const char* japanese;
        const char* english;
    };
    // Each row holds a field's object name, its label's object name and the two expected texts.
    // The label text, the label's buddy and the field's accessible name are all checked against
    // them.
    const Field fields[] = {{"account-email", "account-email-label", "メールアドレス", "Email address"},
                            {"account-age", "account-age-label", "年齢", "Age"},
                            {"account-password", "account-password-label", "パスワード", "Password"}};
    for (AppLanguage language : {AppLanguage::ja, AppLanguage::en}) {
        chooseLanguage(language);
        for (const Field& f : fields) {
            const QString text = QString::fromUtf8(language == AppLanguage::ja ? f.japanese : f.english);
            auto* label = part<QLabel>(f.label);
            EXPECT_EQ(label->text(), text);
            EXPECT_EQ(label->buddy(), part<QWidget>(f.field));
            EXPECT_EQ(part<QWidget>(f.field)->accessibleName(), text);
        }
        EXPECT_EQ(part<QWidget>("account-mode-create")->accessibleName(),
                  language == AppLanguage::ja ? QStringLiteral("アカウント作成") : QStringLiteral("Create"));
        // The send button's accessible name tracks its current caption in each language.
        EXPECT_EQ(sendButton()->accessibleName(), caption(sendButton()));
    }
    // Checked once after the loop, with English selected.
    EXPECT_EQ(part<QLabel>("account-language-label")->text(), QStringLiteral("Language"));
}

// ---- Errors the page does not handle ----

struct UnhandledCase {
    // method names the fake auth method that will throw. error is held as an exception pointer so
    // that standard exceptions and CloudError can share one table.
    const char* name;
    bool login;
    const char* method;
    std::exception_ptr error;
    friend void PrintTo(const UnhandledCase& c, std::ostream* os) { *os << c.name; }
};

class UnhandledError : public AccountFixture, public ::testing::WithParamInterface<UnhandledCase> {};

TEST_P(UnhandledError, GoesToStandardErrorAndThePageStaysUsable)
{
    const UnhandledCase& c = GetParam();
    if (c.login) {
        auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("secret"), false);
        chooseMode("account-mode-login");
    }
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    // The next call of method fails with the stored exception instead of an AuthError.
    auth.failNextWith(QString::fromLatin1(c.method), c.error);
    QAbstractButton* action = c.login ? loginButton() : sendButton();
    // The caption before the press, compared later to show that no busy or countdown state is left
    // behind.
    const QString ready = caption(action);

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(click(action));
    settle();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("unhandled error"), std::string::npos) << printed;
    EXPECT_NE(printed.find("kaboom"), std::string::npos) << printed;

    // Nothing reaches the error line, the screen stays on account, and the button is ready again
    // with no countdown after a second.
    EXPECT_EQ(shownError(), QString());
    EXPECT_EQ(state().screen(), Screen::account);
    EXPECT_EQ(caption(action), ready);
    EXPECT_TRUE(action->isEnabled());
    advanceSeconds(1);
    EXPECT_EQ(caption(action), ready);

    // The failure applied to one call only, so a second press goes through to verification.
    ASSERT_TRUE(click(action));
    settle();
    EXPECT_EQ(state().screen(), Screen::verification);
}

// Four throwing methods across both paths, none of them an AuthError. Each message contains
// "kaboom" for the stderr check.
INSTANTIATE_TEST_SUITE_P(
    Actions, UnhandledError,
    ::testing::Values(UnhandledCase{"sendFailsOddly", false, "createUser", std::make_exception_ptr(std::runtime_error("kaboom"))},
                      UnhandledCase{"sendCloudError", false, "sendEmailVerification",
                                    std::make_exception_ptr(CloudError(QStringLiteral("unavailable"), QStringLiteral("kaboom")))},
                      UnhandledCase{"loginCloudError", true, "signIn",
                                    std::make_exception_ptr(CloudError(QStringLiteral("kaboom")))},
                      UnhandledCase{"loginFailsOddly", true, "reload", std::make_exception_ptr(std::logic_error("kaboom"))}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The page going away ----

TEST_F(AccountPageTest, ACallUnderWayWhenThePageGoesEndsWithoutTouchingIt)
{
    // Two calls are left pending: the send held by sendGate, and the login held by loginGate and
    // set to fail.
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    cv::test::Gate sendGate;
    auth.holdNext(QStringLiteral("createUser"), sendGate);
    ASSERT_TRUE(click(sendButton()));
    chooseMode("account-mode-login");
    cv::test::Gate loginGate;
    auth.holdNext(QStringLiteral("signIn"), loginGate);
    auth.failNext(QStringLiteral("signIn"), AuthError(QStringLiteral("wrong-password")));
    ASSERT_TRUE(click(loginButton()));
    settle();

    // The app is destroyed while both calls are pending. Releasing them and then running past the
    // 60-second countdown must not reach the destroyed page, and the pass condition is only that
    // the test gets to its end.
    app.reset();
    sendGate.open();
    loginGate.open();
    settle();
    clock.advance(std::chrono::seconds(61));
    SUCCEED();
}

TEST_F(AccountPageTest, ARunningCountdownEndsWithThePage)
{
    fillIn(QStringLiteral("reader@example.com"), QStringLiteral("30"), QStringLiteral("secret"));
    ASSERT_TRUE(click(sendButton()));
    settle();
    advanceSeconds(10);
    // Counts the live timers on the fake clock while the countdown runs; destroying the app must
    // lower that count.
    const int running = clock.activeTimers();
    app.reset();
    EXPECT_LT(clock.activeTimers(), running);
    // Running past the countdown after the page is gone must not fire into it.
    clock.advance(std::chrono::seconds(60));
}

} // namespace
