/*
 * Builds the account form's card: three groups, each a label over its field in its own vertical
 * layout, stacked in a SurfaceCard. Edits to any field are forwarded as textsEdited, and the
 * password eye as passwordVisibilityToggled. setInputs sets the language-dependent texts, shows
 * the age group only for sign-up and passes on the password's obscured state, while setCompact
 * changes padding and spacing. groupLayouts_ must hold every group layout before setCompact runs,
 * so the constructor calls it last.
 */
#include "pages/account/AccountFieldsCard.h"

#include "look/AccessibleText.h"
#include "look/FieldDecoration.h"
#include "look/SurfaceCard.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/account/AccountTexts.h"
#include "pages/account/AgeDigitsValidator.h"
#include "pages/account/PasswordField.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace briefing {

namespace {

constexpr int kFieldHeight = 40;

void prepareField(QLineEdit& field, const QString& objectName)
{
    field.setObjectName(objectName);
    field.setFont(theme::font(16));
    field.setMinimumHeight(kFieldHeight);
}

} // namespace

AccountFieldsCard::AccountFieldsCard(QWidget* parent) : QWidget(parent), card_(new SurfaceCard(this))
{
    setObjectName(QStringLiteral("account-fields"));

    // Each label before its field, as they are read.
    QWidget* emailGroup = newFieldGroup();
    emailLabel_ = new FieldLabel(emailGroup);
    emailLabel_->setObjectName(QStringLiteral("account-email-label"));
    email_ = new QLineEdit(emailGroup);
    prepareField(*email_, QStringLiteral("account-email"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    compactFieldDecoration(AccountTexts::kEmailHint.toString()).applyTo(*email_);

    ageGroup_ = newFieldGroup();
    ageLabel_ = new FieldLabel(ageGroup_);
    ageLabel_->setObjectName(QStringLiteral("account-age-label"));
    age_ = new QLineEdit(ageGroup_);
    prepareField(*age_, QStringLiteral("account-age"));
    age_->setInputMethodHints(Qt::ImhDigitsOnly);
    // Parented to the field, the validator is deleted with it.
    age_->setValidator(new AgeDigitsValidator(age_));
    compactFieldDecoration(QString()).applyTo(*age_);

    QWidget* passwordGroup = newFieldGroup();
    passwordLabel_ = new FieldLabel(passwordGroup);
    passwordLabel_->setObjectName(QStringLiteral("account-password-label"));
    password_ = new PasswordField(passwordGroup);
    prepareField(*password_, QStringLiteral("account-password"));
    compactFieldDecoration(QString()).applyTo(*password_);

    // The groups are laid out only after all three fields exist, in the order email, age, password
    // down the card.
    layOutFieldGroup(emailGroup, emailLabel_, email_);
    layOutFieldGroup(ageGroup_, ageLabel_, age_);
    layOutFieldGroup(passwordGroup, passwordLabel_, password_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);

    // The cast gives the braced list one element type, QLineEdit*, so the loop variable's type can
    // be deduced.
    for (QLineEdit* field : {email_, age_, static_cast<QLineEdit*>(password_)})
        connect(field, &QLineEdit::textChanged, this, &AccountFieldsCard::textsEdited);
    connect(password_, &PasswordField::visibilityToggled, this, &AccountFieldsCard::passwordVisibilityToggled);
    setCompact(false);
}

QWidget* AccountFieldsCard::newFieldGroup()
{
    // The label and the field are made in it: a move to another parent would style them
    // again.
    return new QWidget(card_);
}

void AccountFieldsCard::layOutFieldGroup(QWidget* group, FieldLabel* label, QLineEdit* field)
{
    // The buddy links the label to its field, so a shortcut in the label's text focuses the field.
    label->setBuddy(field);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label);
    column->addWidget(field);
    groupLayouts_.append(column);
    card_->contentLayout()->addWidget(group);
}

void AccountFieldsCard::setInputs(AppLanguage language, AccountMode mode, bool obscurePassword)
{
    const auto labelField = [](FieldLabel* label, QLineEdit* field, const QString& text) {
        label->setText(text);
        // The field's accessible name is the label text, so a screen reader names the field
        // itself.
        updateAccessibleName(*field, text);
    };
    labelField(emailLabel_, email_, AccountTexts::kEmailLabel.in(language));
    labelField(ageLabel_, age_, AccountTexts::kAgeLabel.in(language));
    labelField(passwordLabel_, password_, AccountTexts::kPasswordLabel.in(language));
    // Hiding the group hides the label and the field together, and the card's layout closes the
    // gap.
    ageGroup_->setVisible(mode == AccountMode::create);
    // While the password is obscured, the toggle carries the show-password text; otherwise it
    // carries the hide-password text.
    password_->setInputs(obscurePassword,
                         (obscurePassword ? AccountTexts::kShowPassword : AccountTexts::kHidePassword).in(language));
}

void AccountFieldsCard::setCompact(bool compact)
{
    // Compact: 12 px padding, 12 px between groups and 4 px inside each; otherwise 18, 16 and 8.
    card_->setPadding(compact ? 12 : 18);
    card_->contentLayout()->setSpacing(compact ? 12 : 16);
    for (QVBoxLayout* column : groupLayouts_)
        column->setSpacing(compact ? 4 : 8);
}

} // namespace briefing
