#include "pages/verification/VerificationPage.h"

#include "look/Buttons.h"
#include "look/ScrollingPage.h"

#include <QVBoxLayout>

namespace briefing {

VerificationPage::VerificationPage(cv::engine::TimerSource& timers, const cv::cloud::CoreClient& core, QWidget* parent)
    : QWidget(parent), timers_(timers), core_(core)
{
    setObjectName(QStringLiteral("verification-page"));
    auto* page = new ScrollingPage(1040, this);
    back_ = new LargeBackButton(page->body());
    back_->setObjectName(QStringLiteral("verification-back"));
    page->column()->addWidget(back_, 0, Qt::AlignLeft);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    connect(back_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onBack); });
}

void VerificationPage::setInputs(VerificationPageInputs inputs)
{
    inputs_ = std::move(inputs);
    back_->setCaption(tr2(inputs_.language, QStringLiteral("戻る"), QStringLiteral("Back")));
}

} // namespace briefing
