/*
 * Checks InterestsPageState's rules without any widgets: tapTopic returns the genre keys to toggle
 * and moves the open topic, chooseArea opens an area only under an open topic, and selectDetail
 * decides whether a detail tap toggles or is refused by the free limit. FakeShell holds the
 * ordered genre and detail sets, applies whatever toggles a rule returns and logs each as "+key"
 * or "-key". Each case therefore checks the exact toggle sequence as well as the final selection
 * and open topic. Parameterised cases print and name themselves by their name field.
 */
#include "pages/interests/InterestsPage.h"
#include "pages/interests/InterestsPageState.h"

#include <gtest/gtest.h>

using briefing::DetailChoice;
using briefing::InterestsPageState;
using briefing::OrderedStringSet;

namespace {

QStringList texts(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* item : utf8)
        list << QString::fromUtf8(item);
    return list;
}

// Stands in for the shell: applies the toggles a rule asks for and records them.
class FakeShell {
public:
    FakeShell(QStringList genres = {}, QStringList details = {})
    {
        // assign fills the sets in the order given, and values() and the later toggles keep that
        // order.
        genres_.assign(genres);
        details_.assign(details);
    }

    const OrderedStringSet& selectedGenres() const { return genres_; }
    const OrderedStringSet& selectedDetails() const { return details_; }
    QStringList genres() const { return genres_.values(); }
    QStringList details() const { return details_.values(); }
    // "+key" or "-key" for each toggle, genres and details alike, in order.
    const QStringList& toggles() const { return toggles_; }

    void toggleGenres(const QStringList& keys)
    {
        for (const QString& key : keys)
            toggle(genres_, key);
    }
    void toggleDetail(const QString& key) { toggle(details_, key); }

private:
    void toggle(OrderedStringSet& set, const QString& key)
    {
        // The sign is taken before the set changes, so "+" records that the key was absent and is
        // being added, and "-" that it is being removed.
        toggles_ << (set.contains(key) ? QStringLiteral("-") : QStringLiteral("+")) + key;
        set.toggle(key);
    }

    OrderedStringSet genres_;
    OrderedStringSet details_;
    QStringList toggles_;
};

// restored is the genre selection before any tap, taps the topic keys tapped in order, toggles the
// expected "+" or "-" log, selected the final genre order, and open the topic left open, or
// nullopt when none is.
struct TapCase {
    const char* name;
    QStringList restored;
    QStringList taps;
    QStringList toggles;
    QStringList selected;
    std::optional<QString> open;
    // Lets gtest print only the case name when a case fails, instead of dumping the string lists.
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TileTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(TileTaps, SelectWhatTheyOpenAndDeselectWhatTheyCloseOrLeave)
{
    const TapCase& c = GetParam();
    // The shell starts with the detail MLB, so the final check can show that tile taps leave
    // details alone.
    FakeShell shell(c.restored, texts({"MLB"}));
    InterestsPageState state;
    for (const QString& topic : c.taps) {
        // An area is reopened before every tap, so each tap is checked to close it.
        state.openArea = QStringLiteral("野球");
        // The returned keys are applied immediately, so the next tapTopic sees the selection that
        // the previous tap produced.
        shell.toggleGenres(state.tapTopic(topic, shell.selectedGenres()));
        EXPECT_FALSE(state.openArea) << "a tap closes the open area";
    }
    EXPECT_EQ(shell.toggles(), c.toggles);
    EXPECT_EQ(shell.genres(), c.selected);
    EXPECT_EQ(state.openTopic, c.open);
    EXPECT_EQ(shell.details(), texts({"MLB"})) << "tile taps never touch the details";
}

// Opening a topic adds it only when it is not already selected, and leaving or closing the open
// topic removes it when it is selected. In openingARestoredTopicAddsNothing, tapping AI・PC adds
// it; tapping the restored ゲーム then removes AI・PC but toggles nothing for ゲーム, which leaves ゲーム
// and 暮らし selected.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TileTaps,
    ::testing::Values(
        TapCase{"openSelects", {}, texts({"ゲーム"}), texts({"+ゲーム"}), texts({"ゲーム"}), QStringLiteral("ゲーム")},
        TapCase{"leavingDeselectsThenSelects",
                {},
                texts({"ゲーム", "スポーツ"}),
                texts({"+ゲーム", "-ゲーム", "+スポーツ"}),
                texts({"スポーツ"}),
                QStringLiteral("スポーツ")},
        TapCase{"closingDeselects",
                {},
                texts({"ゲーム", "スポーツ", "スポーツ"}),
                texts({"+ゲーム", "-ゲーム", "+スポーツ", "-スポーツ"}),
                {},
                std::nullopt},
        TapCase{"restoredStaySelected", texts({"ゲーム", "暮らし"}), texts({"AI・PC"}), texts({"+AI・PC"}),
                texts({"ゲーム", "暮らし", "AI・PC"}), QStringLiteral("AI・PC")},
        TapCase{"openingARestoredTopicAddsNothing", texts({"ゲーム", "暮らし"}), texts({"AI・PC", "ゲーム"}),
                texts({"+AI・PC", "-AI・PC"}), texts({"ゲーム", "暮らし"}), QStringLiteral("ゲーム")},
        TapCase{"closingARestoredTopicDeselectsIt", texts({"ゲーム", "暮らし"}), texts({"AI・PC", "ゲーム", "ゲーム"}),
                texts({"+AI・PC", "-AI・PC", "-ゲーム"}), texts({"暮らし"}), std::nullopt},
        TapCase{"leavingARestoredTopicDeselectsIt", texts({"ゲーム", "暮らし"}), texts({"暮らし", "エンタメ"}),
                texts({"-暮らし", "+エンタメ"}), texts({"ゲーム", "エンタメ"}), QStringLiteral("エンタメ")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileTaps, CloseAnOpenTopicThatIsNoLongerSelectedWithoutAToggle)
{
    FakeShell shell;
    InterestsPageState state;
    state.openTopic = QStringLiteral("ゲーム");
    // An empty result matters because the caller toggles every key returned, and toggling a topic
    // that is absent would add it.
    EXPECT_TRUE(state.tapTopic(QStringLiteral("ゲーム"), shell.selectedGenres()).isEmpty());
    EXPECT_FALSE(state.openTopic);
}

TEST(AreaChoice, OpensAnAreaOnlyUnderAnOpenTopic)
{
    InterestsPageState state;
    // No topic is open yet, so the choice is ignored.
    state.chooseArea(QStringLiteral("野球"));
    EXPECT_FALSE(state.openArea);
    state.openTopic = QStringLiteral("スポーツ");
    state.chooseArea(QStringLiteral("野球"));
    // Choosing the open area again keeps it open, unlike a tile, whose second tap closes it.
    state.chooseArea(QStringLiteral("野球"));
    EXPECT_EQ(state.openArea, QStringLiteral("野球")) << "the open area stays open";
    state.chooseArea(QStringLiteral("その他"));
    EXPECT_EQ(state.openArea, QStringLiteral("その他"));
}

// chosen is the starting detail set, preview whether the plus preview is on, detail the tapped
// key, choice the expected decision, and after the detail set once a toggle is applied.
struct DetailCase {
    const char* name;
    QStringList chosen;
    bool preview;
    const char* detail;
    DetailChoice choice;
    QStringList after;
    friend void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }
};

class SelectDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(SelectDetail, AddsWhileFreeHasRoomAndAlwaysRemoves)
{
    const DetailCase& c = GetParam();
    FakeShell shell({}, c.chosen);
    // The state is const because selectDetail only decides; applying a toggle is left to the
    // caller.
    const InterestsPageState state;
    const QString detail = QString::fromUtf8(c.detail);
    const DetailChoice choice = state.selectDetail(detail, shell.selectedDetails(), c.preview);
    EXPECT_EQ(choice, c.choice);
    // Only a toggle changes the shell, so after a refusal the set stays as it was.
    if (choice == DetailChoice::toggle)
        shell.toggleDetail(detail);
    EXPECT_EQ(shell.details(), c.after);
}

// Free allows three details, and a removal is always allowed. With MLB, NBA and NISA chosen and
// the preview off, Steam is refused while NBA toggles off and leaves MLB and NISA; five details
// kept from a preview still refuse a sixth but allow removals, and own names such as 将棋 count
// toward the same three.
INSTANTIATE_TEST_SUITE_P(
    Details, SelectDetail,
    ::testing::Values(DetailCase{"addsTheFirst", {}, false, "MLB", DetailChoice::toggle, texts({"MLB"})},
                      DetailCase{"addsTheThird", texts({"MLB", "NBA"}), false, "NISA", DetailChoice::toggle,
                                 texts({"MLB", "NBA", "NISA"})},
                      DetailCase{"refusesTheFourthInFree", texts({"MLB", "NBA", "NISA"}), false, "Steam",
                                 DetailChoice::refusedByFreeLimit, texts({"MLB", "NBA", "NISA"})},
                      DetailCase{"removesAtTheLimit", texts({"MLB", "NBA", "NISA"}), false, "NBA", DetailChoice::toggle,
                                 texts({"MLB", "NISA"})},
                      DetailCase{"addsTheFourthInThePreview", texts({"MLB", "NBA", "NISA"}), true, "Steam", DetailChoice::toggle,
                                 texts({"MLB", "NBA", "NISA", "Steam"})},
                      DetailCase{"refusesOverTheLimitAfterThePreview", texts({"MLB", "NBA", "NISA", "Steam", "FPS"}), false,
                                 "Mac", DetailChoice::refusedByFreeLimit, texts({"MLB", "NBA", "NISA", "Steam", "FPS"})},
                      DetailCase{"removesOverTheLimit", texts({"MLB", "NBA", "NISA", "Steam", "FPS"}), false, "MLB",
                                 DetailChoice::toggle, texts({"NBA", "NISA", "Steam", "FPS"})},
                      DetailCase{"ownNamesCountLikeDetails", texts({"将棋", "囲碁", "MLB"}), false, "チェス",
                                 DetailChoice::refusedByFreeLimit, texts({"将棋", "囲碁", "MLB"})}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
