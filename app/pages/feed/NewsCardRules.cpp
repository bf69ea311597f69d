/*
 * Computes a card's two derived texts: its zero-padded number, and its details, which are the
 * summary with any matching explanation appended.
 */
#include "pages/feed/NewsCardRules.h"

#include "content/DetailExplanations.h"

namespace briefing {

QString cardNumberText(int number)
{
    // For example, 7 becomes "07" and 123 stays "123".
    return QString::number(number).rightJustified(2, QLatin1Char('0'));
}

QString detailText(QStringView headline, QStringView summary)
{
    const std::optional<QStringView> explanation = detailExplanation(headline);
    if (!explanation)
        return summary.toString();
    QString text;
    // One allocation covers the summary, the space and the explanation.
    text.reserve(summary.size() + 1 + explanation->size());
    text.append(summary);
    text.append(QLatin1Char(' '));
    text.append(*explanation);
    return text;
}

} // namespace briefing
