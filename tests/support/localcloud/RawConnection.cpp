#include "support/localcloud/RawConnection.h"

#include <QDeadlineTimer>
#include <QHostAddress>

#include <sys/socket.h>

namespace cv::test {

RawConnection::RawConnection(quint16 port, const QHostAddress& from)
{
    m_socket.bind(from);
    m_socket.connectToHost(QHostAddress::LocalHost, port);
}

bool RawConnection::connected(int timeoutMs)
{
    return m_socket.waitForConnected(timeoutMs);
}

void RawConnection::send(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

QByteArray RawConnection::response(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const qsizetype lengthAt = m_buffer.left(headEnd).toLower().indexOf("content-length: ");
            const qsizetype length =
                lengthAt < 0 ? 0 : m_buffer.mid(lengthAt + 16, m_buffer.indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong();
            if (m_buffer.size() >= headEnd + 4 + length) {
                const QByteArray taken = m_buffer.left(headEnd + 4 + length);
                m_buffer.remove(0, taken.size());
                return taken;
            }
        }
        if (deadline.hasExpired())
            return {};
        if (m_socket.waitForReadyRead(int(qMin<qint64>(50, deadline.remainingTime()))) || m_socket.bytesAvailable() > 0)
            m_buffer += m_socket.readAll();
        else if (m_socket.state() == QAbstractSocket::UnconnectedState)
            return {};
    }
}

void RawConnection::reset()
{
    if (m_socket.socketDescriptor() >= 0) {
        const linger immediately{1, 0};
        ::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    }
    m_socket.abort();
}

bool RawConnection::closedByPeer(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() != QAbstractSocket::UnconnectedState) {
        if (deadline.hasExpired())
            return false;
        m_socket.waitForReadyRead(int(qMin<qint64>(50, deadline.remainingTime())));
        m_buffer += m_socket.readAll();
    }
    return true;
}

} // namespace cv::test
