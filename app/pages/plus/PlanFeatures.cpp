#include "pages/plus/PlanFeatures.h"

namespace briefing {

namespace {

constexpr PlanFeature kFree[] = {
    {"毎朝ニュース", "Daily morning briefing"},
    {"大カテゴリ選択", "Main topic selection"},
    {"詳細設定 3個まで", "Up to 3 detailed preferences"},
    {"当日ニュース", "Today’s stories"},
    {"出典名表示", "Source names"},
};

constexpr PlanFeature kPlus[] = {
    {"毎朝20本（共通7・好み8・発見5）", "20 stories each morning (7 essential, 8 for you, 5 discovery)"},
    {"詳細設定 無制限", "Unlimited detailed preferences"},
    {"3日間の振り返り", "Three-day recap"},
    {"過去1か月以内の記事保存", "Save stories for up to one month"},
    {"元記事リンクへアクセス", "Open original article links"},
};

} // namespace

const std::span<const PlanFeature> kFreePlanFeatures{kFree};
const std::span<const PlanFeature> kPlusPlanFeatures{kPlus};

QStringList featureTexts(std::span<const PlanFeature> features, AppLanguage language)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(features.size()));
    for (const PlanFeature& feature : features)
        texts << QString::fromUtf8(language == AppLanguage::ja ? feature.japanese : feature.english);
    return texts;
}

} // namespace briefing
