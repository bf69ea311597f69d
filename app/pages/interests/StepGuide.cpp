/*
 * Lays out three Step chips with equal stretch and 8 between them. setInputs gives them the
 * numbers 1 to 3 and the topic, area and detail captions in the language.
 */
#include "pages/interests/StepGuide.h"

#include "pages/interests/InterestsTexts.h"
#include "pages/interests/Step.h"

#include <QHBoxLayout>

namespace briefing {

StepGuide::StepGuide(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("step-guide"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    for (Step*& step : steps_) {
        step = new Step(this);
        row->addWidget(step, 1);
    }
}

void StepGuide::setInputs(AppLanguage l)
{
    // The numbers are fixed literals; only the captions depend on the language.
    steps_[0]->setInputs(QStringLiteral("1"), InterestsTexts::kTopicStep.in(l));
    steps_[1]->setInputs(QStringLiteral("2"), InterestsTexts::kAreaStep.in(l));
    steps_[2]->setInputs(QStringLiteral("3"), InterestsTexts::kDetailStep.in(l));
}

} // namespace briefing
