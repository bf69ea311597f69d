#pragma once

#include "look/AppLanguage.h"

#include <QString>

#include <optional>

namespace briefing {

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
