/*
 * Builds a scrolling page with a back button and a button that opens the Plus preview. Both clicks
 * go through fireIfSet to the Action fields of the inputs given most recently.
 */
#include "pages/plan/PlusPage.h"

#include "look/Buttons.h"
#include "look/ScrollingPage.h"

#include <QVBoxLayout>

namespace briefing {

PlusPage::PlusPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plus-page"));
    auto* page = new ScrollingPage(760, this);
    back_ = new LargeBackButton(page->body());
    back_->setObjectName(QStringLiteral("plan-back"));
    openPreview_ = new PrimaryButton(page->body());
    openPreview_->setObjectName(QStringLiteral("plan-open-preview"));
    page->column()->addWidget(back_, 0, Qt::AlignLeft);
    page->column()->addWidget(openPreview_);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // The lambdas read inputs_ when clicked, so each click uses whatever actions the latest
    // setInputs stored.
    connect(back_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onBack); });
    connect(openPreview_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onOpenPlusPreview); });
}

void PlusPage::setInputs(PlusPageInputs inputs)
{
    inputs_ = std::move(inputs);
    // Captions are set only here, so both buttons stay blank until setInputs is first called.
    back_->setCaption(tr2(inputs_.language, QStringLiteral("戻る"), QStringLiteral("Back")));
    openPreview_->setCaption(tr2(inputs_.language, QStringLiteral("Plusのニュースを開く（デモ）"), QStringLiteral("Open the Plus briefing (Demo)")));
}

} // namespace briefing
