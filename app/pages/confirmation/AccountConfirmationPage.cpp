/*
 * Builds the confirmation screen in a centred column 620 wide. A top row holds the back button and
 * the language block. Below it come the header texts, a card with the email, age and password rows
 * separated by dividers, a note and a continue button. setInputs stores the language and the
 * pending values, and refresh() rewrites every text from them. The password is shown only as a
 * mask. The back, continue and language controls forward to their actions through runIfSet.
 */
#include "pages/confirmation/AccountConfirmationPage.h"

#include "look/Buttons.h"
#include "look/LanguageSelector.h"
#include "look/ScrollingPage.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/confirmation/AccountConfirmationTexts.h"
#include "pages/confirmation/ConfirmationRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace briefing {

namespace {

constexpr int kColumnWidth = 620;

// Each call makes a new one-pixel line, because a widget can sit in a layout only once.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("confirmation-divider"));
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("QFrame#confirmation-divider { background: %1; border: none; }").arg(theme::css(theme::border)));
    return line;
}

} // namespace

// One bullet per UTF-16 code unit, so "abc" gives three bullets. Only the length of the password
// is shown.
QString passwordMask(const QString& password)
{
    return QString(password.size(), QChar(0x2022));
}

AccountConfirmationPage::AccountConfirmationPage(AccountConfirmationPageActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("confirmation-page"));
    auto* page = new ScrollingPage(1040, this);
    QVBoxLayout* column = page->addCentredColumn(kColumnWidth);
    // Widgets are created in the column's own parent widget, so they live where the column lays
    // them out.
    QWidget* body = column->parentWidget();

    // Back at the left, the language block at the right, their bottoms in line.
    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(16);
    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("confirmation-back"));
    // Together with the stretch that follows, this holds back at the left and pushes the language
    // block to the right.
    topRow->addWidget(back_, 0, Qt::AlignLeft | Qt::AlignBottom);
    topRow->addStretch(1);
    auto* languageBlock = new QVBoxLayout;
    languageBlock->setSpacing(6);
    languageLabel_ = new FieldLabel(body);
    languageLabel_->setText(AccountConfirmationTexts::kLanguageLabel.toString());
    languageSelector_ = new LanguageSelector(body);
    languageLabel_->setBuddy(languageSelector_);
    languageBlock->addWidget(languageLabel_);
    languageBlock->addWidget(languageSelector_, 0, Qt::AlignLeft);
    topRow->addLayout(languageBlock);
    column->addLayout(topRow);
    column->addSpacing(14);

    eyebrow_ = new Eyebrow(body);
    title_ = new HeroText(body);
    description_ = new DescriptionText(body);
    column->addWidget(eyebrow_);
    column->addWidget(title_);
    column->addWidget(description_);

    auto* card = new SurfaceCard(body);
    // No spacing is set between the rows, so the dividers alone separate them.
    card->contentLayout()->setContentsMargins(22, 4, 22, 4);
    card->contentLayout()->setSpacing(0);
    emailRow_ = new ConfirmationRow(card);
    emailRow_->setObjectName(QStringLiteral("confirmation-email"));
    ageRow_ = new ConfirmationRow(card);
    ageRow_->setObjectName(QStringLiteral("confirmation-age"));
    passwordRow_ = new ConfirmationRow(card);
    passwordRow_->setObjectName(QStringLiteral("confirmation-password"));
    card->contentLayout()->addWidget(emailRow_);
    card->contentLayout()->addWidget(divider(card));
    card->contentLayout()->addWidget(ageRow_);
    card->contentLayout()->addWidget(divider(card));
    card->contentLayout()->addWidget(passwordRow_);
    column->addWidget(card);

    note_ = new MutedText(body, 13);
    note_->setObjectName(QStringLiteral("confirmation-note"));
    column->addWidget(note_);
    column->addSpacing(10);

    continue_ = new PrimaryButton(body);
    continue_->setObjectName(QStringLiteral("confirmation-continue"));
    column->addWidget(continue_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // runIfSet is used so that an action left empty simply does nothing when its button is
    // pressed.
    connect(back_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onBack); });
    connect(continue_, &QPushButton::clicked, this, [this] { runIfSet(actions_.onContinue); });
    connect(languageSelector_, &LanguageSelector::languageChosen, this,
            [this](AppLanguage language) { runIfSet(actions_.onLanguageChanged, language); });
}

void AccountConfirmationPage::setInputs(AccountConfirmationPageInputs inputs)
{
    inputs_ = std::move(inputs);
    // Every text is rewritten in one pass, so a language change reaches every label.
    refresh();
}

void AccountConfirmationPage::refresh()
{
    const AppLanguage language = inputs_.language;
    back_->setCaption(AccountConfirmationTexts::kBack.in(language));
    languageSelector_->setInputs(language);
    eyebrow_->setText(AccountConfirmationTexts::kEyebrow.in(language));
    title_->setText(AccountConfirmationTexts::kTitle.in(language));
    description_->setText(AccountConfirmationTexts::kDescription.in(language));
    // The pending email and age are shown as given.
    emailRow_->setTexts(AccountConfirmationTexts::kEmail.in(language), inputs_.pendingEmail);
    ageRow_->setTexts(AccountConfirmationTexts::kAge.in(language), inputs_.pendingAge);
    passwordRow_->setTexts(AccountConfirmationTexts::kPassword.in(language), passwordMask(inputs_.pendingPassword));
    note_->setText(AccountConfirmationTexts::kNote.in(language));
    continue_->setCaption(AccountConfirmationTexts::kContinue.in(language));
}

} // namespace briefing
