#include "shell/AppShellState.h"

#include "shell/ProfileDocument.h"
#include "shell/ShellTexts.h"
#include "support/Unhandled.h"

#include <corvalind/cloud/CloudError.h>

#include <QPointer>

namespace briefing {

using cv::cloud::AuthError;
using cv::cloud::CloudError;
using cv::cloud::CloudUser;
using cv::cloud::UserCredential;
using cv::cloud::WriteMode;

namespace {

// Whether an operation that began for uid may go on after a wait: the shell is still
// there and uid is still the reader signed in.
bool stillFor(const QPointer<AppShellState>& self, const cv::cloud::AuthClient& auth, const QString& uid)
{
    if (!self)
        return false;
    const std::optional<CloudUser> user = auth.currentUser();
    return user && user->uid == uid;
}

} // namespace

AppShellState::AppShellState(AppServices services, QObject* parent) : QObject(parent), services_(services) {}

void AppShellState::showFeed()
{
    fields_.screen = Screen::feed;
    emit changed();
}

void AppShellState::backFromInterests()
{
    fields_.screen = fields_.interestsReturnScreen;
    emit changed();
}

void AppShellState::openPlusFromInterests()
{
    fields_.plusReturnScreen = Screen::interests;
    fields_.screen = Screen::plus;
    emit changed();
}

void AppShellState::returnToFree()
{
    fields_.isPlusPreview = false;
    emit changed();
}

void AppShellState::enableNotifications()
{
    fields_.notificationsEnabled = true;
    emit changed();
}

void AppShellState::enableWeather()
{
    fields_.weatherEnabled = true;
    emit changed();
}

void AppShellState::openSettings()
{
    fields_.screen = Screen::settings;
    emit changed();
}

void AppShellState::openPlusFromFeed()
{
    fields_.plusReturnScreen = Screen::feed;
    fields_.screen = Screen::plus;
    emit changed();
}

void AppShellState::backFromPlus()
{
    fields_.screen = fields_.plusReturnScreen;
    emit changed();
}

void AppShellState::openPlusPreview()
{
    fields_.isPlusPreview = true;
    fields_.interestsReturnScreen = Screen::plus;
    fields_.screen = Screen::interests;
    emit changed();
}

void AppShellState::changeInterestsFromSettings()
{
    fields_.interestsReturnScreen = Screen::settings;
    fields_.screen = Screen::interests;
    emit changed();
}

void AppShellState::comparePlansFromSettings()
{
    fields_.plusReturnScreen = Screen::settings;
    fields_.screen = Screen::plus;
    emit changed();
}

void AppShellState::backFromVerification()
{
    // The password stays: a check still under way may yet open the confirmation,
    // which shows its length.
    fields_.screen = Screen::account;
    emit changed();
}

void AppShellState::backFromConfirmation()
{
    // The confirmation was the last page to show the password; only a new sign-up or
    // login leads back to it, and either brings its own.
    fields_.pendingPassword.clear();
    fields_.screen = Screen::account;
    emit changed();
}

void AppShellState::continueToInterests()
{
    fields_.pendingPassword.clear();
    fields_.interestsReturnScreen = Screen::account;
    fields_.screen = Screen::interests;
    emit changed();
}

QCoro::Task<> AppShellState::restoreSession()
{
    QPointer<AppShellState> self(this);
    // The clients outlive the shell, so they stay reachable after a wait.
    const AppServices services = services_;
    try {
        if (!services.core.hasApp())
            co_return;
        // The account kept by the last run may still be on its way from the credential store.
        co_await services.auth.whenCurrentUserKnown();
        if (!self)
            co_return;
        const std::optional<CloudUser> kept = services.auth.currentUser();
        if (!kept)
            co_return;
        const QString uid = kept->uid;
        co_await services.auth.reload(*kept);
        // Another reader signed in meanwhile has a restore of their own.
        if (!stillFor(self, services.auth, uid) || !services.auth.currentUser()->emailVerified)
            co_return;
        const std::optional<QCborMap> data = co_await services.documents.get(ProfileDocument::path(uid));
        if (!stillFor(self, services.auth, uid))
            co_return;
        // A malformed selection throws here, before anything changes.
        applyProfile(ProfileDocument::read(data), uid);
    } catch (const CloudError&) {
        // A reader who cannot be restored stays on the current screen, without a message.
    }
}

void AppShellState::applyProfile(const ProfileDocument& profile, const QString& uid)
{
    fields_.language = profile.language;
    fields_.selectedGenres.assign(profile.selectedGenres);
    fields_.selectedDetails.assign(profile.selectedDetails);
    fields_.isPlusPreview = profile.isPlusPreview;
    fields_.screen = Screen::feed;
    fields_.profileUid = uid;
    emit changed();
}

QCoro::Task<> AppShellState::login(QString email, QString password)
{
    QPointer<AppShellState> self(this);
    const AppServices services = services_;
    const UserCredential credential = co_await services.auth.signInWithEmailAndPassword(email, password);
    if (!credential.user)
        throw AuthError(QStringLiteral("user-not-found"));
    const QString uid = credential.user->uid;
    if (!stillFor(self, services.auth, uid))
        co_return;
    co_await services.auth.reload(*credential.user);
    if (!self)
        co_return;
    const std::optional<CloudUser> user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"));
    if (user->uid != uid)
        co_return;
    if (user->emailVerified) {
        // The restore begins for the reader signed in now: this one.
        co_await restoreSession();
        co_return;
    }
    fields_.pendingEmail = email;
    fields_.pendingPassword = password;
    fields_.screen = Screen::verification;
    emit changed();
}

QCoro::Task<> AppShellState::startVerification(QString email, QString age, QString password)
{
    QPointer<AppShellState> self(this);
    const AppServices services = services_;
    UserCredential credential;
    bool addressInUse = false;
    try {
        credential = co_await services.auth.createUserWithEmailAndPassword(email, password);
    } catch (const AuthError& error) {
        if (error.code() != QLatin1String("email-already-in-use"))
            throw;
        addressInUse = true;
    }
    if (!self)
        co_return;
    if (addressInUse) {
        // An unverified account of this address gets its e-mail again; a verified one
        // is told to log in (and stays signed in).
        credential = co_await services.auth.signInWithEmailAndPassword(email, password);
        if (!self)
            co_return;
        if (credential.user && credential.user->emailVerified)
            throw AuthError(QStringLiteral("email-already-in-use"), alreadyRegisteredMessage());
    }
    if (!credential.user)
        throw AuthError(QStringLiteral("user-not-found"));
    const QString uid = credential.user->uid;
    if (!stillFor(self, services.auth, uid))
        co_return;
    co_await services.auth.sendEmailVerification(*credential.user);
    if (!stillFor(self, services.auth, uid))
        co_return;
    fields_.pendingEmail = email;
    fields_.pendingAge = age;
    fields_.pendingPassword = password;
    fields_.screen = Screen::verification;
    emit changed();
}

QCoro::Task<> AppShellState::resendVerification()
{
    const AppServices services = services_;
    const std::optional<CloudUser> user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"), registerAgainMessage());
    co_await services.auth.sendEmailVerification(*user);
}

QCoro::Task<> AppShellState::completeVerification()
{
    QPointer<AppShellState> self(this);
    const AppServices services = services_;
    std::optional<CloudUser> user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"));
    // The reader this check is for: whoever signs in while the reload waits is not.
    const QString uid = user->uid;
    co_await services.auth.reload(*user);
    if (!self)
        co_return;
    user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"));
    if (user->uid != uid)
        co_return;
    if (!user->emailVerified)
        throw AuthError(QStringLiteral("email-not-verified"), openTheLinkMessage());

    // The new document starts empty and off, whatever the shell holds.
    const ProfileDocument profile{
        .email = user->email,
        .age = parseAge(fields_.pendingAge),
        .language = fields_.language,
    };
    co_await services.documents.set(ProfileDocument::path(uid), profile.wholeWrite(), WriteMode::replace);
    if (!stillFor(self, services.auth, uid))
        co_return;
    fields_.profileUid = uid;
    fields_.screen = Screen::confirmation;
    emit changed();
}

QCoro::Task<> AppShellState::saveProfile()
{
    const AppServices services = services_;
    if (!services.core.hasApp())
        co_return;
    const std::optional<CloudUser> user = services.auth.currentUser();
    // Only the reader whose profile the shell holds: what it holds is not another's.
    if (!user || !user->emailVerified || user->uid != fields_.profileUid)
        co_return;
    // The copy is taken now, in the event of the change, so saves reach the client in
    // the order of the changes.
    const ProfileDocument profile{
        .language = fields_.language,
        .selectedGenres = fields_.selectedGenres.values(),
        .selectedDetails = fields_.selectedDetails.values(),
        .isPlusPreview = fields_.isPlusPreview,
    };
    try {
        co_await services.documents.set(ProfileDocument::path(user->uid), profile.mergeWrite(), WriteMode::merge);
    } catch (const CloudError&) {
        // The selection on screen stays as it is; the next save carries the whole state.
    }
}

void AppShellState::startSave()
{
    runDetached(saveProfile(), QStringLiteral("saving the profile"));
}

void AppShellState::setLanguage(AppLanguage value)
{
    fields_.language = value;
    emit changed();
    startSave();
}

void AppShellState::toggleGenre(QString genre)
{
    fields_.selectedGenres.toggle(genre);
    emit changed();
    startSave();
}

void AppShellState::toggleDetail(QString detail)
{
    fields_.selectedDetails.toggle(detail);
    emit changed();
    startSave();
}

QCoro::Task<> AppShellState::logout()
{
    QPointer<AppShellState> self(this);
    const AppServices services = services_;
    const std::optional<CloudUser> leaving = services.auth.currentUser();
    co_await services.auth.signOut();
    if (!self)
        co_return;
    // A reader who signed in while the sign-out waited keeps what their sign-in set.
    const std::optional<CloudUser> now = services.auth.currentUser();
    if (now && (!leaving || now->uid != leaving->uid))
        co_return;
    fields_.selectedGenres.clear();
    fields_.selectedDetails.clear();
    fields_.isPlusPreview = false;
    fields_.pendingPassword.clear();
    fields_.profileUid.clear();
    fields_.screen = Screen::account;
    emit changed();
}

} // namespace briefing
