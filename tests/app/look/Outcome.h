#pragma once

#include "ScreenReader.h"
#include "app/shell/AppShellStateTestAccess.h"

#include <support/Widgets.h>

#include <QStringList>

#include <ostream>

// What an action left behind: the shell's state, the texts on screen and every check box
// and radio button as assistive technology reads it. Two ways of doing the same thing
// leave the same outcome.
struct Outcome {
    briefing::AppShellState::Fields state;
    QStringList texts;
    QStringList toggles;

    static Outcome of(const briefing::AppShellState& shellState, QWidget* app)
    {
        QStringList toggles;
        for (QAccessibleInterface* node : ScreenReader(app).all({QAccessible::CheckBox, QAccessible::RadioButton}))
            toggles << node->text(QAccessible::Name) + (node->state().checked ? QStringLiteral(" on") : QStringLiteral(" off"));
        return Outcome{shellState.fields(), cv::test::visibleTexts(app), toggles};
    }

    friend bool operator==(const Outcome&, const Outcome&) = default;
    friend void PrintTo(const Outcome& o, std::ostream* os)
    {
        PrintTo(o.state, os);
        *os << "\n  toggles: " << o.toggles.join(QStringLiteral(", ")).toStdString();
    }
};
