/*
 * Holds the account page's rules as free functions with no state, so the page and the digit
 * validator share the same answers.
 */
#include "pages/account/AccountRules.h"

#include "pages/account/AccountTexts.h"

namespace briefing {

bool canSubmit(AccountMode mode, const QString& email, const QString& age, const QString& password)
{
    // For example, in login mode an empty age still allows submitting. In create mode all three
    // texts must be non-empty.
    return !email.isEmpty() && !password.isEmpty() && (mode == AccountMode::login || !age.isEmpty());
}

// For example, "1a2b3" with the caret at 4 gives "123" with the caret at 2, because two dropped
// characters stood before the caret.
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
    // Being busy takes precedence over a running countdown.
    if (sending)
        return AccountTexts::kSending.in(language);
    if (cooldownSeconds == 0)
        return AccountTexts::kSend.in(language);
    // With 30 seconds left, %1 becomes 30.
    return AccountTexts::kResendIn.in(language).arg(cooldownSeconds);
}

bool canSend(bool canSubmit, bool sending, int cooldownSeconds)
{
    return canSubmit && !sending && cooldownSeconds == 0;
}

bool isCompactLayout(int pageHeight)
{
    // A height of 569 is compact and 570 is not.
    return pageHeight < 570;
}

bool languageBlockBesideModes(int contentWidth)
{
    // A width of 579 stacks the language block and 580 puts it beside the buttons.
    return contentWidth >= 580;
}

} // namespace briefing
