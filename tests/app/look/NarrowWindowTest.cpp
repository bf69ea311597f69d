// The smallest window: every page whole, long labels cut visibly (an ellipsis) with the
// whole text as tooltip and accessible name.
#include "Taps.h"
#include "app/shell/ShellFixture.h"
#include "look/ElidingLabel.h"
#include "look/Theme.h"
#include "pages/interests/RemovableChip.h"
#include "pages/interests/TopicTile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

// One page to check at the smallest window, in one language, with the preview on or off.
struct NarrowCase {
    const char* name;
    Screen screen;
    AppLanguage language;
    bool preview;
    // Taps that open more of the page first.
    std::vector<QString> taps = {};
    friend void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }
};

class NarrowWindow : public ShellFixture, public ::testing::WithParamInterface<NarrowCase> {};

TEST_P(NarrowWindow, EveryControlAndLabelStaysWholeInsideWhatHoldsIt)
{
    const NarrowCase& c = GetParam();
    // 200x200 is below the minimum. The assert that follows confirms the window stops at the
    // theme's minimum size, so every case runs at the same smallest size.
    app->resize(200, 200);
    settle();
    ASSERT_EQ(app->size(), briefing::theme::minimumWindowSize);
    // Language and preview are set after the resize, so the page is built for them at the minimum
    // size.
    edit([&c](auto& s) {
        s.language = c.language;
        s.isPlusPreview = c.preview;
    });
    goTo(c.screen);
    settle();
    // Widgets that these taps reveal are included in the check below.
    tapInTurn(page(c.screen), c.taps);

    int checked = 0;
    // Only visible buttons, labels and line edits are checked. Containers and widgets hidden
    // within the window are skipped.
    for (QWidget* w : page(c.screen)->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(app.get())
            || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)))
            continue;
        ++checked;
        const QString what =
            QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->accessibleName());
        // Each control is checked against its direct parent only, not against the whole page.
        const QWidget* holder = w->parentWidget();
        EXPECT_GE(w->x(), 0) << what.toStdString();
        // right() is x + width - 1. In a parent 300 wide, a widget at x 10 and 290 wide ends at
        // 299 and passes; at 291 wide it fails.
        EXPECT_LE(w->geometry().right(), holder->width() - 1)
            << what.toStdString() << " runs out of its " << holder->metaObject()->className();
        // A widget with an Ignored horizontal policy may be given less width than its minimum
        // hint, so the squeeze check is skipped for it.
        if (w->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored) {
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << what.toStdString() << " is squeezed";
        }
        // A tile sets a tooltip only when its caption is cut (see the tile test below), so an
        // empty tooltip means the label fits whole.
        if (auto* tile = qobject_cast<briefing::TopicTile*>(w)) {
            EXPECT_TRUE(tile->toolTip().isEmpty()) << what.toStdString() << " is cut";
        }
    }
    // Without this, a page that showed nothing could pass without checking anything.
    EXPECT_GT(checked, 5);
}

// Cases with taps open parts of the interests page. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Pages, NarrowWindow,
    ::testing::Values(NarrowCase{"accountJa", Screen::account, AppLanguage::ja, false},
                      NarrowCase{"accountEn", Screen::account, AppLanguage::en, false},
                      NarrowCase{"interestsEn",
                                 Screen::interests,
                                 AppLanguage::en,
                                 false,
                                 {QStringLiteral("Entertainment"), QStringLiteral("Anime & Manga")}},
                      NarrowCase{
                          "interestsPreviewEn", Screen::interests, AppLanguage::en, true, {QStringLiteral("Money & Future")}},
                      NarrowCase{"interestsPreviewJa", Screen::interests, AppLanguage::ja, true, {QStringLiteral("ゲーム")}},
                      NarrowCase{"feedEn", Screen::feed, AppLanguage::en, false},
                      NarrowCase{"feedPreviewJa", Screen::feed, AppLanguage::ja, true},
                      NarrowCase{"planEn", Screen::plus, AppLanguage::en, false},
                      NarrowCase{"settingsPreviewEn", Screen::settings, AppLanguage::en, true},
                      NarrowCase{"verificationEn", Screen::verification, AppLanguage::en, false},
                      NarrowCase{"confirmationJa", Screen::confirmation, AppLanguage::ja, false}),
    [](const auto& info) { return std::string(info.param.name); });

class LongLabels : public ShellFixture {};

TEST_F(LongLabels, ALongOwnNameEndsInAnEllipsisWithTheWholeNameAsTooltipAndName)
{
    const QString name = QStringLiteral("A name of my own that is far longer than any row of the page could hold");
    app->resize(briefing::theme::minimumWindowSize);
    // The own name is added as a detail, which the interests page shows as a RemovableChip.
    state().toggleDetail(name);
    goTo(Screen::interests);
    settle();
    auto* chip = page(Screen::interests)->findChild<briefing::RemovableChip*>();
    ASSERT_NE(chip, nullptr);
    auto* caption = chip->findChild<briefing::ElidingLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_LE(chip->geometry().right(), chip->parentWidget()->width() - 1);
    // The ellipsis character is U+2026. chopped(1) removes it, and the rest must be the start of
    // the full name, so the text is cut at its end.
    EXPECT_TRUE(caption->text().endsWith(QChar(0x2026))) << caption->text().toStdString();
    EXPECT_TRUE(name.startsWith(caption->text().chopped(1)));
    // The tooltip may be given as rich text. Converting it from HTML compares only its plain text.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(caption->toolTip()).toPlainText(), name);
    EXPECT_EQ(caption->accessibleName(), name);

    // With room, the whole name shows and there is no tooltip.
    app->resize(1600, 720);
    // After widening, the caption must be laid out again with the whole name.
    settle();
    EXPECT_EQ(caption->text(), name);
    EXPECT_TRUE(caption->toolTip().isEmpty());
}

TEST_F(LongLabels, ATileTooNarrowForItsLabelCutsItWithTheWholeLabelAsTooltip)
{
    // The tile is built with one text and captioned with another. Its tooltip and accessible name
    // must follow the caption.
    briefing::TopicTile tile(QStringLiteral("エンタメ"));
    tile.setCaption(QStringLiteral("Entertainment"));
    // At 160 the caption fits. The checks that follow resizes run with no settle in between, so
    // the tooltip must change as part of handling the resize itself.
    tile.resize(160, briefing::TopicTile::kHeight);
    tile.show();
    EXPECT_TRUE(tile.toolTip().isEmpty());
    tile.resize(70, briefing::TopicTile::kHeight);
    EXPECT_EQ(tile.toolTip(), QStringLiteral("Entertainment"));
    // The accessible name stays whole at 70 wide, where the caption is cut.
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Entertainment"));
}

} // namespace
