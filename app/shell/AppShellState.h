#pragma once

#include "look/AppLanguage.h"
#include "shell/Screen.h"
#include "support/AppServices.h"
#include "support/OrderedStringSet.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace briefing {

struct ProfileDocument;

// The one place where the app keeps state that outlives a page, with the operations
// that change it. It is read through getters only; every change ends with one
// changed(), which rebuilds the screen.
//
// An operation that waits acts only for the reader it began for: after each wait it
// goes on only while the shell is still there and the same reader is signed in, and
// otherwise ends without touching the state or the cloud.
class AppShellState final : public QObject {
    Q_OBJECT
public:
    // Every field, in the order the shell keeps them.
    struct Fields {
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
        // Whose profile the language, selections and preview flag are: the reader whose
        // document was restored or written whole. Empty for nobody; saves write only
        // while this reader is signed in.
        QString profileUid;

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    explicit AppShellState(AppServices services, QObject* parent = nullptr);

    const Fields& fields() const { return fields_; }
    Screen screen() const { return fields_.screen; }
    Screen plusReturnScreen() const { return fields_.plusReturnScreen; }
    Screen interestsReturnScreen() const { return fields_.interestsReturnScreen; }
    const OrderedStringSet& selectedGenres() const { return fields_.selectedGenres; }
    const OrderedStringSet& selectedDetails() const { return fields_.selectedDetails; }
    bool notificationsEnabled() const { return fields_.notificationsEnabled; }
    bool weatherEnabled() const { return fields_.weatherEnabled; }
    bool isPlusPreview() const { return fields_.isPlusPreview; }
    const QString& pendingEmail() const { return fields_.pendingEmail; }
    const QString& pendingAge() const { return fields_.pendingAge; }
    const QString& pendingPassword() const { return fields_.pendingPassword; }
    AppLanguage language() const { return fields_.language; }
    const QString& profileUid() const { return fields_.profileUid; }

    // Navigation: immediate, never touching the cloud.
    void showFeed();
    void backFromInterests();
    void openPlusFromInterests();
    void returnToFree();
    void enableNotifications();
    void enableWeather();
    void openSettings();
    void openPlusFromFeed();
    void backFromPlus();
    void openPlusPreview();
    void changeInterestsFromSettings();
    void comparePlansFromSettings();
    void backFromVerification();
    void backFromConfirmation();
    void continueToInterests();

    // Account and profile operations.
    QCoro::Task<> restoreSession();
    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> startVerification(QString email, QString age, QString password);
    QCoro::Task<> resendVerification();
    QCoro::Task<> completeVerification();
    void setLanguage(AppLanguage language);
    void toggleGenre(QString genre);
    void toggleDetail(QString detail);
    QCoro::Task<> logout();

signals:
    void changed();

private:
    // Tests set a state up directly, without the steps that lead to it.
    friend class AppShellStateTestAccess;

    QCoro::Task<> saveProfile();
    void startSave();
    void applyProfile(const ProfileDocument& profile, const QString& uid);

    AppServices services_;
    Fields fields_;
};

} // namespace briefing
