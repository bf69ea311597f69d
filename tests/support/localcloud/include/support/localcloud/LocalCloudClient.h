// Plain synchronous HTTP calls against a running local cloud service, for tests that set
// up accounts and documents or check the service's answers themselves.
#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <optional>

namespace cv::test {

struct HttpResult {
    int status = 0; // 0: no HTTP answer (connection refused, reset, timeout)
    QByteArray body;
    QByteArray contentType;
    QString networkError;

    // The body as ordered JSON; an invalid QCborValue when it is not JSON.
    QCborValue json() const;
    // error.message of an error answer ("EMAIL_EXISTS", "WEAK_PASSWORD : ...").
    QString errorMessage() const;
    // error.status of an error answer ("PERMISSION_DENIED").
    QString errorStatus() const;
};

class LocalCloudClient {
public:
    struct SignedIn {
        QString uid;
        QString email;
        QString idToken;
        QString refreshToken;
    };

    explicit LocalCloudClient(QUrl baseUrl, QString projectId = QStringLiteral("demo-corvalind"),
                              QString apiKey = QStringLiteral("test-api-key"));

    HttpResult get(const QUrl& url, const QString& bearer = {});
    HttpResult post(const QUrl& url, const QByteArray& body, const QByteArray& contentType = "application/json",
                    const QString& bearer = {});
    // A path (and query) on the service, e.g. "/emulator/v1/projects/demo-corvalind/oobCodes".
    QUrl url(const QString& pathAndQuery) const;

    // POST .../identitytoolkit.googleapis.com/v1/accounts:<verb>?key=<apiKey>
    HttpResult accounts(const QString& verb, const QCborMap& body);
    // POST .../securetoken.googleapis.com/v1/token with the form body.
    HttpResult refresh(const QString& refreshToken);
    // "projects/<project>/databases/(default)/documents/users/<uid>"
    QString profileName(const QString& uid) const;
    HttpResult readProfile(const QString& uid, const QString& idToken);
    HttpResult commit(const QCborMap& body, const QString& idToken);

    // accounts:signUp and accounts:signInWithPassword; nothing on an error answer.
    std::optional<SignedIn> signUp(const QString& email, const QString& password);
    std::optional<SignedIn> signIn(const QString& email, const QString& password);

    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

private:
    HttpResult finish(class QNetworkReply* reply);
    std::optional<SignedIn> session(const HttpResult& result);

    QNetworkAccessManager network_;
    QUrl baseUrl_;
    QString projectId_;
    QString apiKey_;
    int timeoutMs_ = 10000;
};

} // namespace cv::test
