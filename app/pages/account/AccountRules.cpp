#include "pages/account/AccountRules.h"

namespace briefing {

bool canSubmit(AccountMode mode, const QString& email, const QString& age, const QString& password)
{
    return !email.isEmpty() && !password.isEmpty() && (mode == AccountMode::login || !age.isEmpty());
}

EditedText keepAsciiDigits(const QString& text, int caret)
{
    EditedText kept;
    kept.text.reserve(text.size());
    kept.caret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            kept.text.append(c);
        else if (i < caret)
            --kept.caret;
    }
    return kept;
}

QString sendButtonLabel(AppLanguage language, bool sending, int cooldownSeconds)
{
    if (sending)
        return tr2(language, QStringLiteral("送信中…"), QStringLiteral("Sending…"));
    if (cooldownSeconds == 0)
        return tr2(language, QStringLiteral("メール認証を送る"), QStringLiteral("Send verification"));
    const QString seconds = QString::number(cooldownSeconds);
    return tr2(language, QStringLiteral("再送できるまで %1 秒").arg(seconds), QStringLiteral("Resend in %1 s").arg(seconds));
}

bool canSend(bool canSubmit, bool sending, int cooldownSeconds)
{
    return canSubmit && !sending && cooldownSeconds == 0;
}

bool isCompactLayout(int pageHeight)
{
    return pageHeight < 570;
}

bool languageBlockBesideModes(int contentWidth)
{
    return contentWidth >= 580;
}

} // namespace briefing
