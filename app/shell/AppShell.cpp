#include "shell/AppShell.h"

#include "pages/account/AccountPage.h"
#include "pages/confirmation/AccountConfirmationPage.h"
#include "pages/feed/FeedPage.h"
#include "pages/interests/InterestsPage.h"
#include "pages/plan/PlusPage.h"
#include "pages/settings/SettingsPage.h"
#include "pages/verification/VerificationPage.h"
#include "shell/AppShellState.h"
#include "shell/BrandHeader.h"
#include "shell/PageStack.h"
#include "support/Unhandled.h"

#include <QVBoxLayout>

namespace briefing {

AppShell::AppShell(AppServices services, QWidget* parent)
    : QWidget(parent), state_(new AppShellState(services, this))
{
    setObjectName(QStringLiteral("app-shell"));
    header_ = new BrandHeader(this);
    stack_ = new PageStack(this);
    stack_->setObjectName(QStringLiteral("page-stack"));

    // Each page gets its actions once: a rebuild hands it data only, so it never
    // replaces an action that is running.
    AppShellState& s = *state_;
    // In screen-index order.
    account_ = new AccountPage(services.timers,
                               AccountPageActions{
                                   .onLanguageChanged = [&s](AppLanguage l) { s.setLanguage(l); },
                                   .onStartVerification = [&s](QString email, QString age, QString password) {
                                       return s.startVerification(email, age, password);
                                   },
                                   .onLogin = [&s](QString email, QString password) { return s.login(email, password); },
                               },
                               stack_);
    interests_ = new InterestsPage(
        InterestsPageActions{
            .onReturnToFree = [&s] { s.returnToFree(); },
            .onEnableNotifications = [&s] { s.enableNotifications(); },
            .onEnableWeather = [&s] { s.enableWeather(); },
            .onToggleGenre = [&s](const QString& genre) { s.toggleGenre(genre); },
            .onToggleDetail = [&s](const QString& detail) { s.toggleDetail(detail); },
            .onViewPlus = [&s] { s.openPlanFromInterests(); },
            .onBack = [&s] { s.backFromInterests(); },
            .onViewNews = [&s] { s.showFeed(); },
        },
        stack_);
    feed_ = new FeedPage(
        FeedPageActions{
            .onReturnToFree = [&s] { s.returnToFree(); },
            .onEnableNotifications = [&s] { s.enableNotifications(); },
            .onEnableWeather = [&s] { s.enableWeather(); },
            .onViewPlus = [&s] { s.openPlanFromFeed(); },
            .onOpenSettings = [&s] { s.openSettings(); },
        },
        stack_);
    plan_ = new PlusPage(
        PlusPageActions{
            .onBack = [&s] { s.backFromPlan(); },
            .onOpenPlusPreview = [&s] { s.openPlusPreview(); },
        },
        stack_);
    settings_ = new SettingsPage(
        SettingsPageActions{
            .onLanguageChanged = [&s](AppLanguage l) { s.setLanguage(l); },
            .onChangeInterests = [&s] { s.changeInterestsFromSettings(); },
            .onComparePlans = [&s] { s.comparePlansFromSettings(); },
            .onBackToBriefing = [&s] { s.showFeed(); },
            .onReturnToFree = [&s] { s.returnToFree(); },
            .onLogout = [&s] { return s.logout(); },
        },
        stack_);
    verification_ = new VerificationPage(services.timers, services.core,
                                         VerificationPageActions{
                                             .onBack = [&s] { s.backFromVerification(); },
                                             .onCompleteVerification = [&s] { return s.completeVerification(); },
                                             .onResendVerification = [&s] { return s.resendVerification(); },
                                         },
                                         stack_);
    confirmation_ = new AccountConfirmationPage(
        AccountConfirmationPageActions{
            .onLanguageChanged = [&s](AppLanguage l) { s.setLanguage(l); },
            .onBack = [&s] { s.backFromConfirmation(); },
            .onContinue = [&s] { s.continueToInterests(); },
        },
        stack_);
    for (QWidget* page : std::initializer_list<QWidget*>{account_, interests_, feed_, plan_, settings_, verification_, confirmation_})
        stack_->addPage(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(stack_, 1);
    setFocusProxy(stack_);

    connect(state_, &AppShellState::changed, this, &AppShell::rebuild);
    rebuild();
    runDetached(state_->restoreSession(), QStringLiteral("restoring the signed-in reader"));
}

AppShell::~AppShell()
{
    // The pages go first, while the state their actions reach is still there; nothing
    // is rebuilt any more.
    disconnect(state_, nullptr, this, nullptr);
    delete stack_;
}

QWidget* AppShell::page(int screen) const
{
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

    account_->setInputs({.language = language});
    interests_->setInputs({
        .language = language,
        .selectedGenres = s.selectedGenres(),
        .selectedDetails = s.selectedDetails(),
        .isPlusPreview = s.isPlusPreview(),
        .notificationsEnabled = s.notificationsEnabled(),
        .weatherEnabled = s.weatherEnabled(),
    });
    feed_->setInputs({
        .language = language,
        .notificationsEnabled = s.notificationsEnabled(),
        .weatherEnabled = s.weatherEnabled(),
        .isPlusPreview = s.isPlusPreview(),
    });
    plan_->setInputs({.language = language});
    settings_->setInputs({.language = language, .isPlusPreview = s.isPlusPreview()});
    verification_->setInputs({
        .language = language,
        .pendingEmail = s.pendingEmail(),
        .active = s.screen() == Screen::verification,
    });
    confirmation_->setInputs({
        .language = language,
        .pendingEmail = s.pendingEmail(),
        .pendingAge = s.pendingAge(),
        .pendingPassword = s.pendingPassword(),
    });

    stack_->setCurrentIndex(static_cast<int>(s.screen()));
}

} // namespace briefing
