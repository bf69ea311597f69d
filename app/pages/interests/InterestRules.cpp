/*
 * Trims own names, tests the Free limit on detailed preferences and builds the line that counts
 * them.
 */
#include "pages/interests/InterestRules.h"

#include "pages/interests/InterestsTexts.h"

namespace briefing {

bool isOwnNameBlank(char16_t c)
{
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000
           || c == 0xFEFF;
}

QString trimOwnName(const QString& text)
{
    // Every character of the list lies in the basic plane, so UTF-16 units suffice: a
    // surrogate never matches.
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Example: two leading blanks and one trailing no-break blank leave begin at 2 and end at size
    // minus 1. A text of only blanks ends with begin equal to end and yields an empty string.
    while (begin < end && isOwnNameBlank(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isOwnNameBlank(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

bool freeLimitReached(bool isPlusPreview, qsizetype detailCount)
{
    // Example: Free with 3 details gives true; the preview gives false at any count.
    return !isPlusPreview && detailCount >= kFreeDetailLimit;
}

QString selectionCountText(AppLanguage language, qsizetype detailCount, bool isPlusPreview)
{
    const QString count = QString::number(detailCount);
    const QString limit = isPlusPreview ? QStringLiteral(" / ∞") : QStringLiteral("/%1").arg(kFreeDetailLimit);
    return InterestsTexts::kSelected.in(language) + QLatin1Char(' ') + count + limit;
}

} // namespace briefing
