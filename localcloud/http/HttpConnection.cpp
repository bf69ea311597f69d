#include "http/HttpConnection.h"

#include <QPointer>
#include <QTcpSocket>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#endif

namespace cv::localcloud {

namespace {

// Bytes Qt keeps unread per socket while a request is being answered; past that the
// kernel's window pushes back on the client.
constexpr qint64 kSocketReadBuffer = 256 * 1024;
// After refusing a request, how long unread input is still taken and dropped so that the
// client reads the refusal instead of a reset connection.
constexpr int kDrainMs = 5000;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const HttpHandler& handler, const HttpRefusal& refusal,
                               HttpRequestParser::Limits limits, int idleTimeoutMs, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(handler), m_refusal(refusal), m_parser(limits)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kSocketReadBuffer);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(idleTimeoutMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    m_idleTimer.start();
    readAvailable();
}

void HttpConnection::readAvailable()
{
    if (m_draining) {
        m_socket->readAll();
        return;
    }
    if (m_busy || m_closing)
        return;
    m_parser.append(m_socket->readAll());
    process();
}

void HttpConnection::process()
{
    while (!m_busy && !m_closing) {
        switch (m_parser.advance()) {
        case HttpRequestParser::Status::Incomplete:
            m_idleTimer.start();
            return;
        case HttpRequestParser::Status::HeadReady:
            if (m_parser.expectsContinue())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            break;
        case HttpRequestParser::Status::Failed: {
            HttpResponse response = m_refusal(m_parser.current(), m_parser.failureStatus(), m_parser.failureReason());
            m_socket->write(response.serialize(false));
            drainAndClose();
            return;
        }
        case HttpRequestParser::Status::Complete: {
            HttpRequest request = m_parser.takeRequest();
            m_keepAlive = request.keepAlive();
            m_busy = true;
            m_idleTimer.stop();
            const quint64 sequence = ++m_sequence;
            QPointer<HttpConnection> self(this);
            m_handler(std::move(request), [self, sequence](HttpResponse response) {
                if (self)
                    self->respond(sequence, std::move(response));
            });
            break;
        }
        }
    }
}

void HttpConnection::respond(quint64 sequence, HttpResponse response)
{
    if (!m_busy || sequence != m_sequence)
        return; // answered twice
    m_busy = false;
    const bool keepAlive = m_keepAlive && !response.closeConnection;
    m_socket->write(response.serialize(keepAlive));
    if (!keepAlive) {
        closeAfterWriting();
        return;
    }
    // Handle what the client sent meanwhile, after this call has returned to its caller.
    QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
}

void HttpConnection::closeAfterWriting()
{
    m_closing = true;
    m_idleTimer.start();
    m_socket->disconnectFromHost();
}

} // namespace cv::localcloud

namespace cv::localcloud {

void HttpConnection::drainAndClose()
{
#if defined(Q_OS_UNIX)
    // Closing with unread input makes the kernel send a reset, which can overtake the
    // refusal. Half-close instead once it is written, and drop input until the client goes.
    m_closing = true;
    m_draining = true;
    m_idleTimer.setInterval(kDrainMs);
    m_idleTimer.start();
    auto shutDownWhenWritten = [this] {
        if (m_socket->bytesToWrite() == 0 && !m_halfClosed) {
            m_halfClosed = true;
            ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
        }
    };
    connect(m_socket, &QTcpSocket::bytesWritten, this, shutDownWhenWritten);
    m_socket->flush();
    shutDownWhenWritten();
    m_socket->readAll();
#else
    closeAfterWriting();
#endif
}

} // namespace cv::localcloud
