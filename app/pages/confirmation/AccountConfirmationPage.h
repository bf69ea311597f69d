#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

namespace briefing {

class LanguageSelector;
class LargeBackButton;
class PrimaryButton;

struct AccountConfirmationPageInputs {
    AppLanguage language = AppLanguage::ja;
    std::function<void(AppLanguage)> onLanguageChanged;
    QString pendingEmail;
    QString pendingAge;
    QString pendingPassword;
    Action onBack;
    Action onContinue;
};

// Screen 6: the reader reviews the details entered at sign-up.
class AccountConfirmationPage final : public QWidget {
    Q_OBJECT
public:
    explicit AccountConfirmationPage(QWidget* parent = nullptr);
    void setInputs(AccountConfirmationPageInputs inputs);

private:
    AccountConfirmationPageInputs inputs_;
    LargeBackButton* back_;
    LanguageSelector* languageSelector_;
    PrimaryButton* continue_;
};

} // namespace briefing
