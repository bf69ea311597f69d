// One plain TCP connection to the service for tests that frame HTTP themselves: pipelined
// requests, broken framing, slow or vanishing clients.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace cv::test {

class RawConnection {
public:
    // From 127.0.0.1, or from another loopback address of the test's choosing (127.0.0.2, ...),
    // so that the service sees another client.
    explicit RawConnection(quint16 port, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost));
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
    QTcpSocket socket_;
    QByteArray buffer_;
};

} // namespace cv::test
