#pragma once
// Keep-alive HTTP/1.1 client over TLS (plain HTTP only towards the loopback
// interface) and the one-shot GET used by the detached fetch threads.
//
// Every outcome is a HttpResponse: status 0 means the transport failed (no
// complete reply arrived) and `error` says why; any other status is the one the
// server sent, with its headers and the (decoded) body.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

// Header list in wire order; names keep the case they were sent with.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Looks a header up by name, ignoring case; nullptr when absent.
const std::string* findHttpHeader(const HttpHeaders& headers, std::string_view name);

struct HttpResponse {
    int status = 0;        // 0 when the transport failed, else the HTTP status
    std::string body;      // body bytes, already gzip-decoded when the server compressed them
    HttpHeaders headers;   // reply headers in arrival order
    std::string error;     // empty on success; a readable reason when status is 0

    // Case-insensitive header lookup; nullptr when absent.
    const std::string* header(std::string_view name) const { return findHttpHeader(headers, name); }
    // The header's value, or `fallback` when absent.
    std::string headerOr(std::string_view name, const std::string& fallback = {}) const;
};

// Decoder for "Content-Encoding: gzip" bodies. The client asks for gzip only
// once a decoder is registered (the shell does that at start-up through
// registerGzipDecoder in net/Gzip.h). Returns false on a corrupt body or
// when the decoded body would exceed `maxBytes` (the client's body cap).
using HttpBodyDecoder =
    std::function<bool(const std::uint8_t* data, std::size_t size, std::string& out, std::size_t maxBytes)>;
void setHttpGzipDecoder(HttpBodyDecoder decoder);

// Adds headers to an outgoing request. `target` is the request target as sent
// on the wire (path plus query). Called on the client's own thread right
// before each transmission, so a re-sent request is signed afresh.
using HttpSigner = std::function<void(const std::string& method, const std::string& target, HttpHeaders& headers)>;

// Called with the value of the watched server-clock header of every reply
// that carries it (see HttpClient::setServerClock).
using HttpServerClock = std::function<void(const std::string& value)>;

// Decides whether a reply to a signed request was a refusal caused by a stale
// signature (for example a clock skew); when it returns true the request is
// signed again and sent once more. The server refused the first one, so it
// did not act on it.
using HttpResignCheck = std::function<bool(const HttpResponse& reply)>;

struct HttpClientConnection;  // socket + TLS state, defined in HttpClient.cpp

class HttpClient {
public:
    static constexpr const char* kUserAgent = "QuorvaneNative/0.1";
    static constexpr std::size_t kDefaultMaxBodyBytes = 64u * 1024u * 1024u;

    // `baseUrl` is "https://host[:port][/prefix]" ("http://" only for
    // 127.0.0.1, ::1 and localhost). Paths given to get/post are appended to it.
    explicit HttpClient(std::string baseUrl);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::string& baseUrl() const { return baseUrl_; }

    // GET `path` (with its query). Idempotent: when a reused keep-alive
    // connection turns out dead it is retried once on a fresh connection.
    HttpResponse get(const std::string& path, int timeoutMs, const HttpHeaders& extraHeaders = {});

    // POST `body` to `path`. Never sent twice by a silent retry once any byte
    // of it may have reached the server.
    HttpResponse post(const std::string& path, const std::string& body, const std::string& contentType,
                      int timeoutMs, const HttpHeaders& extraHeaders = {});

    void setSigner(HttpSigner signer) { signer_ = std::move(signer); }
    // Watches the reply header `headerName` (compared without case).
    void setServerClock(std::string headerName, HttpServerClock callback);
    void setResignCheck(HttpResignCheck check) { resignCheck_ = std::move(check); }

    // Ask the server to close after each reply (used by the one-shot GET).
    void setKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }
    // Largest body accepted (after decoding); bigger replies fail with status 0.
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    // Lets another thread cut a blocking get/post short: while *flag is set
    // (nullptr = none) no request is sent, and a request already waiting to
    // connect, handshake, send or receive closes its connection within about
    // 50 ms and returns status 0 with error "abortado". Set it before calling.
    void setAbortFlag(const std::atomic<bool>* flag) { abort_ = flag; }
#define QZ_HTTP_HAS_ABORT 1

    // Closes the kept-alive connection, if any.
    void close();
    // Number of TCP connections this client has opened (diagnostics, tests).
    int connectionsOpened() const { return connectionsOpened_; }

private:
    HttpResponse request(const std::string& method, const std::string& path, const std::string* body,
                         const std::string& contentType, int timeoutMs, const HttpHeaders& extraHeaders);

    std::string baseUrl_;
    std::string scheme_, host_, prefix_;
    int port_ = 0;
    std::string urlError_;  // non-empty when baseUrl_ could not be used
    bool keepAlive_ = true;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    HttpSigner signer_;
    std::string clockHeader_;
    HttpServerClock clockCallback_;
    HttpResignCheck resignCheck_;
    const std::atomic<bool>* abort_ = nullptr;
    std::unique_ptr<HttpClientConnection> conn_;
    int connectionsOpened_ = 0;
};

// One GET of baseUrl + path on a temporary client; the connection is closed
// afterwards. Blocks the calling thread; safe from any thread.
HttpResponse httpGet(const std::string& baseUrl, const std::string& path, int timeoutSeconds);

}  // namespace qz
