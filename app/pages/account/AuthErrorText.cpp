/*
 * Turns an authentication error into page text by looking up its code in the message table. A code
 * the table lacks falls back to one fixed entry.
 */
#include "pages/account/AuthErrorText.h"

#include "pages/account/AuthErrorMessages.h"

namespace briefing {

namespace {

const AuthErrorMessage* messageFor(QStringView code)
{
    for (const AuthErrorMessage& message : kAuthErrorMessages) {
        if (message.code == code)
            return &message;
    }
    return nullptr;
}

} // namespace

QString authErrorText(AppLanguage language, const cv::cloud::AuthError& error)
{
    const AuthErrorMessage* message = messageFor(error.code());
    if (!message)
        message = messageFor(kFallbackAuthErrorCode);
    return message->text.in(language);
}

} // namespace briefing
