#pragma once

#include "look/AppLanguage.h"

#include <corvalind/cloud/CloudError.h>

#include <QString>

namespace briefing {

// The account page's message for an authentication error, chosen by its code alone:
// the service's own message is never shown.
QString authErrorText(AppLanguage language, const cv::cloud::AuthError& error);

} // namespace briefing
