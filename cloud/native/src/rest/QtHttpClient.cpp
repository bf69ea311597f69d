// The network library: HTTP through QtNetwork, loaded by RestTransport at its first request.
#include "rest/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace cv::cloud::native {

namespace {

// Each client owns one QNetworkAccessManager; every reply comes from it and is answered through
// the finish lambda below.
class QtHttpClient final : public HttpClient {
public:
    // alive_ is shared with every pending finish lambda, so one that still runs after this returns
    // without calling done.
    ~QtHttpClient() override
    {
        // Replies the manager takes with it answer nobody.
        *alive_ = false;
    }

    void send(const RestRequest& request, std::chrono::milliseconds timeout, Done done) override
    {
        QNetworkRequest http(request.url);
        // A REST endpoint answers in place; a redirect is not followed anywhere.
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The cache is neither read nor filled, so every call goes to the server and no answer is
        // stored in a cache.
        http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        if (request.url.scheme() == QLatin1String("https")) {
            // Starts from the process default and tightens it: the peer must present a valid
            // certificate, and TLS below 1.2 is refused.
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

        QNetworkReply* reply =
            request.method == RestRequest::Method::get ? network_.get(http) : network_.post(http, request.body);
        // timedOut is shared by the timer's lambda and finish, so finish can tell the timer's
        // abort from any other failure.
        auto timedOut = std::make_shared<bool>(false);
        // As the reply's child, the timer is deleted with it.
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        timer->start(timeout);

        // answered keeps finish from running twice, from finished and from the queued call below;
        // QPointer makes a reply already deleted a no-op.
        const auto finish = [reply = QPointer<QNetworkReply>(reply), timer, timedOut, timeout, done = std::move(done),
                             alive = alive_, answered = std::make_shared<bool>(false)] {
            if (!*alive || !reply || *answered)
                return;
            *answered = true;
            timer->stop();
            reply->deleteLater();
            RestResponse response;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Any HTTP status counts as an answer, error statuses included; once the timer has
            // fired, the result is reported as a timeout.
            if (status.isValid() && status.toInt() > 0 && !*timedOut) {
                response.httpStatus = status.toInt();
                response.body = reply->readAll();
            } else {
                response.timedOut = *timedOut;
                response.failure =
                    *timedOut ? QStringLiteral("no answer within %1 ms").arg(timeout.count()) : reply->errorString();
            }
            done(std::move(response));
        };
        // With network_ as context, the connection ends with the client as well as through the
        // alive_ check.
        QObject::connect(reply, &QNetworkReply::finished, &network_, finish);
        // One that finished before anyone listened is answered on a later turn, too.
        if (reply->isFinished())
            QMetaObject::invokeMethod(&network_, finish, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QNetworkAccessManager network_;
};

} // namespace

} // namespace cv::cloud::native

// C linkage keeps the symbol under the name kMakeHttpClient holds, so the transport finds it by
// that string and owns the client it returns.
extern "C" Q_DECL_EXPORT cv::cloud::native::HttpClient* CvCloudMakeHttpClient()
{
    return new cv::cloud::native::QtHttpClient();
}
