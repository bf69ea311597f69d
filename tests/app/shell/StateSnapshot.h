/*
 * Copies every field of a shell state into one plain value that a test can compare with == and
 * that gtest prints through PrintTo when a comparison fails. of() reads the state's fields in
 * declaration order, so the aggregate initialiser and the field list must stay in step.
 */
#pragma once

#include "shell/AppShellState.h"

#include <QStringList>

#include <ostream>

// Every field of the shell's state, compared as a whole: a test states the one change it
// expects and catches any other.
struct StateSnapshot {
    briefing::Screen screen;
    briefing::Screen plusReturnScreen;
    briefing::Screen interestsReturnScreen;
    // Filled from the state's values() call, so equality compares the genres in the order that
    // call yields them.
    QStringList selectedGenres;
    QStringList selectedDetails;
    bool notificationsEnabled;
    bool weatherEnabled;
    bool isPlusPreview;
    QString pendingEmail;
    QString pendingAge;
    QString pendingPassword;
    briefing::AppLanguage language;

    static StateSnapshot of(const briefing::AppShellState& s)
    {
        return StateSnapshot{s.screen,         s.plusReturnScreen,     s.interestsReturnScreen, s.selectedGenres.values(),
                             s.selectedDetails.values(), s.notificationsEnabled, s.weatherEnabled, s.isPlusPreview,
                             s.pendingEmail,   s.pendingAge,           s.pendingPassword,       s.language};
    }
    // The defaulted == compares every field in turn, so a field added to the state but not here,
    // in of() and in PrintTo goes unchecked by the tests.
    friend bool operator==(const StateSnapshot&, const StateSnapshot&) = default;
    // gtest finds this by argument-dependent lookup; enums are printed as their ints and the three
    // pending strings are joined with slashes, e.g. "a@b/30/pw".
    friend void PrintTo(const StateSnapshot& s, std::ostream* os)
    {
        *os << "screen " << int(s.screen) << ", plusReturn " << int(s.plusReturnScreen) << ", interestsReturn "
            << int(s.interestsReturnScreen) << ", genres [" << s.selectedGenres.join(QLatin1Char(',')).toStdString()
            << "], details [" << s.selectedDetails.join(QLatin1Char(',')).toStdString() << "], notifications "
            << s.notificationsEnabled << ", weather " << s.weatherEnabled << ", preview " << s.isPlusPreview
            << ", language " << int(s.language) << ", pending " << s.pendingEmail.toStdString() << "/"
            << s.pendingAge.toStdString() << "/" << s.pendingPassword.toStdString();
    }
};
