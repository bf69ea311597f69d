#pragma once

#include "look/AppLanguage.h"
#include "pages/account/AccountMode.h"

#include <QString>

namespace briefing {

// Whether the form's action may run. The texts count as they stand: blanks are text.
bool canSubmit(AccountMode mode, const QString& email, const QString& age, const QString& password);

// An edited text with the caret where it belongs after the edit.
struct EditedText {
    QString text;
    int caret = 0;
    friend bool operator==(const EditedText&, const EditedText&) = default;
};

// Keeps only the digits 0 to 9 (no full-width or other scripts' digits); the caret
// moves left by the characters dropped before it.
EditedText keepAsciiDigits(const QString& text, int caret);

// The send button's caption: busy, counting down, or ready.
QString sendButtonLabel(AppLanguage language, bool sending, int cooldownSeconds);

// Whether "Send verification" can be pressed.
bool canSend(bool canSubmit, bool sending, int cooldownSeconds);

// The compact layout serves pages lower than 570.
bool isCompactLayout(int pageHeight);

// From a content width of 580 the language block stands beside the mode buttons.
bool languageBlockBesideModes(int contentWidth);

} // namespace briefing
