/*
 * Drives the whole app shell on the interests screen for widget tests, finding the page's tiles,
 * chips, fields, selection row and limit sheet by object name or caption and pressing them as a
 * reader would. Every press goes through tap(), which asserts that the click happened and then
 * settles the shell, so a test reads state only after the page has reacted. The finders return
 * nullptr or an empty list when nothing visible matches, so a hidden step reads as absent even
 * though its widgets still exist. saved() reads back the shell fixture's recorded document writes,
 * one list per save in the order sent.
 */
#pragma once

#include "app/shell/ShellFixture.h"
#include "look/Buttons.h"
#include "pages/interests/ChoiceChip.h"
#include "pages/interests/ChoiceChipRow.h"
#include "pages/interests/InterestsPage.h"
#include "pages/interests/LimitSheet.h"
#include "pages/interests/RemovableChip.h"
#include "pages/interests/SelectionRow.h"
#include "pages/interests/TopicGrid.h"
#include "pages/interests/TopicTile.h"

#include <QCborArray>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Test literals are UTF-8 encoded Japanese text, and fromUtf8 decodes them so they compare equal
// to the captions the widgets show.
inline QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

inline QStringList utf8List(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << utf8(text);
    return list;
}

// The whole app on the interests screen, with helpers that find the page's parts by
// what the reader sees.
class InterestsPageFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Runs after the base fixture has built the app, so each test starts on the interests
        // screen.
        goTo(briefing::Screen::interests);
    }

    briefing::InterestsPage* interests() const
    {
        // The static_cast relies on the page registered for Screen::interests being an
        // InterestsPage.
        return static_cast<briefing::InterestsPage*>(page(briefing::Screen::interests));
    }

    template<typename T = QWidget>
    T* part(const char* objectName) const
    {
        return cv::test::findByName<T>(interests(), QString::fromLatin1(objectName));
    }

    bool shows(const char* objectName) const
    {
        QWidget* widget = part(objectName);
        // isVisibleTo(app) judges visibility relative to the app window, so the answer does not
        // depend on whether the top-level window is itself on screen.
        return widget && widget->isVisibleTo(app.get());
    }

    // A signed-in, verified reader whose profile the shell holds, so every toggle
    // sends a save.
    void signIn()
    {
        const QString uid = auth.addAccount(QStringLiteral("reader@example.com"), QStringLiteral("secret-123"), true);
        auth.setCurrentUser(cv::cloud::CloudUser{uid, QStringLiteral("reader@example.com"), true});
        // Setting profileUid to the new account's uid is the step that makes the shell send saves
        // on each toggle.
        edit([&uid](auto& s) { s.profileUid = uid; });
    }

    briefing::TopicTile* tile(const char* caption) const
    {
        for (briefing::TopicTile* tile : part<briefing::TopicGrid>("topic-grid")->tiles()) {
            // Matches the shown caption, so after a language switch tests must pass the translated
            // caption, for example "Sports" instead of "スポーツ".
            if (cv::test::caption(tile) == utf8(caption))
                return tile;
        }
        return nullptr;
    }

    QList<briefing::ChoiceChip*> chips(const char* row) const
    {
        auto* chipRow = part<briefing::ChoiceChipRow>(row);
        // A row that exists but is hidden yields an empty list, so chip() returns nullptr for a
        // step that is not open.
        return chipRow && chipRow->isVisibleTo(app.get()) ? chipRow->shownChips() : QList<briefing::ChoiceChip*>();
    }

    static QStringList captions(const QList<briefing::ChoiceChip*>& chips)
    {
        QStringList list;
        for (const briefing::ChoiceChip* chip : chips)
            list << cv::test::caption(chip);
        return list;
    }

    briefing::ChoiceChip* chip(const char* row, const char* caption) const
    {
        for (briefing::ChoiceChip* chip : chips(row)) {
            if (cv::test::caption(chip) == utf8(caption))
                return chip;
        }
        return nullptr;
    }

    QStringList areaCaptions() const { return captions(chips("interests-area-chips")); }
    QStringList detailCaptions() const { return captions(chips("interests-detail-chips")); }

    void tap(QAbstractButton* button, const char* what)
    {
        ASSERT_TRUE(cv::test::click(button)) << what;
        settle();
    }
    void tapTile(const char* caption) { tap(tile(caption), caption); }
    void tapArea(const char* caption) { tap(chip("interests-area-chips", caption), caption); }
    void tapDetail(const char* caption) { tap(chip("interests-detail-chips", caption), caption); }

    // Opens topic, then area, then taps each detail.
    void choose(const char* topic, const char* area, std::initializer_list<const char*> details)
    {
        // The tile is tapped only when its topic is not already open, because tapping the open
        // tile closes it and deselects its genre.
        if (interests()->state().openTopic != utf8(topic))
            tapTile(topic);
        tapArea(area);
        for (const char* detail : details)
            tapDetail(detail);
    }

    QLineEdit* ownNameField() const { return part<QLineEdit>("interests-own-name"); }

    void addOwnName(const QString& text)
    {
        QLineEdit* field = ownNameField();
        ASSERT_TRUE(field && field->isVisibleTo(app.get())) << "the own-name field is not open";
        field->setText(text);
        tap(part<QAbstractButton>("interests-add-own-name"), "Add this preference");
    }

    QList<briefing::RemovableChip*> selectionChips() const
    {
        auto* row = part<briefing::SelectionRow>("selection-row");
        return row->isVisibleTo(app.get()) ? row->shownChips() : QList<briefing::RemovableChip*>();
    }

    QString selectionCount() const
    {
        auto* row = part<briefing::SelectionRow>("selection-row");
        // An empty string while the row is hidden lets tests compare the count text directly, for
        // example against "選択中 1/3".
        return row->isVisibleTo(app.get()) ? row->countLabel()->text() : QString();
    }

    void removeEntry(const char* entry)
    {
        for (briefing::RemovableChip* chip : selectionChips()) {
            // Compares the stored entry key, not the shown label, so a chip shown as "Manga" is
            // found by "漫画".
            if (chip->entry() == utf8(entry)) {
                tap(chip->closeButton(), entry);
                return;
            }
        }
        // Reached only when no visible selection chip carries the key.
        FAIL() << "no chip for " << entry;
    }

    bool sheetOpen() const
    {
        briefing::LimitSheet* sheet = interests()->limitSheet();
        // limitSheet() may return nullptr before a sheet exists, and then the sheet counts as
        // closed; otherwise it must be both open and visible.
        return sheet && sheet->isOpen() && sheet->isVisible();
    }

    void setPreview(bool on)
    {
        edit([on](auto& s) { s.isPlusPreview = on; });
    }

    void setLanguage(briefing::AppLanguage language)
    {
        edit([language](auto& s) { s.language = language; });
    }

    // selectedGenres or selectedDetails of each save, in the order sent.
    QList<QStringList> saved(const char* key) const
    {
        QList<QStringList> list;
        // Every write adds one list, and a write without the key adds an empty one, so the index
        // of each list matches the order of the writes.
        for (const auto& write : documents.writes()) {
            QStringList values;
            for (const QCborValue& value : write.data.value(QString::fromLatin1(key)).toArray())
                values << value.toString();
            list << values;
        }
        return list;
    }
};
