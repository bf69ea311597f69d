/*
 * Tests the incremental HTTP/1.1 request parser. Callers `append` bytes and call `advance`, which
 * reports incomplete, headReady, complete or failed. `takeRequest` hands over a finished request
 * and leaves any later bytes buffered for the next one. Once failed, the parser stays failed, and
 * it exposes an HTTP status, a reason and the head it read.
 */
#include "http/HttpRequestParser.h"

#include <gtest/gtest.h>

using cv::localcloud::HttpRequest;
using cv::localcloud::HttpRequestParser;
using Status = HttpRequestParser::Status;

namespace {

TEST(HttpRequestParser, ReadsARequestFedOneByteAtATime)
{
    const QByteArray wire = "POST /v1/x?key=a HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                            "Content-Length: 7\r\nX-Spaced:   padded value  \r\n\r\n{\"a\":1}";
    // Content-Length 7 matches the 7 body bytes, so completion comes on the last byte. The header
    // value is trimmed of surrounding spaces, and lookup uses lowercase names.
    HttpRequestParser parser;
    int headReady = 0;
    Status status = Status::incomplete;
    for (const char byte : wire) {
        parser.append(QByteArrayView(&byte, 1));
        status = parser.advance();
        if (status == Status::headReady)
            ++headReady;
        if (status == Status::complete)
            break;
        ASSERT_NE(status, Status::failed) << parser.failureReason().constData();
    }
    ASSERT_EQ(status, Status::complete);
    // headReady is reported exactly once, when the head ends before any body byte has arrived.
    EXPECT_EQ(headReady, 1);
    const HttpRequest request = parser.takeRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/v1/x");
    EXPECT_EQ(request.query(), "key=a");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("x-spaced"), "padded value");
    EXPECT_EQ(request.body, "{\"a\":1}");
    EXPECT_EQ(parser.bufferedBytes(), 0);
}

TEST(HttpRequestParser, SplitsPipelinedRequests)
{
    HttpRequestParser parser;
    // One append holds a bodyless GET, an extra CRLF, a POST whose "hi" body is measured by
    // Content-Length 2, and the start of a third request that still lacks its blank line.
    parser.append("GET /a HTTP/1.1\r\nHost: h\r\n\r\n\r\nPOST /b HTTP/1.1\r\nContent-Length: 2\r\n\r\nhiGET /c HTTP/1.1\r\n");
    ASSERT_EQ(parser.advance(), Status::complete);
    EXPECT_EQ(parser.takeRequest().path(), "/a");
    ASSERT_EQ(parser.advance(), Status::complete); // the stray CRLF in between is skipped
    const HttpRequest second = parser.takeRequest();
    EXPECT_EQ(second.path(), "/b");
    EXPECT_EQ(second.body, "hi");
    EXPECT_EQ(parser.advance(), Status::incomplete);
    parser.append("\r\n");
    EXPECT_EQ(parser.advance(), Status::complete);
    EXPECT_EQ(parser.takeRequest().path(), "/c");
}

TEST(HttpRequestParser, KnowsWhenTheConnectionStaysOpen)
{
    // HTTP/1.1 keeps the connection open unless a Connection token, in any case and anywhere in
    // the list, is "close". HTTP/1.0 closes the connection unless the client asks for keep-alive.
    const std::pair<const char*, bool> cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nConnection: Upgrade, Close\r\n\r\n", false},
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
    };
    for (const auto& [wire, keepAlive] : cases) {
        HttpRequestParser parser;
        parser.append(wire);
        ASSERT_EQ(parser.advance(), Status::complete) << wire;
        EXPECT_EQ(parser.takeRequest().keepAlive(), keepAlive) << wire;
    }
}

TEST(HttpRequestParser, AsksForContinueOnlyWhenTheClientExpectsIt)
{
    HttpRequestParser parser;
    parser.append("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
    // The flag is already readable at headReady, before any body bytes exist.
    ASSERT_EQ(parser.advance(), Status::headReady);
    EXPECT_TRUE(parser.expectsContinue());
    EXPECT_EQ(parser.advance(), Status::incomplete);
    parser.append("abc");
    EXPECT_EQ(parser.advance(), Status::complete);

    HttpRequestParser plain;
    plain.append("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n");
    ASSERT_EQ(plain.advance(), Status::headReady);
    EXPECT_FALSE(plain.expectsContinue());
}

TEST(HttpRequestParser, RefusesMalformedAndOversizedRequests)
{
    // Expected statuses: 400 for malformed lines, names, values, folded headers and bad or
    // duplicate Content-Length values; 505 for a version other than 1.x; 411 for chunked transfer
    // encoding; 413 for an 11-byte body over the limit of 10; 431 for a fifth header over the
    // limit of 4, or a head over 256 bytes even before its end arrives. A 20-digit Content-Length
    // gets 400, not 413.
    HttpRequestParser::Limits limits;
    limits.maxHeadBytes = 256;
    limits.maxHeaders = 4;
    limits.maxBodyBytes = 10;
    const std::pair<QByteArray, int> cases[] = {
        {"GARBAGE\r\n\r\n", 400},
        {"GET /\r\n\r\n", 400},
        {"GET  / HTTP/1.1\r\n\r\n", 400},
        {"GET http://example/ HTTP/1.1\r\n\r\n", 400},
        {"G(T / HTTP/1.1\r\n\r\n", 400},
        {"GET /a\x01 HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/2.0\r\n\r\n", 505},
        {"GET / HTTX/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nNoColon\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n: empty name\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nBad Name: x\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\r\n folded\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\x7f\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\nc\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: abc\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"POST /big HTTP/1.1\r\nContent-Length: 11\r\n\r\n", 413},
        {"GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\nE: 5\r\n\r\n", 431},
        {"GET / HTTP/1.1\r\nA: " + QByteArray(300, 'x') + "\r\n\r\n", 431},
        {"GET / HTTP/1.1\r\nA: " + QByteArray(300, 'x'), 431}, // no end of head in sight
    };
    for (const auto& [wire, status] : cases) {
        HttpRequestParser parser(limits);
        parser.append(wire);
        EXPECT_EQ(parser.advance(), Status::failed) << wire.constData();
        EXPECT_EQ(parser.failureStatus(), status) << wire.constData();
        // Nothing more is read after a refusal.
        parser.append("GET / HTTP/1.1\r\n\r\n");
        EXPECT_EQ(parser.advance(), Status::failed) << wire.constData();
    }
}

TEST(HttpRequestParser, KeepsTheHeadOfARequestRefusedForItsSize)
{
    HttpRequestParser::Limits limits;
    limits.maxBodyBytes = 10;
    // After a 413 refusal, `current()` still holds the parsed head, so the refused path can be
    // reported.
    HttpRequestParser parser(limits);
    parser.append("POST /identitytoolkit.googleapis.com/v1/accounts:signUp HTTP/1.1\r\nContent-Length: 11\r\n\r\n");
    ASSERT_EQ(parser.advance(), Status::failed);
    EXPECT_EQ(parser.failureStatus(), 413);
    EXPECT_EQ(parser.current().path(), "/identitytoolkit.googleapis.com/v1/accounts:signUp");
}

TEST(HttpRequestParser, AcceptsABodyExactlyAtTheLimit)
{
    HttpRequestParser::Limits limits;
    limits.maxBodyBytes = 10;
    // The limit is inclusive: a body of exactly `maxBodyBytes` is accepted.
    HttpRequestParser parser(limits);
    parser.append("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789");
    ASSERT_EQ(parser.advance(), Status::complete);
    EXPECT_EQ(parser.takeRequest().body, "0123456789");
}

} // namespace
