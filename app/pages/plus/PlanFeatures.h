#pragma once

#include "look/AppLanguage.h"

#include <QStringList>

#include <span>

namespace briefing {

// One line of a plan card, in both languages.
struct PlanFeature {
    const char* japanese;
    const char* english;
};

// What each plan offers, in the order the cards list it. Of the Corvalind+ lines only
// the 20 stories and the unlimited detailed preferences do anything; the rest are texts.
extern const std::span<const PlanFeature> kFreePlanFeatures;
extern const std::span<const PlanFeature> kPlusPlanFeatures;

QStringList featureTexts(std::span<const PlanFeature> features, AppLanguage language);

} // namespace briefing
