// Connections that would hold the service: slow or idle clients, too many of them, no
// descriptors left, pipelined reads that are never read, clients that vanish. The real
// executable, with short timeouts set on its command line.
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>
#include <support/localcloud/RawConnection.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <list>

using cv::test::HttpResult;
using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;
using cv::test::RawConnection;

namespace {

const QByteArray kCodesRequest = "GET /emulator/v1/projects/demo-corvalind/oobCodes HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

std::unique_ptr<LocalCloudProcess> startService(QStringList arguments, int openFileLimit = 0)
{
    LocalCloudProcess::Options options;
    options.extraArguments = std::move(arguments);
    options.openFileLimit = openFileLimit;
    auto process = std::make_unique<LocalCloudProcess>(options);
    EXPECT_TRUE(process->start()) << process->errorString().toStdString();
    return process;
}

bool answersOk(RawConnection& connection)
{
    connection.send(kCodesRequest);
    return connection.response().startsWith("HTTP/1.1 200 OK\r\n");
}

TEST(LocalCloudConnections, ARequestMustArriveWholeInTimeAndIdleConnectionsClose)
{
    auto process = startService(
        {QStringLiteral("--request-timeout"), QStringLiteral("1"), QStringLiteral("--idle-timeout"), QStringLiteral("1")});
    ASSERT_TRUE(process->isRunning());

    // A head that keeps coming, one byte at a time, and a body that stops short: each is
    // answered 408 within the request timeout, however often bytes arrive.
    const QByteArray slowStarts[] = {
        "GET /emulator/v1/projects/demo-corvalind/oobCodes HTTP/1.1\r\nX-Slow: ",
        "POST /identitytoolkit.googleapis.com/v1/accounts:signUp HTTP/1.1\r\nContent-Length: 100\r\n\r\n{",
    };
    for (const QByteArray& start : slowStarts) {
        RawConnection connection(process->port());
        ASSERT_TRUE(connection.connected());
        connection.send(start);
        QElapsedTimer clock;
        clock.start();
        bool closed = false;
        while (!closed && clock.elapsed() < 8000) {
            connection.send("a");
            closed = connection.closedByPeer(200);
        }
        EXPECT_TRUE(closed) << start.constData();
        const QByteArray answer = connection.response(0);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 408 ")) << answer.constData();
        EXPECT_TRUE(answer.contains("\"status\":\"DEADLINE_EXCEEDED\"")) << answer.constData();
    }

    // Between requests a kept-alive connection may rest up to the idle timeout.
    RawConnection idle(process->port());
    ASSERT_TRUE(idle.connected());
    ASSERT_TRUE(answersOk(idle));
    EXPECT_TRUE(idle.closedByPeer(8000));
}

TEST(LocalCloudConnections, ConnectionsPastTheLimitAreToldSoAndTheRestServed)
{
    auto process = startService({QStringLiteral("--max-connections"), QStringLiteral("4")});
    ASSERT_TRUE(process->isRunning());
    std::list<RawConnection> open;
    for (int i = 0; i < 4; ++i) {
        open.emplace_back(process->port());
        ASSERT_TRUE(open.back().connected());
        ASSERT_TRUE(answersOk(open.back()));
    }
    RawConnection extra(process->port());
    ASSERT_TRUE(extra.connected());
    const QByteArray refusal = extra.response();
    EXPECT_TRUE(refusal.startsWith("HTTP/1.1 503 ")) << refusal.constData();
    EXPECT_TRUE(refusal.contains("\"status\":\"UNAVAILABLE\"")) << refusal.constData();
    EXPECT_TRUE(extra.closedByPeer());
    for (RawConnection& connection : open)
        EXPECT_TRUE(answersOk(connection));

    open.pop_front(); // closes one
    bool served = false;
    for (QDeadlineTimer deadline(5000); !served && !deadline.hasExpired();) {
        RawConnection attempt(process->port());
        served = attempt.connected() && answersOk(attempt);
    }
    EXPECT_TRUE(served);
}

TEST(LocalCloudConnections, OutOfDescriptorsTheServiceWaitsInsteadOfSpinning)
{
    // Room for a handful of connections beyond what the service itself holds open.
    auto process = startService({}, 20);
    ASSERT_TRUE(process->isRunning());
    std::list<RawConnection> open;
    for (int i = 0; i < 40; ++i) {
        open.emplace_back(process->port());
        open.back().connected(1000);
    }
    QThread::msleep(200);
    const double cpuBefore = process->cpuSeconds();
    QThread::msleep(1000);
    const double cpu = process->cpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.3) << "CPU seconds used in one second while out of descriptors";

    open.clear();
    bool served = false;
    for (QDeadlineTimer deadline(10000); !served && !deadline.hasExpired();) {
        RawConnection attempt(process->port());
        served = attempt.connected(1000) && answersOk(attempt);
    }
    EXPECT_TRUE(served) << "a client once descriptors are free again";
}

TEST(LocalCloudConnections, UnreadPipelinedAnswersDoNotPileUpOrHoldOthers)
{
    auto process = startService({QStringLiteral("--owner-only-rule")});
    ASSERT_TRUE(process->isRunning());
    LocalCloudClient client(process->baseUrl());
    const auto big = client.signUp(QStringLiteral("big@example.com"), QStringLiteral("secret1"));
    const auto other = client.signUp(QStringLiteral("other@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(big && other);
    const QByteArray text(900 * 1024, 'x');
    const HttpResult stored =
        client.post(client.url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents:commit")),
                    R"({"writes":[{"update":{"name":")" + client.profileName(big->uid).toUtf8()
                        + R"(","fields":{"text":{"stringValue":")" + text + R"("}}}}]})",
                    "application/json", big->idToken);
    ASSERT_EQ(stored.status, 200) << stored.body.left(300).constData();
    const double before = process->residentMegabytes();

    // 300 reads of the 900 KB document, sent at once and never read: 270 MB of answers.
    RawConnection greedy(process->port());
    ASSERT_TRUE(greedy.connected());
    const QByteArray read = "GET /v1/" + client.profileName(big->uid).toUtf8() + " HTTP/1.1\r\nAuthorization: Bearer "
                            + big->idToken.toUtf8() + "\r\n\r\n";
    greedy.send(read.repeated(300));

    // Meanwhile another reader is answered, and the service does not make the answers
    // nobody reads.
    double peak = before;
    for (int i = 0; i < 20; ++i) {
        const HttpResult answer = client.readProfile(other->uid, other->idToken);
        EXPECT_EQ(answer.status, 404) << answer.networkError.toStdString();
        peak = std::max(peak, process->residentMegabytes());
    }
    EXPECT_LT(peak - before, 64) << "MB grown while the answers stayed unread";
    greedy.reset();
    EXPECT_EQ(client.readProfile(other->uid, other->idToken).status, 404);
}

TEST(LocalCloudConnections, ClientsThatVanishLeaveNoNoise)
{
    auto process = startService({QStringLiteral("--request-timeout"), QStringLiteral("1")});
    ASSERT_TRUE(process->isRunning());
    LocalCloudClient client(process->baseUrl());
    const auto account = client.signUp(QStringLiteral("vanish@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    const QByteArray lookup = R"({"idToken":")" + account->idToken.toUtf8() + R"("})";
    const QByteArray post = "POST /identitytoolkit.googleapis.com/v1/accounts:lookup HTTP/1.1\r\nContent-Length: "
                            + QByteArray::number(lookup.size()) + "\r\n\r\n";
    // Gone in the middle of a head, of a body, before its answer, after a refusal, with
    // pipelined requests still to answer, and after a timeout.
    const QList<QByteArray> sends = {
        "GET /emulator/v1/pro",
        post + lookup.left(5),
        post + lookup,
        "NOT HTTP\r\n\r\n" + QByteArray(100000, 'x'),
        (post + lookup).repeated(50),
        kCodesRequest.repeated(20) + "GET /emul",
    };
    for (int round = 0; round < 3; ++round) {
        for (const QByteArray& bytes : sends) {
            RawConnection connection(process->port());
            ASSERT_TRUE(connection.connected());
            connection.send(bytes);
            if (round == 1)
                connection.response(100); // part of the way in
            if (round == 2)
                connection.closedByPeer(1500); // past the timeout
            connection.reset();
        }
    }
    // The service is still there and has said nothing about any of it.
    EXPECT_EQ(client.accounts(QStringLiteral("lookup"), QCborMap{{QStringLiteral("idToken"), account->idToken}}).status, 200);
    QThread::msleep(200);
    const QString errors = process->errorOutput();
    EXPECT_FALSE(errors.contains(QStringLiteral("QIODevice"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("not open"))) << errors.toStdString();
}

} // namespace
