#pragma once

#include "look/AppLanguage.h"

#include <QFrame>

class QLabel;

namespace briefing {

class TextButton;

// The near-black bar that says Corvalind+ is being previewed; where the page offers it,
// also a "Free view" button. The feed and the interests page show it.
class PlanPreviewPill final : public QFrame {
    Q_OBJECT
public:
    explicit PlanPreviewPill(QWidget* parent = nullptr);

    // Object names pick one control in the whole window: a second pill names its
    // button otherwise.
    void setFreeViewObjectName(const QString& name);
    void setInputs(AppLanguage language, bool offersFreeView);

signals:
    void freeViewChosen();

private:
    QLabel* badge_;
    QLabel* text_;
    TextButton* freeView_;
};

} // namespace briefing
