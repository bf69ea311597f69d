#include "pages/confirmation/AccountConfirmationPage.h"

#include "look/Buttons.h"
#include "look/LanguageSelector.h"
#include "look/ScrollingPage.h"

#include <QVBoxLayout>

namespace briefing {

AccountConfirmationPage::AccountConfirmationPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmation-page"));
    auto* page = new ScrollingPage(1040, this);
    back_ = new LargeBackButton(page->body());
    back_->setObjectName(QStringLiteral("confirmation-back"));
    languageSelector_ = new LanguageSelector(page->body());
    continue_ = new PrimaryButton(page->body());
    continue_->setObjectName(QStringLiteral("confirmation-continue"));
    page->column()->addWidget(back_, 0, Qt::AlignLeft);
    page->column()->addWidget(languageSelector_, 0, Qt::AlignLeft);
    page->column()->addWidget(continue_);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    connect(back_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onBack); });
    connect(continue_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onContinue); });
}

void AccountConfirmationPage::setInputs(AccountConfirmationPageInputs inputs)
{
    inputs_ = std::move(inputs);
    back_->setCaption(tr2(inputs_.language, QStringLiteral("戻る"), QStringLiteral("Back")));
    languageSelector_->setInputs(inputs_.language, inputs_.onLanguageChanged);
    continue_->setCaption(tr2(inputs_.language, QStringLiteral("アカウントを作成して次へ"), QStringLiteral("Create account and continue")));
}

} // namespace briefing
