// The credential store's bound: a store that never answers, or answers that it is not
// there, is given up for the run and said so once; a sign-out never counts a removal
// that did not answer; a write that lands after the bound does not outlive the run.
#include "FakeCredentialBackend.h"
#include "auth/CredentialStore.h"

#include <support/TaskOutcome.h>

#include <gtest/gtest.h>

using cv::cloud::native::CredentialStore;
using cv::test::FakeCredentialBackend;
using cv::test::finish;
using Mode = FakeCredentialBackend::Mode;

namespace {

constexpr std::chrono::milliseconds kShortBound{20};

struct StoreUnderTest {
    std::shared_ptr<FakeCredentialBackend::Store> fake = std::make_shared<FakeCredentialBackend::Store>();
    QStringList notices;
    CredentialStore store{QStringLiteral("test-key"), std::make_unique<FakeCredentialBackend>(fake), kShortBound,
                          [this](const QString& text) { notices << text; }};
};

enum class Operation { read, write, remove };

cv::test::TaskOutcome<void> run(CredentialStore& store, Operation operation)
{
    switch (operation) {
    case Operation::read:
        return finish([](CredentialStore& s) -> QCoro::Task<> { co_await s.read(); }(store), 5000);
    case Operation::write:
        return finish(store.write("secret"), 5000);
    case Operation::remove:
        break;
    }
    return finish(store.remove(), 5000);
}

struct SilenceCase {
    const char* name;
    Operation operation;
    Mode mode;
    // The store's failure to answer fails the call (only a removal).
    bool fails;
    bool givenUp;
    friend void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }
};

class StoreWithoutAnAnswer : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(StoreWithoutAnAnswer, EndsTheCallAtTheBoundAndGivesTheStoreUpForTheRunSayingSoOnce)
{
    const SilenceCase& row = GetParam();
    StoreUnderTest subject;
    subject.fake->read = subject.fake->write = subject.fake->remove = row.mode;
    if (row.operation == Operation::read)
        subject.fake->entry = "kept";

    const auto first = run(subject.store, row.operation);
    ASSERT_TRUE(first.finished) << "the call waited past its bound";
    EXPECT_EQ(first.error != nullptr, row.fails) << first.describe();
    EXPECT_EQ(subject.store.isAvailable(), !row.givenUp);
    EXPECT_EQ(subject.notices.size(), row.givenUp ? 1 : 0) << subject.notices.join(QLatin1Char('\n')).toStdString();
    if (row.givenUp) {
        EXPECT_TRUE(subject.notices.value(0).contains(QLatin1String("kept for this run only")));
    }

    // Given up, later calls end at once without asking the store, and nothing more is said.
    subject.fake->read = subject.fake->write = subject.fake->remove = Mode::answer;
    const qsizetype asked = subject.fake->calls.size();
    for (Operation operation : {Operation::read, Operation::write, Operation::remove})
        EXPECT_TRUE(run(subject.store, operation).ok());
    EXPECT_EQ(subject.fake->calls.size() - asked, row.givenUp ? 0 : 3)
        << subject.fake->calls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(subject.notices.size(), row.givenUp ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, StoreWithoutAnAnswer,
                         ::testing::Values(SilenceCase{"readNeverAnswered", Operation::read, Mode::never, false, true},
                                           SilenceCase{"writeNeverAnswered", Operation::write, Mode::never, false, true},
                                           // Whether the entry is gone is not known: the sign-out must fail.
                                           SilenceCase{"removalNeverAnswered", Operation::remove, Mode::never, true, false},
                                           SilenceCase{"noStoreAtAll", Operation::read, Mode::noStore, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CredentialStore, AWriteThatLandsAfterTheBoundIsTakenOutAgain)
{
    StoreUnderTest subject;
    subject.fake->write = Mode::hold;
    ASSERT_TRUE(run(subject.store, Operation::write).ok());
    ASSERT_FALSE(subject.store.isAvailable());

    // Someone answers the keyring's prompt after all.
    subject.fake->release();
    ASSERT_TRUE(cv::test::waitUntil([&] { return subject.fake->calls.size() == 2; }));
    EXPECT_EQ(subject.fake->calls, (QStringList{QStringLiteral("write"), QStringLiteral("remove")}));
    EXPECT_FALSE(subject.fake->entry.has_value()) << "an account kept for this run only would be restored next time";
}

TEST(CredentialStore, AnAnswerWithinTheBoundIsTaken)
{
    StoreUnderTest subject;
    subject.fake->entry = "kept";
    subject.fake->read = Mode::hold;
    std::optional<QByteArray> read;
    bool done = false;
    [](CredentialStore& s, std::optional<QByteArray>& out, bool& finished) -> QCoro::Task<> {
        out = co_await s.read();
        finished = true;
    }(subject.store, read, done);
    subject.fake->release();
    ASSERT_TRUE(cv::test::waitUntil([&] { return done; }));
    EXPECT_EQ(read, QByteArray("kept"));
    EXPECT_TRUE(subject.store.isAvailable());
    EXPECT_TRUE(subject.notices.isEmpty());
}

} // namespace
