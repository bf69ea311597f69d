/*
 * Declares the settings screen with its inputs and its actions. The inputs carry what refresh
 * shows; the actions carry where each control's choice goes, and onLogout is the only asynchronous
 * one.
 */
#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QCoroTask>
#include <QWidget>

namespace briefing {

class CurrentPlanCard;
class DescriptionText;
class Eyebrow;
class FieldLabel;
class HeroText;
class LanguageSelector;
class LargeBackButton;
class MutedText;
class OutlinedButton;

struct SettingsPageInputs {
    AppLanguage language = AppLanguage::ja;
    // Switches the current-plan card between its Plus and Free texts and the return-to-Free
    // button.
    bool isPlusPreview = false;
};

struct SettingsPageActions {
    // Receives the language picked in the selector.
    std::function<void(AppLanguage)> onLanguageChanged;
    Action onChangeInterests;
    Action onComparePlans;
    Action onBackToBriefing;
    Action onReturnToFree;
    // Awaited by logOut; the click handler skips the call when it is empty.
    AsyncAction onLogout;
};

// Screen 4: interests, display language, the current plan and logging out. Every
// action goes to the shell; the page keeps nothing of its own.
class SettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(SettingsPageActions actions, QWidget* parent = nullptr);
    void setInputs(SettingsPageInputs inputs);

private:
    void refresh();
    // Awaits onLogout; the logout button starts it through runDetached.
    QCoro::Task<> logOut();

    const SettingsPageActions actions_;
    SettingsPageInputs inputs_;
    LargeBackButton* back_;
    Eyebrow* eyebrow_;
    HeroText* title_;
    DescriptionText* description_;
    FieldLabel* preferencesLabel_;
    MutedText* preferencesNote_;
    OutlinedButton* changeInterests_;
    FieldLabel* languageLabel_;
    LanguageSelector* languageSelector_;
    CurrentPlanCard* currentPlan_;
    OutlinedButton* logout_;
};

} // namespace briefing
