#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

class QLabel;

namespace briefing {

class Eyebrow;
class HeroText;
class LargeBackButton;
class MutedText;
class PlanCard;
class PrimaryButton;

struct PlusPageInputs {
    AppLanguage language = AppLanguage::ja;
};

struct PlusPageActions {
    Action onBack;
    Action onOpenPlusPreview;
};

// Screen 3: the two plans one above the other, and the switch into the Corvalind+
// preview. It never looks at the preview flag, so it reads the same either way.
class PlusPage final : public QWidget {
    Q_OBJECT
public:
    explicit PlusPage(PlusPageActions actions, QWidget* parent = nullptr);
    void setInputs(PlusPageInputs inputs);

private:
    void refresh();

    const PlusPageActions actions_;
    PlusPageInputs inputs_;
    LargeBackButton* back_;
    Eyebrow* eyebrow_;
    HeroText* title_;
    PlanCard* freeCard_;
    PrimaryButton* openPreview_;
    PlanCard* plusCard_;
    MutedText* note_;
};

} // namespace briefing
