#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

class QToolButton;

namespace briefing {

class OutlinedButton;
class PlanPreviewPill;
class TextButton;

struct FeedPageInputs {
    AppLanguage language = AppLanguage::ja;
    bool notificationsEnabled = false;
    bool weatherEnabled = false;
    bool isPlusPreview = false;
    Action onReturnToFree;
    Action onEnableNotifications;
    Action onEnableWeather;
    Action onViewPlus;
    Action onOpenSettings;
};

// Screen 2: the morning briefing.
class FeedPage final : public QWidget {
    Q_OBJECT
public:
    explicit FeedPage(QWidget* parent = nullptr);
    void setInputs(FeedPageInputs inputs);

private:
    FeedPageInputs inputs_;
    QToolButton* settings_;
    PlanPreviewPill* pill_;
    OutlinedButton* notificationTile_;
    TextButton* allowWeather_;
    OutlinedButton* explore_;
};

} // namespace briefing
