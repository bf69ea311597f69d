#include "shell/AppShellState.h"

#include "support/Unhandled.h"

#include <corvalind/cloud/CloudError.h>

#include <QCborArray>
#include <QPointer>

#include <charconv>

namespace briefing {

using cv::cloud::AuthError;
using cv::cloud::CloudError;
using cv::cloud::CloudUser;
using cv::cloud::DocumentPath;
using cv::cloud::UserCredential;
using cv::cloud::WriteMode;

namespace {

const QString kAlreadyRegistered = QStringLiteral("このメールアドレスはすでに登録されています。ログインしてください。");
const QString kRegisterAgain = QStringLiteral("もう一度登録してください。");
const QString kOpenTheLink = QStringLiteral("メール内の認証リンクを開いてから、もう一度確認してください。");

DocumentPath profilePath(const CloudUser& user)
{
    return DocumentPath{QStringLiteral("users"), user.uid};
}

QCborArray toArray(const OrderedStringSet& set)
{
    QCborArray array;
    for (const QString& value : set.values())
        array.append(value);
    return array;
}

// A stored selection: no key (or null) is an empty list; anything but a list of texts
// is a type error.
QStringList readSelection(const QCborMap& data, const QString& key)
{
    const QCborValue value = data.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ProfileTypeError(QStringLiteral("the stored %1 is not a list").arg(key).toStdString());
    QStringList list;
    for (const QCborValue& item : value.toArray()) {
        if (!item.isString())
            throw ProfileTypeError(QStringLiteral("the stored %1 holds an item that is not a text").arg(key).toStdString());
        list.append(item.toString());
    }
    return list;
}

} // namespace

qint64 parseAge(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    if (begin != end && *begin == '+')
        ++begin;
    qint64 value = 0;
    const auto [last, error] = std::from_chars(begin, end, value, 10);
    if (begin == end || error != std::errc() || last != end || text.size() != digits.size())
        return 0;
    return value;
}

AppShellState::AppShellState(AppServices services, QObject* parent)
    : QObject(parent), services_(services)
{
}

void AppShellState::changed()
{
    if (onChanged_)
        onChanged_();
}

void AppShellState::showFeed()
{
    screen = Screen::feed;
    changed();
}

void AppShellState::backFromInterests()
{
    screen = interestsReturnScreen;
    changed();
}

void AppShellState::openPlanFromInterests()
{
    plusReturnScreen = Screen::interests;
    screen = Screen::plan;
    changed();
}

void AppShellState::returnToFree()
{
    isPlusPreview = false;
    changed();
}

void AppShellState::enableNotifications()
{
    notificationsEnabled = true;
    changed();
}

void AppShellState::enableWeather()
{
    weatherEnabled = true;
    changed();
}

void AppShellState::openSettings()
{
    screen = Screen::settings;
    changed();
}

void AppShellState::openPlanFromFeed()
{
    plusReturnScreen = Screen::feed;
    screen = Screen::plan;
    changed();
}

void AppShellState::backFromPlan()
{
    screen = plusReturnScreen;
    changed();
}

void AppShellState::openPlusPreview()
{
    isPlusPreview = true;
    interestsReturnScreen = Screen::plan;
    screen = Screen::interests;
    changed();
}

void AppShellState::changeInterestsFromSettings()
{
    interestsReturnScreen = Screen::settings;
    screen = Screen::interests;
    changed();
}

void AppShellState::comparePlansFromSettings()
{
    plusReturnScreen = Screen::settings;
    screen = Screen::plan;
    changed();
}

void AppShellState::showAccount()
{
    screen = Screen::account;
    changed();
}

void AppShellState::continueToInterests()
{
    interestsReturnScreen = Screen::account;
    screen = Screen::interests;
    changed();
}

QCoro::Task<> AppShellState::restoreSession()
{
    QPointer<AppShellState> self(this);
    // The clients outlive the shell, so they stay reachable after a wait.
    const AppServices services = services_;
    std::optional<QCborMap> data;
    try {
        if (!services.core.hasApp())
            co_return;
        std::optional<CloudUser> user = services.auth.currentUser();
        if (!user)
            co_return;
        co_await services.auth.reload(*user);
        user = services.auth.currentUser();
        if (!user || !user->emailVerified)
            co_return;
        data = co_await services.documents.get(profilePath(*user));
    } catch (const CloudError&) {
        // A reader who cannot be restored stays on the current screen, without a message.
        co_return;
    }
    if (!self)
        co_return;
    applyProfile(data);
}

void AppShellState::applyProfile(const std::optional<QCborMap>& data)
{
    const QCborMap profile = data.value_or(QCborMap());
    // Read everything before changing anything, so a malformed value leaves the state whole.
    const QCborValue storedLanguage = profile.value(QStringLiteral("language"));
    const AppLanguage restoredLanguage =
        storedLanguage.isString() ? languageFromStored(storedLanguage.toString()) : AppLanguage::ja;
    const QStringList genres = readSelection(profile, QStringLiteral("selectedGenres"));
    const QStringList details = readSelection(profile, QStringLiteral("selectedDetails"));
    const QCborValue storedPreview = profile.value(QStringLiteral("isPlusPreview"));

    language = restoredLanguage;
    selectedGenres.assign(genres);
    selectedDetails.assign(details);
    isPlusPreview = storedPreview.isBool() && storedPreview.toBool();
    screen = Screen::feed;
    changed();
}

QCoro::Task<> AppShellState::login(QString email, QString password)
{
    QPointer<AppShellState> self(this);
    const AppServices services = services_;
    const UserCredential credential = co_await services.auth.signInWithEmailAndPassword(email, password);
    if (!credential.user)
        throw AuthError(QStringLiteral("user-not-found"));
    co_await services.auth.reload(*credential.user);
    const std::optional<CloudUser> user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"));
    if (user->emailVerified) {
        if (self)
            co_await restoreSession();
        co_return;
    }
    if (!self)
        co_return;
    pendingEmail = email;
    pendingPassword = password;
    screen = Screen::verification;
    changed();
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
    if (addressInUse) {
        // An unverified account of this address gets its e-mail again; a verified one
        // is told to log in (and stays signed in).
        credential = co_await services.auth.signInWithEmailAndPassword(email, password);
        if (credential.user && credential.user->emailVerified)
            throw AuthError(QStringLiteral("email-already-in-use"), kAlreadyRegistered);
    }
    if (!credential.user)
        throw AuthError(QStringLiteral("user-not-found"));
    co_await services.auth.sendEmailVerification(*credential.user);
    if (!self)
        co_return;
    pendingEmail = email;
    pendingAge = age;
    pendingPassword = password;
    screen = Screen::verification;
    changed();
}

QCoro::Task<> AppShellState::resendVerification()
{
    const AppServices services = services_;
    const std::optional<CloudUser> user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"), kRegisterAgain);
    co_await services.auth.sendEmailVerification(*user);
}

QCoro::Task<> AppShellState::completeVerification()
{
    QPointer<AppShellState> self(this);
    const AppServices services = services_;
    std::optional<CloudUser> user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"));
    co_await services.auth.reload(*user);
    user = services.auth.currentUser();
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"));
    if (!user->emailVerified)
        throw AuthError(QStringLiteral("email-not-verified"), kOpenTheLink);
    if (!self)
        co_return;

    QCborMap profile;
    profile.insert(QStringLiteral("email"), user->email ? QCborValue(*user->email) : QCborValue(QCborValue::Null));
    profile.insert(QStringLiteral("age"), parseAge(pendingAge));
    profile.insert(QStringLiteral("language"), languageName(language));
    profile.insert(QStringLiteral("selectedGenres"), QCborArray());
    profile.insert(QStringLiteral("selectedDetails"), QCborArray());
    profile.insert(QStringLiteral("isPlusPreview"), false);
    profile.insert(QStringLiteral("createdAt"), cv::cloud::DocumentClient::serverTimestamp());
    profile.insert(QStringLiteral("updatedAt"), cv::cloud::DocumentClient::serverTimestamp());
    co_await services.documents.set(profilePath(*user), profile, WriteMode::Replace);
    if (!self)
        co_return;
    screen = Screen::confirmation;
    changed();
}

QCoro::Task<> AppShellState::saveProfile()
{
    const AppServices services = services_;
    if (!services.core.hasApp())
        co_return;
    const std::optional<CloudUser> user = services.auth.currentUser();
    if (!user || !user->emailVerified)
        co_return;
    // The copy is taken now, in the event of the change, so saves reach the client in
    // the order of the changes.
    QCborMap changes;
    changes.insert(QStringLiteral("language"), languageName(language));
    changes.insert(QStringLiteral("selectedGenres"), toArray(selectedGenres));
    changes.insert(QStringLiteral("selectedDetails"), toArray(selectedDetails));
    changes.insert(QStringLiteral("isPlusPreview"), isPlusPreview);
    changes.insert(QStringLiteral("updatedAt"), cv::cloud::DocumentClient::serverTimestamp());
    try {
        co_await services.documents.set(profilePath(*user), changes, WriteMode::Merge);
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
    language = value;
    changed();
    startSave();
}

void AppShellState::toggleGenre(const QString& genre)
{
    selectedGenres.toggle(genre);
    changed();
    startSave();
}

void AppShellState::toggleDetail(const QString& detail)
{
    selectedDetails.toggle(detail);
    changed();
    startSave();
}

QCoro::Task<> AppShellState::logout()
{
    QPointer<AppShellState> self(this);
    co_await services_.auth.signOut();
    if (!self)
        co_return;
    selectedGenres.clear();
    selectedDetails.clear();
    isPlusPreview = false;
    screen = Screen::account;
    changed();
}

} // namespace briefing
