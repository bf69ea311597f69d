// The transport's bounds: no answer, no listener, a URL it will not use, and its end
// while a call is under way.
#include "SilentServer.h"
#include "rest/RestTransport.h"

#include <support/TaskOutcome.h>

#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

using cv::cloud::native::RestRequest;
using cv::cloud::native::RestResponse;
using cv::cloud::native::RestTransport;
using cv::test::finish;
using cv::test::SilentServer;

namespace {

// A literal loopback address rather than a name, because the transport sends plain HTTP only to
// loopback literals.
QUrl at(quint16 port)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1/anything").arg(port));
}

// The server accepts the connection and never replies; the 300 ms bound ends the call well inside
// the 10 s wait, and a timeout comes back as a value, not as an exception.
TEST(RestTransport, AServiceThatNeverAnswersEndsTheCallAtTheTimeout)
{
    SilentServer silent;
    RestTransport transport(std::chrono::milliseconds(300));
    const auto outcome = finish(transport.send(RestRequest::postJson(at(silent.port()), "{}")), 10000);
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    EXPECT_FALSE(outcome.value->answered());
    EXPECT_TRUE(outcome.value->timedOut);
    EXPECT_EQ(silent.connections(), 1);
}

TEST(RestTransport, NoListenerIsNoAnswerWithoutWaitingForTheTimeout)
{
    // The port is taken from a listener that closes at the end of the block, so nothing listens
    // there and the connection is refused at once, long before the 60 s bound.
    quint16 port = 0;
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        port = closed.serverPort();
    }
    RestTransport transport(std::chrono::milliseconds(60000));
    const auto outcome = finish(transport.send(RestRequest::get(at(port))), 10000);
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    EXPECT_FALSE(outcome.value->answered());
    EXPECT_FALSE(outcome.value->timedOut);
    EXPECT_FALSE(outcome.value->failure.isEmpty());
}

// Refused before anything is sent: the failure text names the host but must not contain the key
// from the query string.
TEST(RestTransport, PlainHttpToAnotherMachineIsNeverSent)
{
    RestTransport transport;
    const auto outcome = finish(transport.send(
        RestRequest::postJson(QUrl(QStringLiteral("http://192.0.2.7/v1/accounts:signUp?key=secret")), R"({"password":"pw"})")));
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    EXPECT_FALSE(outcome.value->answered());
    EXPECT_TRUE(outcome.value->failure.contains(QLatin1String("192.0.2.7")));
    EXPECT_FALSE(outcome.value->failure.contains(QLatin1String("secret"))) << "the API key went into a message";
}

// A zero connection count shows the request never reached the listener, even though "localhost"
// would have led to it.
TEST(RestTransport, PlainHttpToANameIsNeverSentEvenWhenItWouldReachThisMachine)
{
    SilentServer silent;
    RestTransport transport(std::chrono::milliseconds(300));
    const auto outcome = finish(
        transport.send(RestRequest::get(QUrl(QStringLiteral("http://localhost:%1/v1/anything").arg(silent.port())))), 10000);
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    EXPECT_FALSE(outcome.value->answered());
    EXPECT_FALSE(outcome.value->timedOut);
    EXPECT_EQ(silent.connections(), 0);
}

// The call waits until the server has the connection, so the transport is destroyed while the call
// is under way; the task must then end with a "cancelled" error.
TEST(RestTransport, ACallUnderWayWhenTheTransportGoesEndsAsCancelled)
{
    SilentServer silent;
    auto transport = std::make_unique<RestTransport>(std::chrono::milliseconds(60000));
    auto outcome = cv::test::start(transport->send(RestRequest::get(at(silent.port()))));
    ASSERT_TRUE(cv::test::waitUntil([&] { return silent.connections() == 1; }));
    transport.reset();
    ASSERT_TRUE(cv::test::waitUntil([&] { return outcome->finished; }));
    EXPECT_EQ(outcome->describe(), "failed: cancelled");
}

} // namespace
