#pragma once

#include "IdTokenSource.h"
#include "auth/AuthBackend.h"
#include "auth/TokenGrant.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace cv::cloud::native {

class CredentialStore;

// An account as the app sees it: {"uid", "email", "emailVerified"} on the channel.
struct SignedInAccount {
    QString uid;
    std::optional<QString> email;
    bool emailVerified = false;

    friend bool operator==(const SignedInAccount&, const SignedInAccount&) = default;
};

// The signed-in account of the authentication half and its tokens. The account and its
// refresh token are kept in the credential store, so a later run restores them; the ID
// token only in memory. ID tokens are refreshed before use once they have expired, and
// after a reload that finds the address newly verified (its claim is only fresh then).
class AuthSession final : public QObject, public IdTokenSource {
    Q_OBJECT
public:
    // Milliseconds since the epoch; tests move it instead of waiting an hour.
    using Clock = std::function<qint64()>;
    // A token this close to its end is refreshed before it is used.
    static constexpr qint64 kExpiryMarginMs = 60'000;

    AuthSession(AuthBackend backend, CredentialStore* store, Clock clock = {}, QObject* parent = nullptr);
    ~AuthSession() override;

    std::optional<SignedInAccount> currentUser() const;
    // Whether the account kept by an earlier run is settled: restore() has ended, or an
    // account was signed in or out before it did (and won over what the store kept).
    bool currentUserKnown() const { return known_; }

    // Takes the account kept by an earlier run, if its refresh token still works: one
    // that the service refuses is forgotten and removed from the store. Without an
    // answer the account is kept and its token refreshed at first use. A sign-in, sign-up
    // or sign-out while it reads the store wins: what the store kept is not taken then.
    // Never fails, unless the session goes meanwhile ("cancelled").
    QCoro::Task<> restore();

    QCoro::Task<SignedInAccount> signUp(QString email, QString password);
    QCoro::Task<SignedInAccount> signIn(QString email, QString password);
    // Fetches the verified flag and e-mail again; `uid` must be the current account's.
    QCoro::Task<> reload(QString uid);
    QCoro::Task<> sendEmailVerification(QString uid);
    // Removes the account from the store, then from memory. When the store cannot delete
    // it, the account stays signed in and the error passes on.
    QCoro::Task<> signOut();

    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override;
    QString signedInUid() const override { return session_ ? session_->account.uid : QString(); }

    // The ID token in use and its end, as of now (empty and 0 when there is none).
    QString currentIdToken() const;
    qint64 idTokenExpiresAtMs() const;

signals:
    // currentUser() or currentUserKnown() changed: every sign-in, sign-up, reload that
    // changed the account, sign-out, and every session dropped by a refused refresh.
    void stateChanged();

private:
    struct Session {
        SignedInAccount account;
        QString refreshToken;
        QString idToken; // empty: refresh before use
        qint64 idTokenExpiresAtMs = 0;
    };

    qint64 now() const { return clock_(); }
    QCoro::Task<> adopt(SignedInAccount account, TokenGrant tokens);
    QCoro::Task<> refresh();
    QCoro::Task<QString> requireIdToken(bool forceRefresh);
    // A call carrying the ID token; one the service finds stale is sent once more with a
    // refreshed token. None, and nothing sent for them, when the account signs out (or
    // another signs in) before it goes.
    template<typename Call>
    QCoro::Task<std::optional<typename Call::Response>> sendWithIdToken(Call call);
    // The ID token while the account of `generation` is still the one signed in; empty, and
    // `changed` set, once another account (or nobody) is: its token is not for this call.
    QCoro::Task<QString> idTokenWhileCurrent(quint64 generation, bool forceRefresh, bool& changed);
    QCoro::Task<> persist();
    QCoro::Task<> forget();
    QCoro::Task<> restoreKept(quint64 generation);
    void requireCurrent(const QString& uid) const;
    // Emits stateChanged() when the account or knownness differs from what was last told.
    void noteChange();

    AuthBackend backend_;
    CredentialStore* store_;
    Clock clock_;
    std::optional<Session> session_;
    // Changes whenever the signed-in account does, so that an answer that arrives for
    // an account no longer signed in is not applied to the one that is.
    quint64 generation_ = 0;
    bool known_ = false;
    std::optional<SignedInAccount> toldUser_;
    bool toldKnown_ = false;
};

} // namespace cv::cloud::native
