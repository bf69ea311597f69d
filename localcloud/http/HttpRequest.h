// One HTTP/1.x request as the parser hands it over.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace cv::localcloud {

struct HttpRequest {
    QByteArray method;
    QByteArray target;                            // as sent: path, then '?' and the query
    QByteArray version;                           // "HTTP/1.1" or "HTTP/1.0"
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, values trimmed
    QByteArray body;
    QString peerAddress; // the client's address, e.g. "127.0.0.1"

    // The first header of that (lower-case) name, or empty.
    QByteArray header(QByteArrayView lowerName) const;
    QByteArray path() const;  // still percent-encoded
    QByteArray query() const; // without the '?'
    // HTTP/1.1 keeps the connection unless "Connection: close"; 1.0 only on "keep-alive".
    bool keepAlive() const;
};

} // namespace cv::localcloud
