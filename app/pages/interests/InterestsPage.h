/*
 * Declares screen 1 and the two structures through which it talks to the shell.
 * InterestsPageInputs carries what the shell holds; the page shows it and rebuilds itself on each
 * setInputs. InterestsPageActions carries the callbacks for every change the page asks the shell
 * to make. The open topic and area live in InterestsPageState, owned by the page and kept across
 * new inputs.
 */
#pragma once

#include "look/AppLanguage.h"
#include "pages/interests/InterestsPageState.h"
#include "support/Actions.h"
#include "support/OrderedStringSet.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace briefing {

class ChoiceChipRow;
class DescriptionText;
class Eyebrow;
class FreeLimitCard;
class HeroText;
class LargeBackButton;
class LimitSheet;
class OtherHint;
class OutlinedButton;
class PermissionSetupCard;
class PlanPreviewPill;
class PrimaryButton;
class SectionTitle;
class SelectionRow;
class StepGuide;
class SurfaceCard;
class TextButton;
class TopicGrid;

// The defaults apply until the shell's first setInputs.
struct InterestsPageInputs {
    AppLanguage language = AppLanguage::ja;
    // The shell's sets as they stand; the page changes them only through its actions.
    OrderedStringSet selectedGenres;
    OrderedStringSet selectedDetails;
    bool isPlusPreview = false;
    bool notificationsEnabled = false;
    bool weatherEnabled = false;
};

// One callback per request to the shell. The genre and detail toggles carry the key or own name
// concerned.
struct InterestsPageActions {
    Action onReturnToFree;
    Action onEnableNotifications;
    Action onEnableWeather;
    std::function<void(const QString&)> onToggleGenre;
    std::function<void(const QString&)> onToggleDetail;
    Action onViewPlus;
    Action onBack;
    Action onViewNews;
};

// Screen 1: topics, areas and detailed preferences.
class InterestsPage final : public QWidget {
    Q_OBJECT
public:
    explicit InterestsPage(InterestsPageActions actions, QWidget* parent = nullptr);
    ~InterestsPage() override;

    void setInputs(InterestsPageInputs inputs);

    // The text to show for a topic, area or detail key, or for an own name.
    static QString label(AppLanguage language, const QString& key);

    const InterestsPageState& state() const { return state_; }
    // Made when the limit is first met; null before.
    LimitSheet* limitSheet() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshSteps(AppLanguage language, const OrderedStringSet& details);
    void chooseDetail(const QString& detail);
    void openLimitSheet();
    void toggleGenres(const QStringList& genres);

    // Fixed at construction; the page never swaps its callbacks.
    const InterestsPageActions actions_;
    InterestsPageInputs inputs_;
    // The page's own part of the screen, the open topic and area, kept across setInputs.
    InterestsPageState state_;

    LargeBackButton* back_;
    Eyebrow* eyebrow_;
    HeroText* hero_;
    DescriptionText* description_;
    PlanPreviewPill* pill_;
    PermissionSetupCard* setup_;
    SurfaceCard* planNote_;
    QLabel* planNoteText_;
    TextButton* planNoteButton_;
    StepGuide* stepGuide_;
    TopicGrid* grid_;
    QWidget* areaStep_;
    SectionTitle* areaTitle_;
    ChoiceChipRow* areaChips_;
    QWidget* detailStep_;
    SectionTitle* detailTitle_;
    ChoiceChipRow* detailChips_;
    QWidget* ownNameStep_;
    SectionTitle* ownNameTitle_;
    QLineEdit* otherNameField_;
    OutlinedButton* addOwnName_;
    SelectionRow* selection_;
    FreeLimitCard* limitCard_;
    OtherHint* otherHint_;
    PrimaryButton* viewNews_;
    OutlinedButton* skip_;
    // Guarded, because the window owns the sheet and may delete it first. It becomes null then.
    QPointer<LimitSheet> sheet_;
};

} // namespace briefing
