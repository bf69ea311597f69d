#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

namespace cv::cloud::native {

// Where the authentication service and the document database are: the hosted services,
// or the emulator-style hosts that two deployment settings name. A "demo-" project never
// reaches a hosted service: a host it leaves unset is the local cloud service at
// 127.0.0.1:9099.
class ServiceEndpoints {
public:
    // The protocols' own names, as the hosted services and the vendor's tools have them:
    // the services' hosts (an emulator takes the accounts and token paths under these
    // names, the documents path without one) and the settings that name an emulator.
    static constexpr const char* kAccountsHost = "identitytoolkit.googleapis.com";
    static constexpr const char* kTokenHost = "securetoken.googleapis.com";
    static constexpr const char* kDocumentsHost = "firestore.googleapis.com";
    static constexpr const char* kAuthHostSetting = "FIREBASE_AUTH_EMULATOR_HOST";
    static constexpr const char* kDocumentsHostSetting = "FIRESTORE_EMULATOR_HOST";
    static constexpr const char* kLocalCloudHost = "127.0.0.1:9099";

    // Throws NativeError "invalid-argument" for a setting that is not "host:port" with a
    // loopback address (or "localhost", taken as 127.0.0.1): plain HTTP, which emulators
    // speak, never goes to another machine, whatever a resolver answers.
    static ServiceEndpoints resolve(const QString& projectId, const QString& apiKey,
                                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // POST .../<kAccountsHost>/v1/accounts:<verb>?key=<apiKey>
    QUrl accounts(const QString& verb) const;
    // POST .../<kTokenHost>/v1/token?key=<apiKey>
    QUrl token() const;
    // "projects/<project>/databases/(default)/documents"
    QString documentsRoot() const;
    // GET .../v1/<documentsRoot>/<collection>/<id>; both already checked as single segments.
    QUrl document(const QString& collection, const QString& id) const;
    // POST .../v1/<documentsRoot>:commit
    QUrl commit() const;

private:
    QUrl withKey(QUrl url) const;

    QString projectId_;
    QString apiKey_;
    // Each ends in "/v1/".
    QUrl accountsBase_;
    QUrl tokenBase_;
    QUrl documentsBase_;
};

} // namespace cv::cloud::native
