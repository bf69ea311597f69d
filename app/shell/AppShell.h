#pragma once

#include "support/AppServices.h"

#include <QWidget>

namespace briefing {

class AccountPage;
class AccountConfirmationPage;
class AppShellState;
class BrandHeader;
class FeedPage;
class InterestsPage;
class PageStack;
class PlusPage;
class SettingsPage;
class VerificationPage;

// The brand header above the stack of the seven pages, all kept alive for the whole
// run; only the page of the current screen is shown. Each page gets its actions once,
// when it is made; every change of the state hands every page its data afresh.
class AppShell final : public QWidget {
    Q_OBJECT
public:
    AppShell(AppServices services, QWidget* parent = nullptr);
    ~AppShell() override;

    AppShellState& state() const { return *state_; }
    QWidget* page(int screen) const;
    // The index of the page on screen.
    int currentScreen() const;

private:
    // Hands every page its inputs from the present state and shows the current one;
    // runs after every change of the state.
    void rebuild();

    AppShellState* state_;
    BrandHeader* header_;
    PageStack* stack_;
    AccountPage* account_;
    InterestsPage* interests_;
    FeedPage* feed_;
    PlusPage* plan_;
    SettingsPage* settings_;
    VerificationPage* verification_;
    AccountConfirmationPage* confirmation_;
};

} // namespace briefing
