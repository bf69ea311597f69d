/*
 * Sends document commits through a caller-given sender, one at a time and in order, in lanes keyed
 * by account and document. Callers await each write's outcome through a Waiter. Kept writes are
 * also saved through a PendingWriteStore, reloaded by keepIn, and retried after a growing pause;
 * writes not kept are dropped with an error when a send fails. add may fold a new write into idle
 * queued ones, run drives a lane as a coroutine, and settle answers flushes and drops an empty
 * idle lane. Waiters resume on a later event-loop turn.
 */
#include "documents/DocumentWriteQueue.h"

#include "documents/KeptWritesNotice.h"
#include "documents/PendingWriteStore.h"

#include <corvalind/cloud/common/OrderedJson.h>
#include <corvalind/engine/TimerSource.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace cv::cloud::native {

// Shared by the queue and its Waiter: done flips once, error is the outcome (none for success),
// and waiting is the coroutine to resume.
struct DocumentWriteQueue::Waiter::State {
    bool done = false;
    std::optional<NativeError> error;
    std::coroutine_handle<> waiting;
};

struct DocumentWriteQueue::Entry {
    CommitCall call;
    // In memory only: the first try may use it after the account has signed out, so
    // that a save made just before a sign-out is still written.
    QString tokenWhenMade;
    // Kept entries are what persist saves and stay first in the lane after a failed send; an entry
    // not kept is dropped at its first failure.
    bool kept = false;
    // Someone was told it is kept, or an earlier run kept it: giving it up is said on stderr.
    bool announced = false;
    // Everyone awaiting this entry, also those of writes it replaced or absorbed.
    std::vector<std::shared_ptr<Waiter::State>> waiters;
};

struct DocumentWriteQueue::Lane {
    QString uid;
    QString documentName;
    // Decided once, when the lane is made.
    bool keepable = false;
    std::deque<Entry> entries;
    bool running = false;
    bool inFlight = false; // the front entry
    // Set only by the destructor; a suspended run and the retry callback check it before touching
    // the queue.
    bool closed = false;
    bool diskFailureSaid = false;
    // Consecutive failed sends; reset by a success, it sets the length of the retry pause.
    int failures = 0;
    // While set, the lane is waiting to retry and settle does not erase it.
    std::unique_ptr<cv::engine::PeriodicTimer> retry;
    // Flush waiters, answered by the next settle.
    std::vector<std::shared_ptr<Waiter::State>> flushes;
};

namespace {

using WaitState = DocumentWriteQueue::Waiter::State;

// Only the first call counts; a later one is ignored. If nobody awaits yet, the result stays in
// state for await_ready to find.
void finish(const std::shared_ptr<WaitState>& state, const std::optional<NativeError>& error)
{
    if (state->done)
        return;
    state->done = true;
    state->error = error;
    if (const std::coroutine_handle<> waiting = state->waiting) {
        // Never inside the queue's own work: the waiting coroutine resumes on a later turn.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
}

// Clearing the list keeps these waiters from being finished through it again.
void finishAll(std::vector<std::shared_ptr<WaitState>>& states, const std::optional<NativeError>& error)
{
    for (const auto& state : states)
        finish(state, error);
    states.clear();
}

// "users/<id>" of ".../documents/users/<id>", for messages.
QString shortName(const QString& documentName)
{
    const qsizetype at = documentName.indexOf(QLatin1String("/documents/"));
    // 11 is the length of "/documents/": ".../documents/users/abc" gives "users/abc"; a name
    // without that part is shown whole.
    return at < 0 ? documentName : documentName.mid(at + 11);
}

// A missing error becomes "unavailable"; the message gains a sentence on what the write waits for:
// sign-in for noReader, the database for any other outcome.
NativeError keptError(const WriteAttempt& attempt)
{
    const NativeError error = attempt.error.value_or(NativeError(QStringLiteral("unavailable")));
    const QString why = attempt.outcome == WriteAttempt::Outcome::noReader
                            ? QStringLiteral("The write is kept until its account is signed in again.")
                            : QStringLiteral("The write is kept and sent again when the database answers.");
    return NativeError(error.code(), error.message() ? *error.message() + QLatin1Char(' ') + why : why);
}

// Gives "code: message", the code alone, or "unknown".
QString describe(const std::optional<NativeError>& error)
{
    if (!error)
        return QStringLiteral("unknown");
    return error->message() ? QStringLiteral("%1: %2").arg(error->code(), *error->message()) : error->code();
}

} // namespace

// Lets a result that came before the co_await skip the suspension.
bool DocumentWriteQueue::Waiter::await_ready() const noexcept
{
    return state_->done;
}

void DocumentWriteQueue::Waiter::await_suspend(std::coroutine_handle<> waiting) noexcept
{
    state_->waiting = waiting;
}

std::optional<NativeError> DocumentWriteQueue::Waiter::await_resume() const
{
    return state_->error;
}

DocumentWriteQueue::DocumentWriteQueue(Sender sender, Timers timers) : sender_(std::move(sender)), timers_(std::move(timers)) {}

// Closes every lane so a run suspended in sender_ returns without touching the queue. Retry timers
// are stopped, and every entry and flush waiter is answered with the cancelled error.
DocumentWriteQueue::~DocumentWriteQueue()
{
    const NativeError closing = cancelled();
    for (auto& [key, lane] : lanes_) {
        lane->closed = true;
        lane->retry.reset();
        for (Entry& entry : lane->entries)
            finishAll(entry.waiters, closing);
        finishAll(lane->flushes, closing);
    }
}

// Loads every kept document under documentsRoot into a lane with its writes marked kept and
// announced, carrying no token. Such a lane starts with a retry pause instead of sending at once.
void DocumentWriteQueue::keepIn(std::unique_ptr<PendingWriteStore> store, const QString& documentsRoot)
{
    store_ = std::move(store);
    const QString prefix = documentsRoot + QLatin1Char('/');
    for (KeptDocument& kept : store_->loadAll()) {
        // Another project's writes wait for a run of that project.
        if (!kept.documentName.startsWith(prefix))
            continue;
        const std::shared_ptr<Lane> lane = laneFor(kept.uid, kept.documentName);
        // A lane made without room does not take the loaded writes in this run.
        if (!lane->keepable)
            continue;
        for (CommitCall& call : kept.writes)
            lane->entries.push_back(Entry{std::move(call), QString(), true, true, {}});
        // The account's token is not there before the authentication half has restored it.
        waitForRetry(lane);
    }
}

std::shared_ptr<DocumentWriteQueue::Lane> DocumentWriteQueue::laneFor(const QString& uid, const QString& documentName)
{
    // Keyed by account and document, so two accounts writing one document queue apart.
    std::shared_ptr<Lane>& lane = lanes_[LaneKey(uid, documentName)];
    if (!lane) {
        lane = std::make_shared<Lane>();
        lane->uid = uid;
        lane->documentName = documentName;
        // An empty uid is never kept; hasRoomFor is asked only once, when the lane is made.
        lane->keepable = !uid.isEmpty() && store_ && store_->hasRoomFor(uid, documentName);
        // Said once per new lane, and only when an account and a store exist but the store has no
        // room.
        if (!uid.isEmpty() && store_ && !lane->keepable)
            noticeKeptWrites(QStringLiteral("writes of %1 are not kept on disk: %2 documents have kept writes already.")
                                 .arg(shortName(documentName))
                                 .arg(PendingWriteStore::kMaxDocuments));
    }
    return lane;
}

DocumentWriteQueue::Waiter DocumentWriteQueue::add(const QString& uid, CommitCall call, QString tokenWhenMade)
{
    const std::shared_ptr<Lane> lane = laneFor(uid, call.documentName);
    auto state = std::make_shared<WaitState>();
    // body() runs here too, so an invalid write throws before it is queued; a body larger than
    // kMaxKeptWriteBytes is sent but not kept.
    const bool kept = lane->keepable && cv::cloud::json::serialize(call.body()).size() <= kMaxKeptWriteBytes;
    // The front write may be under way already: it is never changed or dropped.
    const std::size_t firstIdle = lane->inFlight ? 1 : 0;

    Entry entry{std::move(call), std::move(tokenWhenMade), kept, false, {state}};
    // A whole kept write replaces every idle entry and takes over their waiters: [A in flight, B,
    // C] plus whole D gives [A, D], and D's outcome answers the waiters of B, C and D.
    if (!entry.call.merge && kept) {
        // What a whole write leaves does not depend on the writes before it.
        for (std::size_t i = firstIdle; i < lane->entries.size(); ++i) {
            Entry& earlier = lane->entries[i];
            entry.waiters.insert(entry.waiters.end(), earlier.waiters.begin(), earlier.waiters.end());
        }
        lane->entries.erase(lane->entries.begin() + qsizetype(std::min(firstIdle, lane->entries.size())), lane->entries.end());
        lane->entries.push_back(std::move(entry));
    } else if (lane->entries.size() > firstIdle && lane->entries.back().kept == kept
               && foldMerge(lane->entries.back().call, entry.call)) {
        // foldMerge has folded the new call into the idle tail, so the new waiter joins it and the
        // tail takes the newer token.
        Entry& tail = lane->entries.back();
        tail.waiters.push_back(state);
        tail.tokenWhenMade = entry.tokenWhenMade;
    } else {
        lane->entries.push_back(std::move(entry));
    }
    // Saving after every change keeps the file equal to the lane's kept entries.
    persist(*lane);
    // A new write is a good moment to try again, whatever pause was set.
    kick(lane);
    return Waiter(state);
}

DocumentWriteQueue::Waiter DocumentWriteQueue::flush(const QString& uid, const QString& documentName)
{
    auto state = std::make_shared<WaitState>();
    const auto it = lanes_.find(LaneKey(uid, documentName));
    // With no lane, or an empty lane not running, the flush is already done.
    if (it == lanes_.end() || (it->second->entries.empty() && !it->second->running)) {
        finish(state, std::nullopt);
        return Waiter(state);
    }
    // Answered when run next stops, whether it emptied the lane or left kept writes waiting for a
    // retry.
    it->second->flushes.push_back(state);
    kick(it->second);
    return Waiter(state);
}

// Copies of every entry's call in order, the one being sent included.
std::vector<CommitCall> DocumentWriteQueue::pending(const QString& uid, const QString& documentName) const
{
    std::vector<CommitCall> calls;
    const auto it = lanes_.find(LaneKey(uid, documentName));
    if (it != lanes_.end()) {
        for (const Entry& entry : it->second->entries)
            calls.push_back(entry.call);
    }
    return calls;
}

void DocumentWriteQueue::contactMade()
{
    // Lanes are collected first because kick can lead to settle erasing lanes from lanes_ while it
    // runs.
    std::vector<std::shared_ptr<Lane>> waiting;
    for (const auto& [key, lane] : lanes_) {
        if (!lane->running && !lane->entries.empty())
            waiting.push_back(lane);
    }
    for (const auto& lane : waiting)
        kick(lane);
}

// A closed or running lane is left alone; otherwise any retry pause is cancelled, then an empty
// lane is settled and a non-empty one starts run.
void DocumentWriteQueue::kick(const std::shared_ptr<Lane>& lane)
{
    if (lane->closed || lane->running)
        return;
    // The timer must go before settle, which erases a lane only when no retry is set.
    lane->retry.reset();
    if (lane->entries.empty()) {
        settle(lane);
        return;
    }
    run(lane);
}

// The pause is kFirstRetry times 2^(failures−1), with the doublings capped at 16 and the result at
// kLongestRetry; 0 or 1 failures give kFirstRetry, 3 give four times it. The timer holds only a
// weak pointer, so an erased lane is not kicked.
void DocumentWriteQueue::waitForRetry(const std::shared_ptr<Lane>& lane)
{
    const int doublings = std::min(std::max(lane->failures - 1, 0), 16);
    const std::chrono::milliseconds pause =
        std::min<std::chrono::milliseconds>(kFirstRetry * (qint64(1) << doublings), kLongestRetry);
    const std::weak_ptr<Lane> weak = lane;
    lane->retry = timers_().startPeriodic(pause, [this, weak] {
        if (const std::shared_ptr<Lane> due = weak.lock(); due && !due->closed)
            kick(due);
    });
}

// Saves all kept entries of the lane, an empty list once none remain; a save failure is said once
// until a save succeeds again.
void DocumentWriteQueue::persist(Lane& lane)
{
    if (!lane.keepable || !store_)
        return;
    KeptDocument kept{lane.uid, lane.documentName, {}};
    for (const Entry& entry : lane.entries) {
        if (entry.kept)
            kept.writes.push_back(entry.call);
    }
    QString error;
    if (store_->save(kept, &error)) {
        lane.diskFailureSaid = false;
        return;
    }
    if (!lane.diskFailureSaid)
        noticeKeptWrites(QStringLiteral("writes of %1 are kept for this run only: %2.").arg(shortName(lane.documentName), error));
    lane.diskFailureSaid = true;
}

// Every flush is answered, then the lane is erased if it is empty, closed is false and no retry is
// set.
void DocumentWriteQueue::settle(const std::shared_ptr<Lane>& lane)
{
    finishAll(lane->flushes, std::nullopt);
    if (lane->entries.empty() && !lane->retry && !lane->closed) {
        const auto it = lanes_.find(LaneKey(lane->uid, lane->documentName));
        // The map must still hold this very lane, not a newer one under the same key.
        if (it != lanes_.end() && it->second == lane)
            lanes_.erase(it);
    }
}

// The lane is held by value, so it outlives the queue's destruction or its erasure while the
// coroutine is suspended.
QCoro::Task<> DocumentWriteQueue::run(std::shared_ptr<Lane> lane)
{
    lane->running = true;
    while (!lane->entries.empty()) {
        lane->inFlight = true;
        // Copied before the await because add may change the deque meanwhile; the front entry
        // itself is left alone while inFlight is set.
        const CommitCall call = lane->entries.front().call;
        const QString token = lane->entries.front().tokenWhenMade;
        WriteAttempt attempt;
        try {
            // A throwing sender counts as unreachable: a NativeError is kept as it is, any other
            // exception becomes "internal".
            attempt = co_await sender_(lane->uid, call, token);
        } catch (const NativeError& error) {
            attempt = WriteAttempt{WriteAttempt::Outcome::unreachable, error};
        } catch (const std::exception& error) {
            attempt = WriteAttempt{WriteAttempt::Outcome::unreachable,
                                   NativeError(QStringLiteral("internal"), QString::fromLocal8Bit(error.what()))};
        }
        // The queue is gone: nothing of it may be touched.
        if (lane->closed)
            co_return;
        lane->inFlight = false;
        Entry head = std::move(lane->entries.front());

        // On success the write is dropped, failures are reset and the file is saved. Other idle
        // lanes are kicked, since the database has answered.
        if (attempt.outcome == WriteAttempt::Outcome::written) {
            lane->entries.pop_front();
            lane->failures = 0;
            persist(*lane);
            finishAll(head.waiters, std::nullopt);
            contactMade();
            continue;
        }
        // A refused write, or any failed write not kept, is dropped and answered with the error.
        // It is said on stderr only if it was announced, or the lane keeps writes and the write
        // was not refused.
        if (attempt.outcome == WriteAttempt::Outcome::refused || !head.kept) {
            lane->entries.pop_front();
            persist(*lane);
            if (head.announced || (lane->keepable && attempt.outcome != WriteAttempt::Outcome::refused))
                noticeKeptWrites(QStringLiteral("a write of %1 is given up (%2).")
                                     .arg(shortName(lane->documentName), describe(attempt.error)));
            finishAll(head.waiters, attempt.error);
            continue;
        }

        // Kept: it stays first, and everything after it waits with it. Later tries take
        // only the token of the account signed in then: after a sign-out it waits.
        head.tokenWhenMade.clear();
        lane->entries.front() = std::move(head);
        ++lane->failures;
        const NativeError kept = keptError(attempt);
        // Entries not kept are dropped with the error. Kept ones are answered now with the kept
        // error and marked announced, so their waiters do not hear the later outcome of the retry.
        for (auto it = lane->entries.begin(); it != lane->entries.end();) {
            if (!it->kept) {
                noticeKeptWrites(
                    QStringLiteral("a write of %1 is given up: it is not kept and waited behind one that could not be "
                                   "sent (%2).")
                        .arg(shortName(lane->documentName), describe(attempt.error)));
                finishAll(it->waiters, attempt.error);
                it = lane->entries.erase(it);
                continue;
            }
            it->announced = true;
            finishAll(it->waiters, kept);
            ++it;
        }
        // The loop stops here; the retry timer, a new add or contactMade starts the lane again.
        waitForRetry(lane);
        break;
    }
    lane->running = false;
    // Flushes are answered here even when kept writes remain behind the retry.
    settle(lane);
}

} // namespace cv::cloud::native
