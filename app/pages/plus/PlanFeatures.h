#pragma once

#include "look/AppLanguage.h"

#include <QStringList>

#include <span>

namespace briefing {

// What each plan offers, one line of its card each, in the order the cards list them.
// Of the Corvalind+ lines only the 20 stories and the unlimited detailed preferences do
// anything; the rest are texts.
extern const std::span<const TwoLanguageText> kFreePlanFeatures;
extern const std::span<const TwoLanguageText> kPlusPlanFeatures;

QStringList featureTexts(std::span<const TwoLanguageText> features, AppLanguage language);

} // namespace briefing
