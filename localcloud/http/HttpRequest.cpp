/*
 * Reads headers, path, query and connection persistence out of a parsed request.
 */
#include "http/HttpRequest.h"

namespace cv::localcloud {

namespace {

// Splits a comma-separated header into parts and compares each trimmed part without regard to
// case, so "Keep-Alive, Upgrade" holds "keep-alive".
bool hasToken(const QByteArray& headerValue, QByteArrayView token)
{
    for (const QByteArray& part : headerValue.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QByteArray HttpRequest::header(QByteArrayView lowerName) const
{
    // Names are compared exactly and the first match wins, so callers must pass the name in lower
    // case.
    for (const auto& [name, value] : headers) {
        if (name == lowerName)
            return value;
    }
    return {};
}

QByteArray HttpRequest::path() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray HttpRequest::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("connection");
    if (version == "HTTP/1.0")
        return hasToken(connection, "keep-alive");
    return !hasToken(connection, "close");
}

} // namespace cv::localcloud
