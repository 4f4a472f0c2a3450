#pragma once
// TLS client session (Mbed TLS) on top of a connected Socket. The peer must
// present a certificate that chains to a trusted root and names the host.
//
// Trust roots: the embedded system bundle plus, when the environment names
// one, the PEM file QZ_CA_FILE (added to the roots; verification stays on).
// Both are read once per process, at the first handshake.
//
// Resumption: the last session set up with each host and port (a few of them,
// process-wide) is offered again to that same host and port, which spares
// both sides the key exchange and the certificate checks. A server that no
// longer knows it simply runs a full handshake.
//
// First contact: while one handshake with a host and port that has no kept
// session is under way, the others started meanwhile (the burst of requests
// a game makes as it starts) wait for it, for a bounded time, and then take
// up the session it left. Only a session whose certificate passed is ever
// kept: when the first handshake fails, each of the others runs its own full
// handshake and its own checks.

#include <cstddef>
#include <memory>
#include <string>

#include "net/Socket.h"

namespace qz {

class TlsSession {
public:
    TlsSession();
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    // Runs the handshake over `socket` for `host` (connected on `port`);
    // false with a readable reason in `error` (certificate problems are named
    // as such).
    bool handshake(Socket& socket, const std::string& host, int port, Deadline deadline, std::string& error);

    // Same results as Socket::send/recv (recv: 0 = the peer closed, with the
    // close alert or without it: see closedByAlert).
    long send(const void* data, std::size_t size, Deadline deadline);
    long recv(void* data, std::size_t size, Deadline deadline);
    // The stream ended with the peer's close alert. A bare TCP close or a
    // reset, which anyone on the path can forge, leaves it false: a reply
    // framed by the connection's end cannot be told from a cut one then.
    bool closedByAlert() const { return closedByAlert_; }

    // Decrypted bytes already buffered inside the TLS layer.
    std::size_t pendingBytes() const;
    // Text of the last error of send/recv.
    const std::string& lastError() const { return lastError_; }

    // Sends the close alert (best effort, does not wait).
    void closeNotify();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string lastError_;
    bool closedByAlert_ = false;
};

// Number of trusted root certificates loaded (diagnostics; loads them if needed).
int tlsTrustedRootCount();

// Forgets every session kept for resumption (the next handshakes are full).
void tlsForgetSessions();

}  // namespace qz
