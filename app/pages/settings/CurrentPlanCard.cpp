/*
 * Fills a padded surface card with the current plan's label, name and description, plus two
 * buttons, and re-emits each button's click as its own signal. setInputs picks the Plus or Free
 * texts by the preview flag. It shows the return-to-Free button only while previewing.
 */
#include "pages/settings/CurrentPlanCard.h"

#include "look/Buttons.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/settings/SettingsTexts.h"

#include <QVBoxLayout>

namespace briefing {

CurrentPlanCard::CurrentPlanCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settings-current-plan"));
    auto* card = new SurfaceCard(this);
    card->setPadding(20);
    label_ = new FieldLabel(card);
    name_ = makeTextLabel(card, theme::font(26, QFont::Black), theme::ink, TextLines::one);
    name_->setObjectName(QStringLiteral("settings-current-plan-name"));
    description_ = new MutedText(card, 14);
    description_->setObjectName(QStringLiteral("settings-current-plan-description"));
    comparePlans_ = new OutlinedButton(card);
    comparePlans_->setObjectName(QStringLiteral("settings-compare-plans"));
    comparePlans_->setGlyph(Glyph::badge);
    returnToFree_ = new TextButton(card);
    returnToFree_->setObjectName(QStringLiteral("settings-return-to-free"));

    QVBoxLayout* content = card->contentLayout();
    content->addWidget(label_);
    content->addWidget(name_);
    content->addWidget(description_);
    content->addSpacing(8);
    content->addWidget(comparePlans_, 0, Qt::AlignLeft);
    content->addWidget(returnToFree_, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // Each click is connected signal to signal, so it reaches the card's owner with no slot in
    // between.
    connect(comparePlans_, &QPushButton::clicked, this, &CurrentPlanCard::comparePlansChosen);
    connect(returnToFree_, &QPushButton::clicked, this, &CurrentPlanCard::returnToFreeChosen);
}

void CurrentPlanCard::setInputs(CurrentPlanCardInputs inputs)
{
    const AppLanguage l = inputs.language;
    const bool preview = inputs.isPlusPreview;
    label_->setText(SettingsTexts::kCurrentPlan.in(l));
    // Example: with isPlusPreview true, the name is Corvalind+（デモ） in either language and the
    // description is the Plus one in language l.
    name_->setText((preview ? SettingsTexts::kPlusPlanName : SettingsTexts::kFreePlanName).toString());
    description_->setText((preview ? SettingsTexts::kPlusPlanDescription : SettingsTexts::kFreePlanDescription).in(l));
    comparePlans_->setCaption(SettingsTexts::kComparePlans.in(l));
    returnToFree_->setCaption(SettingsTexts::kReturnToFree.in(l));
    // The caption is set even while the button is hidden, so showing it later needs no relabel.
    returnToFree_->setVisible(preview);
}

} // namespace briefing
