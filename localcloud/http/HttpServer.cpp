#include "http/HttpServer.h"

#include "http/HttpConnection.h"

#include <QTcpSocket>

namespace cv::localcloud {

namespace {

constexpr int kFirstBackoffMs = 10;
constexpr int kLastBackoffMs = 1000;

} // namespace

HttpServer::HttpServer(HttpHandler handler, HttpRefusal refusal, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_refusal(std::move(refusal))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
    connect(&m_server, &QTcpServer::acceptError, this, &HttpServer::acceptFailed);
    m_acceptBackoff.setSingleShot(true);
    connect(&m_acceptBackoff, &QTimer::timeout, this, [this] { m_server.resumeAccepting(); });
}

bool HttpServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const
{
    return m_server.serverPort();
}

QString HttpServer::errorString() const
{
    return m_server.errorString();
}

void HttpServer::close()
{
    m_acceptBackoff.stop();
    m_server.close();
}

void HttpServer::acceptConnections()
{
    m_backoffMs = 0;
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_open >= m_maxConnections) {
            turnAway(socket);
            continue;
        }
        ++m_open;
        auto* connection = new HttpConnection(socket, m_handler, m_refusal, m_limits, m_timeouts, this);
        connect(connection, &QObject::destroyed, this, [this] { --m_open; });
    }
}

void HttpServer::acceptFailed()
{
    // Out of descriptors (or memory): the listening socket stays readable, so accepting
    // again at once would spin. Wait, longer each time, while connections close.
    m_server.pauseAccepting();
    m_backoffMs = m_backoffMs == 0 ? kFirstBackoffMs : std::min(2 * m_backoffMs, kLastBackoffMs);
    m_acceptBackoff.start(m_backoffMs);
}

void HttpServer::turnAway(QTcpSocket* socket)
{
    const HttpResponse answer = m_refusal(HttpRequest{}, 503, "too many connections are open; try again shortly");
    socket->write(answer.serialize(false));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A client that never reads cannot keep it.
    QTimer::singleShot(m_timeouts.requestMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace cv::localcloud
