/*
 * Builds the settings screen as a scrolling column: back button, heading, a preferences card, a
 * display-language card, the current-plan card and a logout button. Each click or choice goes to
 * the matching action in the const actions_. The page keeps only the last inputs, and refresh
 * writes their texts, language and preview flag into every child. Logout is the only asynchronous
 * path: the click starts the logOut coroutine through runDetached instead of waiting in the
 * handler.
 */
#include "pages/settings/SettingsPage.h"

#include "look/AccessibleText.h"
#include "look/Buttons.h"
#include "look/LanguageSelector.h"
#include "look/ScrollingPage.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "pages/settings/CurrentPlanCard.h"
#include "pages/settings/SettingsTexts.h"
#include "support/Unhandled.h"

#include <QVBoxLayout>

namespace briefing {

namespace {

// Room below the last button, so it can be scrolled up from the window's edge.
constexpr int kRoomBelowLogout = 64;

// Both settings sections use this, so their padding matches the current-plan card's 20.
SurfaceCard* sectionCard(QWidget* parent)
{
    auto* card = new SurfaceCard(parent);
    card->setPadding(20);
    return card;
}

} // namespace

// The actions are moved in once here and stay const afterwards.
SettingsPage::SettingsPage(SettingsPageActions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("settings-page"));
    auto* page = new ScrollingPage(760, this);
    QWidget* body = page->body();
    QVBoxLayout* column = page->column();

    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("settings-back"));
    eyebrow_ = new Eyebrow(body);
    title_ = new HeroText(body);
    description_ = new DescriptionText(body);

    SurfaceCard* preferences = sectionCard(body);
    preferencesLabel_ = new FieldLabel(preferences);
    preferencesNote_ = new MutedText(preferences, 14);
    changeInterests_ = new OutlinedButton(preferences);
    changeInterests_->setObjectName(QStringLiteral("settings-change-interests"));
    changeInterests_->setGlyph(Glyph::tune);
    preferences->contentLayout()->addWidget(preferencesLabel_);
    preferences->contentLayout()->addWidget(preferencesNote_);
    preferences->contentLayout()->addSpacing(4);
    preferences->contentLayout()->addWidget(changeInterests_, 0, Qt::AlignLeft);

    SurfaceCard* display = sectionCard(body);
    languageLabel_ = new FieldLabel(display);
    languageSelector_ = new LanguageSelector(display);
    languageLabel_->setBuddy(languageSelector_);
    display->contentLayout()->addWidget(languageLabel_);
    display->contentLayout()->addSpacing(4);
    display->contentLayout()->addWidget(languageSelector_, 0, Qt::AlignLeft);

    currentPlan_ = new CurrentPlanCard(body);

    logout_ = new OutlinedButton(body);
    logout_->setObjectName(QStringLiteral("settings-logout"));
    logout_->setGlyph(Glyph::logout);

    column->addWidget(back_, 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(eyebrow_);
    column->addWidget(title_);
    column->addWidget(description_);
    column->addWidget(preferences);
    column->addWidget(display);
    column->addWidget(currentPlan_);
    column->addSpacing(8);
    column->addWidget(logout_, 0, Qt::AlignLeft);
    column->addSpacing(kRoomBelowLogout);
    column->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(back_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onBackToBriefing); });
    connect(changeInterests_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onChangeInterests); });
    // The chosen language is only passed on; the page redraws in it when setInputs brings it back.
    connect(languageSelector_, &LanguageSelector::languageChosen, this,
            [this](AppLanguage language) { runIfSet(actions_.onLanguageChanged, language); });
    connect(currentPlan_, &CurrentPlanCard::comparePlansChosen, this, [this] { runIfSet(actions_.onComparePlans); });
    connect(currentPlan_, &CurrentPlanCard::returnToFreeChosen, this, [this] { runIfSet(actions_.onReturnToFree); });
    // The button stays enabled: a second press starts a second logout.
    connect(logout_, &QPushButton::clicked, this, [this] {
        // The check keeps logOut from calling an empty onLogout; with none set, the click does
        // nothing.
        if (actions_.onLogout)
            runDetached(logOut(), QStringLiteral("logging out"));
    });
}

void SettingsPage::setInputs(SettingsPageInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void SettingsPage::refresh()
{
    const AppLanguage l = inputs_.language;
    back_->setCaption(SettingsTexts::kBack.in(l));
    eyebrow_->setText(SettingsTexts::kEyebrow.in(l));
    title_->setText(SettingsTexts::kTitle.in(l));
    description_->setText(SettingsTexts::kDescription.in(l));

    preferencesLabel_->setText(SettingsTexts::kPreferencesLabel.in(l));
    preferencesNote_->setText(SettingsTexts::kPreferencesNote.in(l));
    changeInterests_->setCaption(SettingsTexts::kChangeInterests.in(l));

    const QString languageLabel = SettingsTexts::kDisplayLanguage.in(l);
    languageLabel_->setText(languageLabel);
    // Updated on every refresh, so the selector's accessible name follows the label's language.
    updateAccessibleName(*languageSelector_, languageLabel);
    // Setting the selector from the inputs keeps it in step when the language is changed somewhere
    // else.
    languageSelector_->setInputs(l);
    // Designated initialisers must follow the declaration order: language, then isPlusPreview.
    currentPlan_->setInputs({.language = l, .isPlusPreview = inputs_.isPlusPreview});

    logout_->setCaption(SettingsTexts::kLogout.in(l));
}

// A coroutine, so the asynchronous onLogout can be awaited inside the task the click starts, not
// in the click handler.
QCoro::Task<> SettingsPage::logOut()
{
    // Nothing to do after it: the shell shows the account page.
    co_await actions_.onLogout();
}

} // namespace briefing
