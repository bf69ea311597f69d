/*
 * Checks the plus page alone inside a window sized 1280 by 648 and styled by the app theme. The
 * fixture gives the page two callbacks that only count their calls, so a test can see which input
 * a button ran. build() sets the language through setInputs and runs the layout so sizes and
 * positions are current. The text tests compare every visible text in order for each language and
 * check that each button's accessible name matches its caption. The other tests check the two
 * callbacks, which card is highlighted, the column widths and the note's clearance at the bottom
 * after scrolling.
 */
#include "look/MaterialIcon.h"
#include "look/Theme.h"
#include "pages/plus/PlanCard.h"
#include "pages/plus/PlusPage.h"

#include <support/Widgets.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using briefing::AppLanguage;

namespace {

// The page alone, in the look of the app, in the page area of the runner's window.
class PlanPage : public ::testing::Test {
protected:
    // The callbacks capture this, so they only count while the fixture lives. The page is parented
    // to the window and is deleted with it. Japanese is set once before the window is shown, so
    // each test starts in that language unless it calls build again.
    void SetUp() override
    {
        briefing::theme::applyTo(window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new briefing::PlusPage({.onBack = [this] { ++backs; }, .onOpenPlusPreview = [this] { ++opens; }}, &window);
        layout->addWidget(page);
        build(AppLanguage::ja);
        window.resize(1280, 648);
        window.show();
    }

    void build(AppLanguage language)
    {
        page->setInputs({.language = language});
        window.layout()->activate();
    }

    // Looks the control up by object name anywhere under the page. The tests hand the result
    // straight to click, which reports failure when the control cannot be pressed.
    QAbstractButton* button(const char* name) const
    {
        return cv::test::findByName<QAbstractButton>(page, QString::fromLatin1(name));
    }

    QWidget window;
    briefing::PlusPage* page = nullptr;
    // One counter per callback; each press of a wired button should raise exactly one of them by
    // one.
    int backs = 0;
    int opens = 0;
};

// One language with the page's visible texts in their expected order.
struct PageTexts {
    AppLanguage language;
    QStringList texts;
};

class PlanPageTexts : public PlanPage, public ::testing::WithParamInterface<PageTexts> {};

TEST_P(PlanPageTexts, ShowsEveryTextInOrderAndNamesEveryControl)
{
    build(GetParam().language);
    // The lists compare as a whole, so a moved, missing or extra text fails the test.
    EXPECT_EQ(cv::test::visibleTexts(page), GetParam().texts);
    // Every button under the page, hidden or not, must have an accessible name equal to its
    // caption. The object name is printed on failure to show which button broke the rule.
    for (QAbstractButton* control : page->findChildren<QAbstractButton*>())
        EXPECT_EQ(control->accessibleName(), cv::test::caption(control)) << control->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PlanPageTexts,
    ::testing::Values(
        PageTexts{AppLanguage::ja,
                  {QStringLiteral("戻る"), QStringLiteral("CORVALIND+\u3000月300円"),
                   QStringLiteral("知りたいことを、\nもっと自分らしく。"), QStringLiteral("Free"),
                   QStringLiteral("毎朝のニュースを、必要な分だけ。"), QStringLiteral("毎朝ニュース"),
                   QStringLiteral("大カテゴリ選択"), QStringLiteral("詳細設定 3個まで"), QStringLiteral("当日ニュース"),
                   QStringLiteral("出典名表示"), QStringLiteral("Plusのニュースを開く（デモ）"), QStringLiteral("Corvalind+"),
                   QStringLiteral("読み返しと、もっと細かい好み設定。"), QStringLiteral("毎朝20本（共通7・好み8・発見5）"),
                   QStringLiteral("詳細設定 無制限"), QStringLiteral("3日間の振り返り"),
                   QStringLiteral("過去1か月以内の記事保存"), QStringLiteral("元記事リンクへアクセス"),
                   QStringLiteral("この画面はデモです。決済はまだ行いません。")}},
        // The plan names stay as they are, and the price shows in the kicker only.
        PageTexts{AppLanguage::en,
                  {QStringLiteral("Back"), QStringLiteral("CORVALIND+ \u00B7 \u00A5300/MONTH"),
                   QStringLiteral("Follow what matters,\nyour way."), QStringLiteral("Free"),
                   QStringLiteral("The essentials, every morning."), QStringLiteral("Daily morning briefing"),
                   QStringLiteral("Main topic selection"), QStringLiteral("Up to 3 detailed preferences"),
                   QStringLiteral("Today\u2019s stories"), QStringLiteral("Source names"),
                   QStringLiteral("Open the Plus briefing (Demo)"), QStringLiteral("Corvalind+"),
                   QStringLiteral("More control and more ways to revisit stories."),
                   QStringLiteral("20 stories each morning (7 essential, 8 for you, 5 discovery)"),
                   QStringLiteral("Unlimited detailed preferences"), QStringLiteral("Three-day recap"),
                   QStringLiteral("Save stories for up to one month"), QStringLiteral("Open original article links"),
                   QStringLiteral("This is a demo. No payment will be made.")}}),
    [](const auto& info) { return info.param.language == AppLanguage::ja ? std::string("ja") : std::string("en"); });

// A back press must not count as an open, and two opens must count twice. This shows that neither
// button runs the other's callback and that no press is lost.
TEST_F(PlanPage, EachButtonRunsItsOwnInputOnly)
{
    // ASSERT ends the test at once if the button cannot be clicked, so the counters after it are
    // never read for a missing control.
    ASSERT_TRUE(cv::test::click(button("plus-back")));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(opens, 0);
    ASSERT_TRUE(cv::test::click(button("plus-open-preview")));
    ASSERT_TRUE(cv::test::click(button("plus-open-preview")));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(opens, 2);
}

// The cards are found as PlanCard rather than QWidget so that isHighlighted can be read. A null
// result means the object name or the type no longer matches.
TEST_F(PlanPage, OnlyTheCorvalindPlusCardIsHighlighted)
{
    auto* freeCard = cv::test::findByName<briefing::PlanCard>(page, QStringLiteral("plus-free-card"));
    auto* plusCard = cv::test::findByName<briefing::PlanCard>(page, QStringLiteral("plus-plus-card"));
    ASSERT_NE(freeCard, nullptr);
    ASSERT_NE(plusCard, nullptr);
    EXPECT_FALSE(freeCard->isHighlighted());
    EXPECT_TRUE(plusCard->isHighlighted());
}

TEST_F(PlanPage, CardsFillTheColumnAndTheNoteScrollsClearOfTheBottomEdge)
{
    auto* freeCard = cv::test::findByName<QWidget>(page, QStringLiteral("plus-free-card"));
    auto* plusCard = cv::test::findByName<QWidget>(page, QStringLiteral("plus-plus-card"));
    auto* openPreview = button("plus-open-preview");
    // 760 wide with 40 on each side.
    EXPECT_EQ(freeCard->width(), 680);
    EXPECT_EQ(plusCard->width(), 680);
    EXPECT_EQ(openPreview->width(), 680);

    // The page must have exactly one scroll area for findChild to return the one holding the note.
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // Without a scroll range the bar could not move, and the bottom check below would prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0) << "the page should be taller than the window";
    bar->setValue(bar->maximum());
    auto* note = cv::test::findByName<QLabel>(page, QStringLiteral("plus-note"));
    // The note's bottom edge in viewport coordinates after scrolling to the end. At least 48
    // pixels must stay below it: for example, a viewport 600 tall needs the bottom at 552 or
    // higher.
    const int noteBottom = note->mapTo(scroll->viewport(), QPoint(0, note->height())).y();
    EXPECT_LE(noteBottom, scroll->viewport()->height() - 48);
    // Only the horizontal-centre bit of the alignment is tested, so any vertical alignment passes.
    EXPECT_TRUE(note->alignment() & Qt::AlignHCenter);
}

} // namespace
