/*
 * Checks the plan preview pill in isolation. setInputs gives it a language and whether a free-view
 * button is offered. The tests read the shown text, find the button by its object name and count
 * freeViewChosen emissions per click. Changing the inputs on one pill must show and hide the
 * button to match.
 */
#include "look/PlanPreviewPill.h"

#include <support/TextPrinting.h>
#include <support/Widgets.h>

#include <gtest/gtest.h>

using briefing::AppLanguage;
using briefing::PlanPreviewPill;

namespace {

struct PillCase {
    AppLanguage language;
    const char16_t* text;
    const char16_t* button;
};

TEST(PlanPreviewPill, OfferingFreeViewShowsItsButtonInEitherLanguage)
{
    // Each language gets a fresh pill and a fresh counter, so a click in one iteration cannot
    // count toward the other.
    for (const PillCase& c :
         {PillCase{AppLanguage::ja, u"Corvalind+を体験中　詳細設定は無制限です", u"Freeに戻す"},
          PillCase{AppLanguage::en, u"Previewing Corvalind+ · Detailed preferences are unlimited", u"Free view"}}) {
        PlanPreviewPill pill;
        int calls = 0;
        pill.setInputs(c.language, true);
        QObject::connect(&pill, &PlanPreviewPill::freeViewChosen, [&calls] { ++calls; });
        pill.show();
        EXPECT_TRUE(cv::test::showsText(&pill, QString::fromUtf16(c.text)));
        auto* button = cv::test::findByName<QAbstractButton>(&pill, QStringLiteral("preview-pill-free-view"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(cv::test::caption(button), QString::fromUtf16(c.button));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf16(c.button));
        ASSERT_TRUE(cv::test::click(button));
        // One click must emit the signal exactly once.
        EXPECT_EQ(calls, 1);
    }
}

TEST(PlanPreviewPill, NotOfferingFreeViewShowsNoButton)
{
    PlanPreviewPill pill;
    const auto button = [&pill] {
        return cv::test::findByName<QAbstractButton>(&pill, QStringLiteral("preview-pill-free-view"));
    };
    // As the interests page shows it: never with the button.
    pill.setInputs(AppLanguage::ja, false);
    pill.show();
    EXPECT_TRUE(cv::test::showsText(&pill, QStringLiteral("Corvalind+を体験中　詳細設定は無制限です")));
    // The button stays in the widget tree when it is not offered and is only hidden. The lambda
    // looks it up anew at each check.
    EXPECT_FALSE(button()->isVisibleTo(&pill));
    // Turning the offer on and back off on the same pill checks that the button follows the latest
    // setInputs.
    pill.setInputs(AppLanguage::ja, true);
    EXPECT_TRUE(button()->isVisibleTo(&pill));
    pill.setInputs(AppLanguage::en, false);
    EXPECT_FALSE(button()->isVisibleTo(&pill));
}

} // namespace
