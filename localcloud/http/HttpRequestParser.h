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
        Incomplete, // more bytes needed
        HeadReady,  // head parsed, body still to come (reported once per request)
        Complete,   // takeRequest() hands it over
        Failed,     // failureStatus() says why; the connection cannot be reused
    };

    HttpRequestParser();
    explicit HttpRequestParser(Limits limits);

    void append(QByteArrayView bytes);
    Status advance();

    // The head parsed so far (method, target, headers); valid from HeadReady on, and on
    // Failed when the head itself was fine (e.g. a body over the limit).
    const HttpRequest& current() const { return m_request; }
    bool expectsContinue() const;

    // After Complete: the request; the parser moves on to the next one in the buffer.
    HttpRequest takeRequest();

    int failureStatus() const { return m_failureStatus; }
    const QByteArray& failureReason() const { return m_failureReason; }
    qsizetype bufferedBytes() const { return m_buffer.size(); }

private:
    Status fail(int status, const char* reason);
    Status parseHead(qsizetype headEnd);

    Limits m_limits;
    QByteArray m_buffer;
    HttpRequest m_request;
    bool m_headParsed = false;
    qsizetype m_bodyOffset = 0;
    qsizetype m_contentLength = 0;
    qsizetype m_searchedUpTo = 0; // the head's end was looked for in the buffer up to here
    int m_failureStatus = 0;
    QByteArray m_failureReason;
};

} // namespace cv::localcloud
