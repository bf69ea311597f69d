/*
 * Holds every fixed text of the interests page as compile-time constants. Each is a
 * TwoLanguageText pair with the Japanese first and the English second, and widgets pick one side
 * with in(language) inside their setInputs. Only the step kickers are single QStringView values,
 * because they read the same in both languages. Nothing here changes at run time.
 */
#pragma once

#include "look/AppLanguage.h"

namespace briefing {

// Every text of the interests page and the parts only it shows, Japanese first. The
// topics, areas and details are the catalogue's.
struct InterestsTexts {
    static constexpr TwoLanguageText kBack{u"戻る", u"Back"};
    static constexpr TwoLanguageText kEyebrow{u"自分の好みを登録", u"SET YOUR INTERESTS"};
    // The embedded newline breaks the title onto two lines in both languages.
    static constexpr TwoLanguageText kTitle{u"気になるニュースを、\n先に届ける", u"Put the news you care about\nfirst."};
    static constexpr TwoLanguageText kDescription{u"ジャンルを選んでください。あとからいつでも変えられます。",
                                                  u"Choose topics you care about. You can change them anytime."};

    // The set-up card.
    static constexpr TwoLanguageText kSetupTitle{u"ニュースの準備", u"BRIEFING SETUP"};
    static constexpr TwoLanguageText kSetupLine{u"好みの設定と一緒に、ニュースの受け取り方も選べます。",
                                                u"Set up how you receive your morning briefing."};
    static constexpr TwoLanguageText kAllowNotifications{u"ニュースの通知を許可", u"Allow briefing notifications"};
    // PermissionSetupCard shows this in place of kAllowNotifications once notifications are on,
    // and it disables the button at the same time.
    static constexpr TwoLanguageText kNotificationsEnabled{u"通知を許可済み", u"Notifications enabled"};
    static constexpr TwoLanguageText kShowWeather{u"現在地の天気を表示", u"Show local weather"};
    // The weather button's counterpart of kNotificationsEnabled; it replaces kShowWeather.
    static constexpr TwoLanguageText kWeatherEnabled{u"天気表示を許可済み", u"Weather enabled"};
    static constexpr TwoLanguageText kSetupNote{
        u"どちらもデモ操作です。通知・位置情報は取得も保存もされません。",
        u"Both are demo controls. No notifications or location data are collected or saved."};

    // The plan note.
    static constexpr TwoLanguageText kPlanNoteFree{
        u"Corvalind+なら詳細設定は無制限です。制作中のデモ画面で内容を確認できます。",
        u"Corvalind+ gives you unlimited detailed preferences. Preview it in this demo."};
    // This is the counterpart of kPlanNoteFree for the Plus preview, just as kReturnToFree pairs
    // with kViewPlus.
    static constexpr TwoLanguageText kPlanNotePreview{u"Corvalind+の体験表示中です。詳細設定は無制限です。",
                                                      u"You are previewing Corvalind+ with unlimited detailed preferences."};
    static constexpr TwoLanguageText kViewPlus{u"Plusを見る", u"View Plus"};
    static constexpr TwoLanguageText kReturnToFree{u"Free表示に戻す", u"Return to Free view"};

    // The step guide and the steps; their kickers and numbers read the same in both
    // languages.
    static constexpr TwoLanguageText kTopicStep{u"ジャンル", u"Topic"};
    static constexpr TwoLanguageText kAreaStep{u"分野", u"Area"};
    static constexpr TwoLanguageText kDetailStep{u"詳しく", u"Detail"};
    // These are plain views rather than pairs, so the same text serves both languages. StepGuide
    // writes its own "1" to "3" numbers and does not read them.
    static constexpr QStringView kStep2 = u"STEP 2";
    static constexpr QStringView kStep3 = u"STEP 3";
    static constexpr TwoLanguageText kChooseArea{u"気になる分野を選ぶ", u"Choose an area"};
    static constexpr TwoLanguageText kOther{u"その他", u"Other"};
    static constexpr TwoLanguageText kChooseDetails{u"さらに詳しく選ぶ", u"Choose details"};
    // The label, placeholder and button of the own-name field that the "Other" area opens.
    static constexpr TwoLanguageText kEnterName{u"名前を入力", u"Enter a name"};
    static constexpr TwoLanguageText kNameHint{u"気になる分野の名前", u"Topic name"};
    static constexpr TwoLanguageText kAddName{u"この名前を詳細設定にする", u"Add this preference"};

    // The selection row: "Selected" before the count; %1 on a chip's close button is the
    // entry's label.
    static constexpr TwoLanguageText kSelected{u"選択中", u"Selected"};
    // RemovableChip::setEntry fills %1 with QString::arg and the chip's caption, so a chip
    // captioned "Sport" gets the tip "Remove Sport" in English.
    static constexpr TwoLanguageText kRemoveEntry{u"「%1」を削除", u"Remove %1"};

    // The Free-limit card and the limit sheet.
    static constexpr TwoLanguageText kFreeLimitReached{
        u"Freeで選べる詳細設定はここまでです。4個目からはCorvalind+で追加できます。",
        u"You have used all three Free detailed preferences. Add a fourth with Corvalind+."};
    // LimitSheet::setInputs reads these four texts: the title, the body, Close, and the caption of
    // the filled button.
    static constexpr TwoLanguageText kSheetTitle{u"＋ 詳細設定を追加", u"+ Add a detailed preference"};
    // The Free limit of three, and the fourth entry that goes beyond it, are written into this
    // text and into kFreeLimitReached in both languages. They are not taken from any constant, so
    // a change to the limit must be made here as well.
    static constexpr TwoLanguageText kSheetText{
        u"Freeでは詳細設定を3個選べます。4個目からは無制限で追加できます。",
        u"Free includes up to three detailed preferences. Add unlimited preferences from the fourth one onward."};
    static constexpr TwoLanguageText kClose{u"閉じる", u"Close"};
    // Both languages open with the same lock emoji, so the filled button looks the same in either.
    static constexpr TwoLanguageText kUnlimited{u"🔒 無制限はCorvalind+", u"🔒 Unlimited with Corvalind+"};

    // The "Other" hint.
    static constexpr TwoLanguageText kOtherHintTitle{u"ぴったりなものがない場合", u"Can’t find the right topic?"};
    // OtherHint shows this under kOtherHintTitle.
    static constexpr TwoLanguageText kOtherHintText{u"各ジャンル内の「その他」から、好きな名前を入力できます。",
                                                    u"Choose Other inside any topic and enter your own name."};

    static constexpr TwoLanguageText kViewNews{u"選んだ話題でニュースを見る", u"View news with these interests"};
    // This sits beside kViewNews as the way on that needs no selection.
    static constexpr TwoLanguageText kSkip{u"今は選ばず、ニュースを見る", u"Skip for now and view news"};
};

} // namespace briefing
