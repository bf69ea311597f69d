#include "pages/settings/CurrentPlanCard.h"

#include "look/Buttons.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"

#include <QVBoxLayout>

namespace briefing {

CurrentPlanCard::CurrentPlanCard(QWidget* parent)
    : QWidget(parent)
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

    connect(comparePlans_, &QPushButton::clicked, this, &CurrentPlanCard::comparePlansChosen);
    connect(returnToFree_, &QPushButton::clicked, this, &CurrentPlanCard::returnToFreeChosen);
}

void CurrentPlanCard::setInputs(CurrentPlanCardInputs inputs)
{
    const AppLanguage l = inputs.language;
    const bool preview = inputs.isPlusPreview;
    label_->setText(tr2(l, QStringLiteral("現在のプラン"), QStringLiteral("Current plan")));
    // The plan's name follows the flag alone: it reads the same in both languages.
    name_->setText(preview ? QStringLiteral("Corvalind+（デモ）") : QStringLiteral("Free"));
    description_->setText(preview ? tr2(l, QStringLiteral("Plusのニュースを表示中です。これは決済を行わない体験用表示です。"),
                                        QStringLiteral("You are viewing the Plus briefing. This is a payment-free preview."))
                                  : tr2(l, QStringLiteral("詳細設定は3個まで。決済は行われません。"),
                                        QStringLiteral("Includes up to three detailed preferences. No payment is made.")));
    comparePlans_->setCaption(tr2(l, QStringLiteral("プランを比較する"), QStringLiteral("Compare plans")));
    returnToFree_->setCaption(tr2(l, QStringLiteral("Free表示に戻す"), QStringLiteral("Return to Free view")));
    returnToFree_->setVisible(preview);
}

} // namespace briefing
