#pragma once

#include "app/shell/ShellFixture.h"
#include "pages/account/PasswordField.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The whole app on the fakes, with the account page's controls at hand.
class AccountFixture : public ShellFixture {
protected:
    template<typename T = QWidget>
    T* part(const char* objectName) const
    {
        T* found = cv::test::findByName<T>(app.get(), QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }

    QLineEdit* email() const { return part<QLineEdit>("account-email"); }
    QLineEdit* age() const { return part<QLineEdit>("account-age"); }
    briefing::PasswordField* password() const { return part<briefing::PasswordField>("account-password"); }
    QAbstractButton* sendButton() const { return control("account-send"); }
    QAbstractButton* loginButton() const { return control("account-login"); }
    QLabel* errorLine() const { return part<QLabel>("account-error"); }

    // The error line as the reader sees it; empty when it is not shown.
    QString shownError() const
    {
        QLabel* line = errorLine();
        return line->isVisibleTo(app.get()) ? line->text() : QString();
    }

    // Key presses, one a character; characters beyond ASCII come as the text of a key
    // without a key code, as an input method commits them.
    static void type(QLineEdit* field, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void fillIn(const QString& emailText, const QString& ageText, const QString& passwordText)
    {
        type(email(), emailText);
        type(age(), ageText);
        type(password(), passwordText);
    }

    void chooseMode(const char* mode) { ASSERT_TRUE(cv::test::click(control(mode))) << mode; }

    void chooseLanguage(briefing::AppLanguage language) { state().setLanguage(language); }

    void advanceSeconds(int seconds) { clock.advance(std::chrono::seconds(seconds)); }
};
