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
//
// Only the page on screen is made before the first frame; the other six are made on
// the turn of the event loop right after the window first paints, and any of them
// sooner when it is asked for or about to be shown. A page gets the state as it stands
// when it is made, so a rebuild before then reaches it all the same.
class AppShell final : public QWidget {
    Q_OBJECT
public:
    AppShell(AppServices services, QWidget* parent = nullptr);
    ~AppShell() override;

    AppShellState& state() const { return *state_; }
    // The page of a screen, made now if it was not made yet.
    QWidget* page(int screen);
    // The index of the page on screen.
    int currentScreen() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands every page its inputs from the present state and shows the current one;
    // runs after every change of the state.
    void rebuild();
    void makePage(int screen);
    void makeRemainingPages();

    AppServices services_;
    AppShellState* state_;
    BrandHeader* header_;
    PageStack* stack_;
    AccountPage* account_ = nullptr;
    InterestsPage* interests_ = nullptr;
    FeedPage* feed_ = nullptr;
    PlusPage* plus_ = nullptr;
    SettingsPage* settings_ = nullptr;
    VerificationPage* verification_ = nullptr;
    AccountConfirmationPage* confirmation_ = nullptr;
    bool watchingFirstFrame_ = false;
};

} // namespace briefing
