/*
 * Keeps one secret under a fixed key in the OS credential store through a CredentialBackend, with
 * a time bound on every operation. Each of read, write and remove goes through ask, which wraps
 * the backend call in a BoundedAnswer, so the calling coroutine resumes on the event loop with the
 * store's answer, or with none once the bound passes first. A store that does not answer in time,
 * or answers noStore or failed, is given up for the rest of the run. From then on reads find
 * nothing and writes and removes do nothing. Only remove throws, because a removal that may not
 * have happened must not count as a sign-out.
 */
#include "auth/CredentialStore.h"

#include "NativeError.h"
#include "auth/SystemCredentialBackend.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <cstdio>

namespace cv::cloud::native {

namespace {

void printNotice(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Waits for a backend's answer or the end of the bound, whichever comes first. An answer
// that comes after the bound goes to `late`.
class BoundedAnswer {
public:
    using Start = std::function<void(CredentialBackend::Done)>;

    // The state is shared, so it outlives this awaiter: the backend's callback keeps it alive, and
    // an answer that comes after the coroutine has resumed still reaches `late`.
    BoundedAnswer(Start start, std::chrono::milliseconds bound, std::function<void(CredentialAnswer)> late)
        : start_(std::move(start)), bound_(bound), state_(std::make_shared<State>())
    {
        state_->late = std::move(late);
    }

    bool await_ready() const noexcept { return false; }

    // The timer starts before the backend call, so the bound covers the whole operation. The
    // backend never calls `done` inside the call, so the waiting handle is set before any finish
    // can run.
    void await_suspend(std::coroutine_handle<> waiting)
    {
        const std::shared_ptr<State> state = state_;
        state->waiting = waiting;
        state->timer.setSingleShot(true);
        // Weak: the timer is the state's own, and a strong copy in its connection would keep
        // both alive for good.
        QObject::connect(&state->timer, &QTimer::timeout, [weak = std::weak_ptr<State>(state)] {
            if (const std::shared_ptr<State> alive = weak.lock())
                finish(alive, std::nullopt);
        });
        state->timer.start(bound_);
        start_([state](CredentialAnswer answer) { finish(state, std::move(answer)); });
    }

    // Empty when the timer finished first.
    std::optional<CredentialAnswer> await_resume() { return std::move(state_->answer); }

private:
    struct State {
        std::coroutine_handle<> waiting;
        std::optional<CredentialAnswer> answer;
        std::function<void(CredentialAnswer)> late;
        QTimer timer;
        bool finished = false;
    };

    // The first of the timer and the answer wins; a timer finish passes no answer. Any later
    // answer is a late one and goes to `late`. The timer is stopped on the first finish, so it
    // never fires a second time.
    static void finish(const std::shared_ptr<State>& state, std::optional<CredentialAnswer> answer)
    {
        if (state->finished) {
            if (answer && state->late)
                state->late(std::move(*answer));
            return;
        }
        state->finished = true;
        state->timer.stop();
        state->answer = std::move(answer);
        // Never inside the backend's call or the timer's tick.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting = state->waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }

    Start start_;
    std::chrono::milliseconds bound_;
    std::shared_ptr<State> state_;
};

} // namespace

CredentialStore::CredentialStore(QString key, QObject* parent)
    : CredentialStore(std::move(key), std::make_unique<SystemCredentialBackend>(), kBound, printNotice, parent)
{
}

CredentialStore::CredentialStore(QString key, std::unique_ptr<CredentialBackend> backend, std::chrono::milliseconds bound,
                                 Notice notice, QObject* parent)
    : QObject(parent), key_(std::move(key)), backend_(std::move(backend)), bound_(bound), notice_(std::move(notice))
{
}

CredentialStore::~CredentialStore() = default;

// Once given up, the store stays unavailable for the rest of the run. The notice is printed at
// most once, however many operations give up afterwards.
void CredentialStore::giveUp(const QString& reason)
{
    available_ = false;
    if (told_)
        return;
    told_ = true;
    if (notice_)
        notice_(QStringLiteral("Corvalind: no credential store is available (%1); the signed-in account is kept for "
                               "this run only.")
                    .arg(reason));
}

QCoro::Task<std::optional<CredentialAnswer>> CredentialStore::ask(Operation operation, QByteArray secret)
{
    // The start lambda runs at once inside await_suspend, while the store is still alive. `late`
    // may run after the store has been destroyed, so it holds a QPointer and checks it.
    const QString key = key_;
    QPointer<CredentialStore> self(this);
    const auto start = [this, operation, key, secret](CredentialBackend::Done done) {
        switch (operation) {
        case Operation::read:
            backend_->read(key, std::move(done));
            break;
        case Operation::write:
            backend_->write(key, secret, std::move(done));
            break;
        case Operation::remove:
            backend_->remove(key, std::move(done));
            break;
        }
    };
    // A write that lands after the store was given up would outlive the run it was meant
    // for: take it out again.
    const auto late = [self, operation, key](const CredentialAnswer& answer) {
        // Only a write that succeeded after its bound is undone. A late read or remove, or a
        // failed write, changes nothing, and the answer to the undoing removal is ignored.
        if (!self || operation != Operation::write || answer.kind != CredentialAnswer::Kind::done)
            return;
        self->backend_->remove(key, [](const CredentialAnswer&) {});
    };
    BoundedAnswer answer(start, bound_, late);
    co_return co_await answer;
}

QCoro::Task<std::optional<QByteArray>> CredentialStore::read()
{
    if (!available_)
        co_return std::nullopt;
    QPointer<CredentialStore> self(this);
    const std::optional<CredentialAnswer> answer = co_await ask(Operation::read);
    // If the store was given up while this read waited, for example by another operation timing
    // out, the read counts as finding no entry.
    if (!self || !available_)
        co_return std::nullopt;
    if (!answer) {
        giveUp(QStringLiteral("it did not answer within %1 ms").arg(bound_.count()));
        co_return std::nullopt;
    }
    switch (answer->kind) {
    case CredentialAnswer::Kind::done:
        co_return answer->secret;
    case CredentialAnswer::Kind::notFound:
        co_return std::nullopt;
    case CredentialAnswer::Kind::noStore:
    case CredentialAnswer::Kind::failed:
        giveUp(answer->reason);
        co_return std::nullopt;
    }
    // Reached only for a kind outside the enumeration.
    co_return std::nullopt;
}

QCoro::Task<> CredentialStore::write(QByteArray secret)
{
    if (!available_)
        co_return;
    QPointer<CredentialStore> self(this);
    const std::optional<CredentialAnswer> answer = co_await ask(Operation::write, std::move(secret));
    // A write that fails only gives up the store. The account then stays signed in for this run
    // and is not restored by the next one.
    if (!self || !available_)
        co_return;
    if (!answer)
        giveUp(QStringLiteral("it did not answer within %1 ms").arg(bound_.count()));
    else if (answer->kind != CredentialAnswer::Kind::done)
        giveUp(answer->reason);
}

QCoro::Task<> CredentialStore::remove()
{
    if (!available_)
        co_return;
    QPointer<CredentialStore> self(this);
    const std::optional<CredentialAnswer> answer = co_await ask(Operation::remove);
    if (!self || !available_)
        co_return;
    if (!answer) {
        // Whether the entry goes is not known: the account must not count as signed out.
        throw NativeError(QStringLiteral("internal-error"),
                          QStringLiteral("The credential store did not answer within %1 ms.").arg(bound_.count()));
    }
    // An entry that is already absent counts as removed, just as a removal that succeeded does.
    switch (answer->kind) {
    case CredentialAnswer::Kind::done:
    case CredentialAnswer::Kind::notFound:
        co_return;
    case CredentialAnswer::Kind::noStore:
        // Nothing was kept.
        giveUp(answer->reason);
        co_return;
    // A working store that refused leaves the entry in place. The error passes on, so signOut
    // keeps the account signed in.
    case CredentialAnswer::Kind::failed:
        throw NativeError(
            QStringLiteral("internal-error"),
            QStringLiteral("The signed-in account could not be removed from the credential store: %1").arg(answer->reason));
    }
}

} // namespace cv::cloud::native
