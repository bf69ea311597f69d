/*
 * Holds the demonstration stories as constant tables in pairs, one Japanese and one English, and
 * hands out a whole table as a span chosen by the display language. Each pair is kept in step by
 * hand: the same ids in the same order, with only the words translated. The spans point into
 * static storage, so callers may keep them for the whole run, and nothing is allocated or copied.
 */
#include "content/StoryTables.h"

namespace briefing {

namespace {

// Each item: id, category, headline, summary, source.

constexpr NewsItem kEssentialJa[] = {
    {u"01", u"社会", u"福井で記録的大雨　雨が弱まっても土砂災害に警戒", u"福井では雨の後も土砂災害への警戒が続いています。",
     u"気象庁"},
    {u"02", u"経済", u"政府がガソリン価格を抑える補助の継続方針を発表",
     u"政府は家計と物流への影響を抑えるため、補助を続ける方針です。", u"経済産業省"},
    {u"03", u"AI・PC", u"国内企業がAI向け半導体の生産設備へ投資", u"国内企業はAI需要の拡大を見込み、生産設備への投資を進めます。",
     u"企業発表"},
    {u"04", u"教育", u"米国が留学ビザの新しい運用ルールを発表",
     u"米国は留学生向けビザの運用を更新し、対象者へ確認を呼びかけています。", u"在外公館"},
    {u"05", u"海外", u"ガザで空爆　当事者の発表と確認済み情報を分けて報道",
     u"現地当局と軍の発表には違いがあり、確認できた情報が整理されています。", u"報道各社"},
};

// English twin of the five essential stories. Each row here must keep the same id and place as its
// Japanese row, since the display shows whichever table the language picks.
constexpr NewsItem kEssentialEn[] = {
    {u"01", u"Society", u"Record rainfall hits Fukui as landslide risk continues",
     u"Authorities continue to warn of landslides even after the rain eases.", u"Japan Meteorological Agency"},
    {u"02", u"Economy", u"Government plans to continue fuel-price subsidies",
     u"The government plans to keep support in place to reduce pressure on households and logistics.",
     u"Ministry of Economy, Trade and Industry"},
    {u"03", u"AI & Tech", u"Japanese companies invest in AI chip production",
     u"Domestic companies are expanding production capacity as demand for AI hardware grows.", u"Company announcements"},
    {u"04", u"Education", u"United States announces updated student visa rules",
     u"The United States has updated its student visa procedures and asked applicants to review the changes.",
     u"Consular announcement"},
    {u"05", u"World", u"Airstrike reported in Gaza as differing claims are separated from verified facts",
     u"Reports from local authorities and the military differ, so confirmed facts are presented separately.",
     u"News organizations"},
};

// The two extra essential stories have no detail explanation. The Japanese headlines of the
// essential, for-you and discovery tables do have one, and their exact text, ideographic spaces
// included, is the lookup key. Editing one of those headlines therefore loses its explanation
// unless the key is changed with it.
constexpr NewsItem kExtraEssentialJa[] = {
    {u"06", u"暮らし", u"電力会社が節電の呼びかけを開始　夕方の使用量に注意",
     u"電力会社は需要が高まる時間帯を案内し、無理のない節電への協力を呼びかけました。"
     u"家庭ではエアコンを適切に使いながら、不要な照明などを見直すことができます。",
     u"電力会社"},
    {u"07", u"交通", u"鉄道各社が週末の運行情報を更新　混雑する時間帯を案内",
     u"鉄道各社は工事やイベントに伴う混雑の見込みを発表しました。"
     u"移動前に公式の運行情報を確認すると、迂回や時間の調整がしやすくなります。",
     u"鉄道各社"},
};

// Each summary is two literals that the compiler joins. The English first part ends with a space
// so the two sentences do not run together; the Japanese needs none after its full stop.
constexpr NewsItem kExtraEssentialEn[] = {
    {u"06", u"Everyday life", u"Power companies ask for practical energy saving during evening demand",
     u"Power companies highlighted the busiest periods and asked for reasonable conservation. "
     u"Households can keep cooling safe while reducing unnecessary lighting and other use.",
     u"Power companies"},
    {u"07", u"Transport", u"Rail operators update weekend service information and expected busy periods",
     u"Rail operators shared expected crowding related to works and events. "
     u"Checking official service updates before traveling can make it easier to adjust your route or timing.",
     u"Rail operators"},
};

// Story 08 is about a fictional player, 早瀬蒼真 (Soma Hayase).
constexpr NewsItem kForYouJa[] = {
    {u"06", u"ゲーム", u"世界のゲーム展示会が開幕　各社が新作を発表",
     u"ゲーム各社は発売予定の新作や開発中タイトルを紹介しました。", u"公式発表"},
    {u"07", u"AI・PC", u"AI企業が新しい文章生成モデルを公開", u"AI企業は文章作成を支援する新モデルを公開しました。", u"企業発表"},
    {u"08", u"スポーツ", u"早瀬蒼真が試合に出場　チームの得点に貢献", u"早瀬蒼真は打者として出場し、チームの攻撃に貢献しました。",
     u"MLB公式"},
    {u"09", u"エンタメ", u"人気アニメの公式配信が開始　期間限定で公開", u"制作会社は人気作品の公式配信を期間限定で始めました。",
     u"作品公式"},
    {u"10", u"お金・将来", u"東京の物価が前年より上昇　家計への影響が続く",
     u"東京都区部の物価は前年を上回り、生活費への影響が続いています。", u"総務省"},
    {u"11", u"暮らし", u"自治体が防災情報の確認方法を案内",
     u"自治体は避難情報を公式サイトや防災アプリで確認するよう案内しました。", u"自治体発表"},
    {u"12", u"ゲーム", u"国内ゲーム会社が新作の発売日を発表", u"ゲーム会社は開発中だった新作の発売日を正式に発表しました。",
     u"メーカー公式"},
    {u"13", u"AI・PC", u"パソコン向けOSの更新版が提供開始", u"OS提供会社は安全性と使いやすさを改善した更新版を公開しました。",
     u"提供会社公式"},
};

// The Japanese categories of the for-you pair are spelled exactly as the interest catalogue's six
// topic keys, in catalogue order, with the first two repeated at the end. The English categories
// use their own words, for example "Money" where the catalogue label reads "Money & Future".
constexpr NewsItem kForYouEn[] = {
    {u"06", u"Games", u"Global game expo opens with new titles from major studios",
     u"Game companies introduced upcoming releases and projects still in development.", u"Official announcements"},
    {u"07", u"AI & Tech", u"AI company releases a new text-generation model",
     u"The company released a model designed to support writing and research tasks.", u"Company announcement"},
    {u"08", u"Sports", u"Soma Hayase plays and contributes to his team’s scoring",
     u"Hayase appeared as a hitter and helped create scoring opportunities.", u"MLB"},
    {u"09", u"Entertainment", u"Official streaming begins for a popular anime series",
     u"The production team started a limited-time official stream of the series.", u"Official series account"},
    {u"10", u"Money", u"Tokyo prices rise from last year as household pressure continues",
     u"Consumer prices in central Tokyo remain above last year’s level.", u"Statistics Bureau of Japan"},
    {u"11", u"Life", u"Local governments explain how to check emergency alerts",
     u"Residents are being asked to use official websites and disaster apps for evacuation information.",
     u"Local government announcements"},
    {u"12", u"Games", u"Japanese studio announces release date for a new game",
     u"The studio formally confirmed the release date for its upcoming title.", u"Publisher announcement"},
    {u"13", u"AI & Tech", u"Operating-system update rolls out for personal computers",
     u"The provider released an update focused on security and usability.", u"Provider announcement"},
};

// Discovery ids run from 16 to 20, so no table here uses 14 or 15. Its categories lie outside the
// interest topics.
constexpr NewsItem kDiscoveryJa[] = {
    {u"16", u"科学", u"NASAが新しい宇宙望遠鏡を打ち上げ　観測を開始", u"NASAは新望遠鏡を打ち上げ、宇宙の観測を始めました。",
     u"NASA"},
    {u"17", u"文化", u"博物館が歴史資料の特別展示を開始", u"博物館は新たに確認された資料を含む特別展示を始めました。",
     u"博物館公式"},
    {u"18", u"環境", u"研究チームが海洋ごみの調査結果を発表", u"研究チームは国内沿岸で実施した海洋ごみ調査の結果を公表しました。",
     u"研究機関"},
    {u"19", u"地域", u"地方鉄道が新しい観光列車の運行を開始", u"鉄道会社は地域の観光地を結ぶ新しい列車の運行を始めました。",
     u"鉄道会社"},
    {u"20", u"健康", u"専門機関が暑い日の体調管理を呼びかけ",
     u"専門機関は水分補給と休憩を取り、熱中症を防ぐよう呼びかけています。", u"厚生労働省"},
};

// The typographic apostrophes in these strings, as in Japan’s, are part of the shown text;
// swapping them for straight quotes changes what the reader sees.
constexpr NewsItem kDiscoveryEn[] = {
    {u"16", u"Science", u"NASA launches a new space telescope and begins observations",
     u"NASA launched the telescope and started its first observation program.", u"NASA"},
    {u"17", u"Culture", u"Museum opens a special exhibition of historical materials",
     u"The exhibition includes historical materials that were recently verified.", u"Museum announcement"},
    {u"18", u"Environment", u"Research team publishes results of a marine-waste survey",
     u"The team released findings from a survey conducted along Japan’s coastline.", u"Research institute"},
    {u"19", u"Local", u"Regional railway begins operating a new sightseeing train",
     u"The train connects several tourism destinations in the region.", u"Railway company"},
    {u"20", u"Health", u"Health officials urge precautions during hot weather",
     u"Officials recommend regular hydration and rest to prevent heat-related illness.",
     u"Ministry of Health, Labour and Welfare"},
};

// Both arrays are taken by reference with the same N, so a pair of unequal length fails to
// compile. A row added to one language alone is therefore caught at build time.
template<std::size_t N>
std::span<const NewsItem> pick(AppLanguage language, const NewsItem (&ja)[N], const NewsItem (&en)[N])
{
    // Only ja picks the Japanese array; the other value of the enumeration takes the English one.
    return language == AppLanguage::ja ? std::span<const NewsItem>(ja) : std::span<const NewsItem>(en);
}

} // namespace

// Each accessor returns a new span over the same static array on every call. Two calls for the
// same language therefore share one data pointer.
std::span<const NewsItem> essentialStories(AppLanguage language)
{
    return pick(language, kEssentialJa, kEssentialEn);
}

std::span<const NewsItem> extraEssentialStories(AppLanguage language)
{
    return pick(language, kExtraEssentialJa, kExtraEssentialEn);
}

std::span<const NewsItem> forYouStories(AppLanguage language)
{
    return pick(language, kForYouJa, kForYouEn);
}

// The discovery pair is returned whole, like the others; callers count or slice it through the
// span.
std::span<const NewsItem> discoveryStories(AppLanguage language)
{
    return pick(language, kDiscoveryJa, kDiscoveryEn);
}

} // namespace briefing
