#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

#include <array>

namespace briefing {

class Step;

// Topic, area, detail: three equal steps, 8 apart. The guide looks the same at every
// step; it does not mark where the reader is.
class StepGuide final : public QWidget {
    Q_OBJECT
public:
    explicit StepGuide(QWidget* parent = nullptr);

    void setInputs(AppLanguage language);
    const std::array<Step*, 3>& steps() const { return steps_; }

private:
    std::array<Step*, 3> steps_;
};

} // namespace briefing
