#pragma once

#include "look/AppLanguage.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace briefing {

// The fixed vocabulary of the interests page. Keys are the Japanese texts, compared
// exactly; a few details are Latin-script names that read the same in both languages
// and so have no English label.

struct InterestTopicAreas {
    std::u16string_view topic;
    std::array<std::u16string_view, 3> areas;
};

struct InterestAreaDetails {
    std::u16string_view area;
    std::array<std::u16string_view, 3> details;
};

struct InterestLabel {
    std::u16string_view key;
    std::u16string_view english;
};

inline constexpr std::array<std::u16string_view, 6> interestGenres{
    u"ゲーム", u"AI・PC", u"スポーツ", u"エンタメ", u"お金・将来", u"暮らし",
};

inline constexpr std::array<InterestTopicAreas, 6> interestAreas{{
    {u"ゲーム", {u"家庭用ゲーム", u"PCゲーム", u"スマホゲーム"}},
    {u"AI・PC", {u"生成AI", u"パソコン", u"プログラミング"}},
    {u"スポーツ", {u"野球", u"サッカー", u"バスケットボール"}},
    {u"エンタメ", {u"映画", u"アニメ・漫画", u"音楽"}},
    {u"お金・将来", {u"物価", u"投資・貯金", u"仕事・進路"}},
    {u"暮らし", {u"健康", u"防災", u"生活情報"}},
}};

// "日本代表" stands under both サッカー and バスケットボール: one key, one selection.
inline constexpr std::array<InterestAreaDetails, 18> interestDetails{{
    {u"家庭用ゲーム", {u"Nintendo Switch", u"PlayStation", u"新作ゲーム"}},
    {u"PCゲーム", {u"Steam", u"FPS", u"シミュレーション"}},
    {u"スマホゲーム", {u"新作アプリ", u"アップデート", u"eスポーツ"}},
    {u"生成AI", {u"ChatGPT", u"画像生成AI", u"AIニュース"}},
    {u"パソコン", {u"Windows", u"Mac", u"PCパーツ"}},
    {u"プログラミング", {u"Cross-platform UI", u"Web開発", u"開発ツール"}},
    {u"野球", {u"プロ野球", u"MLB", u"高校野球"}},
    {u"サッカー", {u"Jリーグ", u"海外サッカー", u"日本代表"}},
    {u"バスケットボール", {u"Bリーグ", u"NBA", u"日本代表"}},
    {u"映画", {u"邦画", u"洋画", u"配信作品"}},
    {u"アニメ・漫画", {u"新作アニメ", u"漫画", u"声優"}},
    {u"音楽", {u"国内音楽", u"海外音楽", u"ライブ"}},
    {u"物価", {u"食品価格", u"ガソリン", u"電気代"}},
    {u"投資・貯金", {u"株式", u"NISA", u"家計"}},
    {u"仕事・進路", {u"就職", u"学び", u"働き方"}},
    {u"健康", {u"医療", u"運動", u"食生活"}},
    {u"防災", {u"地震", u"大雨", u"避難情報"}},
    {u"生活情報", {u"交通", u"制度", u"買い物"}},
}};

// Topics, then each topic's areas with their details, in catalogue order.
inline constexpr std::array<InterestLabel, 66> interestLabels{{
    {u"ゲーム", u"Games"},
    {u"AI・PC", u"AI & Tech"},
    {u"スポーツ", u"Sports"},
    {u"エンタメ", u"Entertainment"},
    {u"お金・将来", u"Money & Future"},
    {u"暮らし", u"Life"},

    {u"家庭用ゲーム", u"Console games"},
    {u"新作ゲーム", u"New releases"},
    {u"PCゲーム", u"PC games"},
    {u"シミュレーション", u"Simulation"},
    {u"スマホゲーム", u"Mobile games"},
    {u"新作アプリ", u"New apps"},
    {u"アップデート", u"Updates"},
    {u"eスポーツ", u"Esports"},

    {u"生成AI", u"Generative AI"},
    {u"画像生成AI", u"Image AI"},
    {u"AIニュース", u"AI news"},
    {u"パソコン", u"Computers"},
    {u"PCパーツ", u"PC hardware"},
    {u"プログラミング", u"Programming"},
    {u"Web開発", u"Web development"},
    {u"開発ツール", u"Developer tools"},

    {u"野球", u"Baseball"},
    {u"プロ野球", u"Pro baseball"},
    {u"高校野球", u"High school baseball"},
    {u"サッカー", u"Soccer"},
    {u"Jリーグ", u"J.League"},
    {u"海外サッカー", u"International soccer"},
    {u"日本代表", u"Japan national team"},
    {u"バスケットボール", u"Basketball"},
    {u"Bリーグ", u"B.League"},

    {u"映画", u"Movies"},
    {u"邦画", u"Japanese films"},
    {u"洋画", u"International films"},
    {u"配信作品", u"Streaming"},
    {u"アニメ・漫画", u"Anime & Manga"},
    {u"新作アニメ", u"New anime"},
    {u"漫画", u"Manga"},
    {u"声優", u"Voice actors"},
    {u"音楽", u"Music"},
    {u"国内音楽", u"Japanese music"},
    {u"海外音楽", u"International music"},
    {u"ライブ", u"Live shows"},

    {u"物価", u"Prices"},
    {u"食品価格", u"Food prices"},
    {u"ガソリン", u"Gas prices"},
    {u"電気代", u"Electricity bills"},
    {u"投資・貯金", u"Investing & Saving"},
    {u"株式", u"Stocks"},
    {u"家計", u"Household budget"},
    {u"仕事・進路", u"Career"},
    {u"就職", u"Jobs"},
    {u"学び", u"Learning"},
    {u"働き方", u"Work styles"},

    {u"健康", u"Health"},
    {u"医療", u"Healthcare"},
    {u"運動", u"Fitness"},
    {u"食生活", u"Nutrition"},
    {u"防災", u"Disaster readiness"},
    {u"地震", u"Earthquakes"},
    {u"大雨", u"Heavy rain"},
    {u"避難情報", u"Evacuation alerts"},
    {u"生活情報", u"Daily life"},
    {u"交通", u"Transport"},
    {u"制度", u"Public services"},
    {u"買い物", u"Shopping"},
}};

inline QString catalogueText(std::u16string_view text)
{
    return QStringView(text).toString();
}

// The six topic keys in their fixed order.
QStringList interestTopics();
// The three areas of a topic key, or none for a text that is not one.
QStringList areasOfTopic(QStringView topic);
// The three details of an area key, or none for a text that is not one.
QStringList detailsOfArea(QStringView area);
// The English label of a key, when it has one.
std::optional<QString> englishLabel(QStringView key);
// The text to show for a key: the key itself in Japanese; in English its label, or
// the key unchanged when it has none (an own name that is not a key included).
QString interestLabel(AppLanguage language, const QString& key);

} // namespace briefing
