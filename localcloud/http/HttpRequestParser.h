// Incremental HTTP/1.x request parser over raw bytes: request line, headers, and a body
// framed by Content-Length. Kept free of sockets so it can be fed anything.
#pragma once

#include "http/HttpRequest.h"

#include <QByteArray>
#include <QByteArrayView>

namespace cv::localcloud {

class HttpRequestParser {
public:
    struct Limits {
        qsizetype maxHeadBytes = 16 * 1024; // request line and headers
        int maxHeaders = 100;
        qsizetype maxBodyBytes = 1024 * 1024;
    };

    enum class Status {
        incomplete, // more bytes needed
        headReady,  // head parsed, body still to come (reported once per request)
        complete,   // takeRequest() hands it over
        failed,     // failureStatus() says why; the connection cannot be reused
    };

    HttpRequestParser();
    explicit HttpRequestParser(Limits limits);

    void append(QByteArrayView bytes);
    Status advance();

    // The head parsed so far (method, target, headers); valid from HeadReady on, and on
    // Failed when the head itself was fine (e.g. a body over the limit).
    const HttpRequest& current() const { return request_; }
    bool expectsContinue() const;

    // After Complete: the request; the parser moves on to the next one in the buffer.
    HttpRequest takeRequest();

    int failureStatus() const { return failureStatus_; }
    const QByteArray& failureReason() const { return failureReason_; }
    qsizetype bufferedBytes() const { return buffer_.size(); }

private:
    Status fail(int status, const char* reason);
    Status parseHead(qsizetype headEnd);

    Limits limits_;
    QByteArray buffer_;
    HttpRequest request_;
    bool headParsed_ = false;
    qsizetype bodyOffset_ = 0;
    qsizetype contentLength_ = 0;
    qsizetype searchedUpTo_ = 0; // the head's end was looked for in the buffer up to here
    int failureStatus_ = 0;
    QByteArray failureReason_;
};

} // namespace cv::localcloud
