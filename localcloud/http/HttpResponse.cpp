/*
 * Builds HTTP responses and turns them into wire bytes. json keeps the struct's default JSON
 * content type and html swaps in an HTML one. serialize writes the status line, a fixed set of
 * headers, the caller's extra headers and an optional close, then the body.
 */
#include "http/HttpResponse.h"

namespace cv::localcloud {

HttpResponse HttpResponse::json(int status, QByteArray body)
{
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

HttpResponse HttpResponse::html(int status, QByteArray body)
{
    HttpResponse response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.body = std::move(body);
    return response;
}

QByteArray HttpResponse::serialize(bool keepAlive) const
{
    QByteArray out;
    // Reserves room for the body plus a head, so the appends below rarely reallocate.
    out.reserve(body.size() + 256);
    // The phrase comes from reasonPhrase, so a status it lacks, such as 418, gives "HTTP/1.1 418
    // Unknown".
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    // Content-Length is always the body's byte count. A kept-alive client depends on it to find
    // where this response ends.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    // Close is announced when the caller will not keep the connection or when the response asks
    // for it, as every refusal does.
    if (!keepAlive || closeConnection)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}

// Standard phrases for the statuses the service sends; any other code yields "Unknown".
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

} // namespace cv::localcloud
