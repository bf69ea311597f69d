#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

namespace briefing {

class LanguageSelector;
class LargeBackButton;
class OutlinedButton;
class TextButton;

struct SettingsPageInputs {
    AppLanguage language = AppLanguage::ja;
    std::function<void(AppLanguage)> onLanguageChanged;
    Action onChangeInterests;
    Action onComparePlans;
    Action onBackToBriefing;
    bool isPlusPreview = false;
    Action onReturnToFree;
    AsyncAction onLogout;
};

// Screen 4: language, interests, plan and logging out.
class SettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    void setInputs(SettingsPageInputs inputs);

private:
    SettingsPageInputs inputs_;
    LargeBackButton* back_;
    OutlinedButton* changeInterests_;
    LanguageSelector* languageSelector_;
    OutlinedButton* comparePlans_;
    TextButton* returnToFree_;
    OutlinedButton* logout_;
};

} // namespace briefing
