// The libraries the halves load when they first need them (the network stack, the
// credential store): found beside the program and nowhere else, and when one is missing
// the halves answer as without a network or a store, with the reason, never a crash.
#include "FirstUseLibrary.h"
#include "SilentServer.h"
#include "auth/CredentialStore.h"
#include "auth/SystemCredentialBackend.h"
#include "rest/HttpClient.h"
#include "rest/RestTransport.h"

#include <support/TaskOutcome.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using cv::cloud::native::CredentialAnswer;
using cv::cloud::native::CredentialStore;
using cv::cloud::native::FirstUseLibrary;
using cv::cloud::native::RestRequest;
using cv::cloud::native::RestTransport;
using cv::cloud::native::SystemCredentialBackend;
using cv::test::finish;

namespace {

// A library name expected to be absent beside the program; the tests use it to take away the
// network or credential library.
const QString kMissing = QStringLiteral("libcorvalind-not-installed.so");

// errorFragment is empty for rows whose function is found. Every error contains the empty string,
// so the contains check passes for those rows.
struct LibraryCase {
    const char* name;
    QString fileName;
    const char* function;
    // Empty: the function is found.
    const char* errorFragment;
    friend void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }
};

class FirstUse : public ::testing::TestWithParam<LibraryCase> {};

// The library path is expected under the application directory in every row, found or not. A
// second function() call must give the same result.
TEST_P(FirstUse, GivesTheFunctionOrSaysWhyNot)
{
    const LibraryCase& c = GetParam();
    FirstUseLibrary library(c.fileName, c.function);
    EXPECT_TRUE(library.path().startsWith(QCoreApplication::applicationDirPath())) << library.path().toStdString();
    const bool found = library.function() != nullptr;
    EXPECT_EQ(found, QByteArray(c.errorFragment).isEmpty()) << library.error().toStdString();
    EXPECT_TRUE(library.error().contains(QLatin1String(c.errorFragment))) << library.error().toStdString();
    // Asked again, the same answer without another try.
    EXPECT_EQ(library.function() != nullptr, found);
}

// "withoutTheFunction" loads the real network library but asks it for a symbol it lacks, so the
// error names that function.
INSTANTIATE_TEST_SUITE_P(Libraries, FirstUse,
                         ::testing::Values(LibraryCase{"network", RestTransport::networkLibrary(),
                                                       cv::cloud::native::kMakeHttpClient, ""},
                                           LibraryCase{"credentials", SystemCredentialBackend::credentialLibrary(),
                                                       cv::cloud::native::kMakeCredentialBackend, ""},
                                           LibraryCase{"missing", kMissing, "anything", "is missing"},
                                           LibraryCase{"withoutTheFunction", RestTransport::networkLibrary(),
                                                       "CvCloudNoSuchFunction", "has no function CvCloudNoSuchFunction"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real network library is copied under a new name into a temporary folder, which becomes the
// current directory. Loading it by that bare name must fail.
TEST(FirstUseLibrary, IsNeverTakenFromTheCurrentDirectory)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString planted = QStringLiteral("libcorvalind-planted.so");
    ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(RestTransport::networkLibrary()),
                            elsewhere.filePath(planted)));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    FirstUseLibrary library(planted, cv::cloud::native::kMakeHttpClient);
    const bool loaded = library.function() != nullptr;
    // The current directory is restored before the expectation, so a failure does not leave later
    // tests running elsewhere.
    QDir::setCurrent(before);
    EXPECT_FALSE(loaded) << "a library in the current directory was loaded";
}

// With a 300 ms bound and no network library, the request finishes unanswered. It is not counted
// as a timeout, the failure names the library, and the silent server never sees a connection.
TEST(WithoutTheNetworkLibrary, ARequestEndsUnansweredWithTheReasonAndSendsNothing)
{
    cv::test::SilentServer silent;
    RestTransport transport(std::chrono::milliseconds(300), kMissing);
    const auto outcome =
        finish(transport.send(RestRequest::get(QUrl(QStringLiteral("http://127.0.0.1:%1/v1/x").arg(silent.port())))), 10000);
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    EXPECT_FALSE(outcome.value->answered());
    EXPECT_FALSE(outcome.value->timedOut);
    EXPECT_TRUE(outcome.value->failure.contains(kMissing)) << outcome.value->failure.toStdString();
    EXPECT_EQ(silent.connections(), 0);
}

// The real backend, pointed at a missing library, makes the first read give no value and gives the
// store up. One notice names the library. Later writes and removals succeed with no further
// notice.
TEST(WithoutTheCredentialLibrary, TheStoreIsGivenUpForTheRunWithTheReason)
{
    QStringList notices;
    CredentialStore store(QStringLiteral("test-key"), std::make_unique<SystemCredentialBackend>(kMissing),
                          CredentialStore::kBound, [&](const QString& text) { notices << text; });
    const auto read = finish(store.read(), 5000);
    ASSERT_TRUE(read.ok()) << read.describe();
    EXPECT_FALSE(read.value->has_value());
    EXPECT_FALSE(store.isAvailable());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(kMissing)) << notices[0].toStdString();
    EXPECT_TRUE(finish(store.write("secret"), 5000).ok());
    EXPECT_TRUE(finish(store.remove(), 5000).ok());
    EXPECT_EQ(notices.size(), 1);
}

// The noStore answer arrives through the event loop after read() has returned, never during the
// call.
TEST(WithoutTheCredentialLibrary, TheAnswerComesOnALaterTurn)
{
    SystemCredentialBackend backend(kMissing);
    std::optional<CredentialAnswer> answer;
    backend.read(QStringLiteral("key"), [&](CredentialAnswer a) { answer = std::move(a); });
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    ASSERT_TRUE(cv::test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->kind, CredentialAnswer::Kind::noStore);
}

// The transport reads addresses without the network stack: it must agree with it.
class LoopbackAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopbackAddress, IsReadAsTheNetworkStackReadsIt)
{
    const QString host = QString::fromLatin1(GetParam());
    QHostAddress address;
    bool mapped = false;
    const bool parsed = address.setAddress(host);
    // v4 is 0 for an address that failed to parse, and then expected is false anyway.
    const quint32 v4 = parsed ? address.toIPv4Address(&mapped) : 0;
    const bool expected = parsed && (address.isLoopback() || (mapped && (v4 >> 24) == 127));
    EXPECT_EQ(RestTransport::isLoopbackAddress(host), expected) << GetParam();
}

// The rows cover short, hex, octal and plain-integer IPv4 forms, padding with spaces, trailing
// dots, bracketed and mapped IPv6, host names and the empty string. Each expected result is
// computed, not written here.
INSTANTIATE_TEST_SUITE_P(Forms, LoopbackAddress,
                         ::testing::Values("127.0.0.1", "127.255.255.255", "127.1", "0x7f.1", "0177.0.0.1", "127.000.000.001",
                                           "2130706433", " 127.0.0.1", "127.0.0.1 ", "::1", "0:0:0:0:0:0:0:1", "::ffff:127.0.0.1",
                                           "::ffff:7f00:1", "::FFFF:127.0.0.1", "0:0:0:0:0:ffff:127.0.0.1", "128.0.0.1",
                                           "126.255.255.255", "10.0.0.1", "0.0.0.0", "127.0.0.256", "127.0.0.1.", "127.0.0.1x",
                                           "127.0.0", "::127.0.0.1", "::7f00:1", "::ffff:10.0.0.1", "::2", "fe80::1", "[::1]",
                                           "localhost", "127.0.0.1.example.com", "", "::ffff:127.1"));

} // namespace
