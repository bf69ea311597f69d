#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

class QLabel;

namespace briefing {

class OutlinedButton;

// The two demonstration switches: briefing notifications and local weather. They ask
// nothing of the system; once on, a switch shows so and is disabled.
class PermissionSetupCard final : public QWidget {
    Q_OBJECT
public:
    explicit PermissionSetupCard(QWidget* parent = nullptr);

    void setInputs(AppLanguage language, bool notificationsEnabled, bool weatherEnabled);

signals:
    void enableNotificationsChosen();
    void enableWeatherChosen();

private:
    QLabel* title_;
    QLabel* line_;
    OutlinedButton* notifications_;
    OutlinedButton* weather_;
    QLabel* note_;
};

} // namespace briefing
