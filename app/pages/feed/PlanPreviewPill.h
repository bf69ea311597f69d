#pragma once

#include "look/AppLanguage.h"
#include "support/Actions.h"

#include <QFrame>

class QLabel;

namespace briefing {

class TextButton;

// The near-black bar that says Corvalind+ is being previewed; with onReturnToFree it
// also offers "Free view".
class PlanPreviewPill final : public QFrame {
    Q_OBJECT
public:
    explicit PlanPreviewPill(QWidget* parent = nullptr);
    // onReturnToFree empty: no button.
    void setInputs(AppLanguage language, Action onReturnToFree);

private:
    QLabel* badge_;
    QLabel* text_;
    TextButton* freeView_;
    Action onReturnToFree_;
};

} // namespace briefing
