#pragma once
// A TCP connection over POSIX sockets with a deadline on every operation.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace qz {

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left until `deadline` (0 once it has passed).
int millisecondsUntil(Deadline deadline);

class Socket {
public:
    // Results of send/recv besides a positive byte count (recv: 0 = peer closed).
    static constexpr long kError = -1;
    static constexpr long kTimeout = -2;
    static constexpr long kAborted = -3;  // the abort flag was set while waiting

    Socket() = default;
    ~Socket() { close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Resolves `host` and connects to the first address that answers before
    // the deadline (non-blocking connect + poll). On failure returns false and
    // describes why in `error`.
    bool connect(const std::string& host, int port, Deadline deadline, std::string& error);

    // Every wait also watches `*flag` (nullptr = none) and gives up soon after
    // it is set: connect fails with "abortado", send/recv return kAborted.
    void setAbortFlag(const std::atomic<bool>* flag) { abort_ = flag; }
    bool isAborted() const { return abort_ && abort_->load(); }

    // Sends up to `size` bytes, waiting for room until the deadline.
    long send(const void* data, std::size_t size, Deadline deadline);
    // Receives up to `size` bytes, waiting for data until the deadline; 0 when
    // the peer closed or reset the connection.
    long recv(void* data, std::size_t size, Deadline deadline);

    // An idle connection that is readable was closed by the peer (or holds
    // bytes nobody asked for): either way it must not carry a new request.
    bool isReadableWhileIdle() const;

    bool isOpen() const { return fd_ >= 0; }
    // errno text of the last failed send/recv.
    const std::string& lastError() const { return lastError_; }
    void close();

private:
    // Same results as poll() on fd_ (>0 ready, 0 deadline passed, <0 error),
    // or kWaitAborted once the abort flag is set.
    static constexpr int kWaitAborted = -1000;
    int waitFor(short events, Deadline deadline) const { return waitFor(fd_, events, deadline); }
    int waitFor(int fd, short events, Deadline deadline) const;

    int fd_ = -1;
    const std::atomic<bool>* abort_ = nullptr;
    std::string lastError_;
};

}  // namespace qz
