#pragma once

#include <QStringView>

#include <optional>
#include <span>

namespace briefing {

// One explanation that a Japanese card shows after its summary.
struct DetailExplanation {
    QStringView headline; // the exact Japanese headline, ideographic spaces included
    QStringView explanation;
};

// One entry per Japanese headline of the essential, for-you and discovery stories; the
// two extra essential stories and every English headline have none.
std::span<const DetailExplanation> detailExplanations();

// The explanation whose key is exactly this headline, or none.
std::optional<QStringView> detailExplanation(QStringView headline);

} // namespace briefing
