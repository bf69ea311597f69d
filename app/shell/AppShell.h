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
// run; only the page of the current screen is shown. Every change of the state
// rebuilds every page from it.
class AppShell final : public QWidget {
    Q_OBJECT
public:
    AppShell(AppServices services, QWidget* parent = nullptr);
    ~AppShell() override;

    AppShellState& state() const { return *state_; }
    QWidget* page(int screen) const;
    // The index of the page on screen.
    int currentScreen() const;

    // Hands every page its inputs from the present state and shows the current one.
    void rebuild();

private:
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
