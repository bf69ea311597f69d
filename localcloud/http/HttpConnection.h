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
    HttpConnection(QTcpSocket* socket, const HttpHandler& handler, const HttpRefusal& refusal,
                   HttpRequestParser::Limits limits, HttpServer::Timeouts timeouts, QObject* parent = nullptr);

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

    QTcpSocket* m_socket;
    const HttpHandler& m_handler;
    const HttpRefusal& m_refusal;
    HttpRequestParser m_parser;
    HttpRequestParser::Limits m_limits;
    HttpServer::Timeouts m_timeouts;
    QTimer m_idleTimer;    // nothing to do: close
    QTimer m_requestTimer; // a request begun but not complete: refuse with 408
    QTimer m_outputTimer;  // answers unsent and the client reads none of them: drop
    QString m_peer;
    quint64 m_sequence = 0;
    bool m_busy = false;
    bool m_scheduled = false;
    bool m_keepAlive = true;
    bool m_closing = false;
    bool m_draining = false;
    bool m_halfClosed = false;
};

} // namespace cv::localcloud
