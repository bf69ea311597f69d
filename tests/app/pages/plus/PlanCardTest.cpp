/*
 * Checks the plan card widget on its own inside a plain window styled by the app theme. Each test
 * fills the card through build(), which passes a name, a tagline, the features and the highlight
 * flag to setInputs, then runs the window's layout so sizes are current before anything is
 * grabbed. Colour checks render the card to an image and search the pixels under named children.
 * Text checks compare the card's visible texts in order. The fixture owns the window, and the card
 * is parented to it, so Qt deletes the card with the window.
 */
#include "look/MaterialIcon.h"
#include "look/Theme.h"
#include "pages/plus/PlanCard.h"

#include <support/Widgets.h>

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class Card : public ::testing::Test {
protected:
    // The 20-pixel margin keeps the card's rounded edge and border inside its own grab. The
    // stretch below takes the window's spare height, so the card is not stretched to fill the
    // 520-pixel window.
    void SetUp() override
    {
        briefing::theme::applyTo(window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        card = new briefing::PlanCard(&window);
        layout->addWidget(card);
        layout->addStretch();
        window.resize(480, 520);
        window.show();
    }

    // Activating the layout after setInputs means later grabs and mapTo calls see the card laid
    // out for these inputs rather than the previous ones.
    void build(QStringList features, bool highlighted)
    {
        card->setInputs(
            briefing::PlanCardInputs{QStringLiteral("Plan"), QStringLiteral("A tagline"), std::move(features), highlighted});
        window.layout()->activate();
    }

    // Whether some pixel of the card inside the child's area has exactly this colour.
    bool shows(const char* child, const QColor& colour) const
    {
        // Converting to RGB32 makes every pixel opaque, so the comparison with colour.rgb() turns
        // on red, green and blue alone.
        const QImage image = card->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<QWidget*> areas;
        // Only children visible within the card are searched, so a hidden child sharing the name
        // cannot supply a match.
        for (QWidget* w : card->findChildren<QWidget*>(QString::fromLatin1(child)))
            if (w->isVisibleTo(card))
                areas << w;
        for (QWidget* area : areas) {
            // mapTo gives the child's top-left corner in card coordinates, which are also the
            // grabbed image's coordinates. The rectangle is inclusive, so bottom() and right() are
            // the last row and column searched.
            const QRect rect(area->mapTo(card, QPoint(0, 0)), area->size());
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (image.pixelColor(x, y).rgb() == colour.rgb())
                        return true;
        }
        return false;
    }

    // The sample sits at the card's horizontal middle, 8 pixels down. For example, in the 480-wide
    // window with 20-pixel margins the card is 440 wide, so pixel (220, 8) is read.
    QColor background() const
    {
        // Inside the rounded corner and the border, above the name.
        return card->grab().toImage().pixelColor(card->width() / 2, 8);
    }

    QWidget window;
    briefing::PlanCard* card = nullptr;
};

// One expected look of the card: the background sampled near its top, and the colours that must
// appear somewhere in the name, the tagline and the feature marks.
struct Look {
    const char* name;
    bool highlighted;
    QColor background;
    QColor nameColour;
    QColor taglineColour;
    QColor markColour;
    // gtest prints a failing case by its name field instead of dumping the struct's bytes.
    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }
};

class CardLook : public Card, public ::testing::WithParamInterface<Look> {};

TEST_P(CardLook, DrawsItsColours)
{
    const Look& look = GetParam();
    // Built the other way first: the look follows the last inputs.
    build({QStringLiteral("One"), QStringLiteral("Two")}, !look.highlighted);
    build({QStringLiteral("One"), QStringLiteral("Two")}, look.highlighted);
    EXPECT_EQ(background().rgb(), look.background.rgb());
    EXPECT_TRUE(shows("plan-card-name", look.nameColour));
    EXPECT_TRUE(shows("plan-card-tagline", look.taglineColour));
    EXPECT_TRUE(shows("plan-card-feature", look.markColour));
    // The other look's marks are gone.
    EXPECT_FALSE(shows("plan-card-feature", look.highlighted ? briefing::theme::accent : briefing::theme::lightAccentOnDark));
}

// The naming lambda makes the instances read as Looks/CardLook.DrawsItsColours/plain and
// .../highlighted.
INSTANTIATE_TEST_SUITE_P(Looks, CardLook,
                         ::testing::Values(Look{"plain", false, QColor(Qt::white), briefing::theme::accent, briefing::theme::ink,
                                                briefing::theme::accent},
                                           Look{"highlighted", true, briefing::theme::nearBlack,
                                                briefing::theme::lightAccentOnDark, QColor(Qt::white),
                                                briefing::theme::lightAccentOnDark}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes from three features to one and then to four, so surplus lines must leave the visible texts
// and missing ones must appear, with the texts always in list order.
TEST_F(Card, ShowsItsTextsAndOneLinePerFeatureAsTheListChanges)
{
    build({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, false);
    EXPECT_EQ(cv::test::visibleTexts(card), (QStringList{QStringLiteral("Plan"), QStringLiteral("A tagline"),
                                                         QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    // Kept so the last check can tell whether the first line's widget survived both rebuilds.
    QWidget* firstLine = card->findChild<QWidget*>(QStringLiteral("plan-card-feature"));

    build({QStringLiteral("Uno")}, false);
    EXPECT_EQ(cv::test::visibleTexts(card),
              (QStringList{QStringLiteral("Plan"), QStringLiteral("A tagline"), QStringLiteral("Uno")}));

    build({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"), QStringLiteral("Vier")}, false);
    EXPECT_EQ(cv::test::visibleTexts(card),
              (QStringList{QStringLiteral("Plan"), QStringLiteral("A tagline"), QStringLiteral("Eins"), QStringLiteral("Zwei"),
                           QStringLiteral("Drei"), QStringLiteral("Vier")}));
    // Lines are updated in place, not made anew.
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("plan-card-feature")), firstLine);
}

} // namespace
