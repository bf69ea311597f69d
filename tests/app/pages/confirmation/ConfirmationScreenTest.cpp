// The confirmation screen inside the whole app.
#include "app/shell/ShellFixture.h"

#include <support/Screenshot.h>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

// The language is the parameter, and the generator below names the cases ja and en.
class ConfirmationScreen : public ShellFixture, public ::testing::WithParamInterface<AppLanguage> {};

TEST_P(ConfirmationScreen, Screenshot)
{
    const AppLanguage language = GetParam();
    // Sets the pending details that the confirmation page shows.
    edit([](auto& s) {
        s.pendingEmail = QStringLiteral("mika.tanaka@example.com");
        s.pendingAge = QStringLiteral("34");
        s.pendingPassword = QStringLiteral("hoshi-2026");
    });
    state().setLanguage(language);
    goTo(Screen::confirmation);
    settle();
    EXPECT_TRUE(control("confirmation-continue")->isVisible());
    EXPECT_FALSE(
        cv::test::saveScreenshot(app.get(), QStringLiteral("confirmation-") + (language == AppLanguage::ja ? "ja" : "en"))
            .isEmpty());
}

// At 1280 the column is capped at 620, and at 660 it is the window less 24 on each side, which is
// 612. The column must be centred to within a pixel, the back button must start at its left edge,
// and the English segment must end at its right edge.
TEST_F(ShellFixture, ConfirmationColumnIsAtMost620WideAndCentred)
{
    goTo(Screen::confirmation);
    const struct {
        int windowWidth;
        int columnWidth;
    } cases[] = {{1280, 620}, {660, 660 - 2 * 24}};
    for (const auto& c : cases) {
        app->resize(c.windowWidth, 720);
        settle();
        QWidget* button = control("confirmation-continue");
        const QRect inWindow(button->mapTo(app.get(), QPoint(0, 0)), button->size());
        EXPECT_EQ(inWindow.width(), c.columnWidth) << c.windowWidth;
        EXPECT_NEAR(inWindow.center().x(), app->rect().center().x(), 1) << c.windowWidth;
        EXPECT_EQ(control("confirmation-back")->mapTo(app.get(), QPoint(0, 0)).x(), inWindow.left()) << c.windowWidth;
        const auto* english = cv::test::findByName<QWidget>(page(Screen::confirmation), QStringLiteral("language-en"));
        // QRect::right() is left plus width minus one, hence the + 1 against the segment's outer
        // edge.
        EXPECT_EQ(english->mapTo(app.get(), QPoint(english->width(), 0)).x(), inWindow.right() + 1) << c.windowWidth;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfirmationScreen, ::testing::Values(AppLanguage::ja, AppLanguage::en),
                         [](const auto& info) { return info.param == AppLanguage::ja ? std::string("ja") : std::string("en"); });

} // namespace
