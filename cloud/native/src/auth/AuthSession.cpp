#include "auth/AuthSession.h"

#include "auth/CredentialStore.h"
#include "auth/LookupCall.h"
#include "auth/SendOobCodeCall.h"
#include "auth/SignInWithPasswordCall.h"
#include "auth/SignUpCall.h"
#include "auth/TokenRefreshCall.h"
#include "rest/SendWithFreshToken.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QDateTime>
#include <QPointer>

#include <cstdio>

namespace cv::cloud::native {

namespace {

// No text: a page that shows one has its own for a reader who is not signed in.
NativeError noCurrentUser()
{
    return NativeError(QStringLiteral("no-current-user"));
}

// The service no longer accepts the refresh token: the account was deleted or disabled,
// or the token was revoked.
bool isDeadCredential(const QString& code)
{
    return code == QLatin1String("user-not-found") || code == QLatin1String("user-disabled")
           || code == QLatin1String("user-token-expired") || code == QLatin1String("invalid-user-token");
}

// The ID token itself was refused: a new one may do.
bool isStaleIdToken(const QString& code)
{
    return code == QLatin1String("invalid-user-token") || code == QLatin1String("user-token-expired");
}

qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

AuthSession::AuthSession(AuthBackend backend, CredentialStore* store, Clock clock, QObject* parent)
    : QObject(parent), backend_(std::move(backend)), store_(store), clock_(clock ? std::move(clock) : Clock(systemClock))
{
    store_->setParent(this);
}

AuthSession::~AuthSession() = default;

std::optional<SignedInAccount> AuthSession::currentUser() const
{
    if (!session_)
        return std::nullopt;
    return session_->account;
}

QString AuthSession::currentIdToken() const
{
    return session_ ? session_->idToken : QString();
}

qint64 AuthSession::idTokenExpiresAtMs() const
{
    return session_ ? session_->idTokenExpiresAtMs : 0;
}

void AuthSession::noteChange()
{
    const std::optional<SignedInAccount> user = currentUser();
    if (user == toldUser_ && known_ == toldKnown_)
        return;
    toldUser_ = user;
    toldKnown_ = known_;
    emit stateChanged();
}

void AuthSession::requireCurrent(const QString& uid) const
{
    if (!session_ || session_->account.uid != uid)
        throw noCurrentUser();
}

QCoro::Task<> AuthSession::persist()
{
    if (!session_)
        co_return;
    QCborMap entry;
    entry.insert(QStringLiteral("uid"), session_->account.uid);
    entry.insert(QStringLiteral("email"),
                 session_->account.email ? QCborValue(*session_->account.email) : QCborValue(QCborValue::Null));
    entry.insert(QStringLiteral("emailVerified"), session_->account.emailVerified);
    entry.insert(QStringLiteral("refreshToken"), session_->refreshToken);
    const QByteArray secret = cv::cloud::json::serialize(entry);
    co_await store_->write(secret);
}

QCoro::Task<> AuthSession::forget()
{
    session_.reset();
    ++generation_;
    // Not "known" here: a restore that forgets a refused entry is known only once the
    // entry is gone, so a run that ends right after it does not find it again.
    noteChange();
    co_await store_->remove();
}

QCoro::Task<> AuthSession::adopt(SignedInAccount account, TokenGrant tokens)
{
    ++generation_;
    known_ = true;
    session_ = Session{std::move(account), tokens.refreshToken, tokens.idToken, now() + tokens.expiresInS * 1000};
    noteChange();
    co_await persist();
}

QCoro::Task<> AuthSession::restore()
{
    QPointer<AuthSession> self(this);
    std::optional<NativeError> failure;
    try {
        co_await restoreKept(generation_);
    } catch (const NativeError& error) {
        failure = error;
    }
    if (!self)
        throw cancelled();
    if (failure)
        std::fprintf(stderr, "Corvalind: the signed-in account of the last run could not be restored: %s\n",
                     failure->message().value_or(failure->code()).toLocal8Bit().constData());
    known_ = true;
    noteChange();
}

QCoro::Task<> AuthSession::restoreKept(quint64 generation)
{
    QPointer<AuthSession> self(this);
    const std::optional<QByteArray> stored = co_await store_->read();
    if (!self)
        throw cancelled();
    // Signed in or out meanwhile: that is newer than anything the store kept.
    if (!stored || session_ || generation != generation_)
        co_return;
    const std::optional<QCborValue> parsed = cv::cloud::json::parse(*stored);
    const QCborMap entry = parsed ? parsed->toMap() : QCborMap();
    const QCborValue uid = entry.value(QStringLiteral("uid"));
    const QCborValue email = entry.value(QStringLiteral("email"));
    const QCborValue refreshToken = entry.value(QStringLiteral("refreshToken"));
    if (!uid.isString() || uid.toString().isEmpty() || !refreshToken.isString() || refreshToken.toString().isEmpty()
        || !(email.isString() || email.isNull())) {
        // Not an entry this app wrote: nothing to restore from it.
        co_await store_->remove();
        co_return;
    }
    ++generation_;
    SignedInAccount account{uid.toString(), email.isString() ? std::optional<QString>(email.toString()) : std::nullopt,
                            entry.value(QStringLiteral("emailVerified")).isTrue()};
    session_ = Session{std::move(account), refreshToken.toString(), QString(), 0};
    try {
        co_await refresh();
    } catch (const NativeError& error) {
        // A refused token has been forgotten already; without an answer the account stays.
        if (isCancelled(error))
            throw;
    }
}

QCoro::Task<> AuthSession::refresh()
{
    if (!session_)
        throw noCurrentUser();
    QPointer<AuthSession> self(this);
    const quint64 generation = generation_;
    const QString uid = session_->account.uid;
    std::optional<TokenGrant> grant;
    std::optional<NativeError> failure;
    // Calls are named before they are awaited: g++ 12 destroys a braced temporary in a
    // co_await expression twice.
    const TokenRefreshCall call{session_->refreshToken};
    try {
        grant = co_await backend_.send(call);
    } catch (const NativeError& error) {
        failure = error;
    }
    if (!self)
        throw cancelled();
    if (generation != generation_)
        co_return; // signed out or in as someone else meanwhile
    if (!failure && grant->uid != uid)
        failure = NativeError(QStringLiteral("user-mismatch"));
    if (failure) {
        if (isDeadCredential(failure->code()) || failure->code() == QLatin1String("user-mismatch"))
            co_await forget();
        throw *failure;
    }
    const bool rotated = grant->refreshToken != session_->refreshToken;
    session_->refreshToken = grant->refreshToken;
    session_->idToken = grant->idToken;
    session_->idTokenExpiresAtMs = now() + grant->expiresInS * 1000;
    if (rotated)
        co_await persist();
}

QCoro::Task<std::optional<QString>> AuthSession::idToken(bool forceRefresh)
{
    if (!session_)
        co_return std::nullopt;
    const bool usable = !session_->idToken.isEmpty() && now() + kExpiryMarginMs < session_->idTokenExpiresAtMs;
    // Copies: QCoro moves from an lvalue that is co_returned as another type.
    if (usable && !forceRefresh)
        co_return QString(session_->idToken);
    QPointer<AuthSession> self(this);
    co_await refresh();
    if (!self)
        throw cancelled();
    if (!session_ || session_->idToken.isEmpty())
        co_return std::nullopt;
    co_return QString(session_->idToken);
}

QCoro::Task<QString> AuthSession::requireIdToken(bool forceRefresh)
{
    QPointer<AuthSession> self(this);
    const std::optional<QString> token = co_await idToken(forceRefresh);
    if (!self)
        throw cancelled();
    if (!token)
        throw noCurrentUser();
    co_return *token;
}

QCoro::Task<QString> AuthSession::idTokenWhileCurrent(quint64 generation, bool forceRefresh, bool& changed)
{
    QString token;
    if (generation == generation_)
        token = co_await requireIdToken(forceRefresh);
    // A refresh that ends after a sign-out and a sign-in gives the new account's token.
    if (generation != generation_) {
        changed = true;
        co_return QString();
    }
    co_return token;
}

template<typename Call>
QCoro::Task<std::optional<typename Call::Response>> AuthSession::sendWithIdToken(Call call)
{
    const quint64 generation = generation_;
    bool changed = false;
    const QString token = co_await idTokenWhileCurrent(generation, false, changed);
    if (changed)
        co_return std::nullopt;
    const std::function<RestRequest(const QString&)> request = [call, endpoints = backend_.endpoints()](const QString& idToken) {
        Call withToken = call;
        withToken.idToken = idToken;
        return withToken.request(endpoints);
    };
    const std::function<bool(const RestResponse&)> refusesToken = [](const RestResponse& answer) {
        return !answer.ok() && isStaleIdToken(authFailure(answer).code());
    };
    const std::function<QCoro::Task<QString>()> freshToken = [this, generation, &changed] {
        return idTokenWhileCurrent(generation, true, changed);
    };
    const RestResponse answer = co_await sendWithFreshToken(this, backend_.transport(), token, request, refusesToken, freshToken);
    if (changed)
        co_return std::nullopt;
    co_return AuthBackend::read<Call>(answer);
}

QCoro::Task<SignedInAccount> AuthSession::signUp(QString email, QString password)
{
    QPointer<AuthSession> self(this);
    const SignUpCall call{email, password};
    const PasswordGrant grant = co_await backend_.send(call);
    if (!self)
        throw cancelled();
    // A new account is not verified; its e-mail is as the service wrote it.
    SignedInAccount account{grant.tokens.uid, grant.email ? grant.email : std::optional<QString>(email), false};
    co_await adopt(account, grant.tokens);
    co_return account;
}

QCoro::Task<SignedInAccount> AuthSession::signIn(QString email, QString password)
{
    QPointer<AuthSession> self(this);
    const SignInWithPasswordCall call{email, password};
    const PasswordGrant grant = co_await backend_.send(call);
    if (!self)
        throw cancelled();
    // The sign-in answer has no verified flag; the app needs it at once.
    const LookupCall lookupCall{grant.tokens.idToken};
    const LookupCall::Response lookup = co_await backend_.send(lookupCall);
    if (!self)
        throw cancelled();
    if (!lookup.user || lookup.user->uid != grant.tokens.uid)
        throw NativeError(QStringLiteral("user-not-found"));
    SignedInAccount account{lookup.user->uid, lookup.user->email ? lookup.user->email : grant.email, lookup.user->emailVerified};
    co_await adopt(account, grant.tokens);
    co_return account;
}

QCoro::Task<> AuthSession::reload(QString uid)
{
    requireCurrent(uid);
    QPointer<AuthSession> self(this);
    const quint64 generation = generation_;
    const bool wasVerified = session_->account.emailVerified;
    const LookupCall call;
    const std::optional<LookupCall::Response> lookup = co_await sendWithIdToken(call);
    if (!self)
        throw cancelled();
    if (!lookup || generation != generation_)
        co_return;
    if (!lookup->user || lookup->user->uid != uid)
        throw NativeError(QStringLiteral("user-not-found"));
    const SignedInAccount reloaded{uid, lookup->user->email, lookup->user->emailVerified};
    if (reloaded == session_->account)
        co_return;
    session_->account = reloaded;
    noteChange();
    co_await persist();
    if (!self)
        throw cancelled();
    if (wasVerified || !reloaded.emailVerified || generation != generation_)
        co_return;
    // The token in hand still says "not verified"; the next use takes a new one if
    // this refresh gets no answer.
    session_->idToken.clear();
    try {
        co_await refresh();
    } catch (const NativeError& error) {
        if (isCancelled(error))
            throw;
    }
}

QCoro::Task<> AuthSession::sendEmailVerification(QString uid)
{
    requireCurrent(uid);
    const SendOobCodeCall call;
    // Never sent to an account signed in while its token was refreshed.
    const std::optional<SendOobCodeCall::Response> sent = co_await sendWithIdToken(call);
    if (!sent)
        throw noCurrentUser();
}

QCoro::Task<> AuthSession::signOut()
{
    QPointer<AuthSession> self(this);
    std::optional<Session> previous = std::move(session_);
    session_.reset();
    const quint64 generation = ++generation_;
    known_ = true;
    noteChange();
    std::optional<NativeError> failure;
    try {
        co_await store_->remove();
    } catch (const NativeError& error) {
        failure = error;
    }
    if (!failure)
        co_return;
    // The account could still be restored at the next start: it stays signed in now too.
    if (self && generation == generation_) {
        session_ = std::move(previous);
        noteChange();
    }
    throw *failure;
}

} // namespace cv::cloud::native
