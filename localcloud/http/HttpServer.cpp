#include "http/HttpServer.h"

#include "http/HttpConnection.h"

#include <QTcpSocket>

namespace cv::localcloud {

HttpServer::HttpServer(HttpHandler handler, HttpRefusal refusal, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_refusal(std::move(refusal))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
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
    m_server.close();
}

void HttpServer::acceptConnections()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection())
        new HttpConnection(socket, m_handler, m_refusal, m_limits, m_idleTimeoutMs, this);
}

} // namespace cv::localcloud
