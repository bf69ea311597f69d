#pragma once

#include "look/AppLanguage.h"

#include <QString>

#include <string_view>

namespace briefing {

// Detailed preferences that Free allows; the Corvalind+ preview lifts the limit.
inline constexpr qsizetype kFreeDetailLimit = 3;

// The open-area value of "Other". It is not a catalogue key and never enters a selection.
inline constexpr std::u16string_view otherAreaKey = u"その他";

// Whether the white space of an own name is trimmed at this character: tab to carriage
// return, the blank, U+0085, the no-break blanks, the Unicode spaces and separators,
// the ideographic space and the byte-order mark.
bool isOwnNameBlank(char16_t character);
// An own name without its leading and trailing white space; inner blanks stay.
QString trimOwnName(const QString& text);

// True when Free has no room for another detailed preference.
bool freeLimitReached(bool isPlusPreview, qsizetype detailCount);

// "Selected 2/3" in Free, "Selected 5 / ∞" in the preview.
QString selectionCountText(AppLanguage language, qsizetype detailCount, bool isPlusPreview);

} // namespace briefing
