// Feeds arbitrary bytes to the HTTP request parser in uneven pieces, as a socket would.
#include "http/HttpRequestParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using cv::localcloud::HttpRequestParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HttpRequestParser::Limits limits;
    limits.maxBodyBytes = 64 * 1024;
    HttpRequestParser parser(limits);
    // The first byte chooses the piece size, so framing across reads is explored too.
    const size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t offset = size > 0 ? 1 : 0;
    int requests = 0;
    while (offset < size) {
        const size_t length = std::min(piece, size - offset);
        parser.append(QByteArrayView(bytes + offset, static_cast<qsizetype>(length)));
        offset += length;
        for (;;) {
            const HttpRequestParser::Status status = parser.advance();
            if (status == HttpRequestParser::Status::complete) {
                const auto request = parser.takeRequest();
                if (request.body.size() > limits.maxBodyBytes)
                    std::abort();
                ++requests;
                continue;
            }
            if (status == HttpRequestParser::Status::failed) {
                const int code = parser.failureStatus();
                if (code < 400 || code > 599)
                    std::abort();
                return 0;
            }
            break;
        }
    }
    return requests >= 0 ? 0 : 1;
}
