#pragma once

#include "rest/RestRequest.h"
#include "rest/RestResponse.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

namespace cv::cloud::native {

class HttpClient;

// The one place where the native halves talk HTTP: QtNetwork on the event loop, a
// bounded wait for every answer, TLS with certificate checks, and plain HTTP only to
// this machine's loopback addresses, written as addresses. QtNetwork is in the network
// library, loaded beside the program at the first request; without it every request
// ends unanswered, with the reason, and standard error says so once.
class RestTransport final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

    explicit RestTransport(std::chrono::milliseconds timeout = kDefaultTimeout, QObject* parent = nullptr);
    // With another file as the network library, in the program's folder.
    RestTransport(std::chrono::milliseconds timeout, QString library, QObject* parent = nullptr);
    ~RestTransport() override;

    // The network library's file name.
    static QString networkLibrary();

    // The deployment setting CORVALIND_CLOUD_TIMEOUT_MS, else kDefaultTimeout.
    static std::chrono::milliseconds timeoutFromEnvironment();

    std::chrono::milliseconds timeout() const { return timeout_; }

    // Never throws for network trouble: a call that got no answer comes back with
    // httpStatus 0 and the reason. Throws NativeError "cancelled" when the transport
    // went away while the call was under way.
    QCoro::Task<RestResponse> send(RestRequest request);

    // Whether a URL may be used at all: https anywhere, http only to a loopback address.
    static bool isAllowedUrl(const QUrl& url);
    // A literal 127.0.0.0/8 or ::1 (also IPv4-mapped); never a name, "localhost" included.
    static bool isLoopbackAddress(const QString& host);

private:
    // The network library's client, made at the first request; null when it cannot be.
    HttpClient* client(QString* error);

    QString library_;
    std::unique_ptr<HttpClient> client_;
    std::chrono::milliseconds timeout_;
};

} // namespace cv::cloud::native
