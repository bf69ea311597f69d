// An HTTP server on 127.0.0.1 whose answers the test writes: raw bytes as they go on the
// wire, a connection closed without an answer, or a connection reset. One request per
// connection; every written answer closes it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace cv::test {

class ScriptedHttpServer final : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path; // without the query
        QByteArray body;
    };

    struct Answer {
        enum class Kind { bytes, close, reset };
        Kind kind = Kind::close;
        QByteArray bytes;

        // A whole HTTP/1.1 response with a Content-Length, closing the connection.
        static Answer http(int status, const QByteArray& reason, const QByteArray& body,
                           const QByteArray& contentType = "application/json; charset=UTF-8");
        // The request is read, then the connection is closed without a word.
        static Answer close() { return Answer{Kind::close, {}}; }
        // The request is read, then the connection is reset (RST).
        static Answer reset() { return Answer{Kind::reset, {}}; }
    };

    using Script = std::function<Answer(const Request&)>;

    explicit ScriptedHttpServer(QObject* parent = nullptr);

    void setScript(Script script) { script_ = std::move(script); }
    QString hostAndPort() const;

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer server_;
    Script script_;
};

} // namespace cv::test
