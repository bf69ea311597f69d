#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"
#include "support/OrderedStringSet.h"

#include <QWidget>

namespace briefing {

class LargeBackButton;
class OutlinedButton;
class PrimaryButton;
class TextButton;

struct InterestsPageInputs {
    AppLanguage language = AppLanguage::ja;
    // The shell's own sets; the page only reads them.
    const OrderedStringSet* selectedGenres = nullptr;
    const OrderedStringSet* selectedDetails = nullptr;
    bool isPlusPreview = false;
    Action onReturnToFree;
    bool notificationsEnabled = false;
    bool weatherEnabled = false;
    Action onEnableNotifications;
    Action onEnableWeather;
    std::function<void(const QString&)> onToggleGenre;
    std::function<void(const QString&)> onToggleDetail;
    Action onViewPlus;
    Action onBack;
    Action onViewNews;
};

// Screen 1: topics, areas and detailed preferences.
class InterestsPage final : public QWidget {
    Q_OBJECT
public:
    explicit InterestsPage(QWidget* parent = nullptr);
    void setInputs(InterestsPageInputs inputs);

private:
    InterestsPageInputs inputs_;
    LargeBackButton* back_;
    TextButton* planNoteButton_;
    OutlinedButton* notifications_;
    OutlinedButton* weather_;
    PrimaryButton* viewNews_;
    OutlinedButton* skip_;
};

} // namespace briefing
