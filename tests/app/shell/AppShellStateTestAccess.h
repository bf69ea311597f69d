#pragma once

#include "shell/AppShellState.h"

#include <QStringList>

#include <ostream>

namespace briefing {

// Sets a shell state up directly, as if the steps that lead there had been taken.
class AppShellStateTestAccess {
public:
    // Changes the fields, then announces one change, as every step of the shell does.
    template<typename Change>
    static void change(AppShellState& state, Change&& change)
    {
        change(state.fields_);
        emit state.changed();
    }
};

// Every field in a failure message, so a test that compares them all shows which differ.
inline void PrintTo(const AppShellState::Fields& s, std::ostream* os)
{
    *os << "screen " << int(s.screen) << ", plusReturn " << int(s.plusReturnScreen) << ", interestsReturn "
        << int(s.interestsReturnScreen) << ", genres [" << s.selectedGenres.values().join(QLatin1Char(',')).toStdString()
        << "], details [" << s.selectedDetails.values().join(QLatin1Char(',')).toStdString() << "], notifications "
        << s.notificationsEnabled << ", weather " << s.weatherEnabled << ", preview " << s.isPlusPreview << ", language "
        << int(s.language) << ", pending " << s.pendingEmail.toStdString() << "/" << s.pendingAge.toStdString() << "/"
        << s.pendingPassword.toStdString() << ", profile of " << s.profileUid.toStdString();
}

} // namespace briefing
