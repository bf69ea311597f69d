// The authentication paths' bounds on the real executable: failed sign-ins per account and
// per client address, the hashing queue under a burst, and how many refresh tokens and
// verification codes an account keeps.
#include <corvalind/cloud/common/OrderedJson.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>
#include <support/localcloud/RawConnection.h>

#include <QCborArray>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <list>

using cv::test::HttpResult;
using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;
using cv::test::RawConnection;

namespace {

QByteArray credentials(const QString& email, const QString& password)
{
    // Builds the JSON body shared by signUp and signInWithPassword by splicing strings, so email
    // and password go in as they are; the tests only pass values with no quotes or backslashes.
    return R"({"email":")" + email.toUtf8() + R"(","password":")" + password.toUtf8() + R"(","returnSecureToken":true})";
}

QByteArray accountsRequest(const char* verb, const QByteArray& body)
{
    // The verb follows "accounts:", as in "accounts:signUp". Content-Length is the body's byte
    // count, so a 60-byte body sends "Content-Length: 60".
    return QByteArray("POST /identitytoolkit.googleapis.com/v1/accounts:") + verb
           + "?key=k HTTP/1.1\r\nContent-Type: "
             "application/json\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// error.message of a raw answer, or its status line when it has none.
QString messageOf(const QByteArray& answer)
{
    // The body starts after the blank line that ends the head.
    const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    // A body that does not parse, or is not an object, becomes an empty map, so the lookup below
    // yields an empty string.
    const QCborMap json = cv::cloud::json::parse(body).value_or(QCborValue()).toMap();
    // Any 200 answer counts as "OK" whatever its body. Other answers give error.message, or an
    // empty string when there is none, which the burst test reads as "no answer yet".
    if (answer.startsWith("HTTP/1.1 200 "))
        return QStringLiteral("OK");
    return json.value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString();
}

QString signInFrom(quint16 port, const QHostAddress& from, const QString& email, const QString& password)
{
    // A fresh connection bound to `from` as its source address for each sign-in, so the service
    // counts the attempt against that client address.
    RawConnection connection(port, from);
    if (!connection.connected())
        return QStringLiteral("no connection");
    connection.send(accountsRequest("signInWithPassword", credentials(email, password)));
    // Twenty seconds leaves room for the sign-in to wait behind other password hashes.
    return messageOf(connection.response(20000));
}

// Two loopback addresses let the per-client counters be told apart on one machine.
const QHostAddress kClientOne(QStringLiteral("127.0.0.1"));
const QHostAddress kClientTwo(QStringLiteral("127.0.0.2"));

TEST(LocalCloudAccountLimits, FailedSignInsLockTheAccountAndThenTheClient)
{
    LocalCloudProcess process;
    ASSERT_TRUE(process.start()) << process.errorString().toStdString();
    LocalCloudClient client(process.baseUrl());
    const QString password = QStringLiteral("right-password");
    ASSERT_TRUE(client.signUp(QStringLiteral("target@example.com"), password));

    // Twelve guesses at once: ten are checked and fail, the others are turned away unchecked.
    std::list<RawConnection> guesses;
    // All twelve are sent before any answer is read, so they are in flight together. Ten checked
    // and two refused shows the per-account limit of ten holds even for concurrent guesses.
    // std::list keeps each RawConnection at a fixed address as more are added.
    for (int i = 0; i < 12; ++i) {
        guesses.emplace_back(process.port());
        ASSERT_TRUE(guesses.back().connected());
        guesses.back().send(accountsRequest(
            "signInWithPassword", credentials(QStringLiteral("target@example.com"), QStringLiteral("guess-%1").arg(i))));
    }
    int wrong = 0;
    int locked = 0;
    for (RawConnection& guess : guesses) {
        const QString message = messageOf(guess.response(20000));
        // Each bool adds as 0 or 1.
        wrong += message == QLatin1String("INVALID_PASSWORD");
        locked += message.startsWith(QLatin1String("TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account"));
    }
    EXPECT_EQ(wrong, 10);
    EXPECT_EQ(locked, 2);
    // Now even the right password waits, from any client; other accounts are unaffected.
    EXPECT_TRUE(signInFrom(process.port(), kClientTwo, QStringLiteral("target@example.com"), password)
                    .startsWith(QLatin1String("TOO_MANY_ATTEMPTS_TRY_LATER")));
    // A second account on the same client shows the lock is per account. At this point kClientOne
    // has ten failures, well under its client limit.
    ASSERT_TRUE(client.signUp(QStringLiteral("bystander@example.com"), password));
    EXPECT_EQ(signInFrom(process.port(), kClientOne, QStringLiteral("bystander@example.com"), password), QStringLiteral("OK"));

    // Spread over many accounts, a client's failures run out at 100 in all (ten are above).
    for (int account = 0; account < 10; ++account) {
        const QString email = QStringLiteral("spray%1@example.com").arg(account);
        ASSERT_TRUE(client.signUp(email, password));
        // Nine failures per account stays under the account lock of ten, so every guess is checked
        // and only the client's total grows: 10 from above plus 10 × 9 = 100.
        for (int i = 0; i < 9; ++i)
            ASSERT_EQ(signInFrom(process.port(), kClientOne, email, QStringLiteral("guess")), QStringLiteral("INVALID_PASSWORD"));
    }
    // With 100 failures from kClientOne, even a correct password for an unlocked account is
    // refused from that address.
    EXPECT_EQ(signInFrom(process.port(), kClientOne, QStringLiteral("bystander@example.com"), password),
              QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER : We have blocked all requests from this device due to unusual "
                             "activity. Try again later."));
    // The block is per address: the same sign-in from kClientTwo still succeeds.
    EXPECT_EQ(signInFrom(process.port(), kClientTwo, QStringLiteral("bystander@example.com"), password), QStringLiteral("OK"));
}

TEST(LocalCloudAccountLimits, ABurstOfSignUpsWaitsItsTurnWithinBoundedMemory)
{
    LocalCloudProcess::Options options;
    // Hashes run at full cost, so the memory each one takes is realistic.
    options.minimumHashCost = false; // 64 MiB per hash, as in use
    LocalCloudProcess process(options);
    ASSERT_TRUE(process.start()) << process.errorString().toStdString();
    const double before = process.residentMegabytes();

    // Far more than the queue holds, all at once: connected first, then sent together.
    constexpr int kBurst = 200;
    std::list<RawConnection> signUps;
    // Every connection is opened before any request is sent, so the 200 sign-ups arrive within a
    // short span rather than one per connect.
    for (int i = 0; i < kBurst; ++i) {
        signUps.emplace_back(process.port());
        ASSERT_TRUE(signUps.back().connected());
    }
    int index = 0;
    for (RawConnection& signUp : signUps) {
        signUp.send(accountsRequest(
            "signUp", credentials(QStringLiteral("burst%1@example.com").arg(index), QStringLiteral("secret-%1").arg(index))));
        ++index;
    }
    int created = 0;
    int refused = 0;
    double peak = before;
    for (RawConnection& signUp : signUps) {
        QString message;
        // Each answer is polled in 200 ms slices for up to a minute, so resident memory is sampled
        // throughout the burst rather than once.
        for (QDeadlineTimer deadline(60000); message.isEmpty() && !deadline.hasExpired();) {
            message = messageOf(signUp.response(200));
            peak = std::max(peak, process.residentMegabytes());
        }
        created += message == QLatin1String("OK");
        refused += message.startsWith(QLatin1String("TOO_MANY_ATTEMPTS_TRY_LATER : Too many sign-ins and sign-ups"));
    }
    // The queue's 128, and the few that found room as the first ones finished.
    EXPECT_GE(created, 128);
    // Together with the sum below, this puts created between 128 and 160: 200 − 40.
    EXPECT_GE(refused, 40);
    // Each connection must end with one of the two answers. A timeout or any other message adds to
    // neither counter and fails this check.
    EXPECT_EQ(created + refused, kBurst);
    // Two hashes of 64 MiB at a time, whatever waits.
    EXPECT_LT(peak - before, 180) << "MB grown during the burst";
}

TEST(LocalCloudAccountLimits, AnAccountKeepsItsNewestRefreshTokensAndVerificationCodes)
{
    LocalCloudProcess process;
    ASSERT_TRUE(process.start()) << process.errorString().toStdString();
    LocalCloudClient client(process.baseUrl());
    QStringList refreshTokens;
    // The sign-up gives the first refresh token, and eleven sign-ins add more: twelve in all.
    const auto created = client.signUp(QStringLiteral("many@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(created);
    refreshTokens.append(created->refreshToken);
    for (int i = 0; i < 11; ++i) {
        const auto again = client.signIn(QStringLiteral("many@example.com"), QStringLiteral("secret1"));
        ASSERT_TRUE(again);
        refreshTokens.append(again->refreshToken);
    }
    // Tokens are tried oldest first. Only the first two are rejected, so the account keeps its
    // newest ten: 12 issued − 10 kept = 2.
    for (int i = 0; i < refreshTokens.size(); ++i) {
        const HttpResult refreshed = client.refresh(refreshTokens[i]);
        if (i < 2)
            EXPECT_EQ(refreshed.errorMessage(), QStringLiteral("INVALID_REFRESH_TOKEN")) << i;
        else
            EXPECT_EQ(refreshed.status, 200) << i;
    }

    // Seven codes are requested with the sign-up's ID token, which is still accepted after the
    // later sign-ins.
    for (int i = 0; i < 7; ++i) {
        QCborMap body;
        body.insert(QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL"));
        body.insert(QStringLiteral("idToken"), created->idToken);
        ASSERT_EQ(client.accounts(QStringLiteral("sendOobCode"), body).status, 200);
    }
    const QStringList links = process.verificationLinks();
    ASSERT_EQ(links.size(), 7);
    const HttpResult listed = client.get(client.url(QStringLiteral("/emulator/v1/projects/demo-corvalind/oobCodes")));
    QStringList listedLinks;
    for (const QCborValue& code : listed.json().toMap().value(QStringLiteral("oobCodes")).toArray())
        listedLinks.append(code.toMap().value(QStringLiteral("oobLink")).toString());
    // The listing matches the captured links from index 2 on, so only the newest five of seven
    // codes are kept.
    EXPECT_EQ(listedLinks, links.mid(2));
    // The oldest dropped link is refused with 400, while the newest link still works.
    EXPECT_EQ(client.get(QUrl(links[0])).status, 400);
    EXPECT_EQ(client.get(QUrl(links[6])).status, 200);
}

} // namespace
