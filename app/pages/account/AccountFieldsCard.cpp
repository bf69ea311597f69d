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

AccountFieldsCard::AccountFieldsCard(QWidget* parent)
    : QWidget(parent), card_(new SurfaceCard(this))
{
    setObjectName(QStringLiteral("account-fields"));

    email_ = new QLineEdit(card_);
    prepareField(*email_, QStringLiteral("account-email"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    compactFieldDecoration(AccountTexts::kEmailHint.toString()).applyTo(*email_);

    age_ = new QLineEdit(card_);
    prepareField(*age_, QStringLiteral("account-age"));
    age_->setInputMethodHints(Qt::ImhDigitsOnly);
    age_->setValidator(new AgeDigitsValidator(age_));
    compactFieldDecoration(QString()).applyTo(*age_);

    password_ = new PasswordField(card_);
    prepareField(*password_, QStringLiteral("account-password"));
    password_->setDecoration(compactFieldDecoration(QString()));

    emailLabel_ = new FieldLabel(card_);
    emailLabel_->setObjectName(QStringLiteral("account-email-label"));
    ageLabel_ = new FieldLabel(card_);
    ageLabel_->setObjectName(QStringLiteral("account-age-label"));
    passwordLabel_ = new FieldLabel(card_);
    passwordLabel_->setObjectName(QStringLiteral("account-password-label"));

    card_->contentLayout()->addWidget(addFieldGroup(emailLabel_, email_));
    ageGroup_ = addFieldGroup(ageLabel_, age_);
    card_->contentLayout()->addWidget(ageGroup_);
    card_->contentLayout()->addWidget(addFieldGroup(passwordLabel_, password_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);

    for (QLineEdit* field : {email_, age_, static_cast<QLineEdit*>(password_)})
        connect(field, &QLineEdit::textChanged, this, &AccountFieldsCard::textsEdited);
    connect(password_, &PasswordField::visibilityToggled, this, &AccountFieldsCard::passwordVisibilityToggled);
    setCompact(false);
}

QWidget* AccountFieldsCard::addFieldGroup(FieldLabel* label, QLineEdit* field)
{
    auto* group = new QWidget(card_);
    label->setParent(group);
    field->setParent(group);
    label->setBuddy(field);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label);
    column->addWidget(field);
    groupLayouts_.append(column);
    return group;
}

void AccountFieldsCard::setInputs(AppLanguage language, AccountMode mode, bool obscurePassword)
{
    const auto labelField = [](FieldLabel* label, QLineEdit* field, const QString& text) {
        label->setText(text);
        updateAccessibleName(*field, text);
    };
    labelField(emailLabel_, email_, AccountTexts::kEmailLabel.in(language));
    labelField(ageLabel_, age_, AccountTexts::kAgeLabel.in(language));
    labelField(passwordLabel_, password_, AccountTexts::kPasswordLabel.in(language));
    ageGroup_->setVisible(mode == AccountMode::create);
    password_->setInputs(obscurePassword, (obscurePassword ? AccountTexts::kShowPassword : AccountTexts::kHidePassword).in(language));
}

void AccountFieldsCard::setCompact(bool compact)
{
    card_->setPadding(compact ? 12 : 18);
    card_->contentLayout()->setSpacing(compact ? 12 : 16);
    for (QVBoxLayout* column : groupLayouts_)
        column->setSpacing(compact ? 4 : 8);
}

} // namespace briefing
