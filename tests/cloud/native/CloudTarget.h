// The service the native halves are tested against. When FIREBASE_AUTH_EMULATOR_HOST and
// FIRESTORE_EMULATOR_HOST are set already, the hosts they name; otherwise the local
// cloud service, started once per test process on a free port, with both settings
// pointed at it for the plugins under test.
#pragma once

#include <support/localcloud/LocalCloudClient.h>
#include <support/localcloud/LocalCloudProcess.h>

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace cv::test {

class CloudTarget {
public:
    // Empty when the target is usable, else why not.
    static QString ensureStarted();
    static CloudTarget& get();
    // Stops the local cloud service, if this process started one.
    void stop();

    QString projectId() const { return projectId_; }
    // "http://host:port" of each service.
    QUrl authOrigin() const { return authOrigin_; }
    QUrl documentsOrigin() const { return documentsOrigin_; }

    // Plain REST calls for setting up and checking, beside the plugins under test.
    cv::test::LocalCloudClient authRest() const { return cv::test::LocalCloudClient(authOrigin_, projectId_); }
    cv::test::LocalCloudClient documentsRest() const { return cv::test::LocalCloudClient(documentsOrigin_, projectId_); }

    // The newest verification link made for `email`, from the service's list of codes.
    std::optional<QUrl> verificationLink(const QString& email) const;
    // Opens the link as the reader's browser would; true when the service took it.
    bool openLink(const QUrl& link) const;

    // A new address for each call, so cases that share a service never collide.
    static QString uniqueEmail(const char* name);

private:
    CloudTarget() = default;

    std::unique_ptr<cv::test::LocalCloudProcess> process_;
    QString projectId_;
    QUrl authOrigin_;
    QUrl documentsOrigin_;
};

} // namespace cv::test
