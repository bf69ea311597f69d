#include "pages/account/AccountPage.h"

#include "look/LanguageSelector.h"
#include "look/ScrollingPage.h"

#include <QVBoxLayout>

namespace briefing {

AccountPage::AccountPage(cv::engine::TimerSource& timers, QWidget* parent)
    : QWidget(parent), timers_(timers)
{
    setObjectName(QStringLiteral("account-page"));
    auto* page = new ScrollingPage(1040, this);
    languageSelector_ = new LanguageSelector(page->body());
    page->column()->addWidget(languageSelector_, 0, Qt::AlignLeft);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void AccountPage::setInputs(AccountPageInputs inputs)
{
    inputs_ = std::move(inputs);
    languageSelector_->setInputs(inputs_.language, inputs_.onLanguageChanged);
}

} // namespace briefing
