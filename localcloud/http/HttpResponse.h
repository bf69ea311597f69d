// One HTTP response, written out by the connection.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace cv::localcloud {

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=UTF-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool closeConnection = false;

    static HttpResponse json(int status, QByteArray body);
    static HttpResponse html(int status, QByteArray body);

    // Status line, headers and body. `keepAlive` false adds "Connection: close".
    QByteArray serialize(bool keepAlive) const;
};

const char* reasonPhrase(int status);

} // namespace cv::localcloud
