/*
 * Serves HTTP on the loopback interface with replies chosen by script_. Each connection buffers
 * bytes until the header block and the body announced by Content-Length have both arrived. It then
 * parses the method, the path without its query and the body, and hands that request to the
 * script. The Answer sends bytes and closes, just closes, or resets the connection; with no script
 * set, the server closes.
 */
#include "ScriptedHttpServer.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <memory>

namespace cv::test {

ScriptedHttpServer::Answer ScriptedHttpServer::Answer::http(int status, const QByteArray& reason, const QByteArray& body,
                                                            const QByteArray& contentType)
{
    // For example, http(404, "Not Found", "x", "") produces "HTTP/1.1 404 Not
    // Found\r\nContent-Length: 1\r\nConnection: close\r\n\r\nx". "Connection: close" matches the
    // disconnect that answer makes after writing.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!contentType.isEmpty())
        bytes += "Content-Type: " + contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return Answer{Kind::bytes, bytes};
}

ScriptedHttpServer::ScriptedHttpServer(QObject* parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, and hostAndPort reports it.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

QString ScriptedHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

void ScriptedHttpServer::serve(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The buffer is shared with the lambda, so it lives as long as the connection and collects
    // partial reads.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        received->append(socket->readAll());
        const qsizetype headEnd = received->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = received->left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        qsizetype length = 0;
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            // The header name is matched case-insensitively. When the header is missing, the
            // length stays 0.
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // The extra 4 skips the blank-line separator. For example, with headEnd 50 and length 10,
        // nothing is parsed until 64 bytes have arrived.
        if (received->size() < headEnd + 4 + length)
            return;
        Request request;
        request.method = requestLine.value(0);
        request.path = requestLine.value(1).split('?').value(0);
        request.body = received->mid(headEnd + 4, length);
        received->clear();
        answer(socket, request);
    });
}

void ScriptedHttpServer::answer(QTcpSocket* socket, const Request& request)
{
    const Answer reply = script_ ? script_(request) : Answer::close();
    switch (reply.kind) {
    case Answer::Kind::bytes:
        socket->write(reply.bytes);
        socket->disconnectFromHost();
        return;
    case Answer::Kind::close:
        socket->disconnectFromHost();
        return;
    case Answer::Kind::reset: {
        // Lingering for no time turns the close into a reset.
        const linger immediately{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
        socket->abort();
        socket->deleteLater();
        return;
    }
    }
}

} // namespace cv::test
