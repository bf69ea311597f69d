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
    : QObject(parent), socket_(socket), handler_(handler), refusal_(refusal), parser_(limits), limits_(limits),
      timeouts_(timeouts), peer_(socket->peerAddress().toString())
{
    socket_->setParent(this);
    socket_->setReadBufferSize(kSocketReadBuffer);
    for (QTimer* timer : {&idleTimer_, &requestTimer_, &outputTimer_})
        timer->setSingleShot(true);
    idleTimer_.setInterval(timeouts.idleMs);
    requestTimer_.setInterval(timeouts.requestMs);
    outputTimer_.setInterval(timeouts.requestMs);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (closing_)
            socket_->abort();
        else
            closeAfterWriting();
    });
    connect(&requestTimer_, &QTimer::timeout, this,
            [this] { refuse(408, "the request did not arrive whole within the request timeout"); });
    connect(&outputTimer_, &QTimer::timeout, this, [this] { socket_->abort(); });
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    updateTimers();
    readAvailable();
}

bool HttpConnection::usable() const
{
    return socket_->isOpen() && socket_->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::readAvailable()
{
    if (!usable())
        return;
    if (draining_) {
        socket_->readAll();
        return;
    }
    if (closing_)
        return;
    // Take no more than one whole request can need; the rest waits in the socket, and
    // past its buffer the kernel's window holds the client back.
    const qint64 room = limits_.maxHeadBytes + limits_.maxBodyBytes - parser_.bufferedBytes();
    if (room > 0 && socket_->bytesAvailable() > 0)
        parser_.append(socket_->read(std::min(room, socket_->bytesAvailable())));
    process();
}

void HttpConnection::scheduleProcess()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            readAvailable();
        },
        Qt::QueuedConnection);
}

void HttpConnection::process()
{
    // One request per pass; the rest after the other connections have had theirs.
    while (!busy_ && !closing_ && socket_->bytesToWrite() <= kOutputBound) {
        switch (parser_.advance()) {
        case HttpRequestParser::Status::incomplete:
            updateTimers();
            return;
        case HttpRequestParser::Status::headReady:
            if (parser_.expectsContinue())
                socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
            break;
        case HttpRequestParser::Status::failed:
            refuse(parser_.failureStatus(), parser_.failureReason());
            return;
        case HttpRequestParser::Status::complete: {
            HttpRequest request = parser_.takeRequest();
            request.peerAddress = peer_;
            keepAlive_ = request.keepAlive();
            busy_ = true;
            updateTimers();
            const quint64 sequence = ++sequence_;
            QPointer<HttpConnection> self(this);
            handler_(std::move(request), [self, sequence](HttpResponse response) {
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
    if (!busy_ || sequence != sequence_)
        return; // answered twice
    busy_ = false;
    if (!usable())
        return;
    const bool keepAlive = keepAlive_ && !response.closeConnection;
    socket_->write(response.serialize(keepAlive));
    // Sent now rather than on the next pass of the loop.
    socket_->flush();
    if (!keepAlive) {
        closeAfterWriting();
        return;
    }
    updateTimers();
    // What the client sent meanwhile is handled after this call has returned to its caller.
    if (parser_.bufferedBytes() > 0 || socket_->bytesAvailable() > 0)
        scheduleProcess();
}

void HttpConnection::written()
{
    if (socket_->bytesToWrite() > 0)
        outputTimer_.start(); // it moves: the client reads
    else
        outputTimer_.stop();
    if (!busy_ && !closing_ && socket_->bytesToWrite() <= kOutputBound
        && (parser_.bufferedBytes() > 0 || socket_->bytesAvailable() > 0))
        scheduleProcess();
    updateTimers();
}

void HttpConnection::updateTimers()
{
    if (closing_) {
        requestTimer_.stop();
        return;
    }
    const bool outputPending = socket_->bytesToWrite() > 0;
    if (outputPending && !outputTimer_.isActive())
        outputTimer_.start();
    else if (!outputPending)
        outputTimer_.stop();
    // A request is on its way while bytes of it wait in the parser and it is not ours yet.
    const bool receiving = !busy_ && parser_.bufferedBytes() > 0 && !outputPending;
    if (receiving && !requestTimer_.isActive())
        requestTimer_.start();
    else if (!receiving)
        requestTimer_.stop();
    const bool idle = !busy_ && !receiving && !outputPending && parser_.bufferedBytes() == 0;
    if (idle && !idleTimer_.isActive())
        idleTimer_.start();
    else if (!idle)
        idleTimer_.stop();
}

void HttpConnection::refuse(int status, const QByteArray& reason)
{
    if (closing_ || !usable())
        return;
    const HttpResponse response = refusal_(parser_.current(), status, reason);
    socket_->write(response.serialize(false));
    drainAndClose();
}

void HttpConnection::closeAfterWriting()
{
    closing_ = true;
    updateTimers();
    idleTimer_.setInterval(kDrainMs);
    idleTimer_.start();
    socket_->disconnectFromHost();
}

void HttpConnection::drainAndClose()
{
#if defined(Q_OS_UNIX)
    // Closing with unread input makes the kernel send a reset, which can overtake the
    // refusal. Half-close instead once it is written, and drop input until the client goes.
    closing_ = true;
    draining_ = true;
    updateTimers();
    idleTimer_.setInterval(kDrainMs);
    idleTimer_.start();
    auto shutDownWhenWritten = [this] {
        if (usable() && socket_->bytesToWrite() == 0 && !halfClosed_) {
            halfClosed_ = true;
            ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
        }
    };
    connect(socket_, &QTcpSocket::bytesWritten, this, shutDownWhenWritten);
    socket_->flush();
    shutDownWhenWritten();
    if (usable())
        socket_->readAll();
#else
    closeAfterWriting();
#endif
}

} // namespace cv::localcloud
