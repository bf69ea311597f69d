#pragma once

#include "look/AppLanguage.h"

namespace briefing {

// Every text of the Plus page, Japanese first; the features of the two plans are in
// their own table (PlanFeatures).
struct PlusTexts {
    static constexpr TwoLanguageText kBack{u"戻る", u"Back"};
    static constexpr TwoLanguageText kEyebrow{u"CORVALIND+　月300円", u"CORVALIND+ · ¥300/MONTH"};
    static constexpr TwoLanguageText kTitle{u"知りたいことを、\nもっと自分らしく。", u"Follow what matters,\nyour way."};
    // The plan names read the same in both languages.
    static constexpr QStringView kFreeName = u"Free";
    static constexpr TwoLanguageText kFreeTagline{u"毎朝のニュースを、必要な分だけ。", u"The essentials, every morning."};
    static constexpr TwoLanguageText kOpenPreview{u"Plusのニュースを開く（デモ）", u"Open the Plus briefing (Demo)"};
    static constexpr QStringView kPlusName = u"Corvalind+";
    static constexpr TwoLanguageText kPlusTagline{u"読み返しと、もっと細かい好み設定。",
                                                  u"More control and more ways to revisit stories."};
    static constexpr TwoLanguageText kNote{u"この画面はデモです。決済はまだ行いません。",
                                           u"This is a demo. No payment will be made."};
};

} // namespace briefing
