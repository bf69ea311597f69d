// A small HTTP/1.1 server on 127.0.0.1: keep-alive, Content-Length bodies, limits on the
// head and the body. Each request goes to the handler, which answers once, now or later.
#pragma once

#include "http/HttpRequest.h"
#include "http/HttpRequestParser.h"
#include "http/HttpResponse.h"

#include <QObject>
#include <QTcpServer>

#include <functional>

namespace cv::localcloud {

using HttpResponder = std::function<void(HttpResponse)>;
using HttpHandler = std::function<void(HttpRequest, HttpResponder)>;
// Builds the answer to a request the parser refused (status 400, 411, 413, 431, 505);
// `head` holds whatever of the request was understood.
using HttpRefusal = std::function<HttpResponse(const HttpRequest& head, int status, const QByteArray& reason)>;

class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer(HttpHandler handler, HttpRefusal refusal, QObject* parent = nullptr);

    void setLimits(HttpRequestParser::Limits limits) { m_limits = limits; }
    // A connection with nothing to do for this long is closed.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }

    // Loopback only. Port 0 picks a free one.
    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;
    void close();

private:
    void acceptConnections();

    QTcpServer m_server;
    HttpHandler m_handler;
    HttpRefusal m_refusal;
    HttpRequestParser::Limits m_limits;
    int m_idleTimeoutMs = 120'000;
};

} // namespace cv::localcloud
