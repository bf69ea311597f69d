/*
 * Runs the feed page inside the whole app. It checks the texts, story groups and numbering for the
 * free and preview plans, the invitation after the stories, the switch back to the free view, a
 * language change made on the settings page, and the weather and notification tiles across logout,
 * login and restart. FeedInTheShell adds lookups on the feed page by object name, while
 * shownGroups, numbersFrom and headlinesOf come from FeedReading.h. State changes go through
 * edit() or clicks, followed by settle(). FeedWithAReader seeds the auth and document fakes before
 * start(), so the app comes up on the feed with a signed-in reader.
 */
#include "FeedReading.h"
#include "app/shell/ShellFixture.h"
#include "content/StoryTables.h"
#include "look/LanguageSelector.h"
#include "look/SectionTitle.h"
#include "pages/feed/NotificationTile.h"
#include "support/Unhandled.h"

#include <support/TextPrinting.h>

#include <QCborArray>
#include <QLabel>
#include <QPushButton>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

class FeedInTheShell : public ShellFixture {
protected:
    QWidget* feed() const { return page(Screen::feed); }

    // An ASSERT in a void helper returns from the helper only, so the test keeps running after a
    // failed press. settle() lets the click's effects land before the caller checks anything.
    void press(const char* name)
    {
        ASSERT_TRUE(cv::test::click(control(name))) << name << " is missing, hidden or disabled";
        settle();
    }

    QString label(const char* name) const
    {
        const auto* found = cv::test::findByName<QLabel>(feed(), QString::fromLatin1(name));
        // A missing label yields a placeholder that names it, so the failing comparison says which
        // label was absent instead of dereferencing null.
        return found ? found->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }

    bool shown(const char* name) const
    {
        const auto* found = cv::test::findByName<QWidget>(feed(), QString::fromLatin1(name));
        // Visibility is judged relative to the feed page, so it does not depend on whether that
        // page is the current screen.
        return found && found->isVisibleTo(feed());
    }

    // The invitation's heading and card, when shown, and whether both follow the last card.
    bool invitationFollowsTheLastCard() const
    {
        auto* title = cv::test::findByName<briefing::SectionTitle>(feed(), QStringLiteral("feed-invitation-title"));
        QWidget* card = control("feed-explore-plus")->parentWidget();
        // A hidden heading or card fails the check, so callers that expect true also prove that
        // both are shown.
        if (!title->isVisibleTo(feed()) || !card->isVisibleTo(feed()))
            return false;
        // This holds the lowest bottom edge among the visible cards, in feed coordinates. With no
        // visible card it stays 0, and only the order of the title and card matters.
        int lastCardBottom = 0;
        for (briefing::NewsCard* news : feed()->findChildren<briefing::NewsCard*>()) {
            if (news->isVisibleTo(feed()))
                lastCardBottom = std::max(lastCardBottom, news->mapTo(feed(), QPoint(0, news->height())).y());
        }
        const int titleTop = title->mapTo(feed(), QPoint(0, 0)).y();
        // The heading may touch the last card's bottom, but the card must start strictly below the
        // heading's top.
        return titleTop >= lastCardBottom && card->mapTo(feed(), QPoint(0, 0)).y() > titleTop;
    }
};

TEST_F(FeedInTheShell, FreeViewInEnglish)
{
    edit([](auto& s) { s.language = AppLanguage::en; });
    goTo(Screen::feed);
    EXPECT_EQ(label("feed-eyebrow"), QStringLiteral("10 STORIES · ABOUT 5 MIN"));
    EXPECT_EQ(label("feed-title"), QStringLiteral("Your news, your way.\nIn five minutes."));
    EXPECT_EQ(control("feed-settings")->toolTip(), QStringLiteral("Settings"));
    EXPECT_FALSE(shown("plan-preview-pill"));

    // The free view shows ten stories in three groups, numbered 1–5, 6–8 and 9–10. These are every
    // essential story, the first three for-you stories and two discovery stories.
    const std::vector<ShownGroup> groups = shownGroups(feed());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].numbers, numbersFrom(1, 5));
    EXPECT_EQ(groups[1].numbers, numbersFrom(6, 8));
    EXPECT_EQ(groups[2].numbers, numbersFrom(9, 10));
    EXPECT_EQ(groups[0].headlines, headlinesOf(briefing::essentialStories(AppLanguage::en)));
    EXPECT_EQ(groups[1].headlines, headlinesOf(briefing::forYouStories(AppLanguage::en).first(3)));
    // Discovery ids 16 and 17, numbered 09 and 10.
    EXPECT_EQ(groups[2].headlines, (QStringList{"NASA launches a new space telescope and begins observations",
                                                "Museum opens a special exhibition of historical materials"}));

    EXPECT_TRUE(invitationFollowsTheLastCard());
    EXPECT_TRUE(cv::test::showsText(feed(), QStringLiteral("Corvalind+")));
    EXPECT_TRUE(cv::test::showsText(feed(), QStringLiteral("Go deeper, your way")));
    EXPECT_EQ(label("feed-invitation-heading"), QStringLiteral("Add detailed preferences"));
    EXPECT_EQ(label("feed-invitation-text"), QStringLiteral("Free includes three detailed preferences. Corvalind+ adds unlimited "
                                                            "preferences, a three-day recap, and saved stories."));
    EXPECT_EQ(cv::test::caption(control("feed-explore-plus")), QStringLiteral("Explore Corvalind+"));
}

TEST_F(FeedInTheShell, PreviewInJapanese)
{
    // Preview shows twenty stories, grouped as 1–7 (essential plus extra essential), 8–15 (all
    // for-you) and 16–20 (all discovery), with the invitation hidden.
    edit([](auto& s) { s.isPlusPreview = true; });
    goTo(Screen::feed);
    EXPECT_EQ(label("feed-eyebrow"), QStringLiteral("8月30日の20本　・　約5分"));
    EXPECT_EQ(label("feed-title"), QStringLiteral("自分だけのニュースを、\n自分の形で5分で"));
    EXPECT_EQ(control("feed-settings")->toolTip(), QStringLiteral("設定"));
    EXPECT_EQ(control("feed-settings")->accessibleName(), QStringLiteral("設定"));
    EXPECT_TRUE(shown("plan-preview-pill"));
    EXPECT_TRUE(cv::test::showsText(feed(), QStringLiteral("Corvalind+を体験中　詳細設定は無制限です")));
    ASSERT_TRUE(control("preview-pill-free-view")->isVisibleTo(feed()));
    EXPECT_EQ(cv::test::caption(control("preview-pill-free-view")), QStringLiteral("Freeに戻す"));

    const std::vector<ShownGroup> groups = shownGroups(feed());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].numbers, numbersFrom(1, 7));
    EXPECT_EQ(groups[1].numbers, numbersFrom(8, 15));
    EXPECT_EQ(groups[2].numbers, numbersFrom(16, 20));
    EXPECT_EQ(groups[0].headlines, headlinesOf(briefing::essentialStories(AppLanguage::ja))
                                       + headlinesOf(briefing::extraEssentialStories(AppLanguage::ja)));
    EXPECT_EQ(groups[1].headlines, headlinesOf(briefing::forYouStories(AppLanguage::ja)));
    EXPECT_EQ(groups[2].headlines, headlinesOf(briefing::discoveryStories(AppLanguage::ja)));

    EXPECT_FALSE(shown("feed-invitation-title"));
    EXPECT_FALSE(control("feed-explore-plus")->isVisibleTo(feed()));
}

// There is no edit() here, so the fixture's default language, Japanese, applies, and the free view
// counts ten stories.
TEST_F(FeedInTheShell, TheJapaneseFreeViewNamesTheSameDate)
{
    goTo(Screen::feed);
    EXPECT_EQ(label("feed-eyebrow"), QStringLiteral("8月30日の10本　・　約5分"));
    EXPECT_EQ(label("feed-invitation-heading"), QStringLiteral("詳細設定を追加"));
    EXPECT_EQ(label("feed-invitation-text"),
              QStringLiteral("詳細設定は3個まで無料。4個目以降の無制限設定・3日間の振り返り・記事保存はCorvalind+です。"
                             "制作中のデモとして内容を確認できます。"));
    EXPECT_TRUE(cv::test::showsText(feed(), QStringLiteral("もっと深く、自分のために")));
    EXPECT_EQ(cv::test::caption(control("feed-explore-plus")), QStringLiteral("Corvalind+の内容を見る"));
}

TEST_F(FeedInTheShell, FreeViewOnThePillShowsTenStoriesAtOnceAndSavesNothing)
{
    edit([](auto& s) { s.isPlusPreview = true; });
    goTo(Screen::feed);
    // The pill's free-view button turns preview off in place. The page stays on the feed, and the
    // ten-story layout and the invitation come back.
    press("preview-pill-free-view");
    EXPECT_FALSE(state().isPlusPreview());
    EXPECT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    EXPECT_EQ(label("feed-eyebrow"), QStringLiteral("8月30日の10本　・　約5分"));
    const std::vector<ShownGroup> groups = shownGroups(feed());
    EXPECT_EQ(groups[0].numbers, numbersFrom(1, 5));
    EXPECT_EQ(groups[1].numbers, numbersFrom(6, 8));
    EXPECT_EQ(groups[2].numbers, numbersFrom(9, 10));
    EXPECT_FALSE(shown("plan-preview-pill"));
    EXPECT_TRUE(invitationFollowsTheLastCard());
    // No document was written, so the switch is not saved.
    EXPECT_TRUE(documents.writes().empty());
}

TEST_F(FeedInTheShell, ALanguageChangeOnTheSettingsPageRelabelsEveryCardAndKeepsTheNumbers)
{
    edit([](auto& s) { s.isPlusPreview = true; });
    goTo(Screen::feed);
    // The numbers are captured in the Japanese preview so they can be compared after the switch.
    const std::vector<ShownGroup> before = shownGroups(feed());
    press("feed-settings");
    auto* selector = page(Screen::settings)->findChild<briefing::LanguageSelector*>();
    ASSERT_NE(selector, nullptr);
    // Changing the language on the settings page and then going back must relabel the feed without
    // renumbering it.
    ASSERT_TRUE(cv::test::click(selector->segment(AppLanguage::en)));
    settle();
    press("settings-back");
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));

    const std::vector<ShownGroup> after = shownGroups(feed());
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t g = 0; g < 3; ++g)
        EXPECT_EQ(after[g].numbers, before[g].numbers);
    EXPECT_EQ(after[1].headlines, headlinesOf(briefing::forYouStories(AppLanguage::en)));
    EXPECT_EQ(label("feed-eyebrow"), QStringLiteral("20 STORIES · ABOUT 5 MIN"));
    for (briefing::NewsCard* card : feed()->findChildren<briefing::NewsCard*>()) {
        if (!card->isVisibleTo(feed()))
            continue;
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("news-card-details-label"))->text(), QStringLiteral("DETAILS"));
        EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("news-card-source"))->text().startsWith(QStringLiteral("Source: ")));
        // No English card carries a Japanese explanation.
        EXPECT_FALSE(card->detailText().contains(QChar(u'。'))) << card->detailText().toStdString();
    }
}

// A verified reader restored onto the feed from an earlier run.
class FeedWithAReader : public FeedInTheShell {
protected:
    void SetUp() override
    {
        // The reader exists in the auth fake and is the signed-in user, so start() does not stop
        // on the account screen.
        uid = auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("secret-1"), true);
        auth.setCurrentUser(cv::cloud::CloudUser{uid, QStringLiteral("reader@example.com"), true});
        QCborMap profile;
        profile.insert(QStringLiteral("language"), QStringLiteral("ja"));
        profile.insert(QStringLiteral("selectedGenres"), QCborArray{QStringLiteral("ゲーム")});
        profile.insert(QStringLiteral("selectedDetails"), QCborArray());
        profile.insert(QStringLiteral("isPlusPreview"), false);
        // The stored profile sits at users/<uid>: Japanese, one genre, no details and preview off.
        documents.documents.insert(QStringLiteral("users/") + uid, profile);
        start();
        // A fatal failure in SetUp keeps the test body from running if the app did not restore
        // onto the feed.
        ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    }

    // This is the on state of both. The weather shows fixed values with its allow button hidden,
    // and the tile shows its enabled texts while being disabled itself.
    void expectBothOn()
    {
        EXPECT_EQ(label("weather-title"), QStringLiteral("現在地の天気　晴れ 26℃"));
        EXPECT_EQ(label("weather-text"), QStringLiteral("外出前は水分補給を。デモ表示です。"));
        EXPECT_FALSE(control("weather-allow")->isVisibleTo(feed()));
        EXPECT_EQ(label("notification-title"), QStringLiteral("通知を許可しました"));
        EXPECT_EQ(label("notification-text"), QStringLiteral("本番版では朝6時にモーニングニュースを届けます"));
        EXPECT_FALSE(control("feed-notification-tile")->isEnabled());
    }

    QString uid;
};

TEST_F(FeedWithAReader, WeatherAndNotificationsStayOnThroughLogoutAndLoginAndAreOffAtTheNextStart)
{
    EXPECT_EQ(label("weather-title"), QStringLiteral("現在地の天気を表示"));
    EXPECT_EQ(label("notification-title"), QStringLiteral("モーニングニュースの通知を許可する"));
    press("weather-allow");
    press("feed-notification-tile");
    expectBothOn();
    // Another tap on the tile that is on changes nothing.
    EXPECT_FALSE(cv::test::click(control("feed-notification-tile")));
    expectBothOn();

    // runDetached starts the call without waiting. settle() lets the call finish and the shell
    // move to the account screen.
    briefing::runDetached(state().logout(), QStringLiteral("test logout"));
    settle();
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::account));
    briefing::runDetached(state().login(QStringLiteral("reader@example.com"), QStringLiteral("secret-1")),
                          QStringLiteral("test login"));
    settle();
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    expectBothOn();
    // Both tiles stayed on through logout and login, yet nothing was written.
    EXPECT_TRUE(documents.writes().empty());

    // A fresh app is built from the same fakes, which still hold the user and the profile. The
    // feed returns with both tiles off, because their state was never written.
    app.reset();
    start();
    ASSERT_EQ(currentScreen(), static_cast<int>(Screen::feed));
    EXPECT_EQ(label("weather-title"), QStringLiteral("現在地の天気を表示"));
    EXPECT_TRUE(control("weather-allow")->isVisibleTo(feed()));
    EXPECT_EQ(label("notification-title"), QStringLiteral("モーニングニュースの通知を許可する"));
    EXPECT_TRUE(control("feed-notification-tile")->isEnabled());
}

} // namespace
