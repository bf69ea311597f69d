#include "rest/RestTransport.h"

#include "AwaitSignal.h"
#include "NativeError.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

namespace cv::cloud::native {

RestTransport::RestTransport(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), timeout_(timeout)
{
}

RestTransport::~RestTransport() = default;

std::chrono::milliseconds RestTransport::timeoutFromEnvironment()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("CORVALIND_CLOUD_TIMEOUT_MS", &ok);
    return ok && value > 0 ? std::chrono::milliseconds(value) : kDefaultTimeout;
}

bool RestTransport::isLoopbackAddress(const QString& host)
{
    // Only an address written out: a name goes through the resolver, which may answer
    // with any machine.
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    if (address.isLoopback())
        return true;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped && (v4 >> 24) == 127;
}

bool RestTransport::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopbackAddress(url.host());
}

QCoro::Task<RestResponse> RestTransport::send(RestRequest request)
{
    RestResponse response;
    if (!isAllowedUrl(request.url)) {
        // Credentials never travel in the clear to another machine.
        response.failure = QStringLiteral("%1 is not an address the app may use (plain HTTP is only for this machine)")
                               .arg(request.url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        co_return response;
    }

    QNetworkRequest http(request.url);
    // A REST endpoint answers in place; a redirect is not followed anywhere.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (request.url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        http.setSslConfiguration(tls);
    }
    http.setRawHeader("Accept", "application/json");
    if (!request.contentType.isEmpty())
        http.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    if (!request.bearerToken.isEmpty())
        http.setRawHeader("Authorization", "Bearer " + request.bearerToken.toUtf8());

    QNetworkReply* reply = request.method == RestRequest::Method::Get ? network_->get(http) : network_->post(http, request.body);
    QPointer<QNetworkReply> guard(reply);
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeout_);

    if (!reply->isFinished())
        co_await awaitSignal(reply, &QNetworkReply::finished);
    // The manager, and every reply with it, goes when the transport does.
    if (!guard)
        throw cancelled();
    reply->deleteLater();
    timer->stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() > 0 && !*timedOut) {
        response.httpStatus = status.toInt();
        response.body = reply->readAll();
        if (const auto json = cv::cloud::json::parse(response.body))
            response.json = *json;
        co_return response;
    }
    response.timedOut = *timedOut;
    response.failure = *timedOut ? QStringLiteral("no answer within %1 ms").arg(timeout_.count()) : reply->errorString();
    co_return response;
}

} // namespace cv::cloud::native
