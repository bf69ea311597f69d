#pragma once

#include "look/AppLanguage.h"

#include <QString>

#include <optional>

namespace briefing {

// Every text of the verification page, Japanese first.
struct VerificationTexts {
    static constexpr TwoLanguageText kBack{u"戻る", u"Back"};
    static constexpr TwoLanguageText kEyebrow{u"メールを確認", u"CHECK YOUR EMAIL"};
    static constexpr TwoLanguageText kTitle{u"メールを認証", u"Verify your email"};
    // %1: the address, placed as each language puts it.
    static constexpr TwoLanguageText kDescription{u"%1 宛てに認証メールを送信しました。メール内のリンクを開いてください。",
                                                  u"A verification email was sent to %1. Open its link."};
    static constexpr TwoLanguageText kHint{u"メールのリンクを開いた後、この画面で認証済みか確認します。",
                                           u"After opening the email link, check verification on this screen."};
    static constexpr TwoLanguageText kProfileNotSaved{
        u"認証はできましたが、プロフィールを保存できませんでした。接続を確認して待ってください。",
        u"Your email is verified, but your profile could not be saved yet. Check your connection and keep this screen open."};
    static constexpr TwoLanguageText kAutoContinue{u"認証が終わると自動で次へ進みます。",
                                                   u"You will continue automatically after verification."};
    static constexpr TwoLanguageText kResend{u"認証メールを再送する", u"Resend verification email"};
    // %1: the seconds left.
    static constexpr TwoLanguageText kResendIn{u"メールを再送できるまで %1 秒", u"Resend in %1 s"};
    // Japanese whatever the display language.
    static constexpr QStringView kResendFailed = u"再送できませんでした。";
};

// "… was sent to <address>. Open its link.", the address placed as each language puts it.
QString verificationDescription(AppLanguage language, const QString& pendingEmail);

// The resend button: the seconds left while counting down, else the offer to resend.
QString resendButtonLabel(AppLanguage language, int cooldownSeconds);
bool resendButtonEnabled(int cooldownSeconds, bool resending);

// Shown when the address is verified but the profile could not be written.
QString profileNotSavedNotice(AppLanguage language);

// The snack bar after a refused resend: the service's own message, else a fixed
// Japanese text whatever the display language.
QString resendFailedMessage(const std::optional<QString>& errorMessage);

} // namespace briefing
