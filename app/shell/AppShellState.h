#pragma once

#include "look/AppLanguage.h"
#include "shell/Screen.h"
#include "support/AppServices.h"
#include "support/OrderedStringSet.h"

#include <QCborMap>
#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <stdexcept>

namespace briefing {

// A stored profile value of the wrong kind. Not a cloud error: no guard drops it.
class ProfileTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `age` of the profile: the text read as a base-10 64-bit integer, else 0.
qint64 parseAge(const QString& text);

// The one place where the app keeps state that outlives a page, with the operations
// that change it. Every change ends with one call of the change listener, which
// rebuilds the screen.
class AppShellState final : public QObject {
    Q_OBJECT
public:
    AppShellState(AppServices services, QObject* parent = nullptr);

    void setChangeListener(std::function<void()> listener) { onChanged_ = std::move(listener); }

    // Fields, in the order the shell keeps them.
    Screen screen = Screen::account;
    Screen plusReturnScreen = Screen::feed;
    Screen interestsReturnScreen = Screen::account;
    OrderedStringSet selectedGenres;
    OrderedStringSet selectedDetails;
    bool notificationsEnabled = false;
    bool weatherEnabled = false;
    bool isPlusPreview = false;
    QString pendingEmail;
    QString pendingAge;
    QString pendingPassword;
    AppLanguage language = AppLanguage::ja;

    // Navigation: immediate, never touching the cloud.
    void showFeed();
    void backFromInterests();
    void openPlanFromInterests();
    void returnToFree();
    void enableNotifications();
    void enableWeather();
    void openSettings();
    void openPlanFromFeed();
    void backFromPlan();
    void openPlusPreview();
    void changeInterestsFromSettings();
    void comparePlansFromSettings();
    void showAccount();
    void continueToInterests();

    // Account and profile operations.
    QCoro::Task<> restoreSession();
    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> startVerification(QString email, QString age, QString password);
    QCoro::Task<> resendVerification();
    QCoro::Task<> completeVerification();
    void setLanguage(AppLanguage language);
    void toggleGenre(const QString& genre);
    void toggleDetail(const QString& detail);
    QCoro::Task<> logout();

private:
    void changed();
    QCoro::Task<> saveProfile();
    void startSave();
    void applyProfile(const std::optional<QCborMap>& data);

    AppServices services_;
    std::function<void()> onChanged_;
};

} // namespace briefing
