#include "pages/account/AgeDigitsValidator.h"

#include "pages/account/AccountRules.h"

namespace briefing {

AgeDigitsValidator::AgeDigitsValidator(QObject* parent) : QValidator(parent) {}

QValidator::State AgeDigitsValidator::validate(QString& input, int& pos) const
{
    // The line edit takes the rewritten text and caret when they differ.
    EditedText kept = keepAsciiDigits(input, pos);
    input = std::move(kept.text);
    pos = kept.caret;
    return Acceptable;
}

} // namespace briefing
