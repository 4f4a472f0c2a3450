#pragma once
// Incremental parser of one HTTP/1.x response: status line, headers, and a
// body framed by Content-Length, chunked transfer coding or the connection's
// end. Hostile input is bounded: header lines, header count, chunk sizes and
// the body size all have caps, and anything malformed ends in failed().

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/HttpClient.h"

namespace qz {

class HttpResponseParser {
public:
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr std::size_t kMaxHeaderCount = 128;

    // `headRequest`: the reply to a HEAD carries no body whatever it announces.
    explicit HttpResponseParser(std::size_t maxBodyBytes = HttpClient::kDefaultMaxBodyBytes, bool headRequest = false);

    // Consumes bytes and returns how many were used. It stops at the end of
    // the response: bytes left over belong to nothing we asked for.
    std::size_t feed(const char* data, std::size_t size);
    // The peer closed the connection: ends a body framed by the close, fails
    // any other unfinished response. `orderly` false: the stream ended without
    // the transport's own end mark (over TLS, the close alert), so nothing
    // tells a whole body framed by the close from a cut one and it fails too.
    void finishOnClose(bool orderly = true);

    bool done() const { return state_ == State::Done; }
    bool failed() const { return state_ == State::Error; }
    // Any byte of a response has arrived.
    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    int status() const { return status_; }
    const HttpHeaders& headers() const { return headers_; }
    std::string& body() { return body_; }
    // The connection may carry another request after this response.
    bool keepAlive() const { return keepAlive_; }

private:
    enum class State { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailers, UntilClose, Done, Error };

    bool takeLine(const char* data, std::size_t size, std::size_t& used, std::string& line);
    void fail(std::string why);
    void onStatusLine(const std::string& line);
    void onHeaderLine(const std::string& line);
    void onHeadersEnd();
    void onChunkSizeLine(const std::string& line);
    bool appendBody(const char* data, std::size_t size);

    State state_ = State::StatusLine;
    std::size_t maxBody_;
    bool head_;
    bool started_ = false;
    std::string error_;
    std::string line_;
    std::size_t headerBytes_ = 0;
    int status_ = 0;
    bool http11_ = true;
    bool keepAlive_ = true;
    HttpHeaders headers_;
    std::string body_;
    std::uint64_t remaining_ = 0;  // body or chunk bytes still expected
};

}  // namespace qz
