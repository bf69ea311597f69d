/*
 * Hosts the app's screens: a brand header above a stack that holds one page per screen, all driven
 * by the shared AppShellState. Whenever the state emits changed, rebuild makes the current
 * screen's page if needed, pushes fresh inputs into every page that exists and switches the stack
 * to it. Pages are made lazily: only the first one at start, the rest once the window has painted
 * its first frame, or on demand through page. Each page's actions are lambdas that hold the state
 * by reference, so the destructor deletes the stack while the state still exists.
 */
#include "shell/AppShell.h"

#include "pages/account/AccountPage.h"
#include "pages/confirmation/AccountConfirmationPage.h"
#include "pages/feed/FeedPage.h"
#include "pages/interests/InterestsPage.h"
#include "pages/plus/PlusPage.h"
#include "pages/settings/SettingsPage.h"
#include "pages/verification/VerificationPage.h"
#include "shell/AppShellState.h"
#include "shell/BrandHeader.h"
#include "shell/PageStack.h"
#include "support/Unhandled.h"

#include <QMetaObject>
#include <QVBoxLayout>
#include <QWindow>

namespace briefing {

// The state is made before any page, because the first rebuild reads it and every page's actions
// bind to it.
AppShell::AppShell(AppServices services, QWidget* parent)
    : QWidget(parent), services_(services), state_(new AppShellState(services, this))
{
    setObjectName(QStringLiteral("app-shell"));
    header_ = new BrandHeader(this);
    stack_ = new PageStack(this);
    stack_->setObjectName(QStringLiteral("page-stack"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(stack_, 1);
    // Focus given to the shell is passed on to the page stack.
    setFocusProxy(stack_);

    connect(state_, &AppShellState::changed, this, &AppShell::rebuild);
    // Makes the page on screen; the others follow the first frame.
    rebuild();
    // Runs detached, so the constructor returns before the session is restored; the first page
    // shows the state as it stands at this point.
    runDetached(state_->restoreSession(), QStringLiteral("restoring the signed-in reader"));
}

AppShell::~AppShell()
{
    // The pages go first, while the state their actions reach is still there; nothing
    // is rebuilt any more.
    disconnect(state_, nullptr, this, nullptr);
    // Deleting the stack here destroys every page before the base destructor deletes the remaining
    // children; the disconnect above keeps a changed signal raised during that teardown from
    // reaching rebuild.
    delete stack_;
}

QWidget* AppShell::page(int screen)
{
    // Out-of-range screens make nothing and only return what the stack reports for that index. A
    // page made here is followed by rebuild, so it takes the current inputs at once instead of
    // waiting for the next change.
    if (screen >= 0 && screen < kScreenCount && !stack_->widget(screen)) {
        makePage(screen);
        rebuild();
    }
    return stack_->widget(screen);
}

int AppShell::currentScreen() const
{
    return stack_->currentIndex();
}

void AppShell::rebuild()
{
    const AppShellState& s = *state_;
    const AppLanguage language = s.language();
    // The page to be shown exists; one not made yet takes these inputs when it is made.
    makePage(static_cast<int>(s.screen()));

    // A null pointer marks a page not made yet, which is skipped.
    if (account_)
        account_->setInputs({.language = language});
    if (interests_)
        interests_->setInputs({
            .language = language,
            .selectedGenres = s.selectedGenres(),
            .selectedDetails = s.selectedDetails(),
            .isPlusPreview = s.isPlusPreview(),
            .notificationsEnabled = s.notificationsEnabled(),
            .weatherEnabled = s.weatherEnabled(),
        });
    if (feed_)
        feed_->setInputs({
            .language = language,
            .notificationsEnabled = s.notificationsEnabled(),
            .weatherEnabled = s.weatherEnabled(),
            .isPlusPreview = s.isPlusPreview(),
        });
    if (plus_)
        plus_->setInputs({.language = language});
    if (settings_)
        settings_->setInputs({.language = language, .isPlusPreview = s.isPlusPreview()});
    // active is true only while verification is the current screen, so moving to or from it starts
    // or stops that page's poll and countdown through setInputs.
    if (verification_)
        verification_->setInputs({
            .language = language,
            .pendingEmail = s.pendingEmail(),
            .active = s.screen() == Screen::verification,
        });
    if (confirmation_)
        confirmation_->setInputs({
            .language = language,
            .pendingEmail = s.pendingEmail(),
            .pendingAge = s.pendingAge(),
            .pendingPassword = s.pendingPassword(),
        });

    // The stack switches only after every page has its inputs, so the page brought to the front
    // already shows the current language and data.
    stack_->setCurrentIndex(static_cast<int>(s.screen()));
}

void AppShell::makePage(int screen)
{
    if (stack_->widget(screen))
        return;
    // Each page gets its actions once: a rebuild hands it data only, so it never
    // replaces an action that is running.
    AppShellState& s = *state_;
    const AppServices& services = services_;
    QWidget* page = nullptr;
    // s refers to the state object and every lambda below captures it by reference; the pages must
    // therefore never outlive the state.
    switch (static_cast<Screen>(screen)) {
    case Screen::account:
        account_ = new AccountPage(
            services.timers,
            AccountPageActions{
                .onLanguageChanged = [&s](AppLanguage l) { s.setLanguage(l); },
                .onStartVerification = [&s](QString email, QString age,
                                            QString password) { return s.startVerification(email, age, password); },
                .onLogin = [&s](QString email, QString password) { return s.login(email, password); },
            },
            stack_);
        page = account_;
        break;
    case Screen::interests:
        interests_ = new InterestsPage(InterestsPageActions{
                                           .onReturnToFree = [&s] { s.returnToFree(); },
                                           .onEnableNotifications = [&s] { s.enableNotifications(); },
                                           .onEnableWeather = [&s] { s.enableWeather(); },
                                           .onToggleGenre = [&s](const QString& genre) { s.toggleGenre(genre); },
                                           .onToggleDetail = [&s](const QString& detail) { s.toggleDetail(detail); },
                                           .onViewPlus = [&s] { s.openPlusFromInterests(); },
                                           .onBack = [&s] { s.backFromInterests(); },
                                           .onViewNews = [&s] { s.showFeed(); },
                                       },
                                       stack_);
        page = interests_;
        break;
    case Screen::feed:
        feed_ = new FeedPage(FeedPageActions{
                                 .onReturnToFree = [&s] { s.returnToFree(); },
                                 .onEnableNotifications = [&s] { s.enableNotifications(); },
                                 .onEnableWeather = [&s] { s.enableWeather(); },
                                 .onViewPlus = [&s] { s.openPlusFromFeed(); },
                                 .onOpenSettings = [&s] { s.openSettings(); },
                             },
                             stack_);
        page = feed_;
        break;
    case Screen::plus:
        plus_ = new PlusPage(PlusPageActions{
                                 .onBack = [&s] { s.backFromPlus(); },
                                 .onOpenPlusPreview = [&s] { s.openPlusPreview(); },
                             },
                             stack_);
        page = plus_;
        break;
    case Screen::settings:
        settings_ = new SettingsPage(SettingsPageActions{
                                         .onLanguageChanged = [&s](AppLanguage l) { s.setLanguage(l); },
                                         .onChangeInterests = [&s] { s.changeInterestsFromSettings(); },
                                         .onComparePlans = [&s] { s.comparePlansFromSettings(); },
                                         .onBackToBriefing = [&s] { s.showFeed(); },
                                         .onReturnToFree = [&s] { s.returnToFree(); },
                                         .onLogout = [&s] { return s.logout(); },
                                     },
                                     stack_);
        page = settings_;
        break;
    // The verification page also gets the timer source and the core client directly, for its poll
    // and countdown timers and its hasApp check.
    case Screen::verification:
        verification_ = new VerificationPage(services.timers, services.core,
                                             VerificationPageActions{
                                                 .onBack = [&s] { s.backFromVerification(); },
                                                 .onCompleteVerification = [&s] { return s.completeVerification(); },
                                                 .onResendVerification = [&s] { return s.resendVerification(); },
                                             },
                                             stack_);
        page = verification_;
        break;
    case Screen::confirmation:
        confirmation_ = new AccountConfirmationPage(AccountConfirmationPageActions{
                                                        .onLanguageChanged = [&s](AppLanguage l) { s.setLanguage(l); },
                                                        .onBack = [&s] { s.backFromConfirmation(); },
                                                        .onContinue = [&s] { s.continueToInterests(); },
                                                    },
                                                    stack_);
        page = confirmation_;
        break;
    }
    // Each page is created as a child of the stack and placed at the index equal to its screen,
    // which is the index stack_->widget(screen) looks up everywhere else.
    stack_->setPage(screen, page);
}

void AppShell::makeRemainingPages()
{
    // Makes every page still missing and then rebuilds once, only if at least one was made.
    bool made = false;
    for (int screen = 0; screen < kScreenCount; ++screen) {
        if (!stack_->widget(screen)) {
            makePage(screen);
            made = true;
        }
    }
    // The new pages take the state as it stands now.
    if (made)
        rebuild();
}

void AppShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag makes this run at most once per shell; it is set only after a window handle exists,
    // so a show without one tries again on the next show.
    if (watchingFirstFrame_)
        return;
    QWindow* window = this->window()->windowHandle();
    if (!window)
        return;
    watchingFirstFrame_ = true;
    // An already exposed window needs no wait, so the remaining pages are queued at once;
    // otherwise the window is watched for its first Expose event.
    if (window->isExposed())
        QMetaObject::invokeMethod(this, &AppShell::makeRemainingPages, Qt::QueuedConnection);
    else
        window->installEventFilter(this);
}

bool AppShell::eventFilter(QObject* watched, QEvent* event)
{
    // Expose is also sent when a window stops being exposed, hence the isExposed check; only this
    // shell's own window handle counts.
    if (event->type() == QEvent::Expose && watched == window()->windowHandle() && window()->windowHandle()->isExposed()) {
        // Removing the filter makes this fire once.
        watched->removeEventFilter(this);
        // The window paints its first frame as this event goes on; the other pages are
        // made on the next turn, so that they cost that frame nothing.
        QMetaObject::invokeMethod(this, &AppShell::makeRemainingPages, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace briefing
