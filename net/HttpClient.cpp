/*
 * Sends HTTP/1.1 requests over a plain socket or TLS and keeps the connection for the next request
 * when both sides allow it. The constructor splits the base URL once and stores a problem in
 * urlError_, which request() returns before it connects. get and post both run through the loop in
 * request(): build and sign the headers, reuse or open a connection, send, parse, decompress. The
 * loop goes round again only for a dead kept-alive connection or a refused signature, and one
 * deadline covers all passes. The gzip decoder is shared by all clients under a mutex; it has to
 * be registered before a request starts for that request to ask for compression.
 */
#include "net/HttpClient.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "net/AsciiCase.h"
#include "net/HttpParser.h"
#include "net/Socket.h"
#include "net/Tls.h"

namespace qz {

namespace {

std::mutex gDecoderMutex;
HttpBodyDecoder gGzipDecoder;

// Returns a copy made under the lock, so decoding runs without holding it and a later replacement
// does not disturb a request under way.
HttpBodyDecoder gzipDecoder() {
    std::lock_guard<std::mutex> lock(gDecoderMutex);
    return gGzipDecoder;
}

bool isLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || asciiLower(host) == "localhost";
}

// Looks for CR, LF and NUL only. A CR or LF inside a value would end its line and let the rest be
// read as another header.
bool hasControlChars(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

HttpResponse failure(std::string why) {
    HttpResponse r;
    r.error = std::move(why);
    return r;
}

constexpr const char* kAbortedError = "abortado";

}  // namespace

// An empty decoder switches compression off: requests that start afterwards no longer offer gzip.
void setHttpGzipDecoder(HttpBodyDecoder decoder) {
    std::lock_guard<std::mutex> lock(gDecoderMutex);
    gGzipDecoder = std::move(decoder);
}

std::string HttpResponse::headerOr(std::string_view name, const std::string& fallback) const {
    const std::string* v = header(name);
    return v ? *v : fallback;
}

// One open connection: the socket and, for https, its TLS session.
struct HttpClientConnection {
    // A connection idle longer than this may have been forgotten by the
    // server or a middlebox without any sign; a fresh one is cheaper than a
    // request lost in the void.
    static constexpr std::chrono::seconds kMaxIdle{30};

    // Declared before tls so that it is destroyed after it: the TLS session runs over this socket.
    Socket socket;
    std::unique_ptr<TlsSession> tls;
    std::chrono::steady_clock::time_point lastUsed = std::chrono::steady_clock::now();

    long send(const char* data, std::size_t size, Deadline deadline) {
        return tls ? tls->send(data, size, deadline) : socket.send(data, size, deadline);
    }
    long recv(char* data, std::size_t size, Deadline deadline) {
        return tls ? tls->recv(data, size, deadline) : socket.recv(data, size, deadline);
    }
    // The TLS reason comes first; the socket's is used when there is no session or the session has
    // nothing to say.
    std::string lastError() const {
        std::string e = tls ? tls->lastError() : std::string();
        return e.empty() ? socket.lastError() : e;
    }
    // An idle kept-alive connection that has anything to read was closed by
    // the server (or is out of step); it must not carry a request.
    bool isStale() const {
        // The TLS layer may hold bytes already taken off the socket, which a socket check alone
        // would miss. A silent connection is usable after 29 s and stale after 31 s.
        return !socket.isOpen() || std::chrono::steady_clock::now() - lastUsed > kMaxIdle || socket.isReadableWhileIdle() || (tls && tls->pendingBytes() > 0);
    }
    // Runs before the members are destroyed, so the session and its socket still exist when the
    // close alert is sent.
    ~HttpClientConnection() {
        if (tls) tls->closeNotify();
    }
};

HttpClient::HttpClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    std::string rest;
    if (baseUrl_.rfind("https://", 0) == 0) {
        scheme_ = "https";
        rest = baseUrl_.substr(8);
    } else if (baseUrl_.rfind("http://", 0) == 0) {
        scheme_ = "http";
        rest = baseUrl_.substr(7);
    } else {
        urlError_ = "endereço inválido (esperado https://): " + baseUrl_;
        return;
    }
    // Also stops at "?" and "#", so a query or fragment straight after the host lands in prefix_
    // and is refused below for not starting with "/".
    std::size_t slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    prefix_ = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (!prefix_.empty() && prefix_[0] != '/') {
        urlError_ = "endereço inválido: " + baseUrl_;
        return;
    }
    while (!prefix_.empty() && prefix_.back() == '/') prefix_.pop_back();
    // The whole URL is checked, because both host and prefix end up in the request's header lines.
    if (authority.find('@') != std::string::npos || hasControlChars(baseUrl_) ||
        baseUrl_.find(' ') != std::string::npos) {
        urlError_ = "endereço inválido: " + baseUrl_;
        return;
    }
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos) {
            urlError_ = "endereço inválido: " + baseUrl_;
            return;
        }
        host_ = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                urlError_ = "endereço inválido: " + baseUrl_;
                return;
            }
            portText = authority.substr(close + 2);
        }
    } else {
        // An IPv6 address without brackets is cut at its first colon: "::1" leaves ":1" as the
        // port, which is refused.
        std::size_t colon = authority.find(':');
        host_ = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    port_ = scheme_ == "https" ? 443 : 80;
    if (!portText.empty()) {
        // The length is tested first, so std::stoi sees at most 99999 and cannot overflow. An
        // empty port, as in "host:", keeps the default.
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), ::isdigit) ||
            std::stoi(portText) < 1 || std::stoi(portText) > 65535) {
            urlError_ = "porta inválida em " + baseUrl_;
            return;
        }
        port_ = std::stoi(portText);
    }
    if (host_.empty()) {
        urlError_ = "endereço sem host: " + baseUrl_;
        return;
    }
    // Plain HTTP carries no protection at all: it is only good for a server
    // on this machine (local development and tests), never across a network.
    if (scheme_ == "http" && !isLoopbackHost(host_))
        urlError_ = "http sem TLS só é aceito para 127.0.0.1 ou localhost: " + baseUrl_;
}

HttpClient::~HttpClient() = default;

void HttpClient::setServerClock(std::string headerName, HttpServerClock callback) {
    clockHeader_ = std::move(headerName);
    clockCallback_ = std::move(callback);
}

void HttpClient::close() { conn_.reset(); }

HttpResponse HttpClient::get(const std::string& path, int timeoutMs, const HttpHeaders& extraHeaders) {
    // The null body means no Content-Type or Content-Length is sent; a POST with an empty body
    // still sends a length of 0.
    return request("GET", path, nullptr, std::string(), timeoutMs, extraHeaders);
}

HttpResponse HttpClient::post(const std::string& path, const std::string& body, const std::string& contentType,
                              int timeoutMs, const HttpHeaders& extraHeaders) {
    return request("POST", path, &body, contentType, timeoutMs, extraHeaders);
}

HttpResponse HttpClient::request(const std::string& method, const std::string& path, const std::string* body,
                                 const std::string& contentType, int timeoutMs, const HttpHeaders& extraHeaders) {
    if (!urlError_.empty()) return failure(urlError_);
    if (hasControlChars(path) || path.find(' ') != std::string::npos)
        return failure("caminho inválido na requisição: " + path);
    // A colon in a name would move the point where the name ends and the value begins.
    for (const auto& [k, v] : extraHeaders)
        if (k.empty() || hasControlChars(k) || hasControlChars(v) || k.find(':') != std::string::npos)
            return failure("cabeçalho inválido na requisição: " + k);
    if (hasControlChars(contentType)) return failure("Content-Type inválido");

    // Fixed once, outside the loop: with a 15000 ms timeout, a retry after 4000 ms has 11000 left.
    // Zero or a negative timeout becomes 1 ms.
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(1, timeoutMs));
    // Exactly one slash is added when the path lacks it: prefix "/x" and path "api/poll" give
    // "/x/api/poll".
    const std::string target = prefix_ + (path.empty() || path[0] != '/' ? "/" : "") + path;
    const bool idempotent = method == "GET";
    // One copy serves the whole request, so what is offered to the server and what can be decoded
    // stay in step.
    const HttpBodyDecoder decoder = gzipDecoder();
    const bool defaultPort = (scheme_ == "https" && port_ == 443) || (scheme_ == "http" && port_ == 80);
    // Puts back the brackets the constructor removed: "::1" on port 8443 becomes "[::1]:8443". The
    // scheme's default port is left out.
    const std::string hostHeader =
        (host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_) + (defaultPort ? "" : ":" + std::to_string(port_));

    bool retried = false;   // one silent retry on a dead kept-alive connection
    bool resigned = false;  // one re-send after a refused signature
    const auto aborted = [this] { return abort_ && abort_->load(); };
    for (;;) {
        if (aborted()) {
            conn_.reset();
            return failure(kAbortedError);
        }
        // Rebuilt on each pass; otherwise a second pass would stack a new signature on top of the
        // old one.
        HttpHeaders headers;
        headers.emplace_back("Host", hostHeader);
        headers.emplace_back("User-Agent", kUserAgent);
        headers.emplace_back("Accept", "*/*");
        if (decoder) headers.emplace_back("Accept-Encoding", "gzip");
        headers.emplace_back("Connection", keepAlive_ ? "keep-alive" : "close");
        if (body) {
            headers.emplace_back("Content-Type", contentType.empty() ? "application/octet-stream" : contentType);
            headers.emplace_back("Content-Length", std::to_string(body->size()));
        }
        headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
        // Runs last so that it sees the other headers. What it adds is checked only in the loop
        // below.
        if (signer_) signer_(method, target, headers);

        std::string wire = method + " " + target + " HTTP/1.1\r\n";
        for (const auto& [k, v] : headers) {
            if (hasControlChars(k) || hasControlChars(v)) return failure("cabeçalho inválido na requisição: " + k);
            wire += k + ": " + v + "\r\n";
        }
        wire += "\r\n";
        if (body) wire += *body;

        if (conn_ && conn_->isStale()) conn_.reset();  // nothing was sent on it yet
        // Remembered because only a reused connection can have died while idle; a failure on a
        // fresh one is not retried.
        const bool reused = conn_ != nullptr;
        if (!conn_) {
            auto fresh = std::make_unique<HttpClientConnection>();
            std::string error;
            // Set before connecting so that the flag can interrupt the connect and the handshake.
            // Until both succeed the connection belongs to this local pointer, and a failure
            // leaves conn_ empty.
            fresh->socket.setAbortFlag(abort_);
            if (!fresh->socket.connect(host_, port_, deadline, error))
                return failure(aborted() ? kAbortedError : error);
            ++connectionsOpened_;
            if (scheme_ == "https") {
                fresh->tls = std::make_unique<TlsSession>();
                if (!fresh->tls->handshake(fresh->socket, host_, port_, deadline, error)) {
                    // Dropped first so that the connection's destructor sends no close alert on a
                    // session that was never set up.
                    fresh->tls.reset();
                    return failure(aborted() ? kAbortedError : error);
                }
            }
            conn_ = std::move(fresh);
        }
        // A reused connection still holds the flag from its last request, which setAbortFlag may
        // have replaced since.
        conn_->socket.setAbortFlag(abort_);
        if (aborted()) {  // set while connecting: the request must not leave
            conn_.reset();
            return failure(kAbortedError);
        }

        // Send the whole request.
        std::size_t sent = 0;
        // Keeps the last send result, which tells a timeout, an abort and a failure apart after
        // the loop.
        long n = 0;
        while (sent < wire.size()) {
            n = conn_->send(wire.data() + sent, wire.size() - sent, deadline);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        if (sent < wire.size() && (n == Socket::kAborted || aborted())) {
            conn_.reset();
            return failure(kAbortedError);
        }
        if (sent < wire.size()) {
            // The reason has to be read before the reset below destroys the connection.
            std::string why = n == Socket::kTimeout ? "tempo esgotado ao enviar a requisição"
                                                    : "falha ao enviar a requisição: " + conn_->lastError();
            conn_.reset();
            // A server that closed an idle connection: resend on a fresh one
            // only when it cannot have seen any of this request, or for a GET.
            if (reused && !retried && n != Socket::kTimeout && (sent == 0 || idempotent)) {
                retried = true;
                continue;
            }
            return failure(why);
        }

        // Read the response.
        HttpResponseParser parser(maxBodyBytes_, method == "HEAD");
        char buf[16384];
        bool timedOut = false;
        bool abortedWait = false;
        bool closed = false;     // the connection cannot carry another request
        bool peerClosed = false; // the server ended the stream before the reply was whole
        std::string readError;
        while (!parser.done() && !parser.failed()) {
            long got = conn_->recv(buf, sizeof buf, deadline);
            if (got == Socket::kTimeout) {
                timedOut = true;
                break;
            }
            if (got == Socket::kAborted) {
                abortedWait = true;
                break;
            }
            if (got <= 0) {
                if (got < 0) readError = conn_->lastError();
                closed = true;
                // A body framed by the connection's end is complete now, but
                // over TLS only when the server ended it with the close alert.
                if (got == 0) parser.finishOnClose(!conn_->tls || conn_->tls->closedByAlert());
                // Stays false when the close itself completed the body, as it does for a reply
                // without a stated length.
                peerClosed = !parser.done();
                break;
            }
            std::size_t used = parser.feed(buf, static_cast<std::size_t>(got));
            // Bytes beyond the response mean the stream is out of step.
            if (parser.done() && used < static_cast<std::size_t>(got)) closed = true;
        }
        if (abortedWait) {
            // The reply may still be on its way; on a kept connection it would be taken for the
            // answer to the next request.
            conn_.reset();
            return failure(kAbortedError);
        }
        if (timedOut) {
            conn_.reset();
            // Never repeated: the server may still be working on it.
            return failure("tempo esgotado aguardando a resposta de " + host_);
        }
        if (!parser.done()) {
            const bool nothingArrived = !parser.started();
            std::string why;
            // Neither a close nor a read error ended the loop, so the parser itself rejected the
            // bytes.
            if (!peerClosed) {
                why = "resposta HTTP inválida de " + host_ + ": " + parser.error();
                SDL_Log("REDE: %s", why.c_str());
            } else if (!readError.empty()) {
                why = "conexão perdida com " + host_ + ": " + readError;
            } else if (!parser.error().empty()) {
                why = parser.error();
            } else {
                why = nothingArrived ? "conexão encerrada pelo servidor sem resposta"
                                     : "conexão encerrada pelo servidor no meio da resposta";
            }
            conn_.reset();
            // A POST is not repeated here: it was sent in full, so the server may have acted on it
            // although no reply came.
            if (reused && !retried && nothingArrived && idempotent) {
                retried = true;
                continue;
            }
            return failure(why);
        }
        // Decided before the body is decoded, so a bad gzip body does not cost a healthy
        // connection: the reply has been read to its end.
        if (closed || !parser.keepAlive() || !keepAlive_) conn_.reset();
        else conn_->lastUsed = std::chrono::steady_clock::now();

        HttpResponse response;
        response.status = parser.status();
        response.headers = parser.headers();
        response.body = std::move(parser.body());

        if (const std::string* enc = response.header("Content-Encoding")) {
            // Only a single coding is understood; a list such as "gzip, br" matches neither branch
            // and fails as unsupported.
            std::string coding = asciiLower(*enc);
            if (coding == "gzip" || coding == "x-gzip") {
                std::string decoded;
                if (!decoder) return failure("resposta compactada sem decodificador gzip");
                // maxBodyBytes_ is applied twice, to the bytes received by the parser and again to
                // the decoded size, so a small body cannot expand past it.
                if (!decoder(reinterpret_cast<const std::uint8_t*>(response.body.data()), response.body.size(), decoded,
                             maxBodyBytes_)) {
                    std::string why = "corpo gzip inválido ou maior que o limite de " + std::to_string(maxBodyBytes_) +
                                      " bytes na resposta de " + host_ + target;
                    SDL_Log("REDE: %s", why.c_str());
                    return failure(why);
                }
                response.body.swap(decoded);
            } else if (!coding.empty() && coding != "identity") {
                return failure("codificação de resposta não suportada: " + *enc);
            }
        }

        // Comes before the signature check, so the callback has already seen the refused reply's
        // clock when the signer runs again.
        if (clockCallback_ && !clockHeader_.empty())
            if (const std::string* clock = response.header(clockHeader_)) clockCallback_(*clock);

        // Applies to a POST as well, whose body is sent again. A second refusal is returned to the
        // caller as it is.
        if (signer_ && resignCheck_ && !resigned && resignCheck_(response)) {
            resigned = true;
            continue;
        }
        return response;
    }
}

// One-shot: the client lives only for this call and asks the server to close. A timeout below 1
// second counts as 1000 ms.
HttpResponse httpGet(const std::string& baseUrl, const std::string& path, int timeoutSeconds) {
    HttpClient client(baseUrl);
    client.setKeepAlive(false);
    HttpResponse r = client.get(path, std::max(1, timeoutSeconds) * 1000);
    client.close();
    return r;
}

}  // namespace qz
