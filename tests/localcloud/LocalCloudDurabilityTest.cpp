// What the service has acknowledged survives a kill, a clean stop and a restart.
#include <corvalind/cloud/common/OrderedJson.h>
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QCborArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;

namespace {

QCborMap mergeOne(const QString& name, const QString& key, int value)
{
    QCborMap typed;
    // The integer travels as a decimal string: a value of 7 gives {"integerValue":"7"}.
    typed.insert(QStringLiteral("integerValue"), QString::number(value));
    QCborMap fields;
    fields.insert(key, typed);
    QCborMap update;
    update.insert(QStringLiteral("name"), name);
    update.insert(QStringLiteral("fields"), fields);
    QCborMap mask;
    // The mask names only this key, so each commit adds its own field and leaves the others
    // untouched.
    mask.insert(QStringLiteral("fieldPaths"), QCborArray{key});
    QCborMap write;
    write.insert(QStringLiteral("update"), update);
    write.insert(QStringLiteral("updateMask"), mask);
    QCborMap body;
    body.insert(QStringLiteral("writes"), QCborArray{write});
    return body;
}

class LocalCloudDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's temporary folder lives as long as the test, so the restart reopens the
        // same database file.
        ASSERT_TRUE(folder.isValid());
        LocalCloudProcess::Options options;
        options.databasePath = folder.filePath(QStringLiteral("cloud.sqlite"));
        // Counters under keys of their own, not a profile.
        options.extraArguments = QStringList{QStringLiteral("--owner-only-rule")};
        process = std::make_unique<LocalCloudProcess>(options);
        ASSERT_TRUE(process->start()) << process->errorString().toStdString();
    }

    QTemporaryDir folder;
    std::unique_ptr<LocalCloudProcess> process;
};

TEST_F(LocalCloudDurabilityTest, EveryAcknowledgedCommitSurvivesAKill)
{
    LocalCloudClient client(process->baseUrl());
    const auto account = client.signUp(QStringLiteral("burst@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    const QString name = client.profileName(account->uid);
    const QUrl commitUrl = client.url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents:commit"));

    // Commits in flight on several connections; the service is killed while they run.
    constexpr int kTotal = 400;
    // Eight commits are outstanding at a time; the kill comes after 60 acknowledgements.
    constexpr int kInFlight = 8;
    constexpr int kKillAfter = 60;
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QList<int> acknowledged;
    int sent = 0;
    int finished = 0;
    bool killed = false;
    // A std::function, so the lambda can call itself through the captured reference. Each finished
    // reply sends the next commit, keeping kInFlight outstanding until kTotal are sent or the
    // service is killed.
    std::function<void()> sendNext = [&] {
        if (sent >= kTotal || killed)
            return;
        // The index is both the field suffix and its value, so a field on disk can be matched to
        // its commit.
        const int index = sent++;
        QNetworkRequest request(commitUrl);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", "Bearer " + account->idToken.toUtf8());
        QNetworkReply* reply =
            network.post(request, cv::cloud::json::serialize(mergeOne(name, QStringLiteral("k%1").arg(index), index)));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, index] {
            ++finished;
            // Only a 200 with no network error counts as acknowledged. Replies cut off by the kill
            // count as finished but not acknowledged.
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200
                && reply->error() == QNetworkReply::NoError)
                acknowledged.append(index);
            reply->deleteLater();
            // The kill happens inside a reply handler, so other commits are still in flight when
            // the process dies.
            if (!killed && acknowledged.size() >= kKillAfter) {
                killed = true;
                process->kill();
            }
            sendNext();
        });
    };
    for (int i = 0; i < kInFlight; ++i)
        sendNext();
    // Once killed, sendNext stops sending, so sent stops growing and every reply must finish, with
    // an answer or an error, within 30 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == sent; }, 30000));
    ASSERT_TRUE(killed);
    ASSERT_GE(acknowledged.size(), kKillAfter);

    ASSERT_TRUE(process->restart()) << process->errorString().toStdString();
    // The profile is then read with the ID token from this new sign-in.
    const auto again = client.signIn(QStringLiteral("burst@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(again);
    const auto read = client.readProfile(account->uid, again->idToken);
    ASSERT_EQ(read.status, 200) << read.body.constData();
    const QCborMap fields = read.json().toMap().value(QStringLiteral("fields")).toMap();
    // Only acknowledged commits are checked; an unacknowledged one may or may not have reached the
    // disk.
    for (const int index : acknowledged) {
        EXPECT_EQ(fields.value(QStringLiteral("k%1").arg(index)).toMap().value(QStringLiteral("integerValue")).toString(),
                  QString::number(index))
            << "acknowledged commit " << index << " is missing";
    }
}

TEST_F(LocalCloudDurabilityTest, StopsCleanlyOnSigtermAndSigintAndKeepsItsData)
{
    LocalCloudClient client(process->baseUrl());
    const auto account = client.signUp(QStringLiteral("stop@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    // stop returns the process's exit code, and 0 is expected from a clean stop.
    EXPECT_EQ(process->stop(), 0);

    ASSERT_TRUE(process->start()) << process->errorString().toStdString();
    EXPECT_TRUE(client.signIn(QStringLiteral("stop@example.com"), QStringLiteral("secret1")));
    ::kill(pid_t(process->processId()), SIGINT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !process->isRunning(); }, 10000));
    EXPECT_EQ(process->stop(), 0); // already stopped: the exit code it left with

    ASSERT_TRUE(process->start()) << process->errorString().toStdString();
    // The refresh token and the ID token stay valid across restarts of the same database.
    EXPECT_EQ(client.refresh(account->refreshToken).status, 200);
    // The ID token from the first run is still accepted after two restarts, so the signing secret
    // comes back from the database.
    EXPECT_EQ(client.accounts(QStringLiteral("lookup"), QCborMap{{QStringLiteral("idToken"), account->idToken}}).status, 200);
}

} // namespace
