/*
 * Holds the feature lines of the two plans as constant tables, and turns one table into display
 * strings for a given language.
 */
#include "pages/plus/PlanFeatures.h"

namespace briefing {

namespace {

constexpr TwoLanguageText kFree[] = {
    {u"毎朝ニュース", u"Daily morning briefing"},
    {u"大カテゴリ選択", u"Main topic selection"},
    {u"詳細設定 3個まで", u"Up to 3 detailed preferences"},
    {u"当日ニュース", u"Today’s stories"},
    {u"出典名表示", u"Source names"},
};

constexpr TwoLanguageText kPlus[] = {
    {u"毎朝20本（共通7・好み8・発見5）", u"20 stories each morning (7 essential, 8 for you, 5 discovery)"},
    {u"詳細設定 無制限", u"Unlimited detailed preferences"},
    {u"3日間の振り返り", u"Three-day recap"},
    {u"過去1か月以内の記事保存", u"Save stories for up to one month"},
    {u"元記事リンクへアクセス", u"Open original article links"},
};

} // namespace

// Spans over the anonymous arrays, so callers get the entries and their count without the arrays
// themselves.
const std::span<const TwoLanguageText> kFreePlanFeatures{kFree};
const std::span<const TwoLanguageText> kPlusPlanFeatures{kPlus};

// Keeps table order, one string per entry; an empty span gives an empty list.
QStringList featureTexts(std::span<const TwoLanguageText> features, AppLanguage language)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(features.size()));
    for (const TwoLanguageText& feature : features)
        texts << feature.in(language);
    return texts;
}

} // namespace briefing
