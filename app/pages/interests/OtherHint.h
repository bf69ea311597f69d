#pragma once

#include "look/AppLanguage.h"

#include <QFrame>

class QLabel;

namespace briefing {

// Always shown, not tappable: where to enter a name of one's own.
class OtherHint final : public QFrame {
    Q_OBJECT
public:
    explicit OtherHint(QWidget* parent = nullptr);

    void setInputs(AppLanguage language);

private:
    QLabel* title_;
    QLabel* text_;
};

} // namespace briefing
