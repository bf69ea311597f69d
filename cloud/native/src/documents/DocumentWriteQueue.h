#pragma once

#include "NativeError.h"
#include "documents/CommitCall.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace cv::engine {
class PeriodicTimer;
class TimerSource;
} // namespace cv::engine

namespace cv::cloud::native {

class PendingWriteStore;

// How one try to send a write ended.
struct WriteAttempt {
    enum class Outcome {
        written,
        refused,     // the database will not take it: given up
        unreachable, // no answer, or one that says to try later
        noReader,    // no token of the write's account to send it with
    };
    Outcome outcome = Outcome::written;
    std::optional<NativeError> error;
};

// The writes of each document of each account, sent one after another in the order they
// were made. A write made with an account's token is kept on disk (PendingWriteStore)
// until the database has it: when the database cannot be reached, or the account is not
// signed in, it waits and is tried again with a growing pause, at once when the database
// next answers anything, and before the document is read. It is only ever sent with a
// token of its own account. A write not under way yet takes in a later merge of the same
// document; a whole write makes the writes before it unnecessary. A write without an
// account (no token) is sent once, as it is.
class DocumentWriteQueue {
public:
    // Sends one write of `uid` (empty: of no account) with a token of that account: the
    // one it was made with, or a newer one.
    using Sender = std::function<QCoro::Task<WriteAttempt>(QString uid, CommitCall call, QString tokenWhenMade)>;
    using Timers = std::function<cv::engine::TimerSource&()>;

    static constexpr std::chrono::milliseconds kFirstRetry{1000};
    static constexpr std::chrono::milliseconds kLongestRetry{60000};
    // A larger write (the database takes none) is sent, but not kept.
    static constexpr qsizetype kMaxKeptWriteBytes = 1024 * 1024;

    DocumentWriteQueue(Sender sender, Timers timers);
    // Writes still waiting are answered "cancelled"; what is kept stays on disk.
    ~DocumentWriteQueue();
    DocumentWriteQueue(const DocumentWriteQueue&) = delete;
    DocumentWriteQueue& operator=(const DocumentWriteQueue&) = delete;

    // From now on writes are kept in `store`; those an earlier run kept there for documents
    // under `documentsRoot` are taken up and sent once their account's token is there.
    void keepIn(std::unique_ptr<PendingWriteStore> store, const QString& documentsRoot);

    // co_await gives the error the write (or flush) ended with, none when it succeeded.
    class Waiter {
    public:
        struct State;
        explicit Waiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting) noexcept;
        std::optional<NativeError> await_resume() const;

    private:
        std::shared_ptr<State> state_;
    };

    // `call` must already be known to be well formed. Ends when the write was written, was
    // refused, or could not be sent this time; in the last case, when it is kept, its error
    // says so and it goes on later.
    Waiter add(const QString& uid, CommitCall call, QString tokenWhenMade);
    // Ends once every write of the document made so far has been tried (now, not after a
    // pause); what is still kept afterwards is pending().
    Waiter flush(const QString& uid, const QString& documentName);
    std::vector<CommitCall> pending(const QString& uid, const QString& documentName) const;
    // The database answered: documents waiting for a retry try now.
    void contactMade();

private:
    struct Entry;
    struct Lane;
    using LaneKey = std::pair<QString, QString>; // uid, document name

    std::shared_ptr<Lane> laneFor(const QString& uid, const QString& documentName);
    void kick(const std::shared_ptr<Lane>& lane);
    QCoro::Task<> run(std::shared_ptr<Lane> lane);
    void waitForRetry(const std::shared_ptr<Lane>& lane);
    void persist(Lane& lane);
    void settle(const std::shared_ptr<Lane>& lane);

    Sender sender_;
    Timers timers_;
    std::unique_ptr<PendingWriteStore> store_;
    std::map<LaneKey, std::shared_ptr<Lane>> lanes_;
};

} // namespace cv::cloud::native
