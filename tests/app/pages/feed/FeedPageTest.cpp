/*
 * Tests FeedPage on its own: the notification tile, the weather card, the action each control
 * calls, rebuilds that keep widgets and scroll position, and card widths at several page widths.
 * build() pushes a language and three flags through setInputs and then settles. The page's actions
 * only bump counters in Calls. Because Calls has a defaulted operator==, one comparison proves
 * that a control fired its own action and no other.
 */
#include "FeedReading.h"
#include "look/PagePadding.h"
#include "pages/feed/FeedPage.h"
#include "pages/feed/NotificationTile.h"

#include <support/TextPrinting.h>
#include <support/Widgets.h>

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using briefing::AppLanguage;
using briefing::FeedPage;
using cv::test::settle;

namespace {

// The page alone, with actions that only count their calls.
class FeedPageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page is shown so that the scroll area and the card widths have real geometry.
        page.resize(1280, 648);
        page.show();
    }

    // Every test feeds the page this way. Any input fields not named in setInputs take their
    // defaults.
    void build(AppLanguage language, bool notifications, bool weather, bool preview)
    {
        page.setInputs({
            .language = language,
            .notificationsEnabled = notifications,
            .weatherEnabled = weather,
            .isPlusPreview = preview,
        });
        settle();
    }

    QAbstractButton* control(const char* name) const
    {
        return cv::test::findByName<QAbstractButton>(&page, QString::fromLatin1(name));
    }
    QString label(const char* name) const
    {
        const auto* found = cv::test::findByName<QLabel>(&page, QString::fromLatin1(name));
        return found ? found->text() : QString();
    }

    // The aggregate order matters: Calls{a, b, c, d, e} lists returnToFree, enableNotifications,
    // enableWeather, viewPlus and openSettings.
    struct Calls {
        int returnToFree = 0;
        int enableNotifications = 0;
        int enableWeather = 0;
        int viewPlus = 0;
        int openSettings = 0;
        friend bool operator==(const Calls&, const Calls&) = default;
    } calls;
    // The page is declared after calls, which its actions capture through this.
    FeedPage page{{
        .onReturnToFree = [this] { ++calls.returnToFree; },
        .onEnableNotifications = [this] { ++calls.enableNotifications; },
        .onEnableWeather = [this] { ++calls.enableWeather; },
        .onViewPlus = [this] { ++calls.viewPlus; },
        .onOpenSettings = [this] { ++calls.openSettings; },
    }};
};

TEST_F(FeedPageFixture, TheTileAsksOnceWhileOffAndTakesNoTapsOnceOn)
{
    build(AppLanguage::en, false, false, false);
    auto* tile = cv::test::findByName<briefing::NotificationTile>(&page, QStringLiteral("feed-notification-tile"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(label("notification-title"), QStringLiteral("Enable morning briefing notifications"));
    EXPECT_EQ(label("notification-text"), QStringLiteral("Allow notifications for the 6:00 AM briefing"));
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Enable morning briefing notifications"));
    EXPECT_EQ(tile->accessibleDescription(), QStringLiteral("Allow notifications for the 6:00 AM briefing"));
    // A tap on the text counts as a tap on the tile.
    QTest::mouseClick(tile, Qt::LeftButton, {},
                      tile->findChild<QLabel*>(QStringLiteral("notification-title"))->geometry().center());
    EXPECT_EQ(calls.enableNotifications, 1);

    // Once the tile is on, a mouse click, click() and the space key all leave the count at one.
    build(AppLanguage::en, true, false, false);
    EXPECT_EQ(label("notification-title"), QStringLiteral("Notifications enabled"));
    EXPECT_EQ(label("notification-text"), QStringLiteral("The full app will deliver your briefing at 6:00 AM"));
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Notifications enabled"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    tile->click();
    QTest::keyClick(tile, Qt::Key_Space);
    EXPECT_EQ(calls.enableNotifications, 1);

    build(AppLanguage::ja, true, false, false);
    EXPECT_EQ(label("notification-title"), QStringLiteral("通知を許可しました"));
    EXPECT_EQ(label("notification-text"), QStringLiteral("本番版では朝6時にモーニングニュースを届けます"));
    // Turning notifications off again makes the tile take taps again, so the count reaches two.
    build(AppLanguage::ja, false, false, false);
    EXPECT_EQ(label("notification-title"), QStringLiteral("モーニングニュースの通知を許可する"));
    EXPECT_EQ(label("notification-text"), QStringLiteral("朝6時にモーニングニュースが届くよう、通知を許可します"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    EXPECT_EQ(calls.enableNotifications, 2);
}

// One row of the weather table. The strings are UTF-16 literals read with fromUtf16, and a null
// button means the allow button must be hidden.
struct WeatherCase {
    AppLanguage language;
    bool enabled;
    const char16_t* title;
    const char16_t* text;
    const char16_t* button; // null: none
};

TEST_F(FeedPageFixture, TheWeatherCardOffersAllowUntilItShowsTheFixedWeather)
{
    const WeatherCase cases[] = {
        {AppLanguage::en, false, u"Show local weather",
         u"Allow location to show weather before your briefing. This demo does not collect or save your location.", u"Allow"},
        {AppLanguage::ja, false, u"現在地の天気を表示",
         u"位置情報を許可すると、ニュースの前に天気を表示します。デモ版では現在地を取得・保存しません。", u"許可する"},
        {AppLanguage::en, true, u"Local weather · Sunny 26°C", u"Stay hydrated before heading out. Demo display.", nullptr},
        {AppLanguage::ja, true, u"現在地の天気　晴れ 26℃", u"外出前は水分補給を。デモ表示です。", nullptr},
    };
    for (const WeatherCase& c : cases) {
        // Notifications and preview stay off, so only the language and the weather vary.
        build(c.language, false, c.enabled, false);
        EXPECT_EQ(label("weather-title"), QString::fromUtf16(c.title));
        EXPECT_EQ(label("weather-text"), QString::fromUtf16(c.text));
        QAbstractButton* allow = control("weather-allow");
        ASSERT_NE(allow, nullptr);
        // The allow button exists in every state, and only its visibility changes.
        EXPECT_EQ(allow->isVisibleTo(&page), c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(cv::test::caption(allow), QString::fromUtf16(c.button));
            EXPECT_EQ(allow->accessibleName(), QString::fromUtf16(c.button));
        }
    }
    build(AppLanguage::en, false, false, false);
    ASSERT_TRUE(cv::test::click(control("weather-allow")));
    // One allow click counts as enableWeather alone.
    EXPECT_EQ(calls, (Calls{0, 0, 1, 0, 0}));
}

TEST_F(FeedPageFixture, EachControlCallsItsOwnAction)
{
    build(AppLanguage::en, false, false, true);
    // Preview is on here, so the pill is present.
    ASSERT_TRUE(cv::test::click(control("preview-pill-free-view")));
    EXPECT_EQ(calls, (Calls{1, 0, 0, 0, 0}));
    ASSERT_TRUE(cv::test::click(control("feed-settings")));
    EXPECT_EQ(calls, (Calls{1, 0, 0, 0, 1}));
    // The explore button is clicked only after a rebuild in the free view, where the invitation
    // shows.
    build(AppLanguage::en, false, false, false);
    ASSERT_TRUE(cv::test::click(control("feed-explore-plus")));
    EXPECT_EQ(calls, (Calls{1, 0, 0, 1, 1}));
}

TEST_F(FeedPageFixture, RebuildsKeepTheWidgetsAndTheScrollPosition)
{
    build(AppLanguage::ja, false, false, true);
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A QPointer clears itself when its card is deleted, so every pointer still set afterwards
    // shows that the rebuilds reused the cards.
    std::vector<QPointer<briefing::NewsCard>> cards;
    for (briefing::NewsCard* card : page.findChildren<briefing::NewsCard*>())
        cards.emplace_back(card);
    // Preview shows twenty stories, each in its own card.
    ASSERT_EQ(cards.size(), 20u);
    scroll->verticalScrollBar()->setValue(1500);
    // Confirms that the content is tall enough, because a shorter page would clamp the value.
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 1500);

    build(AppLanguage::ja, true, true, true);
    build(AppLanguage::en, true, true, true);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 1500);
    // Switching preview off and on again must delete no card, so twenty remain.
    build(AppLanguage::en, true, true, false);
    build(AppLanguage::en, true, true, true);
    for (const auto& card : cards)
        EXPECT_FALSE(card.isNull());
    EXPECT_EQ(page.findChildren<briefing::NewsCard*>().size(), 20);
}

TEST_F(FeedPageFixture, CardsTakeTheFullWidthOfThePageColumn)
{
    for (int width : {1600, 1280, 700}) {
        page.resize(width, 648);
        build(AppLanguage::en, false, false, true);
        auto* padding = page.findChild<briefing::PagePadding*>();
        ASSERT_NE(padding, nullptr);
        // This is the expected column for this width, with 1040 as passed here. Each card must
        // match its content width and its left edge, measured inside PagePadding.
        const briefing::PageColumn column = briefing::pageColumn(page.width(), 1040);
        for (briefing::NewsCard* card : page.findChildren<briefing::NewsCard*>()) {
            EXPECT_EQ(card->width(), column.contentWidth) << width;
            EXPECT_EQ(card->mapTo(padding, QPoint(0, 0)).x(), column.contentLeft) << width;
        }
    }
}

} // namespace
