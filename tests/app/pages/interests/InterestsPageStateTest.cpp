#include "pages/interests/InterestsPage.h"
#include "pages/interests/InterestsPageState.h"

#include <gtest/gtest.h>

#include <list>

using briefing::DetailChoice;
using briefing::InterestsPageInputs;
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

// Stands in for the shell: each toggle changes its sets and then rebuilds, handing new
// inputs that point at fresh copies of the sets, while the copies handed before are
// emptied. A rule that keeps an old pointer or an old answer across a toggle, or that
// calls the input it is replacing, goes wrong here.
class FakeShell {
public:
    FakeShell(QStringList genres = {}, QStringList details = {}, bool preview = false)
        : preview_(preview)
    {
        genres_.assign(genres);
        details_.assign(details);
        rebuild();
    }

    const InterestsPageInputs& inputs() const { return inputs_; }
    QStringList genres() const { return genres_.values(); }
    QStringList details() const { return details_.values(); }
    // "+key" or "-key" for each toggle, genres and details alike, in order.
    const QStringList& toggles() const { return toggles_; }

private:
    void toggle(OrderedStringSet& set, const QString& key)
    {
        toggles_ << (set.contains(key) ? QStringLiteral("-") : QStringLiteral("+")) + key;
        set.toggle(key);
        rebuild();
    }

    void rebuild()
    {
        for (OrderedStringSet& old : handed_)
            old.clear();
        handed_.push_back(genres_);
        const OrderedStringSet* genres = &handed_.back();
        handed_.push_back(details_);
        const OrderedStringSet* details = &handed_.back();
        inputs_ = InterestsPageInputs{};
        inputs_.selectedGenres = genres;
        inputs_.selectedDetails = details;
        inputs_.isPlusPreview = preview_;
        inputs_.onToggleGenre = [this](const QString& key) { toggle(genres_, key); };
        inputs_.onToggleDetail = [this](const QString& key) { toggle(details_, key); };
    }

    OrderedStringSet genres_;
    OrderedStringSet details_;
    bool preview_;
    std::list<OrderedStringSet> handed_;
    InterestsPageInputs inputs_;
    QStringList toggles_;
};

struct TapCase {
    const char* name;
    QStringList restored;
    QStringList taps;
    QStringList toggles;
    QStringList selected;
    std::optional<QString> open;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TileTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(TileTaps, SelectWhatTheyOpenAndDeselectWhatTheyCloseOrLeave)
{
    const TapCase& c = GetParam();
    FakeShell shell(c.restored, texts({"MLB"}));
    InterestsPageState state;
    for (const QString& topic : c.taps) {
        state.openArea = QStringLiteral("野球");
        state.tapTopic(topic, shell.inputs());
        EXPECT_FALSE(state.openArea) << "a tap closes the open area";
    }
    EXPECT_EQ(shell.toggles(), c.toggles);
    EXPECT_EQ(shell.genres(), c.selected);
    EXPECT_EQ(state.openTopic, c.open);
    EXPECT_EQ(shell.details(), texts({"MLB"})) << "tile taps never touch the details";
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TileTaps,
    ::testing::Values(
        TapCase{"openSelects", {}, texts({"ゲーム"}), texts({"+ゲーム"}), texts({"ゲーム"}), QStringLiteral("ゲーム")},
        TapCase{"leavingDeselectsThenSelects", {}, texts({"ゲーム", "スポーツ"}), texts({"+ゲーム", "-ゲーム", "+スポーツ"}),
                texts({"スポーツ"}), QStringLiteral("スポーツ")},
        TapCase{"closingDeselects", {}, texts({"ゲーム", "スポーツ", "スポーツ"}), texts({"+ゲーム", "-ゲーム", "+スポーツ", "-スポーツ"}),
                {}, std::nullopt},
        TapCase{"restoredStaySelected", texts({"ゲーム", "暮らし"}), texts({"AI・PC"}), texts({"+AI・PC"}),
                texts({"ゲーム", "暮らし", "AI・PC"}), QStringLiteral("AI・PC")},
        TapCase{"openingARestoredTopicAddsNothing", texts({"ゲーム", "暮らし"}), texts({"AI・PC", "ゲーム"}), texts({"+AI・PC", "-AI・PC"}),
                texts({"ゲーム", "暮らし"}), QStringLiteral("ゲーム")},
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
    state.tapTopic(QStringLiteral("ゲーム"), shell.inputs());
    EXPECT_TRUE(shell.toggles().isEmpty());
    EXPECT_FALSE(state.openTopic);
}

TEST(AreaChoice, OpensAnAreaOnlyUnderAnOpenTopic)
{
    InterestsPageState state;
    state.chooseArea(QStringLiteral("野球"));
    EXPECT_FALSE(state.openArea);
    state.openTopic = QStringLiteral("スポーツ");
    state.chooseArea(QStringLiteral("野球"));
    state.chooseArea(QStringLiteral("野球"));
    EXPECT_EQ(state.openArea, QStringLiteral("野球")) << "the open area stays open";
    state.chooseArea(QStringLiteral("その他"));
    EXPECT_EQ(state.openArea, QStringLiteral("その他"));
}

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
    FakeShell shell({}, c.chosen, c.preview);
    const InterestsPageState state;
    EXPECT_EQ(state.selectDetail(QString::fromUtf8(c.detail), shell.inputs()), c.choice);
    EXPECT_EQ(shell.details(), c.after);
    EXPECT_LE(shell.toggles().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Details, SelectDetail,
    ::testing::Values(
        DetailCase{"addsTheFirst", {}, false, "MLB", DetailChoice::toggled, texts({"MLB"})},
        DetailCase{"addsTheThird", texts({"MLB", "NBA"}), false, "NISA", DetailChoice::toggled, texts({"MLB", "NBA", "NISA"})},
        DetailCase{"refusesTheFourthInFree", texts({"MLB", "NBA", "NISA"}), false, "Steam", DetailChoice::refusedByFreeLimit,
                   texts({"MLB", "NBA", "NISA"})},
        DetailCase{"removesAtTheLimit", texts({"MLB", "NBA", "NISA"}), false, "NBA", DetailChoice::toggled, texts({"MLB", "NISA"})},
        DetailCase{"addsTheFourthInThePreview", texts({"MLB", "NBA", "NISA"}), true, "Steam", DetailChoice::toggled,
                   texts({"MLB", "NBA", "NISA", "Steam"})},
        DetailCase{"refusesOverTheLimitAfterThePreview", texts({"MLB", "NBA", "NISA", "Steam", "FPS"}), false, "Mac",
                   DetailChoice::refusedByFreeLimit, texts({"MLB", "NBA", "NISA", "Steam", "FPS"})},
        DetailCase{"removesOverTheLimit", texts({"MLB", "NBA", "NISA", "Steam", "FPS"}), false, "MLB", DetailChoice::toggled,
                   texts({"NBA", "NISA", "Steam", "FPS"})},
        DetailCase{"ownNamesCountLikeDetails", texts({"将棋", "囲碁", "MLB"}), false, "チェス", DetailChoice::refusedByFreeLimit,
                   texts({"将棋", "囲碁", "MLB"})}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
