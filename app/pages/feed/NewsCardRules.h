#pragma once

#include <QString>
#include <QStringView>

namespace briefing {

// A card's number as shown: at least two digits ("01", "09", "10", "16"); longer
// numbers unchanged.
QString cardNumberText(int number);

// A card's details: the summary, followed by one blank and the explanation when the
// headline is exactly a key of detailExplanations.
QString detailText(QStringView headline, QStringView summary);

} // namespace briefing
