/*
 * Holds every wording of the account confirmation page as compile-time pairs, one per piece of the
 * page. The page picks one side of each pair by the selected language whenever it refreshes.
 */
#pragma once

#include "look/AppLanguage.h"

namespace briefing {

// Every text of the account confirmation page, Japanese first.
struct AccountConfirmationTexts {
    static constexpr TwoLanguageText kBack{u"戻る", u"Back"};
    // The same in both languages.
    static constexpr QStringView kLanguageLabel = u"Language";
    static constexpr TwoLanguageText kEyebrow{u"登録内容を確認", u"CHECK YOUR DETAILS"};
    static constexpr TwoLanguageText kTitle{u"アカウントを作成", u"Create your account"};
    static constexpr TwoLanguageText kDescription{u"メール認証が完了しました。内容を確認して次へ進めます。",
                                                  u"Email verification is complete. Review your details before continuing."};
    static constexpr TwoLanguageText kEmail{u"メールアドレス", u"Email address"};
    static constexpr TwoLanguageText kAge{u"年齢", u"Age"};
    static constexpr TwoLanguageText kPassword{u"パスワード", u"Password"};
    // The note tells the reader that the rows are read-only here. Going back is the only way it
    // offers to change a detail.
    static constexpr TwoLanguageText kNote{u"認証後の内容は、この画面では変更できません。変更する場合は戻るを押してください。",
                                           u"These details cannot be edited here. Use Back if you need to make a change."};
    // The button label names both steps that pressing it leads to: the account is created, then
    // the flow moves on.
    static constexpr TwoLanguageText kContinue{u"アカウントを作成して次へ", u"Create account and continue"};
};

} // namespace briefing
