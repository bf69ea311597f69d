#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

namespace briefing {

class ConfirmationRow;
class DescriptionText;
class Eyebrow;
class FieldLabel;
class HeroText;
class LanguageSelector;
class LargeBackButton;
class MutedText;
class PrimaryButton;

struct AccountConfirmationPageInputs {
    AppLanguage language = AppLanguage::ja;
    QString pendingEmail;
    QString pendingAge;
    QString pendingPassword;
};

struct AccountConfirmationPageActions {
    std::function<void(AppLanguage)> onLanguageChanged;
    Action onBack;
    Action onContinue;
};

// The password as the review shows it: one bullet per UTF-16 code unit, so a character
// outside the Basic Multilingual Plane counts twice.
QString passwordMask(const QString& password);

// Screen 6: the reader reviews the details entered at sign-up.
class AccountConfirmationPage final : public QWidget {
    Q_OBJECT
public:
    explicit AccountConfirmationPage(AccountConfirmationPageActions actions, QWidget* parent = nullptr);
    void setInputs(AccountConfirmationPageInputs inputs);

private:
    void refresh();

    const AccountConfirmationPageActions actions_;
    AccountConfirmationPageInputs inputs_;
    LargeBackButton* back_;
    FieldLabel* languageLabel_;
    LanguageSelector* languageSelector_;
    Eyebrow* eyebrow_;
    HeroText* title_;
    DescriptionText* description_;
    ConfirmationRow* emailRow_;
    ConfirmationRow* ageRow_;
    ConfirmationRow* passwordRow_;
    MutedText* note_;
    PrimaryButton* continue_;
};

} // namespace briefing
