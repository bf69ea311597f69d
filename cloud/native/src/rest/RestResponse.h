#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

namespace cv::cloud::native {

// What came back for a RestRequest: an HTTP answer, or none at all (refused, timed
// out, TLS failure, a URL the transport will not use).
struct RestResponse {
    // 0 when there was no HTTP answer.
    int httpStatus = 0;
    QByteArray body;
    // The body as ordered JSON; invalid when it is not JSON.
    QCborValue json;
    // Why there was no answer, for messages.
    QString failure;
    bool timedOut = false;

    bool answered() const { return httpStatus != 0; }
    bool ok() const { return httpStatus >= 200 && httpStatus < 300; }
    // The body's {"error": {...}} member, empty when there is none.
    QCborMap errorObject() const;
};

} // namespace cv::cloud::native
