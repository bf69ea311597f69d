#pragma once

#include "look/AppLanguage.h"

#include <QFrame>

class QLabel;

namespace briefing {

class TextButton;

// The near-black bar that says Corvalind+ is being previewed; where the page offers it,
// also a "Free view" button.
class PlanPreviewPill final : public QFrame {
    Q_OBJECT
public:
    explicit PlanPreviewPill(QWidget* parent = nullptr);
    void setInputs(AppLanguage language, bool offersFreeView);

signals:
    void freeViewChosen();

private:
    QLabel* badge_;
    QLabel* text_;
    TextButton* freeView_;
};

} // namespace briefing
