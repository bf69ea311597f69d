/*
 * Exercises the interests page through the full app shell: topic tiles open their areas and select
 * genres, area chips reveal detail chips, and details and typed own names toggle against a free
 * limit of three, which the plus preview lifts. A refused addition opens the limit sheet, which
 * can be dismissed in several ways or lead to the plan page. The tests check what is visible, what
 * the shell state holds, what each save writes, and that widgets keep their identity and state
 * when the language changes. They also cover accessibility names, roles and checked states,
 * keyboard focus inside the sheet, the tile grid's geometry at several window widths, and
 * screenshots in both languages.
 */
#include "InterestsPageFixture.h"

#include <support/Screenshot.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using briefing::AppLanguage;
using briefing::Screen;

namespace {

class InterestsPageTest : public InterestsPageFixture {};

TEST_F(InterestsPageTest, AtFirstSightNothingIsOpen)
{
    EXPECT_FALSE(shows("interests-step-areas"));
    EXPECT_FALSE(shows("interests-step-details"));
    EXPECT_FALSE(shows("interests-step-own-name"));
    EXPECT_FALSE(shows("selection-row"));
    EXPECT_FALSE(shows("free-limit-card"));
    EXPECT_FALSE(shows("plan-preview-pill"));
    EXPECT_TRUE(shows("step-guide"));
    EXPECT_TRUE(shows("topic-grid"));
    EXPECT_TRUE(shows("other-hint"));
    EXPECT_TRUE(shows("interests-view-news"));
    EXPECT_TRUE(shows("interests-skip"));
    // No tile is on before the first tap.
    for (const briefing::TopicTile* tile : part<briefing::TopicGrid>("topic-grid")->tiles())
        EXPECT_FALSE(tile->isOn()) << cv::test::caption(tile).toStdString();

    const QStringList texts = cv::test::visibleTexts(interests());
    for (const char* text :
         {"自分の好みを登録", "気になるニュースを、\n先に届ける", "ジャンルを選んでください。あとからいつでも変えられます。",
          "ニュースの準備", "ジャンル", "分野", "詳しく", "ゲーム", "AI・PC", "スポーツ", "エンタメ", "お金・将来", "暮らし",
          "ぴったりなものがない場合", "各ジャンル内の「その他」から、好きな名前を入力できます。"})
        EXPECT_TRUE(texts.contains(utf8(text))) << text;
    // A fixed offset of five in reading order ties the first tile to the step guide's ジャンル label,
    // so any text added or removed between them breaks this check.
    EXPECT_EQ(texts.indexOf(utf8("ゲーム")), texts.indexOf(utf8("ジャンル")) + 5) << "the guide stands right above the grid";
}

TEST_F(InterestsPageTest, ListsTheAreasOfTheOpenTopicAndOtherAndHighlightsOnlyItsTile)
{
    tapTile("ゲーム");
    // Each topic lists its own areas and then その他 last.
    EXPECT_EQ(areaCaptions(), utf8List({"家庭用ゲーム", "PCゲーム", "スマホゲーム", "その他"}));
    EXPECT_TRUE(tile("ゲーム")->isOn());
    EXPECT_FALSE(tile("スポーツ")->isOn());
    for (const briefing::ChoiceChip* chip : chips("interests-area-chips"))
        EXPECT_FALSE(chip->isOn());
    EXPECT_FALSE(shows("interests-step-details"));

    tapArea("PCゲーム");
    EXPECT_TRUE(chip("interests-area-chips", "PCゲーム")->isOn());
    EXPECT_EQ(detailCaptions(), utf8List({"Steam", "FPS", "シミュレーション"}));
    // A second tap on the chosen area leaves it chosen.
    tapArea("PCゲーム");
    EXPECT_TRUE(chip("interests-area-chips", "PCゲーム")->isOn()) << "the chosen area stays chosen";

    tapTile("スポーツ");
    EXPECT_EQ(areaCaptions(), utf8List({"野球", "サッカー", "バスケットボール", "その他"}));
    EXPECT_FALSE(shows("interests-step-details")) << "a new topic opens no area";
    EXPECT_TRUE(tile("スポーツ")->isOn());
    EXPECT_FALSE(tile("ゲーム")->isOn());
    // Only スポーツ remains because leaving ゲーム deselected it.
    EXPECT_EQ(state().selectedGenres().values(), utf8List({"スポーツ"}));
}

TEST_F(InterestsPageTest, ATapThatLeavesOneTopicForAnotherSavesTwiceInOrder)
{
    signIn();
    edit([](auto& s) { s.selectedGenres.assign(utf8List({"暮らし"})); });
    tapTile("ゲーム");
    tapTile("スポーツ");
    tapTile("スポーツ");
    // Starting from 暮らし: tapping ゲーム saves it added; tapping スポーツ saves twice, first removing ゲーム
    // and then adding スポーツ; tapping スポーツ again closes and removes it, giving four saves.
    EXPECT_EQ(saved("selectedGenres"), (QList<QStringList>{utf8List({"暮らし", "ゲーム"}), utf8List({"暮らし"}),
                                                           utf8List({"暮らし", "スポーツ"}), utf8List({"暮らし"})}));
    EXPECT_EQ(state().selectedGenres().values(), utf8List({"暮らし"}));
    for (const auto& write : documents.writes())
        EXPECT_EQ(write.mode, cv::cloud::WriteMode::merge);
}

TEST_F(InterestsPageTest, DeselectingATopicKeepsItsDetails)
{
    signIn();
    choose("エンタメ", "アニメ・漫画", {"漫画"});
    // Closing the topic removes its genre, but the detail chosen under it and its count remain.
    tapTile("エンタメ");
    EXPECT_TRUE(state().selectedGenres().isEmpty());
    EXPECT_EQ(state().selectedDetails().values(), utf8List({"漫画"}));
    EXPECT_EQ(saved("selectedDetails").constLast(), utf8List({"漫画"}));
    EXPECT_EQ(selectionCount(), utf8("選択中 1/3"));
}

TEST_F(InterestsPageTest, TheJapanNationalTeamIsOneEntryUnderBothAreas)
{
    // 日本代表 appears under both サッカー and バスケットボール as one key, so choosing it under one area shows it
    // on under the other and counts once.
    choose("スポーツ", "サッカー", {"日本代表"});
    tapArea("バスケットボール");
    ASSERT_EQ(detailCaptions(), utf8List({"Bリーグ", "NBA", "日本代表"}));
    EXPECT_TRUE(chip("interests-detail-chips", "日本代表")->isOn());
    EXPECT_FALSE(chip("interests-detail-chips", "NBA")->isOn());
    EXPECT_EQ(selectionCount(), utf8("選択中 1/3"));
    tapDetail("日本代表");
    EXPECT_TRUE(state().selectedDetails().isEmpty());
    tapArea("サッカー");
    EXPECT_FALSE(chip("interests-detail-chips", "日本代表")->isOn());
}

TEST_F(InterestsPageTest, FreeRefusesAFourthDetailWithTheSheetAndRemovingFreesAPlace)
{
    signIn();
    choose("スポーツ", "野球", {"プロ野球", "MLB", "高校野球"});
    EXPECT_EQ(selectionCount(), utf8("選択中 3/3"));
    EXPECT_TRUE(shows("free-limit-card"));
    // The write count is recorded so later saves can be sliced out and refusals shown to add none.
    const std::size_t writes = documents.writes().size();

    tapArea("サッカー");
    tapDetail("Jリーグ");
    EXPECT_TRUE(sheetOpen());
    EXPECT_FALSE(chip("interests-detail-chips", "Jリーグ")->isOn());
    tap(control("limit-sheet-close"), "close");
    tapArea("その他");
    addOwnName(utf8("将棋"));
    EXPECT_TRUE(sheetOpen()) << "own names meet the same limit";
    // Escape is sent to the focused widget, which is inside the open sheet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(state().selectedDetails().values(), utf8List({"プロ野球", "MLB", "高校野球"}));
    EXPECT_EQ(documents.writes().size(), writes) << "a refusal saves nothing";

    removeEntry("MLB");
    EXPECT_EQ(selectionCount(), utf8("選択中 2/3"));
    EXPECT_FALSE(shows("free-limit-card"));
    addOwnName(utf8("将棋"));
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(state().selectedDetails().values(), utf8List({"プロ野球", "高校野球", "将棋"}));

    tapArea("野球");
    tapDetail("プロ野球");
    EXPECT_EQ(state().selectedDetails().values(), utf8List({"高校野球", "将棋"}))
        << "tapping a chosen detail removes it at the limit";
    // Saves after the slice point: removing MLB, adding 将棋, then removing プロ野球 once three details
    // are chosen.
    EXPECT_EQ(saved("selectedDetails").mid(static_cast<qsizetype>(writes)),
              (QList<QStringList>{utf8List({"プロ野球", "高校野球"}), utf8List({"プロ野球", "高校野球", "将棋"}),
                                  utf8List({"高校野球", "将棋"})}));
}

TEST_F(InterestsPageTest, ThePreviewLiftsTheLimitAndSwitchingItOffKeepsEveryDetail)
{
    // English is set first, so the captions passed to choose are the English ones.
    setLanguage(AppLanguage::en);
    setPreview(true);
    EXPECT_TRUE(shows("plan-preview-pill"));
    // The page's pill has no visible button, so the only way back to Free here is the plan note
    // button.
    for (const QAbstractButton* button : part("plan-preview-pill")->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->isVisibleTo(app.get())) << "the page's pill has no button";
    choose("Sports", "Baseball", {"Pro baseball", "MLB", "High school baseball"});
    tapArea("Basketball");
    tapDetail("NBA");
    tapDetail("B.League");
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(state().selectedDetails().size(), 5);
    // In the preview the count shows ∞ as the limit; after leaving it the count reads 5/3, so the
    // details over the limit are kept.
    EXPECT_EQ(selectionCount(), QStringLiteral("Selected 5 / ∞"));
    EXPECT_FALSE(shows("free-limit-card"));

    tap(part<QAbstractButton>("interests-plan-note-button"), "Return to Free view");
    EXPECT_FALSE(state().isPlusPreview());
    EXPECT_FALSE(shows("plan-preview-pill"));
    EXPECT_EQ(state().selectedDetails().size(), 5);
    EXPECT_EQ(selectionCount(), QStringLiteral("Selected 5/3"));
    EXPECT_TRUE(shows("free-limit-card"));
    tapDetail("Japan national team");
    EXPECT_TRUE(sheetOpen());
    tap(control("limit-sheet-close"), "Close");

    removeEntry("NBA");
    removeEntry("MLB");
    EXPECT_EQ(selectionCount(), QStringLiteral("Selected 3/3"));
    // With three details chosen a fourth is still refused; removing B.League leaves two, and then
    // the national team is added.
    tapDetail("Japan national team");
    EXPECT_TRUE(sheetOpen()) << "still refused at three";
    tap(control("limit-sheet-close"), "Close");
    tapDetail("B.League");
    tapDetail("Japan national team");
    EXPECT_FALSE(sheetOpen());
    // Keys stay Japanese even though every tap used English captions.
    EXPECT_EQ(state().selectedDetails().values(), utf8List({"プロ野球", "高校野球", "日本代表"}));
}

TEST_F(InterestsPageTest, SelectionChipsFollowTheOrderChosenAndReadThroughTheLabels)
{
    choose("エンタメ", "アニメ・漫画", {"声優", "漫画"});
    tapArea("その他");
    addOwnName(utf8("将棋"));
    setLanguage(AppLanguage::en);
    QStringList shown;
    for (const briefing::RemovableChip* chip : selectionChips())
        shown << chip->findChild<QLabel*>()->text();
    // Catalogue details are shown translated, while a typed own name is shown exactly as stored.
    EXPECT_EQ(shown, utf8List({"Voice actors", "Manga", "将棋"}));
    EXPECT_EQ(selectionCount(), QStringLiteral("Selected 3/3"));
}

// typed is the text entered, presses how often Add is pressed, stored the expected details, and
// toggles the expected number of detail saves.
struct OwnNameCase {
    const char* name;
    const char* typed;
    int presses;
    QStringList stored;
    unsigned toggles;
    friend void PrintTo(const OwnNameCase& c, std::ostream* os) { *os << c.name; }
};

class OwnNames : public InterestsPageFixture, public ::testing::WithParamInterface<OwnNameCase> {};

TEST_P(OwnNames, AreStoredTrimmedAndToggleLikeDetails)
{
    const OwnNameCase& c = GetParam();
    signIn();
    tapTile("ゲーム");
    tapArea("その他");
    for (int i = 0; i < c.presses; ++i)
        addOwnName(utf8(c.typed));
    EXPECT_EQ(state().selectedDetails().values(), c.stored);
    EXPECT_EQ(ownNameField()->text(), utf8(c.typed)) << "the field keeps its text";
    EXPECT_FALSE(sheetOpen());
    // In sameTextTwice the second press removes the name again, so there are three writes: the
    // tile's save, the add and the remove.
    EXPECT_EQ(documents.writes().size(), 1u + c.toggles) << "the tile's save, then one for each toggle";
}

INSTANTIATE_TEST_SUITE_P(Names, OwnNames,
                         ::testing::Values(OwnNameCase{"trimmed", "\u3000 将棋 \t", 1, utf8List({"将棋"}), 1},
                                           OwnNameCase{"blanksOnly", " \u3000\u00A0\t", 1, {}, 0},
                                           OwnNameCase{"emptyField", "", 1, {}, 0},
                                           OwnNameCase{"sameTextTwice", "将棋", 2, {}, 2},
                                           OwnNameCase{"catalogueKey", "MLB", 1, utf8List({"MLB"}), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterestsPageTest, AnOwnNameEqualToADetailKeyIsThatDetail)
{
    tapTile("スポーツ");
    tapArea("その他");
    // An own name equal to a catalogue key is that detail, so the MLB chip under 野球 shows it on.
    addOwnName(utf8("MLB"));
    tapArea("野球");
    EXPECT_TRUE(chip("interests-detail-chips", "MLB")->isOn());
    tapTile("スポーツ");
    tapTile("ゲーム");
    tapArea("その他");
    // " MLB " trims to MLB, so this press toggles the same entry off again.
    addOwnName(utf8(" MLB "));
    EXPECT_TRUE(state().selectedDetails().isEmpty()) << "the same name under another topic is the same entry";
}

TEST_F(InterestsPageTest, TheOpenTopicAndTypedNameSurviveLeavingAndALanguageChange)
{
    tapTile("お金・将来");
    tapArea("その他");
    ownNameField()->setText(QStringLiteral("FX"));
    QLineEdit* field = ownNameField();
    const QList<briefing::ChoiceChip*> areaChips = chips("interests-area-chips");
    goTo(Screen::feed);
    setLanguage(AppLanguage::en);
    goTo(Screen::interests);
    // Comparing pointers shows that leaving and switching language keep the same widgets and only
    // relabel them.
    EXPECT_EQ(ownNameField(), field);
    EXPECT_EQ(chips("interests-area-chips"), areaChips) << "chips are relabelled, not made anew";
    EXPECT_EQ(field->text(), QStringLiteral("FX"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Topic name"));
    EXPECT_TRUE(tile("Money & Future")->isOn());
    EXPECT_EQ(areaCaptions(), utf8List({"Prices", "Investing & Saving", "Career", "Other"}));
}

TEST_F(InterestsPageTest, ShowsEnglishLabelsOnTilesAndChips)
{
    setLanguage(AppLanguage::en);
    QStringList tiles;
    for (const briefing::TopicTile* tile : part<briefing::TopicGrid>("topic-grid")->tiles())
        tiles << cv::test::caption(tile);
    EXPECT_EQ(tiles, utf8List({"Games", "AI & Tech", "Sports", "Entertainment", "Money & Future", "Life"}));
    tapTile("AI & Tech");
    tapArea("Programming");
    EXPECT_EQ(detailCaptions(), utf8List({"Cross-platform UI", "Web development", "Developer tools"}));
    // Genre keys stay Japanese whatever the display language.
    EXPECT_EQ(state().selectedGenres().values(), utf8List({"AI・PC"})) << "keys stay Japanese";
}

enum class Dismissal { close, tapOnTheScrim, escape, unlimited };

class LimitSheetDismissal : public InterestsPageFixture, public ::testing::WithParamInterface<Dismissal> {};

// Gives each case a readable test name; the trailing return covers values outside the enum.
std::string dismissalName(Dismissal way)
{
    switch (way) {
    case Dismissal::close:
        return "close";
    case Dismissal::tapOnTheScrim:
        return "tapOnTheScrim";
    case Dismissal::escape:
        return "escape";
    case Dismissal::unlimited:
        return "unlimited";
    }
    return {};
}

void clickAt(QWidget* widget, QPoint point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}

TEST_P(LimitSheetDismissal, ClosesWithoutAddingTheDetail)
{
    edit([](auto& s) {
        // A return screen of settings shows that leaving for the plan page still comes back to
        // interests; three details already chosen make Steam the fourth, which opens the sheet.
        s.interestsReturnScreen = Screen::settings;
        s.selectedDetails.assign(utf8List({"将棋", "囲碁", "チェス"}));
    });
    choose("ゲーム", "PCゲーム", {"Steam"});
    ASSERT_TRUE(sheetOpen());
    briefing::LimitSheet* sheet = interests()->limitSheet();
    switch (GetParam()) {
    case Dismissal::close:
        tap(control("limit-sheet-close"), "Close");
        break;
    case Dismissal::tapOnTheScrim:
        // A point 20 pixels below the top in the middle falls on the scrim, above the panel that
        // is anchored to the window bottom.
        clickAt(sheet, QPoint(sheet->width() / 2, 20));
        break;
    case Dismissal::escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Dismissal::unlimited:
        tap(control("limit-sheet-unlimited"), "Unlimited");
        break;
    }
    settle();
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(state().selectedDetails().values(), utf8List({"将棋", "囲碁", "チェス"}));
    if (GetParam() != Dismissal::unlimited) {
        EXPECT_EQ(state().screen(), Screen::interests);
        return;
    }
    // Only the unlimited button leaves the screen, going to the plus page with interests as its
    // return screen.
    EXPECT_EQ(state().screen(), Screen::plus);
    EXPECT_EQ(state().plusReturnScreen(), Screen::interests);
    tap(control("plus-back"), "Back");
    EXPECT_EQ(state().screen(), Screen::interests) << "the plan page leads back here";
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(state().selectedDetails().size(), 3) << "nothing was added later either";
}

INSTANTIATE_TEST_SUITE_P(Ways, LimitSheetDismissal,
                         ::testing::Values(Dismissal::close, Dismissal::tapOnTheScrim, Dismissal::escape, Dismissal::unlimited),
                         [](const auto& info) { return dismissalName(info.param); });

TEST_F(InterestsPageTest, TheLimitSheetIsAModalDialogOverTheWindow)
{
    edit([](auto& s) { s.selectedDetails.assign(utf8List({"将棋", "囲碁", "チェス"})); });
    choose("ゲーム", "PCゲーム", {"Steam"});
    ASSERT_TRUE(sheetOpen());
    briefing::LimitSheet* sheet = interests()->limitSheet();
    EXPECT_TRUE(cv::test::showsText(sheet, utf8("＋ 詳細設定を追加")));
    EXPECT_TRUE(cv::test::showsText(sheet, utf8("Freeでは詳細設定を3個選べます。4個目からは無制限で追加できます。")));
    EXPECT_EQ(cv::test::caption(control("limit-sheet-close")), utf8("閉じる"));
    EXPECT_EQ(cv::test::caption(control("limit-sheet-unlimited")), utf8("🔒 無制限はCorvalind+"));
    setLanguage(AppLanguage::en);
    ASSERT_TRUE(sheetOpen());
    // The sheet is parented to the app window and covers all of it, with its panel flush to the
    // bottom.
    EXPECT_EQ(sheet->parentWidget(), app.get());
    EXPECT_EQ(sheet->geometry(), app->rect());
    EXPECT_EQ(sheet->panel()->geometry().bottom(), app->rect().bottom());
    EXPECT_TRUE(cv::test::showsText(sheet, QStringLiteral("+ Add a detailed preference")));
    EXPECT_TRUE(cv::test::showsText(
        sheet,
        QStringLiteral("Free includes up to three detailed preferences. Add unlimited preferences from the fourth one onward.")));
    EXPECT_EQ(cv::test::caption(control("limit-sheet-close")), QStringLiteral("Close"));
    EXPECT_EQ(cv::test::caption(control("limit-sheet-unlimited")), QStringLiteral("🔒 Unlimited with Corvalind+"));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("+ Add a detailed preference"));

    // Focus starts on the sheet and Tab keeps it there.
    EXPECT_EQ(QApplication::focusWidget(), control("limit-sheet-unlimited"));
    // Tab cycles between the sheet's two buttons only, so focus never reaches the page behind.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control("limit-sheet-close"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control("limit-sheet-unlimited"));

    // A tap on the panel itself is no dismissal.
    clickAt(sheet, sheet->panel()->geometry().topLeft() + QPoint(40, 30));
    EXPECT_TRUE(sheetOpen());

    // Leaving the screen takes the sheet along.
    goTo(Screen::feed);
    EXPECT_FALSE(sheetOpen());
}

TEST_F(InterestsPageTest, EveryControlIsNamedInTheCurrentLanguage)
{
    choose("エンタメ", "アニメ・漫画", {"漫画"});
    const QList<briefing::RemovableChip*> japanese = selectionChips();
    ASSERT_EQ(japanese.size(), 1);
    EXPECT_EQ(japanese.first()->closeButton()->accessibleName(), utf8("「漫画」を削除"));
    EXPECT_EQ(japanese.first()->closeButton()->toolTip(), utf8("「漫画」を削除"));
    setLanguage(AppLanguage::en);
    EXPECT_EQ(selectionChips().first()->closeButton()->accessibleName(), QStringLiteral("Remove Manga"));
    EXPECT_EQ(tile("Entertainment")->accessibleName(), QStringLiteral("Entertainment"));

    briefing::ChoiceChip* manga = chip("interests-detail-chips", "Manga");
    ASSERT_NE(manga, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(manga);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Manga"));
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_TRUE(accessible->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(chip("interests-detail-chips", "Voice actors"))->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chip("interests-area-chips", "Anime & Manga"))->state().checked);

    tapArea("Other");
    QLineEdit* field = ownNameField();
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Enter a name"));
    bool labelled = false;
    // The field counts as labelled only if a label with the same text has the field as its buddy.
    for (QLabel* label : interests()->findChildren<QLabel*>())
        labelled = labelled || (label->buddy() == field && label->text() == QStringLiteral("Enter a name"));
    EXPECT_TRUE(labelled);
    EXPECT_EQ(control("interests-add-own-name")->accessibleName(), QStringLiteral("Add this preference"));
}

// control is the button's object name, enable switches the flag on in the shell state, and
// japanese and english are the captions expected afterwards.
struct SetupCase {
    const char* control;
    std::function<void(briefing::AppShellState&)> enable;
    const char* japanese;
    const char* english;
    friend void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.control; }
};

class SetupSwitches : public InterestsPageFixture, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupSwitches, ShowThatTheyAreOnAndCannotBePressedAgain)
{
    GetParam().enable(state());
    QAbstractButton* button = control(GetParam().control);
    EXPECT_EQ(cv::test::caption(button), utf8(GetParam().japanese));
    // Once the flag is on, the button is disabled, so it cannot be pressed a second time.
    EXPECT_FALSE(button->isEnabled());
    setLanguage(AppLanguage::en);
    EXPECT_EQ(cv::test::caption(button), utf8(GetParam().english));
    EXPECT_EQ(button->accessibleName(), utf8(GetParam().english));
}

INSTANTIATE_TEST_SUITE_P(Flags, SetupSwitches,
                         ::testing::Values(SetupCase{"setup-notifications",
                                                     [](briefing::AppShellState& s) { s.enableNotifications(); },
                                                     "通知を許可済み", "Notifications enabled"},
                                           SetupCase{"setup-weather", [](briefing::AppShellState& s) { s.enableWeather(); },
                                                     "天気表示を許可済み", "Weather enabled"}));

TEST_F(InterestsPageTest, ThePlanNoteFollowsThePreview)
{
    EXPECT_TRUE(
        cv::test::showsText(interests(), utf8("Corvalind+なら詳細設定は無制限です。制作中のデモ画面で内容を確認できます。")));
    setPreview(true);
    EXPECT_TRUE(cv::test::showsText(interests(), utf8("Corvalind+の体験表示中です。詳細設定は無制限です。")));
    EXPECT_EQ(cv::test::caption(control("interests-plan-note-button")), utf8("Free表示に戻す"));
}

TEST_F(InterestsPageTest, TheFreeLimitCardLeadsToThePlanPage)
{
    edit([](auto& s) { s.selectedDetails.assign(utf8List({"将棋", "囲碁", "チェス"})); });
    setLanguage(AppLanguage::en);
    EXPECT_TRUE(cv::test::showsText(
        interests(), QStringLiteral("You have used all three Free detailed preferences. Add a fourth with Corvalind+.")));
    QAbstractButton* viewPlus = control("limit-card-view-plus");
    EXPECT_EQ(cv::test::caption(viewPlus), QStringLiteral("View Plus"));
    tap(viewPlus, "View Plus");
    EXPECT_EQ(state().screen(), Screen::plus);
    EXPECT_EQ(state().plusReturnScreen(), Screen::interests);
}

class TopicGridWidths : public InterestsPageFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TopicGridWidths, KeepsThreeEqualColumnsOfTilesFiftySixHighNineApart)
{
    // The height is fixed at 720 while the width varies from 1280 down to 360.
    app->resize(GetParam(), 720);
    settle();
    const QList<briefing::TopicTile*>& tiles = part<briefing::TopicGrid>("topic-grid")->tiles();
    ASSERT_EQ(tiles.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QRect r = tiles[i]->geometry();
        EXPECT_EQ(r.height(), 56) << i;
        // Tiles fill three columns, so tile 4 sits in row 1 and its top is 56 + 9 = 65 pixels
        // below tile 0's top.
        EXPECT_EQ(r.top(), tiles[0]->geometry().top() + (i / 3) * (56 + 9)) << i;
        EXPECT_LE(std::abs(r.width() - tiles[0]->width()), 1) << i;
        if (i % 3 > 0) {
            // QRect::right() is left + width - 1, so the + 1 reaches the next pixel and 9 is the
            // gap between columns.
            EXPECT_EQ(r.left(), tiles[i - 1]->geometry().right() + 1 + 9) << i;
        }
    }
    // The third column ends at the grid's right edge, so the columns fill the whole width.
    EXPECT_EQ(tiles[2]->geometry().right(), part("topic-grid")->width() - 1);
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, TopicGridWidths, ::testing::Values(1280, 720, 360));

class InterestsScreenshots : public InterestsPageFixture {};

TEST_F(InterestsScreenshots, FreePreviewAndLimitSheetInBothLanguages)
{
    for (AppLanguage language : {AppLanguage::ja, AppLanguage::en}) {
        const QString suffix = language == AppLanguage::ja ? QStringLiteral("ja") : QStringLiteral("en");
        // Selections and preview are reset for each language, so every pass starts from the same
        // state.
        edit([](auto& s) {
            s.selectedGenres.clear();
            s.selectedDetails.clear();
            s.isPlusPreview = false;
        });
        setLanguage(language);
        tapTile(language == AppLanguage::ja ? "スポーツ" : "Sports");
        tapArea(language == AppLanguage::ja ? "サッカー" : "Soccer");
        tapDetail(language == AppLanguage::ja ? "日本代表" : "Japan national team");
        tapDetail(language == AppLanguage::ja ? "海外サッカー" : "International soccer");
        auto* scroll = interests()->findChild<QScrollArea*>();
        // The margins keep the details step on screen with room around it for the screenshot.
        scroll->ensureWidgetVisible(part("interests-step-details"), 0, 120);
        EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("interests-free-") + suffix).isEmpty());

        tapDetail(language == AppLanguage::ja ? "Jリーグ" : "J.League");
        tapArea(language == AppLanguage::ja ? "野球" : "Baseball");
        // MLB is a fourth detail after 日本代表, 海外サッカー and Jリーグ, so it opens the sheet; its caption
        // is the same in both languages.
        tapDetail("MLB");
        ASSERT_TRUE(sheetOpen());
        EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("interests-limit-sheet-") + suffix).isEmpty());
        tap(control("limit-sheet-close"), "close");

        setPreview(true);
        // With the preview on, MLB is now added and プロ野球 becomes a fifth detail.
        tapDetail("MLB");
        tapDetail(language == AppLanguage::ja ? "プロ野球" : "Pro baseball");
        scroll->verticalScrollBar()->setValue(0);
        EXPECT_FALSE(cv::test::saveScreenshot(app.get(), QStringLiteral("interests-preview-") + suffix).isEmpty());
        // Back to the first sight for the next language.
        tapTile(language == AppLanguage::ja ? "スポーツ" : "Sports");
    }
}

} // namespace
