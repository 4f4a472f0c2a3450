// Response parsing: framings, keep-alive decisions and refusal of malformed replies,
// each fed both in one piece and one byte at a time.

#include <gtest/gtest.h>

#include <string>

#include "net/HttpParser.h"

namespace {

// Snapshot of the parser's final state, copied out so that it outlives the parser local to
// parse(). The order of the fields matters, because parse() fills them by position.
struct Outcome {
    bool done = false;
    bool failed = false;
    int status = 0;
    std::string body;
    bool keepAlive = false;
    std::string error;
};

// Runs one reply through a fresh parser. The default cap is 1,048,576 body bytes, and the
// oversized cases are chosen to exceed it: a length of 2,000,000, a chunk of hex 200000
// (2,097,152) and a body of 1,100,000.
Outcome parse(const std::string& wire, bool byteByByte, bool closeAtEnd, std::size_t cap = 1 << 20) {
    qz::HttpResponseParser p(cap);
    if (byteByByte) {
        for (char c : wire) {
            // Once the parser has finished or refused the reply, no further bytes are offered, as
            // feeding would go past the end of the response.
            if (p.done() || p.failed()) break;
            // Single-byte feeds split every token, including CRLF pairs and chunk sizes, so the
            // parser has to carry its state across calls.
            p.feed(&c, 1);
        }
    } else {
        p.feed(wire.data(), wire.size());
    }
    // Signals the end of the connection. It completes a body that has no declared framing, but
    // turns an unfinished length, chunk sequence or header block into a failure. It is also called
    // after an earlier failure, which must stay a failure.
    if (closeAtEnd) p.finishOnClose();
    return {p.done(), p.failed(), p.status(), p.body(), p.keepAlive(), p.error()};
}

TEST(HttpParser, ParsesFramings) {
    // Each row gives the wire bytes and the expected result. In the chunked row, size E is 14: a
    // space and "in", two CRLF pairs and "chunks." add up to 3 + 4 + 7, so line breaks inside a
    // chunk count as data. The 204 row declares 10 bytes yet must finish without any. When chunked
    // framing and a length both appear, the chunks decide the body but the connection is not kept.
    struct Case {
        const char* name;
        std::string wire;
        bool closeAtEnd;
        int status;
        std::string body;
        bool keepAlive;
    } cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde", false, 200, "abcde", true},
        {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, 200, "", true},
        {"bare LF lines", "HTTP/1.1 404 Not Found\nContent-Length: 2\n\nno", false, 404, "no", true},
        {"no reason phrase", "HTTP/1.1 500\r\nContent-Length: 1\r\n\r\nx", false, 500, "x", true},
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;name=v\r\nWiki\r\n5\r\npedia\r\n"
         "E\r\n in\r\n\r\nchunks.\r\n0\r\nX-Trailer: 1\r\n\r\n",
         false, 200, "Wikipedia in\r\n\r\nchunks.", true},
        {"upper-case chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n",
         false, 200, "0123456789", true},
        {"interim 100 first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false,
         201, "ok", true},
        {"connection close", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nhi", false, 200, "hi", false},
        {"http/1.0 default close", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi", false, 200, "hi", false},
        {"http/1.0 keep-alive", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nhi", false, 200,
         "hi", true},
        {"body until close", "HTTP/1.1 200 OK\r\n\r\nall of it", true, 200, "all of it", false},
        {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n", false, 204, "", true},
        {"not modified", "HTTP/1.1 304 Not Modified\r\n\r\n", false, 304, "", true},
        {"same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc", false, 200, "abc",
         true},
        {"chunked wins over length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", false, 200,
         "ok", false},
    };
    for (const Case& c : cases) {
        for (bool bytewise : {false, true}) {
            Outcome o = parse(c.wire, bytewise, c.closeAtEnd);
            // Names the row and the feeding mode in any failure message until the end of this
            // iteration.
            SCOPED_TRACE(std::string(c.name) + (bytewise ? " (bytewise)" : ""));
            EXPECT_TRUE(o.done) << o.error;
            EXPECT_EQ(o.status, c.status);
            EXPECT_EQ(o.body, c.body);
            EXPECT_EQ(o.keepAlive, c.keepAlive);
        }
    }
}

TEST(HttpParser, RefusesMalformedReplies) {
    // 200 short fields come to only about 2 KB and end with a proper blank line, so it is their
    // number that has to be refused, not their size.
    const std::string manyHeaders = [] {
        std::string s = "HTTP/1.1 200 OK\r\n";
        for (int i = 0; i < 200; ++i) s += "X-H" + std::to_string(i) + ": v\r\n";
        return s + "\r\n";
    }();
    // Rows without a close must fail from the bytes alone, without waiting for the connection to
    // end. The huge length and the 18-digit hex chunk size both exceed 64 bits, so they check that
    // number parsing does not wrap round to a small, acceptable value. The last rows need the
    // close: up to that point most of them are merely incomplete.
    struct Case {
        const char* name;
        std::string wire;
        bool closeAtEnd;
    } cases[] = {
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", false},
        {"http/2 status line", "HTTP/2 200 OK\r\n\r\n", false},
        {"two-digit status", "HTTP/1.1 20 OK\r\n\r\n", false},
        {"status below 100", "HTTP/1.1 099 Odd\r\n\r\n", false},
        {"switching protocols", "HTTP/1.1 101 Switching\r\n\r\n", false},
        {"header without colon", "HTTP/1.1 200 OK\r\nBroken\r\n\r\n", false},
        {"empty header name", "HTTP/1.1 200 OK\r\n: v\r\n\r\n", false},
        {"space in header name", "HTTP/1.1 200 OK\r\nBad Name: v\r\n\r\n", false},
        {"folded header", "HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n", false},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false},
        {"length with letters", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", false},
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false},
        {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", false},
        {"length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n", false},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false},
        {"overflowing chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", false},
        {"chunk over the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n200000\r\n", false},
        {"chunk without CRLF", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokXX0\r\n\r\n", false},
        {"too many headers", manyHeaders, false},
        {"endless header line", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a'), false},
        {"closed before anything", "", true},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-", true},
        {"closed in the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true},
        {"closed between chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n", true},
        {"until-close body over the cap", "HTTP/1.1 200 OK\r\n\r\n" + std::string(1100000, 'z'), true},
    };
    for (const Case& c : cases) {
        for (bool bytewise : {false, true}) {
            // Skips the byte-by-byte pass only for the 1,100,000-byte body; the 70,000-character
            // header line still runs both ways.
            if (bytewise && c.wire.size() > 100000) continue;
            Outcome o = parse(c.wire, bytewise, c.closeAtEnd);
            SCOPED_TRACE(std::string(c.name) + (bytewise ? " (bytewise)" : ""));
            EXPECT_TRUE(o.failed);
            // Done and failed exclude each other, and a failed reply must also report a reason and
            // rule out reuse of its connection.
            EXPECT_FALSE(o.done);
            EXPECT_FALSE(o.error.empty());
            EXPECT_FALSE(o.keepAlive);
        }
    }
}

TEST(HttpParser, StopsAtTheEndOfTheResponse) {
    // Two replies run together, as they could arrive in one read; the second is just a status
    // line.
    const std::string wire = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Mixed-Case: Valor\r\n\r\nokHTTP/1.1 200 OK\r\n";
    qz::HttpResponseParser p;
    std::size_t used = p.feed(wire.data(), wire.size());
    ASSERT_TRUE(p.done());
    // The return value counts the bytes consumed, which lets a caller find where the next reply
    // starts. Headers and blank line take 59 bytes and the body 2, so 61 of the 78 bytes are used.
    EXPECT_EQ(used, wire.find("okHTTP") + 2);
    EXPECT_EQ(p.body(), "ok");
    // Lookup ignores case, and the value comes back without the space after the colon.
    const std::string* h = qz::findHttpHeader(p.headers(), "x-mixed-CASE");
    // Fatal on purpose: the next check dereferences the pointer, which is null when no header
    // matches.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(*h, "Valor");
    EXPECT_EQ(qz::findHttpHeader(p.headers(), "X-Missing"), nullptr);
}

}  // namespace
