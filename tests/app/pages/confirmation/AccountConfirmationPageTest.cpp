/*
 * Tests the account confirmation page on its own: the password mask, its texts in both languages,
 * the language selector, empty values, how a long address is cut and a short value placed, and the
 * two buttons. The fixture stands in for the shell. It keeps the language and pending details as
 * fields, and feed() pushes them with setInputs and then settles. The language callback stores the
 * choice and calls feed() again, so the page is rebuilt at once. Tests change a field, then call
 * feed() to see the result.
 */
#include "look/LanguageSelector.h"
#include "look/Theme.h"
#include "pages/confirmation/AccountConfirmationPage.h"
#include "pages/confirmation/ConfirmationRow.h"

#include <support/Widgets.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using briefing::AccountConfirmationPage;
using briefing::AppLanguage;
using briefing::ConfirmationRow;

namespace {

const QString kBullet = QString(QChar(0x2022));

// The mask counts UTF-16 code units, not characters. The emoji is a surrogate pair, so it takes
// two bullets and a😀b takes four, while each kana takes one.
TEST(PasswordMask, OneBulletPerUtf16CodeUnit)
{
    const struct {
        QString password;
        int bullets;
    } cases[] = {
        {QString(), 0},           {QStringLiteral("abcdefgh"), 8}, {QStringLiteral("パスワード"), 5},
        {QStringLiteral("😀"), 2}, {QStringLiteral("a😀b"), 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(briefing::passwordMask(c.password), kBullet.repeated(c.bullets)) << c.password.toStdString();
}

// The page fed as the shell feeds it: a language change rebuilds it at once.
class ConfirmationPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.resize(900, 800);
        // The page is shown before the first feed() so that layout works with real widget sizes,
        // which the width checks below read.
        page.show();
        feed();
    }

    void feed()
    {
        page.setInputs({
            .language = language,
            .pendingEmail = email,
            .pendingAge = age,
            .pendingPassword = password,
        });
        // Lets layout and eliding finish before any check reads text or geometry.
        cv::test::settle();
    }

    ConfirmationRow* row(const char* name) const
    {
        return cv::test::findByName<ConfirmationRow>(&page, QString::fromLatin1(name));
    }

    AppLanguage language = AppLanguage::ja;
    QString email = QStringLiteral("mika.tanaka@example.com");
    // The leading zero checks that the page shows the age as typed rather than as a number.
    QString age = QStringLiteral("034");
    // This password is ten UTF-16 units long, hence the ten bullets expected below.
    QString password = QStringLiteral("hoshi-2026");
    int languageChanges = 0;
    int backs = 0;
    int continues = 0;
    // The page is declared after the fields its callbacks use, so those fields exist before the
    // page can call back.
    AccountConfirmationPage page{{
        .onLanguageChanged =
            [this](AppLanguage chosen) {
                language = chosen;
                ++languageChanges;
                feed();
            },
        .onBack = [this] { ++backs; },
        .onContinue = [this] { ++continues; },
    }};
};

TEST_F(ConfirmationPageTest, ShowsTheDetailsAsEnteredInEitherLanguage)
{
    const struct {
        AppLanguage language;
        QStringList texts;
        QStringList captions;
    } cases[] = {
        {AppLanguage::ja,
         {QStringLiteral("戻る"), QStringLiteral("Language"), QStringLiteral("登録内容を確認"),
          QStringLiteral("アカウントを作成"), QStringLiteral("メール認証が完了しました。内容を確認して次へ進めます。"),
          QStringLiteral("認証後の内容は、この画面では変更できません。変更する場合は戻るを押してください。"),
          QStringLiteral("アカウントを作成して次へ")},
         {QStringLiteral("メールアドレス"), QStringLiteral("年齢"), QStringLiteral("パスワード")}},
        {AppLanguage::en,
         {QStringLiteral("Back"), QStringLiteral("Language"), QStringLiteral("CHECK YOUR DETAILS"),
          QStringLiteral("Create your account"),
          QStringLiteral("Email verification is complete. Review your details before continuing."),
          QStringLiteral("These details cannot be edited here. Use Back if you need to make a change."),
          QStringLiteral("Create account and continue")},
         {QStringLiteral("Email address"), QStringLiteral("Age"), QStringLiteral("Password")}},
    };
    for (const auto& c : cases) {
        // Tags each failure with the first caption, which tells the language.
        SCOPED_TRACE(c.captions.first().toStdString());
        language = c.language;
        feed();
        const QStringList shown = cv::test::visibleTexts(&page);
        for (const QString& text : c.texts)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString();
        EXPECT_EQ(row("confirmation-email")->caption(), c.captions[0]);
        EXPECT_EQ(row("confirmation-age")->caption(), c.captions[1]);
        EXPECT_EQ(row("confirmation-password")->caption(), c.captions[2]);
        EXPECT_EQ(row("confirmation-email")->valueLabel()->text(), email);
        // The age exactly as typed, leading zeros and all.
        EXPECT_EQ(row("confirmation-age")->valueLabel()->text(), QStringLiteral("034"));
        EXPECT_EQ(row("confirmation-password")->valueLabel()->text(), kBullet.repeated(10));
        // The masked value reads out as its caption, with the bullets as its description, so the
        // password itself never reaches the accessibility text.
        EXPECT_EQ(row("confirmation-password")->valueLabel()->accessibleName(), c.captions[2]);
        EXPECT_EQ(row("confirmation-password")->valueLabel()->accessibleDescription(), kBullet.repeated(10));
    }
}

TEST_F(ConfirmationPageTest, TheSelectorSwitchesEveryTextAtOnce)
{
    auto* selector = page.findChild<briefing::LanguageSelector*>();
    // The click goes through onLanguageChanged, which stores English and feeds the page again.
    ASSERT_TRUE(cv::test::click(selector->segment(AppLanguage::en)));
    EXPECT_EQ(languageChanges, 1);
    EXPECT_TRUE(selector->segment(AppLanguage::en)->isChecked());
    EXPECT_FALSE(selector->segment(AppLanguage::ja)->isChecked());
    const QStringList shown = cv::test::visibleTexts(&page);
    EXPECT_TRUE(shown.contains(QStringLiteral("Create your account")));
    EXPECT_FALSE(shown.contains(QStringLiteral("アカウントを作成")));
    EXPECT_EQ(row("confirmation-email")->caption(), QStringLiteral("Email address"));
    auto* cont = cv::test::findByName<QAbstractButton>(&page, QStringLiteral("confirmation-continue"));
    EXPECT_EQ(cont->accessibleName(), QStringLiteral("Create account and continue"));
}

TEST_F(ConfirmationPageTest, EmptyDetailsShowEmptyValues)
{
    age.clear();
    password.clear();
    feed();
    EXPECT_EQ(row("confirmation-age")->valueLabel()->text(), QString());
    EXPECT_EQ(row("confirmation-password")->valueLabel()->text(), QString());
    // Nothing is cut, so there is no tooltip.
    EXPECT_TRUE(row("confirmation-password")->valueLabel()->toolTip().isEmpty());
}

TEST_F(ConfirmationPageTest, ALongAddressIsCutAtTheRightWhileTheCaptionKeepsItsColumn)
{
    email = QStringLiteral("a.very.long.reader.address.that.goes.on.and.on.beyond.any.row@subdomain.example-newsroom.co.jp");
    feed();
    ConfirmationRow* emailRow = row("confirmation-email");
    QLabel* value = emailRow->valueLabel();
    EXPECT_TRUE(value->text().endsWith(QChar(0x2026))) << value->text().toStdString();
    // Dropping the trailing ellipsis must leave a prefix of the address, so the cut happens at the
    // right end.
    EXPECT_TRUE(email.startsWith(value->text().chopped(1)));
    EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->contentsRect().width());
    // The tooltip is HTML, and converting it back to plain text undoes any escaping before the
    // comparison.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(value->toolTip()).toPlainText(), email);
    EXPECT_EQ(value->accessibleDescription(), email);
    EXPECT_EQ(emailRow->captionLabel()->width(), ConfirmationRow::kCaptionWidth);
    EXPECT_EQ(emailRow->captionLabel()->x(), 0);
    EXPECT_LE(emailRow->geometry().right(), emailRow->parentWidget()->contentsRect().right());
    EXPECT_TRUE(value->alignment() & Qt::AlignRight);

    // Markup in an address is text, in the row and in its tooltip alike.
    email = QStringLiteral("<b>bold</b>.a.very.long.reader.address.that.goes.on.and.on.beyond.any.row@example.com");
    feed();
    // The label shows the tags as literal characters, not as bold text.
    EXPECT_TRUE(value->text().startsWith(QStringLiteral("<b>bold</b>")));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(value->toolTip()).toPlainText(), email);

    // Given room again, the whole address shows.
    page.resize(1800, 800);
    // The same label pointer is still used here, so the label survives each feed(). With enough
    // room, the address shows whole and the tooltip goes away.
    email = QStringLiteral("short@example.com");
    feed();
    EXPECT_EQ(value->text(), email);
    EXPECT_TRUE(value->toolTip().isEmpty());
}

TEST_F(ConfirmationPageTest, AShortValueStandsAtTheRightEndOfItsRow)
{
    QLabel* value = row("confirmation-age")->valueLabel();
    // This is the right edge of the label's text area, in row coordinates.
    const int textRight = value->x() + value->contentsRect().right();
    EXPECT_EQ(textRight, row("confirmation-age")->contentsRect().right());
    // The label is wider than its text, so the match above comes from alignment rather than from a
    // snug fit.
    EXPECT_GT(value->width(), value->fontMetrics().horizontalAdvance(value->text()));
}

TEST_F(ConfirmationPageTest, BothButtonsAreAlwaysEnabledAndCallTheirActions)
{
    auto* back = cv::test::findByName<QAbstractButton>(&page, QStringLiteral("confirmation-back"));
    auto* cont = cv::test::findByName<QAbstractButton>(&page, QStringLiteral("confirmation-continue"));
    // click() fails on a hidden or disabled button, so these asserts also prove that both buttons
    // are enabled.
    ASSERT_TRUE(cv::test::click(back));
    ASSERT_TRUE(cv::test::click(cont));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(continues, 1);
}

} // namespace
