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

    // In screen-index order.
    account_ = new AccountPage(services.timers, stack_);
    interests_ = new InterestsPage(stack_);
    feed_ = new FeedPage(stack_);
    plan_ = new PlusPage(stack_);
    settings_ = new SettingsPage(stack_);
    verification_ = new VerificationPage(services.timers, services.core, stack_);
    confirmation_ = new AccountConfirmationPage(stack_);
    for (QWidget* page : std::initializer_list<QWidget*>{account_, interests_, feed_, plan_, settings_, verification_, confirmation_})
        stack_->addPage(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(stack_, 1);

    state_->setChangeListener([this] { rebuild(); });
    rebuild();
    runDetached(state_->restoreSession(), QStringLiteral("restoring the signed-in reader"));
}

AppShell::~AppShell()
{
    // Pages may report to the state while they go; nothing is rebuilt any more.
    state_->setChangeListener({});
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
    AppShellState& s = *state_;
    const AppLanguage language = s.language;

    account_->setInputs(AccountPageInputs{
        language,
        [&s](AppLanguage l) { s.setLanguage(l); },
        [&s](QString email, QString age, QString password) { return s.startVerification(email, age, password); },
        [&s](QString email, QString password) { return s.login(email, password); },
    });
    interests_->setInputs(InterestsPageInputs{
        language,
        &s.selectedGenres,
        &s.selectedDetails,
        s.isPlusPreview,
        [&s] { s.returnToFree(); },
        s.notificationsEnabled,
        s.weatherEnabled,
        [&s] { s.enableNotifications(); },
        [&s] { s.enableWeather(); },
        [&s](const QString& genre) { s.toggleGenre(genre); },
        [&s](const QString& detail) { s.toggleDetail(detail); },
        [&s] { s.openPlanFromInterests(); },
        [&s] { s.backFromInterests(); },
        [&s] { s.showFeed(); },
    });
    feed_->setInputs(FeedPageInputs{
        language,
        s.notificationsEnabled,
        s.weatherEnabled,
        s.isPlusPreview,
        [&s] { s.returnToFree(); },
        [&s] { s.enableNotifications(); },
        [&s] { s.enableWeather(); },
        [&s] { s.openPlanFromFeed(); },
        [&s] { s.openSettings(); },
    });
    plan_->setInputs(PlusPageInputs{
        language,
        [&s] { s.backFromPlan(); },
        [&s] { s.openPlusPreview(); },
    });
    settings_->setInputs(SettingsPageInputs{
        language,
        [&s](AppLanguage l) { s.setLanguage(l); },
        [&s] { s.changeInterestsFromSettings(); },
        [&s] { s.comparePlansFromSettings(); },
        [&s] { s.showFeed(); },
        s.isPlusPreview,
        [&s] { s.returnToFree(); },
        [&s] { return s.logout(); },
    });
    verification_->setInputs(VerificationPageInputs{
        language,
        s.pendingEmail,
        s.screen == Screen::verification,
        [&s] { s.showAccount(); },
        [&s] { return s.completeVerification(); },
        [&s] { return s.resendVerification(); },
    });
    confirmation_->setInputs(AccountConfirmationPageInputs{
        language,
        [&s](AppLanguage l) { s.setLanguage(l); },
        s.pendingEmail,
        s.pendingAge,
        s.pendingPassword,
        [&s] { s.showAccount(); },
        [&s] { s.continueToInterests(); },
    });

    stack_->setCurrentIndex(static_cast<int>(s.screen));
}

} // namespace briefing
