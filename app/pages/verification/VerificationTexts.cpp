#include "pages/verification/VerificationTexts.h"

namespace briefing {

QString verificationDescription(AppLanguage language, const QString& pendingEmail)
{
    if (language == AppLanguage::en)
        return QStringLiteral("A verification email was sent to ") + pendingEmail + QStringLiteral(". Open its link.");
    return pendingEmail + QStringLiteral(" 宛てに認証メールを送信しました。メール内のリンクを開いてください。");
}

QString resendButtonLabel(AppLanguage language, int cooldownSeconds)
{
    if (cooldownSeconds <= 0)
        return tr2(language, QStringLiteral("認証メールを再送する"), QStringLiteral("Resend verification email"));
    const QString seconds = QString::number(cooldownSeconds);
    return tr2(language, QStringLiteral("メールを再送できるまで ") + seconds + QStringLiteral(" 秒"),
               QStringLiteral("Resend in ") + seconds + QStringLiteral(" s"));
}

bool resendButtonEnabled(int cooldownSeconds, bool resending)
{
    return cooldownSeconds <= 0 && !resending;
}

QString profileNotSavedNotice(AppLanguage language)
{
    return tr2(language, QStringLiteral("認証はできましたが、プロフィールを保存できませんでした。接続を確認して待ってください。"),
               QStringLiteral("Your email is verified, but your profile could not be saved yet. Check your connection and keep "
                              "this screen open."));
}

QString resendFailedMessage(const std::optional<QString>& errorMessage)
{
    return errorMessage.value_or(QStringLiteral("再送できませんでした。"));
}

} // namespace briefing
