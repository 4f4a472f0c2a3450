/*
 * Opens a TCP connection and moves bytes over it on a non-blocking descriptor, so that waiting
 * happens in poll, where a deadline and an abort flag can end it. connect tries the resolved
 * addresses in turn and stores a descriptor in fd_ only once it is connected. send and recv try
 * the system call first and enter waitFor only when the kernel has no room or no data. They may
 * transfer fewer bytes than asked, so callers loop over the rest.
 */
#include "net/Socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qz {

// Rounds down, so 0.6 ms left already counts as 0, and caps at the largest int because poll takes
// its timeout as one.
int millisecondsUntil(Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return 0;
    return left > 0x7fffffff ? 0x7fffffff : static_cast<int>(left);
}

namespace {

// How often a wait wakes up to look at the abort flag.
constexpr int kAbortCheckMs = 50;

}  // namespace

// Waits until `fd` is ready for `events`, the deadline passes or the abort
// flag is set. Restarts after signals.
int Socket::waitFor(int fd, short events, Deadline deadline) const {
    // With an abort flag and 120 ms left, the polls last about 50, 50 and 20 ms. The last slice
    // equals the time left, so its 0 is returned as the timeout. The time left is recomputed each
    // round, so signals do not extend the wait.
    for (;;) {
        if (isAborted()) return kWaitAborted;
        int left = millisecondsUntil(deadline);
        int slice = abort_ && left > kAbortCheckMs ? kAbortCheckMs : left;
        pollfd p{fd, events, 0};
        int rc = ::poll(&p, 1, slice);
        if (rc < 0 && errno == EINTR) continue;
        if (rc == 0 && slice < left) continue;  // only a slice passed, not the deadline
        return rc;
    }
}

bool Socket::connect(const std::string& host, int port, Deadline deadline, std::string& error) {
    close();
    if (isAborted()) {
        error = "abortado";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0 || !list) {
        error = "nome não resolvido: " + host + " (" + gai_strerror(rc) + ")";
        return false;
    }
    std::string target = host + ":" + service;
    // Stands as the reason if no address even yields a socket; later failures overwrite it.
    error = "não foi possível conectar a " + target;
    for (addrinfo* ai = list; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        int ok = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (ok != 0 && errno == EINPROGRESS) {
            int w = waitFor(fd, POLLOUT, deadline);
            if (w == kWaitAborted) {
                ::close(fd);
                error = "abortado";
                break;
            }
            // The deadline covers the whole list, so running out of time ends the loop instead of
            // trying the next address.
            if (w == 0) {
                ::close(fd);
                error = "tempo esgotado ao conectar a " + target;
                break;
            }
            // poll also reports a refused connection as ready; SO_ERROR tells success from
            // failure. The result goes back into errno for the message below.
            int soErr = 0;
            socklen_t len = sizeof soErr;
            if (w < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len) != 0) soErr = errno;
            ok = soErr == 0 ? 0 : -1;
            errno = soErr;
        }
        if (ok != 0) {
            // The text is built before the descriptor is closed, since close may change errno.
            error = "falha ao conectar a " + target + ": " + std::strerror(errno);
            ::close(fd);
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        fd_ = fd;
        error.clear();
        break;
    }
    ::freeaddrinfo(list);
    return fd_ >= 0;
}

long Socket::send(const void* data, std::size_t size, Deadline deadline) {
    if (fd_ < 0) return kError;
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = std::strerror(errno);
            return kError;
        }
        int w = waitFor(POLLOUT, deadline);
        if (w == kWaitAborted) return kAborted;
        if (w == 0) return kTimeout;
        if (w < 0) {
            lastError_ = std::strerror(errno);
            return kError;
        }
    }
}

long Socket::recv(void* data, std::size_t size, Deadline deadline) {
    if (fd_ < 0) return kError;
    for (;;) {
        ssize_t n = ::recv(fd_, data, size, 0);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        // A reset is the peer going away, like a close without the courtesy.
        if (errno == ECONNRESET) return 0;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = std::strerror(errno);
            return kError;
        }
        int w = waitFor(POLLIN, deadline);
        if (w == kWaitAborted) return kAborted;
        if (w == 0) return kTimeout;
        if (w < 0) {
            lastError_ = std::strerror(errno);
            return kError;
        }
    }
}

// A missing descriptor and a failed poll also give true, so a caller reuses the connection only on
// a clear "nothing to read".
bool Socket::isReadableWhileIdle() const {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    int rc = ::poll(&p, 1, 0);
    return rc != 0;
}

// Resetting fd_ makes repeated calls harmless; connect and the destructor both rely on that.
void Socket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace qz
