#pragma once

#include "look/AppLanguage.h"
#include "pages/account/AccountMode.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace briefing {

class FieldLabel;
class PasswordField;
class SurfaceCard;

// The card of the account form: e-mail, age (sign-up only) and password, each under
// its label. The fields hold the texts; the page reads them.
class AccountFieldsCard final : public QWidget {
    Q_OBJECT
public:
    explicit AccountFieldsCard(QWidget* parent = nullptr);

    void setInputs(AppLanguage language, AccountMode mode, bool obscurePassword);
    void setCompact(bool compact);

    QLineEdit* emailField() const { return email_; }
    QLineEdit* ageField() const { return age_; }
    PasswordField* passwordField() const { return password_; }
    SurfaceCard* card() const { return card_; }

signals:
    // Any of the three texts changed.
    void textsEdited();
    // The password field's eye button was pressed.
    void passwordVisibilityToggled();

private:
    // A group of the card for a label over its field.
    QWidget* newFieldGroup();
    void layOutFieldGroup(QWidget* group, FieldLabel* label, QLineEdit* field);

    SurfaceCard* card_;
    FieldLabel* emailLabel_;
    FieldLabel* ageLabel_;
    FieldLabel* passwordLabel_;
    QLineEdit* email_;
    QLineEdit* age_;
    PasswordField* password_;
    QWidget* ageGroup_;
    QList<QVBoxLayout*> groupLayouts_;
};

} // namespace briefing
