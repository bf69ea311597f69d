/*
 * Holds every string of the settings page and its current-plan card as compile-time constants.
 * Each TwoLanguageText is resolved with in(language) each time the page refreshes.
 */
#pragma once

#include "look/AppLanguage.h"

namespace briefing {

// Every text of the settings page and its current-plan card, Japanese first.
struct SettingsTexts {
    static constexpr TwoLanguageText kBack{u"ニュースに戻る", u"Back to briefing"};
    static constexpr TwoLanguageText kEyebrow{u"設定", u"SETTINGS"};
    // The line break splits the hero title into two lines in both languages.
    static constexpr TwoLanguageText kTitle{u"自分に合う形へ、\nいつでも変更。", u"Make Corvalind yours,\nanytime."};
    static constexpr TwoLanguageText kDescription{
        u"言語やプランをここから確認・変更できます。デモ版では端末に保存されません。",
        u"Review or change your language and plan here. Demo settings are not saved to your device."};

    static constexpr TwoLanguageText kPreferencesLabel{u"ニュースの好み", u"News preferences"};
    static constexpr TwoLanguageText kPreferencesNote{u"優先して読みたい話題を変更できます。",
                                                      u"Change the topics you want to see first."};
    static constexpr TwoLanguageText kChangeInterests{u"興味を変更する", u"Change interests"};

    // Used both as the language card's label and as the selector's accessible name.
    static constexpr TwoLanguageText kDisplayLanguage{u"表示言語", u"Display language"};

    static constexpr TwoLanguageText kCurrentPlan{u"現在のプラン", u"Current plan"};
    // The plan's name follows the preview flag alone: it reads the same in both languages.
    static constexpr QStringView kPlusPlanName = u"Corvalind+（デモ）";
    // Read through toString, not in(), since it has a single form.
    static constexpr QStringView kFreePlanName = u"Free";
    static constexpr TwoLanguageText kPlusPlanDescription{u"Plusのニュースを表示中です。これは決済を行わない体験用表示です。",
                                                          u"You are viewing the Plus briefing. This is a payment-free preview."};
    // Shown when not previewing, and chosen by the same flag as kFreePlanName.
    static constexpr TwoLanguageText kFreePlanDescription{u"詳細設定は3個まで。決済は行われません。",
                                                          u"Includes up to three detailed preferences. No payment is made."};
    static constexpr TwoLanguageText kComparePlans{u"プランを比較する", u"Compare plans"};
    // Caption of the button that CurrentPlanCard shows only while previewing.
    static constexpr TwoLanguageText kReturnToFree{u"Free表示に戻す", u"Return to Free view"};

    // Caption of the logout button, set again on every refresh.
    static constexpr TwoLanguageText kLogout{u"ログアウト", u"Log out"};
};

} // namespace briefing
