// One plain TCP connection to the service for tests that frame HTTP themselves: pipelined
// requests, broken framing, slow or vanishing clients.
#pragma once

#include <QByteArray>
#include <QTcpSocket>

namespace cv::test {

class RawConnection {
public:
    explicit RawConnection(quint16 port);
    bool connected(int timeoutMs = 5000);
    void send(const QByteArray& bytes);
    // The next response (head and Content-Length body); empty when none came in time.
    QByteArray response(int timeoutMs = 5000);
    // True once the service has closed the connection (what it sent before is kept for
    // response()).
    bool closedByPeer(int timeoutMs = 5000);
    // Resets the connection from this side: the service sees a reset, not an orderly close.
    void reset();

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

} // namespace cv::test
