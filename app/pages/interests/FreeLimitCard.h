#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

class QLabel;

namespace briefing {

class TextButton;

// Shown in Free once three detailed preferences are chosen: the limit, and a way to
// the plan page.
class FreeLimitCard final : public QWidget {
    Q_OBJECT
public:
    explicit FreeLimitCard(QWidget* parent = nullptr);

    void setInputs(AppLanguage language);

signals:
    void viewPlusChosen();

private:
    QLabel* text_;
    TextButton* viewPlus_;
};

} // namespace briefing
