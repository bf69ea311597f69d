// The queue of writes per document and account, with a scripted sender and the virtual
// clock: order, folding, what is kept on disk, the pauses between tries, and who waits.
#include "documents/DocumentWriteQueue.h"
#include "documents/PendingWriteStore.h"

#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/common/OrderedJson.h>
#include <support/VirtualClock.h>
#include <support/Widgets.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>
#include <utility>

using cv::cloud::native::CommitCall;
using cv::cloud::native::DocumentWriteQueue;
using cv::cloud::native::KeptDocument;
using cv::cloud::native::NativeError;
using cv::cloud::native::PendingWriteStore;
using cv::cloud::native::WriteAttempt;
using Outcome = WriteAttempt::Outcome;
using cv::test::waitUntil;

namespace {

// The documents root passed to keepIn. A kept write under another root, such as projects/q, is
// left alone by this queue.
const QString kRoot = QStringLiteral("projects/p/databases/(default)/documents");
const QString kProfile = kRoot + QStringLiteral("/users/uid-1");

// A merge of the profile with a language value and a server-time updatedAt. The language tells
// tries apart in sentLanguages.
CommitCall merge(const char* language)
{
    QCborMap data;
    data.insert(QStringLiteral("language"), QLatin1String(language));
    data.insert(QStringLiteral("updatedAt"), cv::cloud::channel::serverTimestamp());
    return CommitCall{kProfile, data, true};
}

// The same data and name as merge(), sent as a whole write.
CommitCall whole(const char* language)
{
    CommitCall call = merge(language);
    call.merge = false;
    return call;
}

// An outcome where no answer came back: code "unavailable", message "no answer". The queue keeps
// such a write and tries it again.
WriteAttempt unreachable()
{
    return WriteAttempt{Outcome::unreachable, NativeError(QStringLiteral("unavailable"), QStringLiteral("no answer"))};
}

// Holds a try under way until the test lets it go on.
class Gate {
public:
    // The awaiter is ready at once if the gate is already open. Otherwise it stores the one
    // suspended coroutine, and release() resumes it.
    auto wait()
    {
        struct Awaiter {
            Gate& gate;
            bool await_ready() const noexcept { return gate.open_; }
            void await_suspend(std::coroutine_handle<> waiting) noexcept { gate.waiting_ = waiting; }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }
    // open_ is set first, so a wait that comes after release never suspends. The handle is cleared
    // by exchange before resume, so nothing can resume it twice.
    void release()
    {
        open_ = true;
        if (const std::coroutine_handle<> waiting = std::exchange(waiting_, {}))
            waiting.resume();
    }

private:
    bool open_ = false;
    std::coroutine_handle<> waiting_;
};

// The queue is given the scripted send and the virtual clock as its timer source. Retry pauses
// elapse only when a test calls clock.advance.
class WriteQueue : public ::testing::Test {
protected:
    // One record per try, stamped with the virtual time at which the try started.
    struct Sent {
        QString uid;
        CommitCall call;
        QString token;
        std::chrono::milliseconds at;
    };

    WriteQueue()
    {
        // The lambdas capture this. queue is declared last, so it is destroyed before the clock,
        // script and gate it calls into.
        queue = std::make_unique<DocumentWriteQueue>(
            [this](QString uid, CommitCall call, QString token) {
                return send(std::move(uid), std::move(call), std::move(token));
            },
            [this]() -> cv::engine::TimerSource& { return clock; });
    }

    // Attaches a store in the temporary folder under kRoot. Only then are failed writes kept and
    // retried. The earlier-run test shows writes found there are sent only after the first timer
    // tick.
    void keepOnDisk()
    {
        ASSERT_TRUE(folder.isValid());
        queue->keepIn(std::make_unique<PendingWriteStore>(folder.path()), kRoot);
    }

    // Each try takes the next scripted outcome; written when the script has none.
    QCoro::Task<WriteAttempt> send(QString uid, CommitCall call, QString token)
    {
        // The try is recorded before any hold, so a held try already counts in sent.
        sent.push_back(Sent{uid, call, token, clock.now()});
        if (holdNext) {
            holdNext = false;
            co_await gate.wait();
        }
        // An empty script yields a default WriteAttempt, which the queue takes as written.
        if (script.empty())
            co_return WriteAttempt{};
        WriteAttempt next = script.front();
        script.pop_front();
        co_return next;
    }

    // How a write (or flush) ended, once the event loop has run.
    struct Answer {
        bool finished = false;
        std::optional<NativeError> error;
        bool ok() const { return finished && !error; }
        QString code() const { return error ? error->code() : QString(); }
        QString message() const { return error ? error->message().value_or(QString()) : QString(); }
    };
    // Starts keep() and drops its task. The shared Answer outlives this call, so the coroutine can
    // still write into it when the waiter resolves.
    static std::shared_ptr<Answer> await(DocumentWriteQueue::Waiter waiter)
    {
        auto answer = std::make_shared<Answer>();
        keep(waiter, answer);
        return answer;
    }
    // Runs until the waiter resolves, then stores its error and marks the answer finished.
    static QCoro::Task<> keep(DocumentWriteQueue::Waiter waiter, std::shared_ptr<Answer> answer)
    {
        answer->error = co_await waiter;
        answer->finished = true;
    }
    // The token is "token-of-" plus the uid, so a test can see which token a try carried.
    std::shared_ptr<Answer> add(const CommitCall& call, const QString& uid = QStringLiteral("uid-1"))
    {
        return await(queue->add(uid, call, QStringLiteral("token-of-") + uid));
    }

    // One entry per try, in order; " (whole)" marks a try with merge false.
    QStringList sentLanguages() const
    {
        QStringList languages;
        for (const Sent& s : sent)
            languages.append(s.call.data.value(QStringLiteral("language")).toString() + (s.call.merge ? "" : " (whole)"));
        return languages;
    }
    // The kept .json files in the folder; the tests count one per kept document.
    QStringList keptFiles() const { return QDir(folder.path()).entryList({QStringLiteral("*.json")}, QDir::Files); }
    // Pumps the event loop for up to 2000 ms until the answer is finished.
    static bool finished(const std::shared_ptr<Answer>& outcome)
    {
        return waitUntil([&] { return outcome->finished; }, 2000);
    }

    cv::test::VirtualClock clock;
    QTemporaryDir folder;
    // Outcomes handed to tries, oldest first.
    std::deque<WriteAttempt> script;
    std::vector<Sent> sent;
    // When set, the next try waits on the gate, and the flag clears itself.
    bool holdNext = false;
    Gate gate;
    std::unique_ptr<DocumentWriteQueue> queue;
};

// Nine unreachable outcomes fail the first nine tries; the tenth finds the script empty and is
// written. The caller hears of the first failure only, with a message saying the write is kept.
TEST_F(WriteQueue, AnUnsentWriteIsTriedAgainAfterPausesThatDoubleUpToAMinute)
{
    keepOnDisk();
    script.assign(9, unreachable());
    const auto first = add(merge("en"));
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(first->code(), QStringLiteral("unavailable"));
    EXPECT_TRUE(first->message().contains(QLatin1String("kept"))) << first->message().toStdString();
    EXPECT_EQ(keptFiles().size(), 1);

    clock.advance(std::chrono::minutes(5));
    std::vector<qint64> seconds;
    for (const Sent& s : sent)
        seconds.push_back(std::chrono::duration_cast<std::chrono::seconds>(s.at).count());
    // Gaps of 1, 2, 4, 8, 16 and 32 s, then capped at 60: 63 + 60 = 123, 183, 243.
    EXPECT_EQ(seconds, (std::vector<qint64>{0, 1, 3, 7, 15, 31, 63, 123, 183, 243}));
    // Every later try is the same write, and the last one took it.
    EXPECT_EQ(sentLanguages().count(QStringLiteral("en")), int(sent.size()));
    EXPECT_TRUE(keptFiles().isEmpty());
}

// contactMade retries the kept write at the same virtual time, without waiting out its 1 s pause.
TEST_F(WriteQueue, AnAnswerForAnyDocumentTriesAWaitingOneAtOnce)
{
    keepOnDisk();
    script.push_back(unreachable());
    ASSERT_TRUE(finished(add(merge("en"))));
    ASSERT_EQ(sent.size(), 1u);
    queue->contactMade();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].at, sent[0].at) << "the retry waited for its pause";
    EXPECT_TRUE(keptFiles().isEmpty());
}

// "a" is held under way. "b" and "c" fold into one pending merge, which the whole write "d" then
// replaces, while "e" queues behind "d". Every caller still resolves ok.
TEST_F(WriteQueue, MergesNotYetUnderWayFoldIntoOneAndAWholeWriteReplacesTheWritesBeforeIt)
{
    keepOnDisk();
    holdNext = true;
    const auto underWay = add(merge("a"));
    const auto second = add(merge("b"));
    const auto third = add(merge("c"));
    const auto wholeWrite = add(whole("d"));
    const auto after = add(merge("e"));
    // A document sends one try at a time, so nothing more leaves while "a" is held.
    ASSERT_EQ(sent.size(), 1u) << "a write started before the one under way had ended";
    gate.release();
    for (const auto& outcome : {underWay, second, third, wholeWrite, after}) {
        ASSERT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome->ok()) << outcome->code().toStdString();
    }
    // "b" and "c" are left out: the whole write "d" does not depend on them; "e" is not
    // folded into it.
    EXPECT_EQ(sentLanguages(), (QStringList{QStringLiteral("a"), QStringLiteral("d (whole)"), QStringLiteral("e")}));
    EXPECT_TRUE(keptFiles().isEmpty());
}

// A write for another account and document finishes while the first account's try is still held.
TEST_F(WriteQueue, WritesOfOtherDocumentsAndAccountsDoNotWaitForEachOther)
{
    keepOnDisk();
    holdNext = true;
    const auto held = add(merge("a"));
    const auto otherAccount =
        add(CommitCall{kRoot + QStringLiteral("/users/uid-2"), merge("b").data, true}, QStringLiteral("uid-2"));
    ASSERT_TRUE(finished(otherAccount));
    EXPECT_TRUE(otherAccount->ok());
    EXPECT_FALSE(held->finished);
    gate.release();
    ASSERT_TRUE(finished(held));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].uid, QStringLiteral("uid-2"));
    EXPECT_EQ(sent[1].token, QStringLiteral("token-of-uid-2"));
}

// noReader fails the caller with "unauthenticated", yet the write is kept. Advancing 1 s and then
// 2 s runs the second and third tries: the second is unreachable and the third writes.
TEST_F(WriteQueue, AKeptWriteIsTriedWithoutTheTokenItWasMadeWithAfterItsFirstTry)
{
    keepOnDisk();
    script = {WriteAttempt{Outcome::noReader, NativeError(QStringLiteral("unauthenticated"))}, unreachable()};
    const auto write = add(merge("en"));
    ASSERT_TRUE(finished(write));
    EXPECT_EQ(write->code(), QStringLiteral("unauthenticated"));
    clock.advance(std::chrono::seconds(1));
    clock.advance(std::chrono::seconds(2));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].token, QStringLiteral("token-of-uid-1"));
    // After the first try, the kept write goes out with an empty token but the same uid.
    EXPECT_EQ(sent[1].token, QString());
    EXPECT_EQ(sent[1].uid, QStringLiteral("uid-1"));
    EXPECT_TRUE(keptFiles().isEmpty());
}

// A flush tries at once and resolves ok even when that try is unreachable. What is still kept then
// shows up in pending, for that account only.
TEST_F(WriteQueue, AFlushTriesNowAndWhatIsStillKeptIsPending)
{
    keepOnDisk();
    script = {unreachable(), unreachable()};
    ASSERT_TRUE(finished(add(merge("en"))));
    const auto flushed = await(queue->flush(QStringLiteral("uid-1"), kProfile));
    ASSERT_TRUE(finished(flushed));
    EXPECT_TRUE(flushed->ok());
    EXPECT_EQ(sent.size(), 2u);
    ASSERT_EQ(queue->pending(QStringLiteral("uid-1"), kProfile).size(), 1u);
    EXPECT_TRUE(queue->pending(QStringLiteral("uid-2"), kProfile).empty()) << "another account reads this account's writes";

    // The second flush finds the script empty, so the write lands and pending becomes empty.
    ASSERT_TRUE(finished(await(queue->flush(QStringLiteral("uid-1"), kProfile))));
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_TRUE(queue->pending(QStringLiteral("uid-1"), kProfile).empty());
}

// With an empty uid the write is tried once. The caller gets the try's own message ("no answer"),
// and the write is not retried or saved.
TEST_F(WriteQueue, AWriteOfNoAccountIsSentOnceAndNeverKept)
{
    keepOnDisk();
    script = {unreachable()};
    const auto write = add(merge("en"), QString());
    ASSERT_TRUE(finished(write));
    EXPECT_EQ(write->code(), QStringLiteral("unavailable"));
    EXPECT_EQ(write->message(), QStringLiteral("no answer"));
    clock.advance(std::chrono::minutes(5));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(keptFiles().isEmpty());
}

// Three files are left by an earlier run: a write of kProfile, a write under another project and
// an unreadable file. Nothing is sent on keepIn; after 1 s only kProfile's write goes, with no
// token.
TEST_F(WriteQueue, WritesKeptByAnEarlierRunAreSentAndARefusedOneIsGivenUpWithALine)
{
    ASSERT_TRUE(folder.isValid());
    PendingWriteStore store(folder.path());
    QString error;
    ASSERT_TRUE(store.save(KeptDocument{QStringLiteral("uid-1"), kProfile, {merge("en")}}, &error)) << error.toStdString();
    const QString otherProject = QStringLiteral("projects/q/databases/(default)/documents/users/uid-1");
    ASSERT_TRUE(store.save(KeptDocument{QStringLiteral("uid-1"), otherProject, {merge("ja")}}, &error));
    QFile broken(QDir(folder.path()).filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"uid\":");
    broken.close();

    testing::internal::CaptureStderr();
    keepOnDisk();
    EXPECT_TRUE(sent.empty()) << "sent before the account's token can be there";
    script = {WriteAttempt{Outcome::refused, NativeError(QStringLiteral("permission-denied"))}};
    clock.advance(std::chrono::seconds(1));
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_EQ(sent.size(), 1u) << "another project's writes were taken up";
    EXPECT_EQ(sent[0].call.data, merge("en").data);
    EXPECT_EQ(sent[0].token, QString());
    EXPECT_NE(lines.find("broken.json could not be read"), std::string::npos) << lines;
    EXPECT_NE(lines.find("a write of users/uid-1 is given up (permission-denied)"), std::string::npos) << lines;
    // One .json file remains; the failure text ties it to the other project's write, so the
    // refused write and broken.json are both removed.
    EXPECT_EQ(keptFiles().size(), 1) << "the refused write or the unreadable file stayed, or the other project's went";
}

// The folder is filled to kMaxDocuments with writes of other accounts. The new write is still sent
// and still fails as usual, but it is not saved, and a line names the limit.
TEST_F(WriteQueue, PastTheBoundsAWriteIsSentButNotKeptAndSaysSo)
{
    {
        PendingWriteStore store(folder.path());
        QString error;
        for (int i = 0; i < PendingWriteStore::kMaxDocuments; ++i)
            ASSERT_TRUE(store.save(KeptDocument{QStringLiteral("u%1").arg(i), kProfile, {merge("ja")}}, &error));
    }
    keepOnDisk();
    testing::internal::CaptureStderr();
    script = {unreachable()};
    const auto write = add(merge("en"));
    ASSERT_TRUE(finished(write));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(write->code(), QStringLiteral("unavailable"));
    EXPECT_NE(lines.find("writes of users/uid-1 are not kept on disk: 32 documents"), std::string::npos) << lines;
    EXPECT_EQ(keptFiles().size(), PendingWriteStore::kMaxDocuments);
}

// A language plus a string of kMaxKeptWriteBytes characters makes the write larger than may be
// kept. It is sent once, given up with a line, and never retried.
TEST_F(WriteQueue, AWriteLargerThanADocumentMayBeIsSentButNotKept)
{
    keepOnDisk();
    CommitCall huge = merge("en");
    huge.data.insert(QStringLiteral("selectedDetails"), QString(DocumentWriteQueue::kMaxKeptWriteBytes, QLatin1Char('x')));
    testing::internal::CaptureStderr();
    script = {unreachable()};
    const auto write = add(huge);
    ASSERT_TRUE(finished(write));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(write->code(), QStringLiteral("unavailable"));
    EXPECT_NE(lines.find("a write of users/uid-1 is given up"), std::string::npos) << lines;
    clock.advance(std::chrono::minutes(5));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(keptFiles().isEmpty());
}

} // namespace
