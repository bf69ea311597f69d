// The database on disk: it holds the token-signing secret and the password hashes, so it is
// its owner's only; a database the service cannot write stops it at start; two services
// starting on one new file both start, and agree on the secret.
#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using cv::test::LocalCloudClient;
using cv::test::LocalCloudProcess;

namespace {

int modeOf(const QString& path)
{
    struct stat status {};
    // Masking with 0777 keeps only the permission bits, dropping the file type and the setuid and
    // sticky bits. A failed stat gives -1, so a missing -wal file fails the 0600 check.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

LocalCloudProcess::Options onFile(const QString& path)
{
    LocalCloudProcess::Options options;
    // Only the database path is set; every other option keeps its default.
    options.databasePath = path;
    return options;
}

TEST(LocalCloudDatabaseFiles, ANewDatabaseIsForItsOwnerOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Under umask 022, new folders would be 0755 and files 0644, so the 0700 and 0600 checked
    // below come from the service itself. The child inherits the umask, so it is set before start
    // and restored right after, before any ASSERT can leave the test.
    const mode_t previous = ::umask(022); // what most sessions have
    // Neither folder exists yet; the service creates both.
    const QString path = root.filePath(QStringLiteral("data/localcloud/cloud.sqlite"));
    LocalCloudProcess process(onFile(path));
    const bool started = process.start();
    ::umask(previous);
    ASSERT_TRUE(started) << process.errorString().toStdString();
    LocalCloudClient client(process.baseUrl());
    // A sign-up writes to the database before the modes are checked.
    ASSERT_TRUE(client.signUp(QStringLiteral("private@example.com"), QStringLiteral("secret1")));

    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("data"))), 0700);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("data/localcloud"))), 0700);
    // The main file and both journal files are each checked.
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
}

TEST(LocalCloudDatabaseFiles, ADatabaseOthersCanReadIsMadePrivateAndSaysSo)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath(QStringLiteral("cloud.sqlite"));
    {
        LocalCloudProcess first(onFile(path));
        ASSERT_TRUE(first.start()) << first.errorString().toStdString();
        ASSERT_TRUE(LocalCloudClient(first.baseUrl()).signUp(QStringLiteral("kept@example.com"), QStringLiteral("secret1")));
        first.kill(); // leaves the journal files beside it
    }
    const QStringList files{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
    // The journal files must exist for this chmod to succeed on all three.
    for (const QString& file : files)
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0) << file.toStdString();

    LocalCloudProcess again(onFile(path));
    ASSERT_TRUE(again.start()) << again.errorString().toStdString();
    for (const QString& file : files)
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    const QString errors = again.errorOutput();
    // The warning names the file and the mode it found.
    EXPECT_TRUE(errors.contains(path + QStringLiteral(" could be read by other users (mode 0644); its mode is now 0600")))
        << errors.toStdString();
    // The account written before the chmod can still sign in.
    EXPECT_TRUE(LocalCloudClient(again.baseUrl()).signIn(QStringLiteral("kept@example.com"), QStringLiteral("secret1")));
}

// True when another user could run the service from where this build put it.
bool othersCanRun(const QString& executable)
{
    // Walks from the executable up through each parent folder, returning false at the first one
    // without others' execute bit. The root itself is not checked, because the loop stops there;
    // with the home folder at 0700, the answer is false.
    for (QFileInfo at(executable); !at.isRoot(); at = QFileInfo(at.absolutePath())) {
        if (!(at.permissions() & QFileDevice::ExeOther))
            return false;
    }
    return true;
}

TEST(LocalCloudDatabaseFiles, ADatabaseItCannotWriteStopsItAtStart)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("db"));
    const QString path = folder + QStringLiteral("/cloud.sqlite");
    {
        LocalCloudProcess first(onFile(path));
        ASSERT_TRUE(first.start()) << first.errorString().toStdString();
        first.stop();
    }
    // 0400 leaves the file readable but not writable, even for its owner.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0400), 0);
    LocalCloudProcess::Options options = onFile(path);
    if (::geteuid() == 0) {
        // Root writes whatever the modes say: the service runs as nobody, who owns the files.
        if (!othersCanRun(LocalCloudProcess::executablePath()))
            GTEST_SKIP() << "another user cannot run the service from this build folder";
        // kNobody is used as both the user and the group id.
        constexpr int kNobody = 65534;
        // The temporary root, the folder and the file all change owner, so the service running as
        // kNobody can reach the folder and owns the read-only file.
        for (const QString& file : {root.path(), folder, path})
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0) << file.toStdString();
        options.runAsUser = kNobody;
    }
    LocalCloudProcess process(options);
    // The service must refuse to start rather than run without being able to write.
    EXPECT_FALSE(process.start());
    const QString errors = process.errorOutput();
    EXPECT_TRUE(errors.contains(QStringLiteral("the database %1 is read-only for this user").arg(path))) << errors.toStdString();
    // The failure comes before the service ever listens.
    EXPECT_FALSE(errors.contains(QStringLiteral("listening")));
}

TEST(LocalCloudDatabaseFiles, TwoServicesStartingOnOneNewFileBothStart)
{
    // The race between two services creating one file may not show up every time, so it runs 20
    // times, each round on a fresh file.
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString path = root.filePath(QStringLiteral("shared.sqlite"));
        LocalCloudProcess first(onFile(path));
        LocalCloudProcess second(onFile(path));
        // Both are launched before either is waited on, so both open the new file at nearly the
        // same moment. start would wait for the first to listen before the second began.
        ASSERT_TRUE(first.launch() && second.launch());
        ASSERT_TRUE(first.waitUntilListening()) << "round " << round << ": " << first.errorOutput().toStdString();
        ASSERT_TRUE(second.waitUntilListening()) << "round " << round << ": " << second.errorOutput().toStdString();
        // One secret for both: a token from one is good at the other.
        const auto account =
            LocalCloudClient(first.baseUrl()).signUp(QStringLiteral("both@example.com"), QStringLiteral("secret1"));
        ASSERT_TRUE(account);
        // A token signed by the first service is accepted by the second, so both use one secret.
        const auto lookup = LocalCloudClient(second.baseUrl())
                                .accounts(QStringLiteral("lookup"), QCborMap{{QStringLiteral("idToken"), account->idToken}});
        EXPECT_EQ(lookup.status, 200) << "round " << round << ": " << lookup.body.constData();
    }
}

TEST(LocalCloudDatabaseFiles, MergesOnOneFileFromTwoServicesBuildOnEachOther)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath(QStringLiteral("shared.sqlite"));
    LocalCloudProcess first(onFile(path));
    ASSERT_TRUE(first.start()) << first.errorString().toStdString();
    LocalCloudProcess second(onFile(path));
    ASSERT_TRUE(second.start()) << second.errorString().toStdString();
    LocalCloudClient one(first.baseUrl());
    LocalCloudClient two(second.baseUrl());
    const auto account = one.signUp(QStringLiteral("shared@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(account);
    // Each commit sets one field under an updateMask naming only that field.
    auto merge = [&](LocalCloudClient& client, const char* key, const char* value) {
        const QByteArray body = R"({"writes":[{"update":{"name":")" + client.profileName(account->uid).toUtf8()
                                + R"(","fields":{")" + key + R"(":{"stringValue":")" + value
                                + R"("}}},"updateMask":{"fieldPaths":[")" + key + R"("]}}]})";
        return client
            .post(client.url(QStringLiteral("/v1/projects/demo-corvalind/databases/(default)/documents:commit")), body,
                  "application/json", account->idToken)
            .status;
    };
    // Each service has the document as it last wrote it; the other's write must not be lost.
    ASSERT_EQ(merge(one, "email", "a@example.com"), 200);
    ASSERT_EQ(merge(one, "language", "ja"), 200);
    // If the first service wrote back the whole document it last held, its next write would bring
    // "ja" back and lose the second service's "en".
    ASSERT_EQ(merge(two, "language", "en"), 200);
    ASSERT_EQ(merge(one, "email", "b@example.com"), 200);
    const QCborMap fields =
        one.readProfile(account->uid, account->idToken).json().toMap().value(QStringLiteral("fields")).toMap();
    EXPECT_EQ(fields.value(QStringLiteral("language")).toMap().value(QStringLiteral("stringValue")).toString(),
              QStringLiteral("en"));
    EXPECT_EQ(fields.value(QStringLiteral("email")).toMap().value(QStringLiteral("stringValue")).toString(),
              QStringLiteral("b@example.com"));
}

} // namespace
