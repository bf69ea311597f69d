// A language switched there and back leaves every page laid out exactly as before: the
// measurements the labels remember for their earlier text must be the ones Qt would make.
#include "app/shell/ShellFixture.h"

#include <QString>
#include <QWidget>

#include <ostream>
#include <vector>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

// One widget as laid out: its class and object name, its rectangle in window coordinates and
// whether it would be visible with the window shown. The defaulted == compares all three, so a
// widget that moved, resized or was hidden makes two layouts differ.
struct Placed {
    QString what;
    QRect onWindow;
    bool visible;
    friend bool operator==(const Placed&, const Placed&) = default;
    friend void PrintTo(const Placed& p, std::ostream* os)
    {
        *os << p.what.toStdString() << " at " << p.onWindow.x() << "," << p.onWindow.y() << " " << p.onWindow.width() << "x"
            << p.onWindow.height() << (p.visible ? "" : " hidden");
    }
};

// One round trip: the page, the language it is shown in first, the window width and whether the
// plus preview is on.
struct RoundTripCase {
    const char* name;
    Screen screen;
    AppLanguage first;
    int windowWidth;
    bool preview;
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class LanguageRoundTrip : public ShellFixture, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    // Returns every descendant widget of the page, in the order findChildren yields them. Because
    // whole vectors are compared, two layouts are equal only if they hold the same widgets in the
    // same order with the same geometry.
    std::vector<Placed> layoutOf(Screen screen) const
    {
        std::vector<Placed> placed;
        for (QWidget* w : page(screen)->findChildren<QWidget*>()) {
            // Widgets without an object name share a label, so their place in the vector is what
            // tells them apart.
            const QString what = QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
            // Mapping the widget's origin to the window gives its position from the window's
            // top-left corner. isVisibleTo(app) judges visibility against the window, whether or
            // not the window is on screen.
            placed.push_back(Placed{what, QRect(w->mapTo(app.get(), QPoint(0, 0)), w->size()), w->isVisibleTo(app.get())});
        }
        return placed;
    }
};

TEST_P(LanguageRoundTrip, LeavesThePageAsItWas)
{
    const RoundTripCase& c = GetParam();
    // The height stays at 720 and only the width varies, so the cases cover both the 720 layout
    // and the wider 1280 and 1600 layouts.
    app->resize(c.windowWidth, 720);
    // Language, preview and selections are all set before the page is first shown, so the first
    // layout measured already includes them.
    edit([&c](auto& s) {
        s.language = c.first;
        s.isPlusPreview = c.preview;
        s.selectedGenres.toggle(QStringLiteral("ゲーム"));
        s.selectedGenres.toggle(QStringLiteral("経済"));
        s.selectedDetails.toggle(QStringLiteral("Nintendo"));
    });
    goTo(c.screen);
    // Pending layout work must run before anything is measured.
    settle();
    const std::vector<Placed> first = layoutOf(c.screen);

    // With two languages, the other one is simply the opposite of the first.
    const AppLanguage other = c.first == AppLanguage::ja ? AppLanguage::en : AppLanguage::ja;
    // Changes only the language and leaves every other field as it was, then lets the page lay
    // itself out again.
    const auto show = [this](AppLanguage language) {
        edit([language](auto& s) { s.language = language; });
        settle();
    };
    show(other);
    const std::vector<Placed> second = layoutOf(c.screen);
    // If both languages gave the same layout, the round trip could pass while stale measurements
    // went unnoticed. ASSERT_NE stops the test here in that case.
    ASSERT_NE(second, first) << "the other language lays the page out otherwise";

    // Both texts have now been measured once. Switching back to each in turn checks that the
    // remembered measurements are right in both directions.
    show(c.first);
    EXPECT_EQ(layoutOf(c.screen), first) << "back in the first language";
    show(other);
    EXPECT_EQ(layoutOf(c.screen), second) << "back in the other language";
}

// Eight cases mix pages, first languages, narrow and wide windows, and preview on and off. Each
// case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Pages, LanguageRoundTrip,
                         ::testing::Values(RoundTripCase{"accountJa", Screen::account, AppLanguage::ja, 1280, false},
                                           RoundTripCase{"interestsEnNarrow", Screen::interests, AppLanguage::en, 720, false},
                                           RoundTripCase{"interestsPreviewJa", Screen::interests, AppLanguage::ja, 1280, true},
                                           RoundTripCase{"feedJa", Screen::feed, AppLanguage::ja, 1280, false},
                                           RoundTripCase{"feedPreviewEnNarrow", Screen::feed, AppLanguage::en, 720, true},
                                           RoundTripCase{"plusEn", Screen::plus, AppLanguage::en, 1600, false},
                                           RoundTripCase{"settingsPreviewJa", Screen::settings, AppLanguage::ja, 720, true},
                                           RoundTripCase{"confirmationEn", Screen::confirmation, AppLanguage::en, 1280, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
