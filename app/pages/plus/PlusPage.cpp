/*
 * Lays out the plan comparison screen in a scrolling column: back button, heading, the Free card,
 * the preview button, the highlighted Corvalind+ card and a note. Actions are fixed at
 * construction and read by the button lambdas. setInputs stores the inputs, and refresh pushes
 * them into every child. Every visible text comes from PlusTexts or the feature tables, so one
 * setInputs call switches the whole page's language.
 */
#include "pages/plus/PlusPage.h"

#include "look/Buttons.h"
#include "look/ScrollingPage.h"
#include "look/TextElements.h"
#include "pages/plus/PlanCard.h"
#include "pages/plus/PlanFeatures.h"
#include "pages/plus/PlusTexts.h"

#include <QVBoxLayout>

namespace briefing {

namespace {
// Room below the note, so its last line can be scrolled up from the window's edge.
constexpr int kRoomBelowNote = 64;
} // namespace

PlusPage::PlusPage(PlusPageActions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions))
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

    // AlignLeft keeps the back button at its own width; the other widgets fill the column's width.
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
    // The stretch takes any leftover height, so on a tall window the content stays at the top
    // instead of spreading out.
    column->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // actions_ is const, so these click targets cannot change after construction.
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
    back_->setCaption(PlusTexts::kBack.in(l));
    eyebrow_->setText(PlusTexts::kEyebrow.in(l));
    title_->setText(PlusTexts::kTitle.in(l));
    // Only the name skips the language; the tagline and the features follow l.
    freeCard_->setInputs(PlanCardInputs{
        PlusTexts::kFreeName.toString(),
        PlusTexts::kFreeTagline.in(l),
        featureTexts(kFreePlanFeatures, l),
        false,
    });
    openPreview_->setCaption(PlusTexts::kOpenPreview.in(l));
    // true here is what draws this card inverted; the Free card above passes false.
    plusCard_->setInputs(PlanCardInputs{
        PlusTexts::kPlusName.toString(),
        PlusTexts::kPlusTagline.in(l),
        featureTexts(kPlusPlanFeatures, l),
        true,
    });
    note_->setText(PlusTexts::kNote.in(l));
}

} // namespace briefing
