/*
 * Screen 1, built once as a scrolling column whose widgets are then only relabelled, shown or
 * hidden. Every change ends in refresh, which reads the shell's inputs_ and the page's own state_
 * (the open topic and area). Tapping a topic or an area changes state_ and refreshes at once.
 * Toggling genres and details, removing entries and moving between pages go through actions_,
 * because the page never edits the shell's sets itself. The limit sheet is made on first need and
 * parented to the window.
 */
#include "pages/interests/InterestsPage.h"

#include "content/InterestCatalogue.h"
#include "look/AccessibleText.h"
#include "look/Buttons.h"
#include "look/FieldDecoration.h"
#include "look/MaterialIcon.h"
#include "look/PlanPreviewPill.h"
#include "look/ScrollingPage.h"
#include "look/SectionTitle.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/interests/ChoiceChipRow.h"
#include "pages/interests/FreeLimitCard.h"
#include "pages/interests/InterestRules.h"
#include "pages/interests/InterestsTexts.h"
#include "pages/interests/LimitSheet.h"
#include "pages/interests/OtherHint.h"
#include "pages/interests/PermissionSetupCard.h"
#include "pages/interests/SelectionRow.h"
#include "pages/interests/StepGuide.h"
#include "pages/interests/TopicGrid.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace briefing {

namespace {

// A step section: its heading over what it offers, hidden while the step is closed.
QWidget* stepSection(QWidget* parent, const char* name, SectionTitle*& title)
{
    // title is an out-parameter so the caller keeps its heading. The column is a QVBoxLayout,
    // which the own-name step's cast later relies on.
    auto* section = new QWidget(parent);
    section->setObjectName(QString::fromLatin1(name));
    title = new SectionTitle(section);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(title);
    return section;
}

} // namespace

InterestsPage::InterestsPage(InterestsPageActions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("interests-page"));
    // All content goes into the scrolling page's body and column, not straight into this widget.
    auto* page = new ScrollingPage(1040, this);
    QWidget* body = page->body();

    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("interests-back"));
    eyebrow_ = new Eyebrow(body);
    hero_ = new HeroText(body);
    description_ = new DescriptionText(body);
    pill_ = new PlanPreviewPill(body);
    pill_->setFreeViewObjectName(QStringLiteral("interests-preview-pill-free-view"));
    setup_ = new PermissionSetupCard(body);

    planNote_ = new SurfaceCard(body);
    auto* award = new QLabel(planNote_);
    award->setPixmap(materialIcon(Glyph::militaryTech, theme::accent, 24).pixmap(24, 24));
    planNoteText_ = makeTextLabel(planNote_, theme::font(14, QFont::Medium), theme::ink);
    planNoteButton_ = new TextButton(planNote_);
    planNoteButton_->setObjectName(QStringLiteral("interests-plan-note-button"));
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(12);
    noteRow->addWidget(award);
    noteRow->addWidget(planNoteText_, 1);
    noteRow->addWidget(planNoteButton_);
    planNote_->contentLayout()->addLayout(noteRow);

    stepGuide_ = new StepGuide(body);
    grid_ = new TopicGrid(body);

    // The area row is exclusive, so one area is the choice and the chips are exposed as radio
    // buttons. The detail row is not, so each detail chip shows a check mark while on.
    areaStep_ = stepSection(body, "interests-step-areas", areaTitle_);
    areaChips_ = new ChoiceChipRow(true, areaStep_);
    areaChips_->setObjectName(QStringLiteral("interests-area-chips"));
    areaStep_->layout()->addWidget(areaChips_);

    detailStep_ = stepSection(body, "interests-step-details", detailTitle_);
    detailChips_ = new ChoiceChipRow(false, detailStep_);
    detailChips_->setObjectName(QStringLiteral("interests-detail-chips"));
    detailStep_->layout()->addWidget(detailChips_);

    ownNameStep_ = stepSection(body, "interests-step-own-name", ownNameTitle_);
    otherNameField_ = new QLineEdit(ownNameStep_);
    otherNameField_->setObjectName(QStringLiteral("interests-own-name"));
    otherNameField_->setFont(theme::font(16));
    // The title label's buddy is the field, so the label's shortcut moves focus to it.
    ownNameTitle_->titleLabel()->setBuddy(otherNameField_);
    addOwnName_ = new OutlinedButton(ownNameStep_);
    addOwnName_->setObjectName(QStringLiteral("interests-add-own-name"));
    // stepSection always installs a QVBoxLayout, and this cast depends on it.
    auto* ownNameColumn = static_cast<QVBoxLayout*>(ownNameStep_->layout());
    ownNameColumn->addWidget(otherNameField_);
    ownNameColumn->addSpacing(6);
    ownNameColumn->addWidget(addOwnName_, 0, Qt::AlignLeft);

    selection_ = new SelectionRow(body);
    limitCard_ = new FreeLimitCard(body);
    otherHint_ = new OtherHint(body);
    viewNews_ = new PrimaryButton(body);
    viewNews_->setObjectName(QStringLiteral("interests-view-news"));
    skip_ = new OutlinedButton(body);
    skip_->setObjectName(QStringLiteral("interests-skip"));
    skip_->setGlyph(Glyph::arrowForward);
    skip_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QVBoxLayout* column = page->column();
    column->addWidget(back_, 0, Qt::AlignLeft);
    column->addSpacing(4);
    column->addWidget(eyebrow_);
    column->addWidget(hero_);
    column->addWidget(description_);
    column->addWidget(pill_);
    column->addWidget(setup_);
    column->addWidget(planNote_);
    column->addSpacing(8);
    column->addWidget(stepGuide_);
    column->addWidget(grid_);
    column->addWidget(areaStep_);
    column->addWidget(detailStep_);
    column->addWidget(ownNameStep_);
    column->addWidget(selection_);
    column->addWidget(limitCard_);
    column->addSpacing(4);
    column->addWidget(otherHint_);
    column->addSpacing(8);
    column->addWidget(viewNews_);
    column->addWidget(skip_);
    column->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(back_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onBack); });
    // The plan is read at tap time, so one connection serves both plans: the preview returns to
    // Free, Free opens the plan page.
    connect(planNoteButton_, &QPushButton::clicked, this,
            [this] { runIfSet(inputs_.isPlusPreview ? actions_.onReturnToFree : actions_.onViewPlus); });
    connect(setup_, &PermissionSetupCard::enableNotificationsChosen, this, [this] { runIfSet(actions_.onEnableNotifications); });
    connect(setup_, &PermissionSetupCard::enableWeatherChosen, this, [this] { runIfSet(actions_.onEnableWeather); });
    connect(limitCard_, &FreeLimitCard::viewPlusChosen, this, [this] { runIfSet(actions_.onViewPlus); });
    // The state decides from the tapped topic and the current genres which genres to toggle. The
    // genres are toggled before refresh, so the page shows the new open topic.
    connect(grid_, &TopicGrid::tapped, this, [this](const QString& topic) {
        toggleGenres(state_.tapTopic(topic, inputs_.selectedGenres));
        refresh();
    });
    // Choosing an area only changes the page's own state; nothing reaches the shell.
    connect(areaChips_, &ChoiceChipRow::chosen, this, [this](const QString& area) {
        state_.chooseArea(area);
        refresh();
    });
    // Detail chips go through chooseDetail, which checks the Free limit before toggling.
    connect(detailChips_, &ChoiceChipRow::chosen, this, &InterestsPage::chooseDetail);
    connect(addOwnName_, &QPushButton::clicked, this, [this] {
        // Example: a field holding only blanks trims to an empty name, and nothing is added.
        const QString name = trimOwnName(otherNameField_->text());
        if (!name.isEmpty())
            chooseDetail(name);
    });
    // Removing never meets the limit.
    connect(selection_, &SelectionRow::removeRequested, this,
            [this](const QString& entry) { runIfSet(actions_.onToggleDetail, entry); });
    connect(viewNews_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onViewNews); });
    connect(skip_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onViewNews); });

    // The first fill uses the default inputs until the shell calls setInputs.
    refresh();
}

// sheet_ is a QPointer, so if the window has already deleted the sheet, data() is null and the
// delete does nothing.
InterestsPage::~InterestsPage()
{
    // The sheet lives on the window, which may outlast the page.
    delete sheet_.data();
}

LimitSheet* InterestsPage::limitSheet() const
{
    return sheet_.data();
}

// Delegates to interestLabel, so the page shows the same label for a key that the catalogue gives
// it.
QString InterestsPage::label(AppLanguage language, const QString& key)
{
    return interestLabel(language, key);
}

// The inputs are replaced as a whole and the page is rebuilt from them, while state_ is kept.
void InterestsPage::setInputs(InterestsPageInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void InterestsPage::refresh()
{
    const AppLanguage l = inputs_.language;
    const OrderedStringSet& details = inputs_.selectedDetails;
    const bool preview = inputs_.isPlusPreview;

    back_->setCaption(InterestsTexts::kBack.in(l));
    eyebrow_->setText(InterestsTexts::kEyebrow.in(l));
    hero_->setText(InterestsTexts::kTitle.in(l));
    description_->setText(InterestsTexts::kDescription.in(l));
    // The pill is filled only while shown. On this page it offers no Free view.
    pill_->setVisible(preview);
    if (preview)
        pill_->setInputs(l, false);
    setup_->setInputs(l, inputs_.notificationsEnabled, inputs_.weatherEnabled);
    // The plan note and its button follow the plan: the preview offers a way back to Free, Free
    // offers the plan page.
    planNoteText_->setText((preview ? InterestsTexts::kPlanNotePreview : InterestsTexts::kPlanNoteFree).in(l));
    planNoteButton_->setCaption((preview ? InterestsTexts::kReturnToFree : InterestsTexts::kViewPlus).in(l));
    stepGuide_->setInputs(l);
    // The grid marks the topic that state_ holds open.
    grid_->setInputs(l, state_.openTopic);
    refreshSteps(l, details);

    selection_->setVisible(!details.isEmpty());
    // Like the pill, the selection row and the limit card are filled only while shown.
    if (!details.isEmpty())
        selection_->setInputs(l, details, preview);
    // Example: Free with 3 details shows the limit card; the preview with 5 hides it.
    const bool limitReached = freeLimitReached(preview, details.size());
    limitCard_->setVisible(limitReached);
    if (limitReached)
        limitCard_->setInputs(l);
    otherHint_->setInputs(l);
    viewNews_->setCaption(InterestsTexts::kViewNews.in(l));
    skip_->setCaption(InterestsTexts::kSkip.in(l));
    // The sheet exists only once the limit has been met, and it is relabelled with the page.
    if (sheet_)
        sheet_->setInputs(l);
}

// Shows at most one open path: the area step needs an open topic, the detail step an open area
// other than "Other", and the own-name step needs "Other". Each row is rebuilt only while its step
// is visible.
void InterestsPage::refreshSteps(AppLanguage l, const OrderedStringSet& details)
{
    // The "Other" chip uses the catalogue text of the open-area value as its key, so choosing it
    // opens the own-name step.
    const QString other = catalogueText(otherAreaKey);
    const std::optional<QString>& topic = state_.openTopic;
    const std::optional<QString>& area = state_.openArea;

    areaStep_->setVisible(topic.has_value());
    if (topic) {
        areaTitle_->setTexts(InterestsTexts::kStep2.toString(), InterestsTexts::kChooseArea.in(l));
        QList<ChoiceChipRow::Entry> chips;
        // area == key is false while no area is open, so no chip is on then.
        for (const QString& key : areasOfTopic(*topic))
            chips.append({key, label(l, key), area == key});
        // "Other" always comes last, after the topic's own areas.
        chips.append({other, InterestsTexts::kOther.in(l), area == other});
        areaChips_->setEntries(chips);
    }

    // Example: with "Other" chosen, ownName is true, the detail step hides and the name field
    // shows. With no area open, the comparison is false and both steps hide.
    const bool ownName = area == other;
    detailStep_->setVisible(area && !ownName);
    if (area && !ownName) {
        detailTitle_->setTexts(InterestsTexts::kStep3.toString(), InterestsTexts::kChooseDetails.in(l));
        QList<ChoiceChipRow::Entry> chips;
        for (const QString& key : detailsOfArea(*area))
            chips.append({key, label(l, key), details.contains(key)});
        detailChips_->setEntries(chips);
    }

    ownNameStep_->setVisible(ownName);
    if (ownName) {
        const QString title = InterestsTexts::kEnterName.in(l);
        ownNameTitle_->setTexts(InterestsTexts::kStep3.toString(), title);
        // The field's accessible name follows the step title, so it changes with the language.
        updateAccessibleName(*otherNameField_, title);
        // applyTo changes only what differs, so repeated refreshes leave the field's style alone.
        fieldDecoration(InterestsTexts::kNameHint.in(l)).applyTo(*otherNameField_);
        addOwnName_->setCaption(InterestsTexts::kAddName.in(l));
    }
}

void InterestsPage::toggleGenres(const QStringList& genres)
{
    // Each toggle rebuilds the page; the list was decided before the first.
    for (const QString& genre : genres)
        runIfSet(actions_.onToggleGenre, genre);
}

// The state decides whether the detail may be chosen. Only a refusal by the Free limit opens the
// sheet; any other result goes to the shell as a toggle.
void InterestsPage::chooseDetail(const QString& chosen)
{
    // A copy: the toggle rebuilds the chip that handed in the text.
    const QString detail = chosen;
    if (state_.selectDetail(detail, inputs_.selectedDetails, inputs_.isPlusPreview) == DetailChoice::refusedByFreeLimit)
        openLimitSheet();
    else
        runIfSet(actions_.onToggleDetail, detail);
}

void InterestsPage::openLimitSheet()
{
    // The sheet is made and connected once, so later openings add no second connection. Its parent
    // is the window, so it covers the whole window rather than this page.
    if (!sheet_) {
        sheet_ = new LimitSheet(window());
        connect(sheet_, &LimitSheet::unlimitedChosen, this, [this] { runIfSet(actions_.onViewPlus); });
    }
    // The inputs are set on each opening, so the sheet speaks the current language.
    sheet_->setInputs(inputs_.language);
    sheet_->open();
}

void InterestsPage::hideEvent(QHideEvent* event)
{
    // The sheet belongs to this page: it goes when another screen takes the window.
    if (!event->spontaneous() && sheet_)
        sheet_->dismiss();
    QWidget::hideEvent(event);
}

} // namespace briefing
