/*
 * Fakes the cloud services so that every call finishes on a later event-loop turn and the code
 * under test really suspends. FakeAuth and FakeDocuments send each call through enter. enter takes
 * the next Gate queued for that method, waits one turn, waits at the gate until a test opens it,
 * then throws any queued failure. Accounts are keyed by lower-cased email and documents by
 * "collection/id". Gates share their state with every awaiter, so opening one copy releases all
 * coroutines waiting on it.
 */
#include "support/FakeCloud.h"

#include <corvalind/cloud/channel/ChannelCodec.h>

#include <QMetaObject>
#include <QTimer>

namespace cv::test {

using cv::cloud::AuthError;
using cv::cloud::CloudUser;
using cv::cloud::UserCredential;

// The waiting list is moved out before anything resumes. Each resume is queued, so coroutines
// continue on a later turn instead of inside open, and cannot change the list being walked.
// Awaiters that come after open pass at once, because await_ready reads open.
void Gate::open()
{
    state_->open = true;
    auto waiting = std::move(state_->waiting);
    state_->waiting.clear();
    for (std::coroutine_handle<> handle : waiting)
        QMetaObject::invokeMethod(
            qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

namespace {

// Always suspends and queues its own resumption, so each co_await costs exactly one event-loop
// turn.
struct TurnAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QMetaObject::invokeMethod(
            qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// Holds the shared state, which keeps it alive while a coroutine waits here.
struct GateAwaiter {
    std::shared_ptr<Gate::State> state;
    bool await_ready() const noexcept { return state->open; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiting.push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> nextTurn()
{
    co_await TurnAwaiter{};
}

QCoro::Task<> passGate(Gate gate)
{
    // A named awaiter: GCC 12 destroys a braced temporary awaiter of a co_await twice
    // when the coroutine suspends on it, releasing the gate's state once too often.
    GateAwaiter awaiter{gate.state()};
    co_await awaiter;
}

QCoro::Task<> FakeCore::initializeApp(const cv::cloud::CloudOptions&)
{
    co_await nextTurn();
    hasApp_ = true;
}

QString FakeAuth::addAccount(const QString& email, const QString& password, bool verified)
{
    // uids count up per FakeAuth. A later account with the same email, in any letter case,
    // replaces the earlier one.
    Account account{QStringLiteral("uid-%1").arg(nextUid_++), email, password, verified};
    accounts_.insert(email.toLower(), account);
    return account.uid;
}

void FakeAuth::verify(const QString& email)
{
    auto it = accounts_.find(email.toLower());
    if (it != accounts_.end())
        it->verified = true;
}

std::optional<FakeAuth::Account> FakeAuth::account(const QString& email) const
{
    auto it = accounts_.find(email.toLower());
    if (it == accounts_.end())
        return std::nullopt;
    return *it;
}

QStringList FakeAuth::callsOf(const QString& method) const
{
    QStringList found;
    for (const QString& call : calls_) {
        // Calls are logged as the method alone or as the method, a space and the argument.
        // Requiring the space stops "signIn" from also matching "signInAgain".
        if (call == method || call.startsWith(method + QLatin1Char(' ')))
            found << call;
    }
    return found;
}

CloudUser FakeAuth::snapshot(const Account& account) const
{
    return CloudUser{account.uid, account.email, account.verified};
}

QCoro::Task<> FakeAuth::enter(QString method, QString argument)
{
    calls_ << (argument.isEmpty() ? method : method + QLatin1Char(' ') + argument);
    std::optional<Gate> gate;
    // Gates and failures are queued per method, and each call uses up the front of each queue in
    // order.
    if (auto it = gates_.find(method); it != gates_.end() && !it->empty()) {
        gate = it->front();
        it->pop_front();
    }
    co_await nextTurn();
    if (gate)
        co_await passGate(*gate);
    // A queued AuthError is thrown before any other exception queued for the same method.
    if (auto it = failures_.find(method); it != failures_.end() && !it->empty()) {
        AuthError error = it->front();
        it->pop_front();
        throw error;
    }
    if (auto it = otherFailures_.find(method); it != otherFailures_.end() && !it->empty()) {
        std::exception_ptr error = it->front();
        it->pop_front();
        std::rethrow_exception(error);
    }
}

QCoro::Task<UserCredential> FakeAuth::createUserWithEmailAndPassword(const QString& email, const QString& password)
{
    co_await enter(QStringLiteral("createUser"), email);
    // The check runs after enter, so an account added while the call waited at its gate counts as
    // existing.
    if (accounts_.contains(email.toLower()))
        throw AuthError(QStringLiteral("email-already-in-use"), QStringLiteral("EMAIL_EXISTS"));
    addAccount(email, password, false);
    current_ = snapshot(*account(email));
    co_return UserCredential{current_};
}

QCoro::Task<UserCredential> FakeAuth::signInWithEmailAndPassword(const QString& email, const QString& password)
{
    co_await enter(QStringLiteral("signIn"), email);
    const std::optional<Account> found = account(email);
    if (!found)
        throw AuthError(QStringLiteral("user-not-found"), QStringLiteral("EMAIL_NOT_FOUND"));
    if (found->password != password)
        throw AuthError(QStringLiteral("wrong-password"), QStringLiteral("INVALID_PASSWORD"));
    current_ = snapshot(*found);
    co_return UserCredential{current_};
}

QCoro::Task<> FakeAuth::reload(const CloudUser& user)
{
    co_await enter(QStringLiteral("reload"), user.uid);
    // current_ is refreshed only when the reloaded uid is the signed-in user's. Reloading anyone
    // else changes nothing.
    for (const Account& account : accounts_) {
        if (account.uid == user.uid && current_ && current_->uid == user.uid)
            current_ = snapshot(account);
    }
}

QCoro::Task<> FakeAuth::whenCurrentUserKnown()
{
    // With no knownGate_ this returns without waiting a turn.
    if (knownGate_)
        co_await passGate(*knownGate_);
}

QCoro::Task<> FakeAuth::sendEmailVerification(const CloudUser& user)
{
    co_await enter(QStringLiteral("sendEmailVerification"), user.uid);
}

QCoro::Task<> FakeAuth::signOut()
{
    co_await enter(QStringLiteral("signOut"), QString());
    current_.reset();
}

QCoro::Task<> FakeDocuments::enter(QString method)
{
    // Unlike FakeAuth::enter, the failure is taken before waiting. A failure queued while this
    // call waits therefore goes to the next call.
    std::optional<Gate> gate;
    if (auto it = gates_.find(method); it != gates_.end() && !it->empty()) {
        gate = it->front();
        it->pop_front();
    }
    std::optional<cv::cloud::CloudError> failure;
    if (auto it = failures_.find(method); it != failures_.end() && !it->empty()) {
        failure = it->front();
        it->pop_front();
    }
    co_await nextTurn();
    if (gate)
        co_await passGate(*gate);
    if (failure)
        throw *failure;
}

QCoro::Task<std::optional<QCborMap>> FakeDocuments::get(const cv::cloud::DocumentPath& path)
{
    const QString key = path.collection + QLatin1Char('/') + path.id;
    // Reads are logged before waiting, so a read held at a gate is already visible.
    reads_ << key;
    co_await enter(QStringLiteral("get"));
    if (!documents.contains(key))
        co_return std::nullopt;
    co_return documents.value(key);
}

QCoro::Task<> FakeDocuments::set(const cv::cloud::DocumentPath& path, const QCborMap& data, cv::cloud::WriteMode mode)
{
    // Logged when sent, so tests see the order in which writes left the app.
    writes_.push_back(Write{path, data, mode});
    const QString key = path.collection + QLatin1Char('/') + path.id;
    co_await enter(QStringLiteral("set"));
    // replace starts from an empty map, and any other mode overwrites only the given keys. For
    // example, stored {a:1, b:2} written with {b:3} gives {a:1, b:3} in that mode, and {b:3} with
    // replace.
    QCborMap stored = mode == cv::cloud::WriteMode::replace ? QCborMap() : documents.value(key);
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        // Server-timestamp values are stored as serverTime, so tests can predict what a read
        // returns.
        const QCborValue value = cv::cloud::channel::isServerTimestamp(it.value()) ? QCborValue(serverTime) : it.value();
        stored.insert(it.key(), value);
    }
    documents.insert(key, stored);
}

} // namespace cv::test
