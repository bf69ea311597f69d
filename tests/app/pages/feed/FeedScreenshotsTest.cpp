/*
 * Screenshot test for the feed page, run once for each pairing of Free view or preview with
 * Japanese or English. Each run applies the settings, opens the feed and grows the window until
 * the whole card column fits. It then saves a picture named after the view and the language.
 */
#include "app/shell/ShellFixture.h"

#include <support/Screenshot.h>

#include <QScrollArea>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

class FeedScreenshots : public ShellFixture, public ::testing::WithParamInterface<std::tuple<bool, AppLanguage>> {
protected:
    // Makes the window as tall as the whole column, so one picture shows every card.
    void showWholeColumn()
    {
        auto* scroll = page(Screen::feed)->findChild<QScrollArea*>();
        // Each resize can change the header height and the viewport width that the next height is
        // computed from, so the step runs three times to let both settle.
        for (int i = 0; i < 3; ++i) {
            // Everything in the window outside the scroll area, which is kept when the column's
            // full height is added.
            const int header = app->height() - scroll->height();
            app->resize(1280, header + scroll->widget()->heightForWidth(scroll->viewport()->width()));
            settle();
        }
    }
};

TEST_P(FeedScreenshots, WholeFeed)
{
    const auto [preview, language] = GetParam();
    edit([preview, language](auto& s) {
        s.isPlusPreview = preview;
        s.language = language;
        // The Free view shows the weather card and the tile off, the preview both on.
        s.weatherEnabled = preview;
        s.notificationsEnabled = preview;
    });
    goTo(Screen::feed);
    showWholeColumn();
    const QString name = QStringLiteral("feed-%1-%2")
                             .arg(preview ? QStringLiteral("preview") : QStringLiteral("free"), briefing::languageName(language));
    // An empty result from saveScreenshot fails the test.
    EXPECT_FALSE(cv::test::saveScreenshot(app.get(), name).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Views, FeedScreenshots,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(AppLanguage::ja, AppLanguage::en)),
                         [](const auto& info) {
                             // Names the cases freeJa, freeEn, previewJa and previewEn.
                             return std::string(std::get<0>(info.param) ? "preview" : "free")
                                    + (std::get<1>(info.param) == AppLanguage::ja ? "Ja" : "En");
                         });

} // namespace
