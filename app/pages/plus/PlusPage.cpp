#include "pages/plus/PlusPage.h"

#include "look/Buttons.h"
#include "look/ScrollingPage.h"
#include "look/TextElements.h"
#include "pages/plus/PlanCard.h"
#include "pages/plus/PlanFeatures.h"

#include <QVBoxLayout>

namespace briefing {

namespace {
// Room below the note, so its last line can be scrolled up from the window's edge.
constexpr int kRoomBelowNote = 64;
} // namespace

PlusPage::PlusPage(PlusPageActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("plus-page"));
    auto* page = new ScrollingPage(760, this);
    QWidget* body = page->body();
    QVBoxLayout* column = page->column();

    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("plus-back"));
    eyebrow_ = new Eyebrow(body);
    eyebrow_->setObjectName(QStringLiteral("plus-eyebrow"));
    title_ = new HeroText(body);
    title_->setObjectName(QStringLiteral("plus-title"));
    freeCard_ = new PlanCard(body);
    freeCard_->setObjectName(QStringLiteral("plus-free-card"));
    openPreview_ = new PrimaryButton(body);
    openPreview_->setObjectName(QStringLiteral("plus-open-preview"));
    plusCard_ = new PlanCard(body);
    plusCard_->setObjectName(QStringLiteral("plus-plus-card"));
    note_ = new MutedText(body);
    note_->setObjectName(QStringLiteral("plus-note"));
    note_->setAlignment(Qt::AlignHCenter);

    column->addWidget(back_, 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(eyebrow_);
    column->addWidget(title_);
    column->addSpacing(12);
    column->addWidget(freeCard_);
    column->addSpacing(4);
    column->addWidget(openPreview_);
    column->addSpacing(4);
    column->addWidget(plusCard_);
    column->addSpacing(4);
    column->addWidget(note_);
    column->addSpacing(kRoomBelowNote);
    column->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(back_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onBack); });
    connect(openPreview_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onOpenPlusPreview); });
}

void PlusPage::setInputs(PlusPageInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void PlusPage::refresh()
{
    const AppLanguage l = inputs_.language;
    back_->setCaption(tr2(l, QStringLiteral("戻る"), QStringLiteral("Back")));
    eyebrow_->setText(tr2(l, QStringLiteral("CORVALIND+　月300円"), QStringLiteral("CORVALIND+ · ¥300/MONTH")));
    title_->setText(tr2(l, QStringLiteral("知りたいことを、\nもっと自分らしく。"), QStringLiteral("Follow what matters,\nyour way.")));
    freeCard_->setInputs(PlanCardInputs{
        QStringLiteral("Free"),
        tr2(l, QStringLiteral("毎朝のニュースを、必要な分だけ。"), QStringLiteral("The essentials, every morning.")),
        featureTexts(kFreePlanFeatures, l),
        false,
    });
    openPreview_->setCaption(tr2(l, QStringLiteral("Plusのニュースを開く（デモ）"), QStringLiteral("Open the Plus briefing (Demo)")));
    plusCard_->setInputs(PlanCardInputs{
        QStringLiteral("Corvalind+"),
        tr2(l, QStringLiteral("読み返しと、もっと細かい好み設定。"), QStringLiteral("More control and more ways to revisit stories.")),
        featureTexts(kPlusPlanFeatures, l),
        true,
    });
    note_->setText(tr2(l, QStringLiteral("この画面はデモです。決済はまだ行いません。"), QStringLiteral("This is a demo. No payment will be made.")));
}

} // namespace briefing
