/*
 * Checks the account page's layout thresholds. A page height of 570 under the brand header
 * separates the compact layout (smaller title, tighter card padding, shorter send button) from the
 * normal one. A content width of 580 decides whether the language block sits beside the mode
 * buttons or below them. The height tests use the whole shell through AccountFixture, the width
 * tests build an AccountPage alone on a virtual clock, and the last two tests check
 * AccountModeButton by itself.
 */
#include "AccountFixture.h"
#include "look/Buttons.h"
#include "look/LanguageSelector.h"
#include "look/PagePadding.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "pages/account/AccountModeButton.h"
#include "pages/account/AccountPage.h"

#include <QVBoxLayout>

#include <cstdlib>

using briefing::AppLanguage;

namespace {

// ---- Compact layout: the page's height under the brand header ----

struct HeightCase {
    int pageHeight;
    bool compact;
    friend void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.pageHeight; }
};

class PageHeight : public AccountFixture, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(PageHeight, BelowFiveHundredSeventyTheLayoutIsCompact)
{
    const HeightCase& c = GetParam();
    // The window height is 72 plus the page height. The assert confirms the page gets exactly that
    // height below the header.
    app->resize(1280, 72 + c.pageHeight);
    settle();
    QWidget* page = this->page(briefing::Screen::account);
    ASSERT_EQ(page->height(), c.pageHeight);

    // The title is 24 pixels in the compact layout and 31 otherwise.
    EXPECT_EQ(part<briefing::HeroText>("account-title")->font().pixelSize(), c.compact ? 24 : 31);
    auto* card = part<QWidget>("account-fields")->findChild<briefing::SurfaceCard*>();
    ASSERT_NE(card, nullptr);
    // The card's padding is the same on all four sides.
    const int padding = c.compact ? 12 : 18;
    EXPECT_EQ(card->contentLayout()->contentsMargins(), QMargins(padding, padding, padding, padding));
    EXPECT_EQ(sendButton()->minimumHeight(), c.compact ? 40 : 48);
}

// 569 and 570 sit on either side of the threshold. Each case is named by its height.
INSTANTIATE_TEST_SUITE_P(Heights, PageHeight, ::testing::Values(HeightCase{569, true}, HeightCase{570, false}),
                         [](const auto& info) { return std::to_string(info.param.pageHeight); });

TEST_F(AccountFixture, CompactLayoutTightensTheGapsAndKeepsTheTexts)
{
    const auto cardTop = [this] { return part<QWidget>("account-fields")->mapTo(app.get(), QPoint(0, 0)).y(); };
    const auto gap = [this](const char* upper, const char* lower) {
        QWidget* a = part<QWidget>(upper);
        QWidget* b = part<QWidget>(lower);
        // The gap runs from the first row below the upper widget to the top of the lower one. An
        // upper widget at 200 and 150 high ends at 350; with the lower one at 374, the gap is 24.
        return b->mapTo(app.get(), QPoint(0, 0)).y() - a->mapTo(app.get(), QPoint(0, a->height())).y();
    };
    // The texts are captured at the normal height, so the compact layout must show the same texts.
    const QStringList texts = cv::test::visibleTexts(app.get());
    const int normalTop = cardTop();
    const int normalGap = gap("account-fields", "account-send");
    // A page height of 500 is below 570, so the layout turns compact.
    app->resize(1280, 72 + 500);
    settle();
    EXPECT_LT(cardTop(), normalTop);
    EXPECT_LT(gap("account-fields", "account-send"), normalGap);
    EXPECT_EQ(cv::test::visibleTexts(app.get()), texts);
}

// ---- The language block: beside the modes from a content width of 580 ----

struct WidthCase {
    int contentWidth;
    bool beside;
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.contentWidth; }
};

class ContentWidth : public ::testing::TestWithParam<WidthCase> {
protected:
    cv::test::VirtualClock clock;
};

TEST_P(ContentWidth, PlacesTheLanguageBlock)
{
    const WidthCase& c = GetParam();
    // The page is built without the shell, with a language callback that does nothing.
    briefing::AccountPage page(clock, {.onLanguageChanged = [](AppLanguage) {}});
    page.setInputs({.language = AppLanguage::ja});
    // Below a page width of 720 the side padding is 24.
    const int pageWidth = c.contentWidth + 2 * 24;
    ASSERT_EQ(briefing::pageColumn(pageWidth, 1040).contentWidth, c.contentWidth);
    page.resize(pageWidth, 900);
    page.show();
    cv::test::settle();

    auto* create = page.findChild<briefing::AccountModeButton*>(QStringLiteral("account-mode-create"));
    auto* login = page.findChild<briefing::AccountModeButton*>(QStringLiteral("account-mode-login"));
    auto* selector = page.findChild<briefing::LanguageSelector*>();
    auto* label = page.findChild<QLabel*>(QStringLiteral("account-language-label"));
    ASSERT_TRUE(create && login && selector && label);
    // The mode row spans the full content width, so any space left beside the modes belongs to the
    // language block.
    ASSERT_EQ(page.findChild<QWidget*>(QStringLiteral("account-mode-row"))->width(), c.contentWidth);
    // Rectangles are mapped into page coordinates, so widgets with different parents can be
    // compared.
    const auto onPage = [&page](const QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
    const QRect modes = onPage(create).united(onPage(login));
    const QRect languageSelector = onPage(selector);
    const QRect languageLabel = onPage(label);

    // Equal widths, up to the odd pixel.
    EXPECT_LE(std::abs(create->width() - login->width()), 1);
    EXPECT_EQ(create->height(), 44);
    if (c.beside) {
        // When beside, the selector starts to the right of the modes and shares their bottom edge.
        EXPECT_GT(languageSelector.left(), modes.right());
        EXPECT_EQ(languageSelector.bottom(), modes.bottom());
    } else {
        // When below, the label sits under the modes, the left edges line up and the modes take
        // the whole width.
        EXPECT_GT(languageLabel.top(), modes.bottom());
        EXPECT_EQ(languageSelector.left(), modes.left());
        EXPECT_EQ(languageLabel.left(), modes.left());
        EXPECT_EQ(modes.width(), c.contentWidth);
    }
    // The label is above the selector in both arrangements.
    EXPECT_LT(languageLabel.bottom(), languageSelector.top());
}

// 579 and 580 sit on either side of the threshold. Each case is named by its content width.
INSTANTIATE_TEST_SUITE_P(Widths, ContentWidth, ::testing::Values(WidthCase{579, false}, WidthCase{580, true}),
                         [](const auto& info) { return std::to_string(info.param.contentWidth); });

TEST(AccountModeButtonLabel, IsCutWithAnEllipsisWhenNarrow)
{
    briefing::AccountModeButton button;
    button.setInputs(false, QStringLiteral("A rather long label for a mode"));
    // A minimum hint narrower than the full hint lets a layout shrink the button below the width
    // of its whole label.
    EXPECT_LT(button.minimumSizeHint().width(), button.sizeHint().width());
    EXPECT_EQ(button.sizeHint().height(), 44);
    // The full label stays the button's text and accessible name.
    button.resize(60, 44);
    EXPECT_EQ(cv::test::caption(&button), QStringLiteral("A rather long label for a mode"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("A rather long label for a mode"));
}

TEST(AccountModeButtonSelect, PressingTheSelectedButtonRunsItsActionAgainAndKeepsItSelected)
{
    briefing::AccountModeButton button;
    int presses = 0;
    button.setInputs(true, QStringLiteral("Log in"));
    QObject::connect(&button, &QAbstractButton::clicked, [&presses] { ++presses; });
    // Both presses are counted. Pressing a selected button is not ignored.
    button.click();
    button.click();
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(button.isSelected());
    EXPECT_TRUE(button.isEnabled());
}

} // namespace
