/*
 * Turns the raw bytes of a reply, in whatever pieces they arrive, into status, headers and body.
 * feed() runs a state machine: takeLine() assembles lines across calls, the on...Line() handlers
 * check them and choose the next state, and appendBody() stores payload under the size cap.
 * onHeadersEnd() picks the body framing: none, chunked, counted or until close. headerBytes_ and
 * remaining_ are shared between states, so each transition has to leave them right for the next
 * one. When the stream ends, finishOnClose() settles what is still open.
 */
#include "net/HttpParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "net/AsciiCase.h"

namespace qz {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower on a negative char is undefined, and bytes above
               // 127 can be negative.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// True when the comma-separated list `value` holds `token` (without case).
bool listHas(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        // With no comma, substr(0, npos) takes the whole rest as the last item. The break below is
        // then required, because npos + 1 wraps to 0 and the loop would stop advancing.
        std::size_t comma = value.find(',');
        std::string_view item = trim(value.substr(0, comma));
        if (equalsNoCase(item, token)) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

// The characters HTTP allows in a header name. Space is not among them, so "Name : x" is rejected,
// not trimmed.
bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

// The first match wins when a name repeats. The pointer refers into `headers`, so it dangles once
// that list is changed or destroyed.
const std::string* findHttpHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [k, v] : headers)
        if (equalsNoCase(k, name)) return &v;
    return nullptr;
}

HttpResponseParser::HttpResponseParser(std::size_t maxBodyBytes, bool headRequest)
    : maxBody_(maxBodyBytes), head_(headRequest) {}

// The first failure sticks: later calls keep the original reason. Error is final, and the
// connection is marked as not reusable.
void HttpResponseParser::fail(std::string why) {
    if (state_ == State::Error) return;
    state_ = State::Error;
    error_ = std::move(why);
    keepAlive_ = false;
}

// Collects one CRLF- (or LF-) terminated line; true once it is complete.
bool HttpResponseParser::takeLine(const char* data, std::size_t size, std::size_t& used, std::string& line) {
    const char* nl = static_cast<const char*>(std::memchr(data + used, '\n', size - used));
    std::size_t end = nl ? static_cast<std::size_t>(nl - data) : size;
    std::size_t piece = end - used;
    // Counts the newline too, so a stream of blank lines also runs into the cap. The count spans
    // lines until a caller resets it.
    headerBytes_ += piece + (nl ? 1 : 0);
    if (line_.size() + piece > kMaxHeaderBytes || headerBytes_ > kMaxHeaderBytes) {
        fail("cabeçalho da resposta grande demais");
        // Reports the rest of the input as consumed, since nothing after the failure will be
        // parsed.
        used = size;
        return false;
    }
    // An unfinished line waits in line_ for the next feed().
    line_.append(data + used, piece);
    used = nl ? end + 1 : size;
    if (!nl) return false;
    // Removed only after the line is complete, so a CR and LF that arrive in separate feeds still
    // work.
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    line.swap(line_);
    line_.clear();
    return true;
}

void HttpResponseParser::onStatusLine(const std::string& line) {
    // "HTTP/1.1 200 OK"; the reason phrase is optional.
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || (line[7] != '0' && line[7] != '1') ||
        line[8] != ' ' || !std::isdigit(static_cast<unsigned char>(line[9])) ||
        !std::isdigit(static_cast<unsigned char>(line[10])) || !std::isdigit(static_cast<unsigned char>(line[11])) ||
        (line.size() > 12 && line[12] != ' ')) {
        fail("linha de status HTTP inválida");
        return;
    }
    http11_ = line[7] == '1';
    // The digits were checked above: '4','0','4' gives 4*100 + 0*10 + 4 = 404. A value such as 099
    // passes that check and is refused next.
    status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    if (status_ < 100) {
        fail("código de status HTTP inválido");
        return;
    }
    headers_.clear();
    state_ = State::Headers;
}

void HttpResponseParser::onHeaderLine(const std::string& line) {
    // Reading line[0] relies on feed() passing only non-empty lines here.
    if (line[0] == ' ' || line[0] == '\t') {
        fail("cabeçalho HTTP dobrado em várias linhas");
        return;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        fail("linha de cabeçalho HTTP inválida");
        return;
    }
    std::string_view name(line.data(), colon);
    if (!std::all_of(name.begin(), name.end(), isTokenChar)) {
        fail("nome de cabeçalho HTTP inválido");
        return;
    }
    if (headers_.size() >= kMaxHeaderCount) {
        fail("cabeçalhos HTTP demais");
        return;
    }
    headers_.emplace_back(std::string(name), std::string(trim(std::string_view(line).substr(colon + 1))));
}

void HttpResponseParser::onHeadersEnd() {
    if (status_ >= 100 && status_ < 200) {
        if (status_ == 101) {
            fail("troca de protocolo inesperada");
            return;
        }
        // Interim reply (100 Continue, 103 Early Hints): the real one follows.
        state_ = State::StatusLine;
        headers_.clear();
        // The final reply gets a fresh header allowance, and headers of the interim one don't mix
        // with it.
        headerBytes_ = 0;
        return;
    }
    const std::string* connection = findHttpHeader(headers_, "Connection");
    // HTTP/1.1 stays open unless told "close"; HTTP/1.0 closes unless told "keep-alive".
    keepAlive_ = http11_ ? !(connection && listHas(*connection, "close"))
                         : (connection && listHas(*connection, "keep-alive"));

    // These replies end at the blank line even if they announce a length; waiting for a body would
    // stall.
    if (head_ || status_ == 204 || status_ == 304) {
        state_ = State::Done;
        return;
    }
    const std::string* te = findHttpHeader(headers_, "Transfer-Encoding");
    if (te) {
        // A length next to a transfer coding is ignored, and such a reply is
        // never followed by another on the same connection.
        if (findHttpHeader(headers_, "Content-Length")) keepAlive_ = false;
        std::string codings = asciiLower(*te);
        std::size_t lastComma = codings.rfind(',');
        // The last coding decides the framing: "gzip, chunked" yields "chunked". With any other
        // last coding, the body runs until the connection closes.
        std::string last(trim(std::string_view(codings).substr(lastComma == std::string::npos ? 0 : lastComma + 1)));
        if (last == "chunked") {
            state_ = State::ChunkSize;
        } else {
            keepAlive_ = false;
            state_ = State::UntilClose;
        }
        return;
    }
    bool haveLength = false;
    std::uint64_t length = 0;
    for (const auto& [k, v] : headers_) {
        if (!equalsNoCase(k, "Content-Length")) continue;
        std::string_view value = trim(v);
        // Eighteen digits stay below 10^18, which fits in 64 bits, so the sum below can't
        // overflow. Signs and inner spaces are refused.
        if (value.empty() || value.size() > 18 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            fail("Content-Length inválido");
            return;
        }
        std::uint64_t n = 0;
        for (char c : value) n = n * 10 + static_cast<std::uint64_t>(c - '0');
        // Repeated equal lengths are accepted; differing ones would leave the end of the body
        // ambiguous.
        if (haveLength && n != length) {
            fail("Content-Length repetido com valores diferentes");
            return;
        }
        haveLength = true;
        length = n;
    }
    if (haveLength) {
        if (length > maxBody_) {
            fail("corpo da resposta maior que o limite de " + std::to_string(maxBody_) + " bytes");
            return;
        }
        // Reserves at most 1 MiB up front, so a large announced length costs memory only as bytes
        // really arrive.
        body_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1u << 20)));
        remaining_ = length;
        // An empty body must finish here, because the Body state advances only when another byte
        // comes in.
        state_ = length == 0 ? State::Done : State::Body;
        return;
    }
    // With neither a length nor a coding, the close is the only end mark, so the connection can't
    // be reused.
    keepAlive_ = false;
    state_ = State::UntilClose;
}

void HttpResponseParser::onChunkSizeLine(const std::string& line) {
    std::string_view v = line;
    std::size_t semi = v.find(';');
    // Drops chunk extensions: "1a;x=y" becomes "1a", which is 1*16 + 10 = 26 bytes.
    if (semi != std::string_view::npos) v = v.substr(0, semi);
    v = trim(v);
    // Fifteen hex digits are 60 bits, so `n` can't overflow.
    if (v.empty() || v.size() > 15) {
        fail("tamanho de bloco inválido na resposta");
        return;
    }
    std::uint64_t n = 0;
    for (char c : v) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else {
            fail("tamanho de bloco inválido na resposta");
            return;
        }
        n = n * 16 + static_cast<std::uint64_t>(d);
    }
    // Compares with the room left instead of adding, which could wrap; std::min keeps the
    // subtraction from going below zero. With a cap of 100 and 90 bytes stored, a chunk of 16
    // exceeds the 10 left and fails before its data is read.
    if (n > maxBody_ - std::min(maxBody_, body_.size())) {
        fail("corpo da resposta maior que o limite de " + std::to_string(maxBody_) + " bytes");
        return;
    }
    if (n == 0) {
        headerBytes_ = 0;
        state_ = State::Trailers;
        return;
    }
    remaining_ = n;
    state_ = State::ChunkData;
}

bool HttpResponseParser::appendBody(const char* data, std::size_t size) {
    // For a body that runs until close, this is the only size check, as no length was announced.
    if (size > maxBody_ - std::min(maxBody_, body_.size())) {
        fail("corpo da resposta maior que o limite de " + std::to_string(maxBody_) + " bytes");
        return false;
    }
    body_.append(data, size);
    return true;
}

std::size_t HttpResponseParser::feed(const char* data, std::size_t size) {
    std::size_t used = 0;
    if (size > 0 && state_ != State::Done && state_ != State::Error) started_ = true;
    std::string line;
    // Stops at Done even with input left, so a return value below `size` tells the caller that
    // extra bytes followed the reply.
    while (used < size && state_ != State::Done && state_ != State::Error) {
        switch (state_) {
        case State::StatusLine:
            if (takeLine(data, size, used, line)) {
                // Tolerate blank lines before the status line.
                if (!line.empty()) onStatusLine(line);
            }
            break;
        case State::Headers:
        case State::Trailers:
            if (takeLine(data, size, used, line)) {
                if (line.empty()) {
                    if (state_ == State::Headers) onHeadersEnd();
                    else state_ = State::Done;
                } else if (state_ == State::Headers) {
                    onHeaderLine(line);
                } else if (++remaining_ > kMaxHeaderCount) {
                    fail("trailers HTTP demais");
                }
            }
            break;
        case State::Body:
        case State::ChunkData: {
            // The minimum is taken in 64 bits before narrowing, and keeps the copy from running
            // past this chunk or body.
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, size - used));
            // The break leaves only the switch; the loop then ends because the state is Error.
            if (!appendBody(data + used, n)) break;
            used += n;
            remaining_ -= n;
            if (remaining_ == 0) {
                if (state_ == State::Body) state_ = State::Done;
                else {
                    state_ = State::ChunkDataEnd;
                    headerBytes_ = 0;
                }
            }
            break;
        }
        case State::ChunkDataEnd:
            if (takeLine(data, size, used, line)) {
                // The line after chunk data must be empty; anything else means the announced size
                // and the data disagree.
                if (!line.empty()) fail("bloco da resposta sem terminador");
                else {
                    headerBytes_ = 0;
                    state_ = State::ChunkSize;
                }
            }
            break;
        case State::ChunkSize:
            if (takeLine(data, size, used, line)) {
                // Resetting per chunk makes the line cap apply to each size line, not to the sum
                // over a long chunked body.
                headerBytes_ = 0;
                onChunkSizeLine(line);
                // In Trailers, remaining_ no longer means bytes: it counts trailer lines, so it
                // has to start from zero.
                remaining_ = state_ == State::Trailers ? 0 : remaining_;
            }
            break;
        case State::UntilClose:
            if (!appendBody(data + used, size - used)) break;
            used = size;
            break;
        case State::Done:
        case State::Error:
            break;
        }
    }
    return used;
}

void HttpResponseParser::finishOnClose(bool orderly) {
    if (state_ == State::UntilClose && !orderly) {
        fail("conexão encerrada sem o fim do TLS no meio da resposta");
        return;
    }
    if (state_ == State::UntilClose) {
        state_ = State::Done;
        keepAlive_ = false;
        return;
    }
    // A finished reply stays valid when the peer closes afterwards, and an earlier error keeps its
    // reason.
    if (state_ == State::Done || state_ == State::Error) return;
    if (!started_) fail("conexão encerrada pelo servidor sem resposta");
    else fail("conexão encerrada pelo servidor no meio da resposta");
}

}  // namespace qz
