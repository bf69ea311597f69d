// One client connection: feeds the parser, hands complete requests to the handler one at
// a time (answers go out in request order) and writes the answers. Every wait has a
// bound: a request must arrive whole within the request timeout, an idle connection is
// closed after the idle timeout, and a client that stops reading its answers is dropped.
// It reads no further requests while its unsent output is above a bound, and handles one
// request per pass of the event loop so that other connections get their turn.
#pragma once

#include "http/HttpRequestParser.h"
#include "http/HttpServer.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace cv::localcloud {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, const HttpHandler& handler, const HttpRefusal& refusal, HttpRequestParser::Limits limits,
                   HttpServer::Timeouts timeouts, QObject* parent = nullptr);

    // Unsent answer bytes past which no further request is read.
    static constexpr qint64 kOutputBound = 256 * 1024;

private:
    void readAvailable();
    void process();
    void scheduleProcess();
    void respond(quint64 sequence, HttpResponse response);
    void written();
    void refuse(int status, const QByteArray& reason);
    void closeAfterWriting();
    void drainAndClose();
    void updateTimers();
    bool usable() const;

    QTcpSocket* socket_;
    const HttpHandler& handler_;
    const HttpRefusal& refusal_;
    HttpRequestParser parser_;
    HttpRequestParser::Limits limits_;
    HttpServer::Timeouts timeouts_;
    QTimer idleTimer_;    // nothing to do: close
    QTimer requestTimer_; // a request begun but not complete: refuse with 408
    QTimer outputTimer_;  // answers unsent and the client reads none of them: drop
    QString peer_;
    quint64 sequence_ = 0;
    bool busy_ = false;
    bool scheduled_ = false;
    bool keepAlive_ = true;
    bool closing_ = false;
    bool draining_ = false;
    bool halfClosed_ = false;
};

} // namespace cv::localcloud
