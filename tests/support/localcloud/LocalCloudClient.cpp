/*
 * A blocking HTTP client for tests against the local cloud service. Each request goes through one
 * QNetworkAccessManager and is waited for in a nested event loop by finish(), which turns the
 * reply into an HttpResult holding the status, body, content type, and a network error text when
 * no HTTP status came. accounts() and refresh() reach the sign-up, sign-in and token endpoints
 * with the API key in the query. readProfile() and commit() reach the project's document endpoints
 * with the id token as a bearer. signUp() and signIn() turn a 200 answer into a SignedIn through
 * session().
 */
#include "support/localcloud/LocalCloudClient.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cv::test {

QCborValue HttpResult::json() const
{
    // A body that does not parse gives an empty QCborValue, so errorMessage and errorStatus then
    // return empty strings instead of failing.
    return cloud::json::parse(body).value_or(QCborValue());
}

QString HttpResult::errorMessage() const
{
    // Reads error.message from a body shaped like {"error": {"message": ..., "status": ...}}; a
    // missing level at any depth yields an empty string.
    return json().toMap().value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString();
}

QString HttpResult::errorStatus() const
{
    return json().toMap().value(QStringLiteral("error")).toMap().value(QStringLiteral("status")).toString();
}

LocalCloudClient::LocalCloudClient(QUrl baseUrl, QString projectId, QString apiKey)
    : baseUrl_(std::move(baseUrl)), projectId_(std::move(projectId)), apiKey_(std::move(apiKey))
{
    // NoProxy keeps requests to the local address from going through any application-wide proxy.
    network_.setProxy(QNetworkProxy::NoProxy);
}

QUrl LocalCloudClient::url(const QString& pathAndQuery) const
{
    return QUrl(baseUrl_.toString(QUrl::StripTrailingSlash) + pathAndQuery);
}

HttpResult LocalCloudClient::finish(QNetworkReply* reply)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // On timeout the reply is aborted, which makes it finish with an error and so also quits the
    // loop below.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs_);
    // A reply that has already finished will not emit finished again, so entering the loop then
    // would only end at the timeout.
    if (!reply->isFinished())
        loop.exec();
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // The network error text is kept only when no HTTP status came, so an HTTP error such as 400
    // is reported through status and body, not networkError.
    if (reply->error() != QNetworkReply::NoError && result.status == 0)
        result.networkError = reply->errorString();
    // The reply is freed on a later turn of the event loop rather than at once.
    reply->deleteLater();
    return result;
}

HttpResult LocalCloudClient::get(const QUrl& url, const QString& bearer)
{
    QNetworkRequest request(url);
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    return finish(network_.get(request));
}

HttpResult LocalCloudClient::post(const QUrl& url, const QByteArray& body, const QByteArray& contentType, const QString& bearer)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    return finish(network_.post(request, body));
}

HttpResult LocalCloudClient::accounts(const QString& verb, const QCborMap& body)
{
    // The verb fills the method name, for example "signUp" gives
    // "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=<apiKey>". No bearer is sent.
    return post(url(QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:%1?key=%2").arg(verb, apiKey_)),
                cloud::json::serialize(body));
}

HttpResult LocalCloudClient::refresh(const QString& refreshToken)
{
    // The refresh token is percent-encoded so that an '&', '=' or '+' in it cannot split or alter
    // the form fields.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    return post(url(QStringLiteral("/securetoken.googleapis.com/v1/token?key=%1").arg(apiKey_)), form,
                "application/x-www-form-urlencoded");
}

QString LocalCloudClient::profileName(const QString& uid) const
{
    // For example, projectId "demo" and uid "u1" give
    // "projects/demo/databases/(default)/documents/users/u1".
    return QStringLiteral("projects/%1/databases/(default)/documents/users/%2").arg(projectId_, uid);
}

HttpResult LocalCloudClient::readProfile(const QString& uid, const QString& idToken)
{
    return get(url(QLatin1Char('/') + QStringLiteral("v1/") + profileName(uid)), idToken);
}

HttpResult LocalCloudClient::commit(const QCborMap& body, const QString& idToken)
{
    return post(url(QStringLiteral("/v1/projects/%1/databases/(default)/documents:commit").arg(projectId_)),
                cloud::json::serialize(body), "application/json", idToken);
}

std::optional<LocalCloudClient::SignedIn> LocalCloudClient::session(const HttpResult& result)
{
    // Any non-200 status, including 0 after a network failure, gives nullopt.
    if (result.status != 200)
        return std::nullopt;
    const QCborMap body = result.json().toMap();
    // Fields missing from the body become empty strings rather than a failure.
    return SignedIn{body.value(QStringLiteral("localId")).toString(), body.value(QStringLiteral("email")).toString(),
                    body.value(QStringLiteral("idToken")).toString(), body.value(QStringLiteral("refreshToken")).toString()};
}

std::optional<LocalCloudClient::SignedIn> LocalCloudClient::signUp(const QString& email, const QString& password)
{
    QCborMap body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    // returnSecureToken asks for idToken and refreshToken in the answer, which session() reads.
    body.insert(QStringLiteral("returnSecureToken"), true);
    return session(accounts(QStringLiteral("signUp"), body));
}

std::optional<LocalCloudClient::SignedIn> LocalCloudClient::signIn(const QString& email, const QString& password)
{
    QCborMap body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("returnSecureToken"), true);
    return session(accounts(QStringLiteral("signInWithPassword"), body));
}

} // namespace cv::test
