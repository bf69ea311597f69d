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
                               HttpRequestParser::Limits limits, HttpServer::Timeouts timeouts, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(handler), m_refusal(refusal), m_parser(limits), m_limits(limits),
      m_timeouts(timeouts), m_peer(socket->peerAddress().toString())
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kSocketReadBuffer);
    for (QTimer* timer : {&m_idleTimer, &m_requestTimer, &m_outputTimer})
        timer->setSingleShot(true);
    m_idleTimer.setInterval(timeouts.idleMs);
    m_requestTimer.setInterval(timeouts.requestMs);
    m_outputTimer.setInterval(timeouts.requestMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_closing)
            m_socket->abort();
        else
            closeAfterWriting();
    });
    connect(&m_requestTimer, &QTimer::timeout, this,
            [this] { refuse(408, "the request did not arrive whole within the request timeout"); });
    connect(&m_outputTimer, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    updateTimers();
    readAvailable();
}

bool HttpConnection::usable() const
{
    return m_socket->isOpen() && m_socket->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::readAvailable()
{
    if (!usable())
        return;
    if (m_draining) {
        m_socket->readAll();
        return;
    }
    if (m_closing)
        return;
    // Take no more than one whole request can need; the rest waits in the socket, and
    // past its buffer the kernel's window holds the client back.
    const qint64 room = m_limits.maxHeadBytes + m_limits.maxBodyBytes - m_parser.bufferedBytes();
    if (room > 0 && m_socket->bytesAvailable() > 0)
        m_parser.append(m_socket->read(std::min(room, m_socket->bytesAvailable())));
    process();
}

void HttpConnection::scheduleProcess()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_scheduled = false;
        readAvailable();
    }, Qt::QueuedConnection);
}

void HttpConnection::process()
{
    // One request per pass; the rest after the other connections have had theirs.
    while (!m_busy && !m_closing && m_socket->bytesToWrite() <= kOutputBound) {
        switch (m_parser.advance()) {
        case HttpRequestParser::Status::Incomplete:
            updateTimers();
            return;
        case HttpRequestParser::Status::HeadReady:
            if (m_parser.expectsContinue())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            break;
        case HttpRequestParser::Status::Failed:
            refuse(m_parser.failureStatus(), m_parser.failureReason());
            return;
        case HttpRequestParser::Status::Complete: {
            HttpRequest request = m_parser.takeRequest();
            request.peerAddress = m_peer;
            m_keepAlive = request.keepAlive();
            m_busy = true;
            updateTimers();
            const quint64 sequence = ++m_sequence;
            QPointer<HttpConnection> self(this);
            m_handler(std::move(request), [self, sequence](HttpResponse response) {
                if (self)
                    self->respond(sequence, std::move(response));
            });
            return;
        }
        }
    }
    updateTimers();
}

void HttpConnection::respond(quint64 sequence, HttpResponse response)
{
    if (!m_busy || sequence != m_sequence)
        return; // answered twice
    m_busy = false;
    if (!usable())
        return;
    const bool keepAlive = m_keepAlive && !response.closeConnection;
    m_socket->write(response.serialize(keepAlive));
    // Sent now rather than on the next pass of the loop.
    m_socket->flush();
    if (!keepAlive) {
        closeAfterWriting();
        return;
    }
    updateTimers();
    // What the client sent meanwhile is handled after this call has returned to its caller.
    if (m_parser.bufferedBytes() > 0 || m_socket->bytesAvailable() > 0)
        scheduleProcess();
}

void HttpConnection::written()
{
    if (m_socket->bytesToWrite() > 0)
        m_outputTimer.start(); // it moves: the client reads
    else
        m_outputTimer.stop();
    if (!m_busy && !m_closing && m_socket->bytesToWrite() <= kOutputBound
        && (m_parser.bufferedBytes() > 0 || m_socket->bytesAvailable() > 0))
        scheduleProcess();
    updateTimers();
}

void HttpConnection::updateTimers()
{
    if (m_closing) {
        m_requestTimer.stop();
        return;
    }
    const bool outputPending = m_socket->bytesToWrite() > 0;
    if (outputPending && !m_outputTimer.isActive())
        m_outputTimer.start();
    else if (!outputPending)
        m_outputTimer.stop();
    // A request is on its way while bytes of it wait in the parser and it is not ours yet.
    const bool receiving = !m_busy && m_parser.bufferedBytes() > 0 && !outputPending;
    if (receiving && !m_requestTimer.isActive())
        m_requestTimer.start();
    else if (!receiving)
        m_requestTimer.stop();
    const bool idle = !m_busy && !receiving && !outputPending && m_parser.bufferedBytes() == 0;
    if (idle && !m_idleTimer.isActive())
        m_idleTimer.start();
    else if (!idle)
        m_idleTimer.stop();
}

void HttpConnection::refuse(int status, const QByteArray& reason)
{
    if (m_closing || !usable())
        return;
    const HttpResponse response = m_refusal(m_parser.current(), status, reason);
    m_socket->write(response.serialize(false));
    drainAndClose();
}

void HttpConnection::closeAfterWriting()
{
    m_closing = true;
    updateTimers();
    m_idleTimer.setInterval(kDrainMs);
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
    updateTimers();
    m_idleTimer.setInterval(kDrainMs);
    m_idleTimer.start();
    auto shutDownWhenWritten = [this] {
        if (usable() && m_socket->bytesToWrite() == 0 && !m_halfClosed) {
            m_halfClosed = true;
            ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
        }
    };
    connect(m_socket, &QTcpSocket::bytesWritten, this, shutDownWhenWritten);
    m_socket->flush();
    shutDownWhenWritten();
    if (usable())
        m_socket->readAll();
#else
    closeAfterWriting();
#endif
}

} // namespace cv::localcloud
