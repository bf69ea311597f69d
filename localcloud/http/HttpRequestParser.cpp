/*
 * Parses HTTP/1.x requests incrementally from a buffer that grows through append. Each advance
 * reports incomplete until the blank line ending the head arrives, headReady once the head is
 * parsed but the body is short, complete once Content-Length body bytes are buffered, or failed
 * with a status and reason. takeRequest removes the request's bytes and resets the per-request
 * state, so the next advance starts on whatever followed it in the buffer. After a failure the
 * buffer is cleared, later bytes are dropped and advance keeps returning failed.
 */
#include "http/HttpRequestParser.h"

#include <algorithm>
#include <cstring>

namespace cv::localcloud {

namespace {

// The characters allowed in HTTP tokens, here the method and header names.
bool isTokenChar(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isValidTarget(QByteArrayView target)
{
    // Only targets that begin with '/' pass, so "*" and absolute URLs are refused, as are spaces,
    // control bytes, DEL and non-ASCII bytes.
    if (target.isEmpty() || target.front() != '/')
        return false;
    for (const char ch : target) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

// memmem: Qt's search sets up a skip table on every call, which costs more than the search
// over a request head.
qsizetype find(QByteArrayView haystack, QByteArrayView needle, qsizetype from = 0)
{
    if (from >= haystack.size())
        return -1;
    const void* at = ::memmem(haystack.data() + from, size_t(haystack.size() - from), needle.data(), size_t(needle.size()));
    // The pointer difference is the offset from the start of the haystack, not from `from`.
    return at ? static_cast<const char*>(at) - haystack.data() : -1;
}

bool isValidFieldValue(QByteArrayView value)
{
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        // Tab is the only control byte allowed; bytes 0x80 and above pass.
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace

HttpRequestParser::HttpRequestParser() : HttpRequestParser(Limits{}) {}

HttpRequestParser::HttpRequestParser(Limits limits) : limits_(limits) {}

void HttpRequestParser::append(QByteArrayView bytes)
{
    // Nothing is kept after a failure, since fail has cleared the buffer and no request follows.
    if (failureStatus_ == 0)
        buffer_.append(bytes);
}

HttpRequestParser::Status HttpRequestParser::fail(int status, const char* reason)
{
    failureStatus_ = status;
    failureReason_ = reason;
    buffer_.clear();
    return Status::failed;
}

bool HttpRequestParser::expectsContinue() const
{
    // True only for HTTP/1.1, and only when the trimmed value is exactly "100-continue", case
    // aside.
    return headParsed_ && request_.version == "HTTP/1.1"
           && request_.header("expect").compare("100-continue", Qt::CaseInsensitive) == 0;
}

HttpRequestParser::Status HttpRequestParser::advance()
{
    if (failureStatus_ != 0)
        return Status::failed;
    if (!headParsed_) {
        // Some clients send a stray CRLF after a body; a server may skip it.
        qsizetype skip = 0;
        // Only whole CRLF pairs before the head are dropped; searchedUpTo_ moves back by the same
        // amount so it still marks the same bytes.
        while (skip + 1 < buffer_.size() && buffer_[skip] == '\r' && buffer_[skip + 1] == '\n')
            skip += 2;
        if (skip > 0) {
            buffer_.remove(0, skip);
            searchedUpTo_ = std::max<qsizetype>(0, searchedUpTo_ - skip);
        }
        // Only what arrived since the last look can complete the head.
        const qsizetype headEnd = find(buffer_, "\r\n\r\n", std::max<qsizetype>(0, searchedUpTo_ - 3));
        searchedUpTo_ = buffer_.size();
        if (headEnd < 0) {
            if (buffer_.size() > limits_.maxHeadBytes)
                return fail(431, "request head too large");
            return Status::incomplete;
        }
        // The limit covers the head together with its four terminating bytes.
        if (headEnd + 4 > limits_.maxHeadBytes)
            return fail(431, "request head too large");
        if (parseHead(headEnd) == Status::failed)
            return Status::failed;
        headParsed_ = true;
        bodyOffset_ = headEnd + 4;
        // headReady is returned at most once per request; later calls skip the head block and only
        // compare buffered body bytes with the length.
        if (buffer_.size() - bodyOffset_ < contentLength_)
            return Status::headReady;
    }
    if (buffer_.size() - bodyOffset_ >= contentLength_)
        return Status::complete;
    return Status::incomplete;
}

HttpRequestParser::Status HttpRequestParser::parseHead(qsizetype headEnd)
{
    request_ = HttpRequest{};
    const QByteArrayView head(buffer_.constData(), headEnd);
    qsizetype lineStart = 0;
    auto nextLine = [&]() -> QByteArrayView {
        const qsizetype lineEnd = find(head, "\r\n", lineStart);
        // A line with no CRLF runs to the end of the head, and lineStart then passes the head's
        // size, which ends the header loop.
        const qsizetype end = lineEnd < 0 ? head.size() : lineEnd;
        const QByteArrayView line = head.sliced(lineStart, end - lineStart);
        lineStart = end + 2;
        return line;
    };

    const QByteArrayView requestLine = nextLine();
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    // firstSpace <= 0 refuses a missing or leading space; equal first and last spaces mean only
    // two parts. The target is everything between them, so a target with a space is refused by
    // isValidTarget.
    if (firstSpace <= 0 || lastSpace == firstSpace)
        return fail(400, "malformed request line");
    const QByteArrayView method = requestLine.first(firstSpace);
    const QByteArrayView target = requestLine.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = requestLine.sliced(lastSpace + 1);
    if (!isToken(method) || !isValidTarget(target))
        return fail(400, "malformed request line");
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        // "HTTP/2.0" gets 505, while "HTTP/11" or "FOO" is a malformed line.
        if (version.startsWith("HTTP/") && version.size() == 8)
            return fail(505, "HTTP version not supported");
        return fail(400, "malformed request line");
    }
    request_.method = method.toByteArray();
    request_.target = target.toByteArray();
    request_.version = version.toByteArray();

    bool haveLength = false;
    contentLength_ = 0;
    while (lineStart < head.size()) {
        const QByteArrayView line = nextLine();
        if (line.isEmpty())
            break;
        if (line.front() == ' ' || line.front() == '\t')
            return fail(400, "folded header line");
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon)))
            return fail(400, "malformed header line");
        const QByteArray value = line.sliced(colon + 1).toByteArray().trimmed();
        if (!isValidFieldValue(value))
            return fail(400, "malformed header value");
        // Counted before appending, so at most maxHeaders headers are kept.
        if (request_.headers.size() >= limits_.maxHeaders)
            return fail(431, "too many headers");
        const QByteArray name = line.first(colon).toByteArray().toLower();
        if (name == "transfer-encoding")
            return fail(411, "only Content-Length bodies are accepted");
        if (name == "content-length") {
            // Up to 18 digits always fits a 64-bit integer (18 nines is below 9.22e18), so
            // toLongLong cannot overflow.
            if (value.isEmpty() || value.size() > 18)
                return fail(400, "malformed Content-Length");
            for (const char c : value) {
                if (c < '0' || c > '9')
                    return fail(400, "malformed Content-Length");
            }
            const qsizetype length = value.toLongLong();
            // Repeats are compared as numbers, so "10" and "010" agree.
            if (haveLength && length != contentLength_)
                return fail(400, "conflicting Content-Length");
            haveLength = true;
            contentLength_ = length;
        }
        request_.headers.append({name, value});
    }
    // Checked only after all headers, so a later Content-Length counts too.
    if (contentLength_ > limits_.maxBodyBytes)
        return fail(413, "request body too large");
    // Any status other than failed lets advance go on; advance itself works out headReady or
    // complete.
    return Status::incomplete;
}

HttpRequest HttpRequestParser::takeRequest()
{
    HttpRequest request = std::move(request_);
    request.body = buffer_.mid(bodyOffset_, contentLength_);
    // Bytes past this request stay buffered as the start of the next pipelined request.
    buffer_.remove(0, bodyOffset_ + contentLength_);
    request_ = HttpRequest{};
    headParsed_ = false;
    bodyOffset_ = 0;
    contentLength_ = 0;
    // Reset to 0 so the next search covers every byte that remains.
    searchedUpTo_ = 0;
    return request;
}

} // namespace cv::localcloud
