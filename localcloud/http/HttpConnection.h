// One client connection: feeds the parser, hands complete requests to the handler one at
// a time (answers go out in request order) and writes the answers.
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
                   HttpRequestParser::Limits limits, int idleTimeoutMs, QObject* parent = nullptr);

private:
    void readAvailable();
    void process();
    void respond(quint64 sequence, HttpResponse response);
    void closeAfterWriting();
    void drainAndClose();

    QTcpSocket* m_socket;
    const HttpHandler& m_handler;
    const HttpRefusal& m_refusal;
    HttpRequestParser m_parser;
    QTimer m_idleTimer;
    quint64 m_sequence = 0;
    bool m_busy = false;
    bool m_keepAlive = true;
    bool m_closing = false;
    bool m_draining = false;
    bool m_halfClosed = false;
};

} // namespace cv::localcloud
