#pragma once

#include "look/AppLanguage.h"

namespace briefing {

// Every text of the feed page and the parts only it shows, Japanese first; the stories
// are in their own tables.
struct FeedTexts {
    // A fixed date and fixed counts: the briefing is demonstration content.
    static constexpr TwoLanguageText kEyebrowFree{u"8月30日の10本　・　約5分", u"10 STORIES · ABOUT 5 MIN"};
    static constexpr TwoLanguageText kEyebrowPreview{u"8月30日の20本　・　約5分", u"20 STORIES · ABOUT 5 MIN"};
    static constexpr TwoLanguageText kSettings{u"設定", u"Settings"};
    static constexpr TwoLanguageText kTitle{u"自分だけのニュースを、\n自分の形で5分で",
                                            u"Your news, your way.\nIn five minutes."};

    // The weather card, off and on.
    static constexpr TwoLanguageText kWeatherOffTitle{u"現在地の天気を表示", u"Show local weather"};
    static constexpr TwoLanguageText kWeatherOffText{
        u"位置情報を許可すると、ニュースの前に天気を表示します。デモ版では現在地を取得・保存しません。",
        u"Allow location to show weather before your briefing. This demo does not collect or save your location."};
    static constexpr TwoLanguageText kAllowWeather{u"許可する", u"Allow"};
    static constexpr TwoLanguageText kWeatherOnTitle{u"現在地の天気　晴れ 26℃", u"Local weather · Sunny 26°C"};
    static constexpr TwoLanguageText kWeatherOnText{u"外出前は水分補給を。デモ表示です。",
                                                    u"Stay hydrated before heading out. Demo display."};

    // The notification tile, off and on.
    static constexpr TwoLanguageText kNotificationsOffTitle{u"モーニングニュースの通知を許可する",
                                                            u"Enable morning briefing notifications"};
    static constexpr TwoLanguageText kNotificationsOffText{u"朝6時にモーニングニュースが届くよう、通知を許可します",
                                                           u"Allow notifications for the 6:00 AM briefing"};
    static constexpr TwoLanguageText kNotificationsOnTitle{u"通知を許可しました", u"Notifications enabled"};
    static constexpr TwoLanguageText kNotificationsOnText{u"本番版では朝6時にモーニングニュースを届けます",
                                                          u"The full app will deliver your briefing at 6:00 AM"};

    // A news card's own words; "%1" is the source's name.
    static constexpr TwoLanguageText kDetails{u"詳しく", u"DETAILS"};
    static constexpr TwoLanguageText kKeyPoint{u"これだけわかればOK", u"THE KEY POINT"};
    static constexpr TwoLanguageText kSource{u"出典: %1", u"Source: %1"};

    // The invitation to the Plus page; its kicker reads the same in both languages.
    static constexpr QStringView kInvitationKicker = u"Corvalind+";
    static constexpr TwoLanguageText kInvitationTitle{u"もっと深く、自分のために", u"Go deeper, your way"};
    static constexpr TwoLanguageText kInvitationHeading{u"詳細設定を追加", u"Add detailed preferences"};
    static constexpr TwoLanguageText kInvitationText{
        u"詳細設定は3個まで無料。4個目以降の無制限設定・3日間の振り返り・記事保存はCorvalind+です。制作中のデモとして内容を確認できます。",
        u"Free includes three detailed preferences. Corvalind+ adds unlimited preferences, a three-day recap, and saved "
        u"stories."};
    static constexpr TwoLanguageText kExplorePlus{u"Corvalind+の内容を見る", u"Explore Corvalind+"};
};

} // namespace briefing
