/*
 * Builds the account page's mode row: two mode buttons inside one container, and a language block
 * with a label above its selector. The outer box layout places the two parts side by side or
 * stacks them, and each resize decides which by testing the width with languageBlockBesideModes.
 * beside_ and compact_ are the shared state that arrange() reads to set direction, spacing and
 * alignment. setInputs passes language and mode down to the buttons and the selector. Button
 * clicks and the selector's choice go out again as the row's own signals.
 */
#include "pages/account/AccountModeRow.h"

#include "look/LanguageSelector.h"
#include "look/TextElements.h"
#include "pages/account/AccountModeButton.h"
#include "pages/account/AccountRules.h"
#include "pages/account/AccountTexts.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace briefing {

// The layouts hold the widgets by stretch and alignment, and arrange() changes these later. The
// signals are connected last, after every child exists.
AccountModeRow::AccountModeRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("account-mode-row"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Putting both buttons in one container lets the outer layout treat them as a single item when
    // it flips direction.
    modeButtons_ = new QWidget(this);
    create_ = new AccountModeButton(modeButtons_);
    create_->setObjectName(QStringLiteral("account-mode-create"));
    login_ = new AccountModeButton(modeButtons_);
    login_->setObjectName(QStringLiteral("account-mode-login"));
    modeLayout_ = new QHBoxLayout(modeButtons_);
    modeLayout_->setContentsMargins(0, 0, 0, 0);
    modeLayout_->setSpacing(12);
    // Both buttons get stretch 1, so they share the container's width equally.
    modeLayout_->addWidget(create_, 1);
    modeLayout_->addWidget(login_, 1);

    languageBlock_ = new QWidget(this);
    languageLabel_ = new FieldLabel(languageBlock_);
    languageLabel_->setObjectName(QStringLiteral("account-language-label"));
    languageLabel_->setText(AccountTexts::kLanguageLabel.toString());
    languageSelector_ = new LanguageSelector(languageBlock_);
    // Through the buddy, the label's shortcut moves focus to the selector.
    languageLabel_->setBuddy(languageSelector_);
    auto* block = new QVBoxLayout(languageBlock_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    block->addWidget(languageLabel_);
    block->addWidget(languageSelector_, 0, Qt::AlignLeft);
    // A fixed size policy keeps the language block at its size hint, and the mode buttons, with
    // stretch 1, take the rest of the row.
    languageBlock_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(modeButtons_, 1);
    layout_->addWidget(languageBlock_);
    // Matches beside_, which starts true. The first resizeEvent then corrects the arrangement for
    // the real width.
    arrange(true);

    // This fires for the selected button too, because AccountModeButton never changes its own
    // check state.
    connect(create_, &QAbstractButton::clicked, this, [this] { emit modeChosen(AccountMode::create); });
    connect(login_, &QAbstractButton::clicked, this, [this] { emit modeChosen(AccountMode::login); });
    connect(languageSelector_, &LanguageSelector::languageChosen, this, &AccountModeRow::languageChosen);
}

void AccountModeRow::setInputs(AppLanguage language, AccountMode mode)
{
    // Exactly one button is marked selected, since mode equals only one of the two values.
    create_->setInputs(mode == AccountMode::create, AccountTexts::kModeCreate.in(language));
    login_->setInputs(mode == AccountMode::login, AccountTexts::kModeLogin.in(language));
    languageSelector_->setInputs(language);
}

void AccountModeRow::setCompact(bool compact)
{
    // An unchanged value returns early and does not lay the row out again.
    if (compact_ == compact)
        return;
    compact_ = compact;
    // Keeps the current direction and only reapplies the spacing for the new compact value.
    arrange(beside_);
}

void AccountModeRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For example, a width of 600 puts the block beside the buttons, and 560 stacks it under them.
    const bool beside = languageBlockBesideModes(event->size().width());
    if (beside != beside_)
        arrange(beside);
}

void AccountModeRow::arrange(bool beside)
{
    beside_ = beside;
    if (beside) {
        layout_->setDirection(QBoxLayout::LeftToRight);
        // Side by side, the gap is 16 when compact and 24 otherwise.
        layout_->setSpacing(compact_ ? 16 : 24);
        layout_->setAlignment(modeButtons_, Qt::AlignBottom);
        layout_->setAlignment(languageBlock_, Qt::AlignBottom);
    } else {
        layout_->setDirection(QBoxLayout::TopToBottom);
        layout_->setSpacing(compact_ ? 8 : 16);
        // An empty alignment lets the mode container fill the full width while stacked.
        layout_->setAlignment(modeButtons_, {});
        layout_->setAlignment(languageBlock_, Qt::AlignLeft);
    }
}

} // namespace briefing
