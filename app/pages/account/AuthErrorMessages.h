/*
 * Maps authentication error codes to the account page's two-language messages. The lookup compares
 * each entry's code in order and takes the first that matches.
 */
#pragma once

#include "look/AppLanguage.h"

#include <QStringView>

namespace briefing {

// What the account page says for an authentication error, by its code.
struct AuthErrorMessage {
    // The code is compared for exact equality with the error's code.
    QStringView code;
    TwoLanguageText text;
};

// Each code appears once. wrong-password and invalid-credential share the same text.
inline constexpr AuthErrorMessage kAuthErrorMessages[] = {
    {u"invalid-email", {u"メールアドレスの形式を確認してください。", u"Check the email address format."}},
    {u"email-already-in-use",
     {u"このメールアドレスはすでに登録されています。ログインしてください。",
      u"This email address is already registered. Please log in."}},
    {u"weak-password", {u"パスワードは6文字以上で入力してください。", u"Use a password with at least six characters."}},
    {u"wrong-password", {u"メールアドレスまたはパスワードが違います。", u"Email address or password is incorrect."}},
    {u"invalid-credential", {u"メールアドレスまたはパスワードが違います。", u"Email address or password is incorrect."}},
    {u"user-not-found", {u"このメールアドレスのアカウントは見つかりません。", u"No account was found for this email address."}},
    {u"user-disabled", {u"このアカウントは利用できません。", u"This account is unavailable."}},
    {u"network-request-failed",
     {u"通信できませんでした。接続を確認してもう一度試してください。",
      u"Could not connect. Check your connection and try again."}},
    {u"too-many-requests",
     {u"試行回数が多すぎます。少し時間をおいてから試してください。", u"Too many attempts. Please wait and try again."}},
    {u"operation-not-allowed",
     {u"メールアドレスでの登録・ログインが有効になっていません。", u"Email/password sign-in is not enabled."}},
    {u"email-not-verified",
     {u"メール内の認証リンクを開いてから、もう一度確認してください。",
      u"Open the verification link in your email, then try again."}},
};

// A code without a message of its own is told as wrong credentials.
inline constexpr QStringView kFallbackAuthErrorCode = u"wrong-password";

} // namespace briefing
