/*
 * A TCP client that sends raw bytes to the local service and reads HTTP responses by hand. It
 * binds to a chosen local address before connecting to the loopback port. Unread bytes are kept in
 * buffer_, so several responses that arrive together can be taken one at a time. It can also close
 * with a reset and check that the peer closed.
 */
#include "support/localcloud/RawConnection.h"

#include <QDeadlineTimer>
#include <QHostAddress>

#include <sys/socket.h>

namespace cv::test {

RawConnection::RawConnection(quint16 port, const QHostAddress& from)
{
    // Binding first sets the source address that the service sees.
    socket_.bind(from);
    socket_.connectToHost(QHostAddress::LocalHost, port);
}

bool RawConnection::connected(int timeoutMs)
{
    return socket_.waitForConnected(timeoutMs);
}

void RawConnection::send(const QByteArray& bytes)
{
    socket_.write(bytes);
    socket_.flush();
}

QByteArray RawConnection::response(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            // The Content-Length header is found case-insensitively. Without one the body is taken
            // as empty, so a chunked body is not collected.
            const qsizetype lengthAt = buffer_.left(headEnd).toLower().indexOf("content-length: ");
            const qsizetype length =
                lengthAt < 0 ? 0 : buffer_.mid(lengthAt + 16, buffer_.indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong();
            // Only a whole response is returned. For example, headEnd 40 and length 10 need 54
            // bytes; any extra bytes stay in buffer_ for the next call.
            if (buffer_.size() >= headEnd + 4 + length) {
                const QByteArray taken = buffer_.left(headEnd + 4 + length);
                buffer_.remove(0, taken.size());
                return taken;
            }
        }
        if (deadline.hasExpired())
            return {};
        // Polls in steps of at most 50 ms. A socket closed with no complete response gives an
        // empty result.
        if (socket_.waitForReadyRead(int(qMin<qint64>(50, deadline.remainingTime()))) || socket_.bytesAvailable() > 0)
            buffer_ += socket_.readAll();
        else if (socket_.state() == QAbstractSocket::UnconnectedState)
            return {};
    }
}

void RawConnection::reset()
{
    if (socket_.socketDescriptor() >= 0) {
        // SO_LINGER on with a zero timeout makes the close send an RST instead of a FIN.
        const linger immediately{1, 0};
        ::setsockopt(int(socket_.socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    }
    socket_.abort();
}

bool RawConnection::closedByPeer(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (socket_.state() != QAbstractSocket::UnconnectedState) {
        if (deadline.hasExpired())
            return false;
        // Bytes that arrive while waiting are kept in buffer_ for response().
        socket_.waitForReadyRead(int(qMin<qint64>(50, deadline.remainingTime())));
        buffer_ += socket_.readAll();
    }
    return true;
}

} // namespace cv::test
