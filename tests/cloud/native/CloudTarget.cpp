/*
 * Finds or starts the service the native tests talk to, and answers questions about it.
 * ensureStarted fills the single CloudTarget once. When both emulator host variables are already
 * set, it uses those hosts. Otherwise it starts a LocalCloudProcess, points both variables at it
 * so the code under test finds it, and registers a post routine that stops the process with the
 * application object. The lookup methods build REST clients from the stored origins and project,
 * so ensureStarted must have succeeded before they are called.
 */
#include "CloudTarget.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

namespace cv::test {

namespace {

QUrl origin(const QByteArray& hostAndPort)
{
    return QUrl(QStringLiteral("http://") + QString::fromUtf8(hostAndPort));
}

} // namespace

CloudTarget& CloudTarget::get()
{
    // Allocated once and never deleted, so no static destructor runs; the local process ends
    // through stop().
    static CloudTarget* target = new CloudTarget();
    return *target;
}

namespace {
// The service goes with the test process's application object, never outliving it.
void stopLocalCloud()
{
    CloudTarget::get().stop();
}
} // namespace

void CloudTarget::stop()
{
    // Resetting destroys the LocalCloudProcess; when none was started this does nothing.
    process_.reset();
}

QString CloudTarget::ensureStarted()
{
    CloudTarget& target = get();
    // A non-empty projectId_ marks a completed start; after a failed start it stays empty.
    if (!target.projectId_.isEmpty())
        return {};
    const QByteArray authHost = qgetenv("FIREBASE_AUTH_EMULATOR_HOST");
    const QByteArray documentsHost = qgetenv("FIRESTORE_EMULATOR_HOST");
    // The options the app uses without a hosted project (CloudOptions' demo project).
    const QString projectId = QStringLiteral("demo-corvalind");
    // Both variables are needed. With only one set, a local service is started and both variables
    // are overwritten.
    if (!authHost.isEmpty() && !documentsHost.isEmpty()) {
        target.authOrigin_ = origin(authHost);
        target.documentsOrigin_ = origin(documentsHost);
        target.projectId_ = projectId;
        return {};
    }
    cv::test::LocalCloudProcess::Options options;
    options.projectId = projectId;
    target.process_ = std::make_unique<cv::test::LocalCloudProcess>(options);
    // Registered before start(), so the process object is released even when starting fails.
    qAddPostRoutine(stopLocalCloud);
    if (!target.process_->start())
        return target.process_->errorString();
    const QByteArray host = target.process_->hostAndPort().toUtf8();
    // The plugins under test find the service through these variables.
    qputenv("FIREBASE_AUTH_EMULATOR_HOST", host);
    qputenv("FIRESTORE_EMULATOR_HOST", host);
    target.authOrigin_ = origin(host);
    target.documentsOrigin_ = origin(host);
    target.projectId_ = projectId;
    return {};
}

std::optional<QUrl> CloudTarget::verificationLink(const QString& email) const
{
    cv::test::LocalCloudClient rest = authRest();
    const cv::test::HttpResult listed = rest.get(rest.url(QStringLiteral("/emulator/v1/projects/%1/oobCodes").arg(projectId_)));
    std::optional<QUrl> newest;
    // Each matching entry overwrites the previous one, so the last in the list wins. The email
    // match ignores case, and the result stays empty when nothing matches.
    for (const QCborValue& code : listed.json().toMap().value(QStringLiteral("oobCodes")).toArray()) {
        const QCborMap entry = code.toMap();
        if (entry.value(QStringLiteral("email")).toString().compare(email, Qt::CaseInsensitive) == 0
            && entry.value(QStringLiteral("requestType")).toString() == QLatin1String("VERIFY_EMAIL"))
            newest = QUrl(entry.value(QStringLiteral("oobLink")).toString());
    }
    return newest;
}

bool CloudTarget::openLink(const QUrl& link) const
{
    // Only HTTP 200 counts as taken.
    return authRest().get(link).status == 200;
}

QString CloudTarget::uniqueEmail(const char* name)
{
    static int counter = 0;
    // Unique across runs too, for a service that keeps its accounts.
    static const QString run = QUuid::createUuid().toString(QUuid::Id128).left(8);
    return QStringLiteral("%1.%2.%3@example.com").arg(QLatin1String(name), run).arg(++counter);
}

} // namespace cv::test
