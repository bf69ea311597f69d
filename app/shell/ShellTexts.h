#pragma once

#include <QString>

namespace briefing {

// The messages of the shell's own authentication errors. They are the same in both
// display languages.

// A sign-up with the address and password of a verified account.
QString alreadyRegisteredMessage();
// A resend with nobody signed in.
QString registerAgainMessage();
// A check before the reader has opened the link in the e-mail.
QString openTheLinkMessage();

} // namespace briefing
