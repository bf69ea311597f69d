#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QWidget>

namespace briefing {

class LargeBackButton;
class PrimaryButton;

struct PlusPageInputs {
    AppLanguage language = AppLanguage::ja;
    Action onBack;
    Action onOpenPlusPreview;
};

// Screen 3: the two plans side by side, and the switch into the Corvalind+ preview.
class PlusPage final : public QWidget {
    Q_OBJECT
public:
    explicit PlusPage(QWidget* parent = nullptr);
    void setInputs(PlusPageInputs inputs);

private:
    PlusPageInputs inputs_;
    LargeBackButton* back_;
    PrimaryButton* openPreview_;
};

} // namespace briefing
