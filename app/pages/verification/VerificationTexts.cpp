/*
 * Turns the verification page's two-language texts into finished strings, and decides from the
 * seconds left and the resending flag whether the resend button may be pressed.
 */
#include "pages/verification/VerificationTexts.h"

namespace briefing {

QString verificationDescription(AppLanguage language, const QString& pendingEmail)
{
    return VerificationTexts::kDescription.in(language).arg(pendingEmail);
}

QString resendButtonLabel(AppLanguage language, int cooldownSeconds)
{
    // Zero and negative counts both give the plain offer; 5 gives the countdown text with 5 in it.
    if (cooldownSeconds <= 0)
        return VerificationTexts::kResend.in(language);
    return VerificationTexts::kResendIn.in(language).arg(cooldownSeconds);
}

bool resendButtonEnabled(int cooldownSeconds, bool resending)
{
    return cooldownSeconds <= 0 && !resending;
}

QString profileNotSavedNotice(AppLanguage language)
{
    return VerificationTexts::kProfileNotSaved.in(language);
}

QString resendFailedMessage(const std::optional<QString>& errorMessage)
{
    return errorMessage.value_or(VerificationTexts::kResendFailed.toString());
}

} // namespace briefing
