// A small HTTP/1.1 server on 127.0.0.1: keep-alive, Content-Length bodies, limits on the
// head and the body, on the time a request may take to arrive and on the connections
// open at once. Each request goes to the handler, which answers once, now or later.
#pragma once

#include "http/HttpRequest.h"
#include "http/HttpRequestParser.h"
#include "http/HttpResponse.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace cv::localcloud {

using HttpResponder = std::function<void(HttpResponse)>;
using HttpHandler = std::function<void(HttpRequest, HttpResponder)>;
// Builds the answer to a request the server refused (status 400, 408, 411, 413, 431, 503,
// 505); `head` holds whatever of the request was understood.
using HttpRefusal = std::function<HttpResponse(const HttpRequest& head, int status, const QByteArray& reason)>;

class HttpServer : public QObject {
    Q_OBJECT
public:
    struct Timeouts {
        int idleMs = 60'000;    // a kept-alive connection with nothing to do is closed
        int requestMs = 30'000; // head and body must arrive within this, once begun
    };

    HttpServer(HttpHandler handler, HttpRefusal refusal, QObject* parent = nullptr);

    void setLimits(HttpRequestParser::Limits limits) { limits_ = limits; }
    void setTimeouts(Timeouts timeouts) { timeouts_ = timeouts; }
    // Connections past this many are answered 503 and closed.
    void setMaxConnections(int count) { maxConnections_ = count; }

    // Loopback only. Port 0 picks a free one.
    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const { return error_; }
    void close();
    ~HttpServer() override;

private:
    void acceptConnections();
    void turnAway(QTcpSocket* socket);

    // The listening socket is ours rather than QTcpServer's: out of descriptors, accept()
    // must stop being retried until some close, and QTcpServer keeps retrying.
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QString error_;
    HttpHandler handler_;
    HttpRefusal refusal_;
    HttpRequestParser::Limits limits_;
    Timeouts timeouts_;
    int maxConnections_ = 1000;
    int open_ = 0;
    QTimer acceptBackoff_;
    int backoffMs_ = 0;
};

} // namespace cv::localcloud
