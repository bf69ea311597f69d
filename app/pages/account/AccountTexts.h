/*
 * Holds the account page's fixed texts as compile-time constants. Most are TwoLanguageText pairs
 * read through in(language); the few single QStringView texts are the same in both languages.
 */
#pragma once

#include "look/AppLanguage.h"

namespace briefing {

// Every text of the account page, Japanese first.
struct AccountTexts {
    static constexpr TwoLanguageText kEyebrowCreate{u"アカウント作成", u"CREATE ACCOUNT"};
    static constexpr TwoLanguageText kEyebrowLogin{u"ログイン", u"LOG IN"};
    // The Japanese title breaks onto two lines, while the English title is a single line.
    static constexpr TwoLanguageText kTitle{u"自分だけのニュースを、\n自分の形で5分で", u"Your news, your way. In five minutes."};
    static constexpr TwoLanguageText kNoticeCreate{u"登録はデモです。入力内容は保存されません。",
                                                   u"Registration is a demo. Your entries are not saved."};
    static constexpr TwoLanguageText kNoticeLogin{u"ログインはデモです。入力内容は保存されません。",
                                                  u"Login is a demo. Your entries are not saved."};

    static constexpr TwoLanguageText kModeCreate{u"アカウント作成", u"Create"};
    static constexpr TwoLanguageText kModeLogin{u"ログイン", u"Log in"};
    // The same in both languages.
    static constexpr QStringView kLanguageLabel = u"Language";

    static constexpr TwoLanguageText kEmailLabel{u"メールアドレス", u"Email address"};
    // The email hint is one text for both languages.
    static constexpr QStringView kEmailHint = u"name@example.com";
    static constexpr TwoLanguageText kAgeLabel{u"年齢", u"Age"};
    static constexpr TwoLanguageText kPasswordLabel{u"パスワード", u"Password"};
    // This text and the next become the eye button's tip, naming what a press would do now.
    static constexpr TwoLanguageText kShowPassword{u"パスワードを表示", u"Show password"};
    static constexpr TwoLanguageText kHidePassword{u"パスワードを隠す", u"Hide password"};

    // The send button: busy, ready, or counting down (%1: the seconds left).
    static constexpr TwoLanguageText kSending{u"送信中…", u"Sending…"};
    static constexpr TwoLanguageText kSend{u"メール認証を送る", u"Send verification"};
    // The caller fills %1 with arg().
    static constexpr TwoLanguageText kResendIn{u"再送できるまで %1 秒", u"Resend in %1 s"};
    // The caption of the login button, shown only in login mode.
    static constexpr TwoLanguageText kLogin{u"ログインして次へ", u"Log in and continue"};
};

} // namespace briefing
