#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

class QLabel;

namespace briefing {

class FieldLabel;
class MutedText;
class OutlinedButton;
class TextButton;

struct CurrentPlanCardInputs {
    AppLanguage language = AppLanguage::ja;
    bool isPlusPreview = false;
};

// The settings page's card of the plan in use: its name (the same in both languages),
// what it means, the way to the plan comparison and, while previewing, back to Free.
class CurrentPlanCard final : public QWidget {
    Q_OBJECT
public:
    explicit CurrentPlanCard(QWidget* parent = nullptr);
    void setInputs(CurrentPlanCardInputs inputs);

signals:
    void comparePlansChosen();
    void returnToFreeChosen();

private:
    FieldLabel* label_;
    QLabel* name_;
    MutedText* description_;
    OutlinedButton* comparePlans_;
    TextButton* returnToFree_;
};

} // namespace briefing
