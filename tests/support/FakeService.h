#pragma once
// Starts tests/service/fake_service.py on 127.0.0.1 (port chosen by the system)
// for one test, and stops it in the destructor.
//
//   qz::test::FakeService svc;              // good certificate
//   ASSERT_TRUE(svc.running()) << svc.error();
//   qz::HttpClient c(svc.baseUrl());
//   svc.script(R"([{"path": "/x", "status": 500}])");
//   svc.kill();                             // gone at once, as a crash would leave it
//   svc.restart();                          // a fresh service on the same port
//
// Certificates are made once and shared by every FakeService: under
// $QZ_BUILD_DIR/fake-service-certs when the test runs under ctest (kept
// between runs, so the openssl work is done once per build tree), else in a
// private temporary directory removed at exit. Unless
// told otherwise the constructor points QZ_CA_FILE at that CA; the TLS layer
// reads QZ_CA_FILE once, at its first connection, so start the service before
// the first HTTPS request of the process.
//
// Every service is a child of one start-up interpreter per test process,
// which has imported the service and its route modules once and forks a
// fresh service (new process, no state of an earlier one) for each
// FakeService: starting the interpreter and importing everything anew cost
// a few tenths of a CPU second a service. The service still runs with this
// process's environment, working directory and stderr of the moment it is
// started, and still ends when this process does.
//
// The constructor only sends the start request: the banner ("PORT", "CA")
// is read when the service is first asked for (running(), port(), baseUrl(),
// control(), ...), so the start-up runs beside whatever the test sets up
// meanwhile (a window, a renderer, the interface documents).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "SourceDir.h"

extern char** environ;

namespace qz::test {

// How long a test waits for a picture the service paints on request (the
// demo's art, a map's ground): painting is pure Python, and on a machine
// whose few cores other tests keep busy one picture took over ten seconds.
// A test waits for the reply rather than reading a slow one as a fault.
inline constexpr int kPaintedReplyMs = 120000;

class FakeService {
public:
    struct Options {
        std::string certMode = "good";  // good | expired | wronghost | untrusted
        std::string scriptFile;         // optional --script FILE
        bool setCaEnv = true;           // export QZ_CA_FILE=<test CA>
        bool clientOrder = false;       // TLS choices follow the client's order, not the service's
    };

    FakeService() : FakeService(Options{}) {}
    explicit FakeService(const Options& options) : options_(options) { spawn(0); }
    ~FakeService() {
        dropControlConnection();
        stop();
        releasePort();
    }
    // The service's process (0 while it is not running).
    pid_t pid() const {
        awaitBanner();
        return pid_;
    }
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    bool running() const {
        awaitBanner();
        return pid_ > 0 && port_ > 0;
    }
    const std::string& error() const {
        awaitBanner();
        return error_;
    }
    int port() const {
        awaitBanner();
        return port_;
    }
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port()); }
    const std::string& caFile() const {
        awaitBanner();
        return caFile_;
    }

    // POSTs a JSON command (or an array of them) to /__control; returns the reply body.
    // Commands that follow each other closely share one kept-alive
    // connection: a test that polls the service's records every 50 ms would
    // otherwise pay a TLS handshake each time. A connection idle for a few
    // seconds is dropped first, long before the service's own 30 s idle
    // timeout could end it under a command, and so is one that failed.
    std::string control(const std::string& json) {
        const std::lock_guard<std::mutex> lock(controlMutex_);
        const auto now = std::chrono::steady_clock::now();
        if (!control_ || now - controlUsed_ > std::chrono::seconds(5)) control_ = std::make_unique<HttpClient>(baseUrl());
        HttpResponse r = control_->post("/__control", json, "application/json", 10000);
        controlUsed_ = std::chrono::steady_clock::now();
        if (r.status != 200) control_.reset();
        return r.status == 200 ? r.body : std::string();
    }
    // Adds reply rules, tried before any route (see fake_service.py).
    std::string script(const std::string& rulesJson) {
        return control(R"({"op": "script", "rules": )" + rulesJson + "}");
    }
    // Sets a value that route modules read through state.get(key).
    std::string setValue(const std::string& key, const std::string& valueJson) {
        return control(R"({"op": "set", "key": ")" + key + R"(", "value": )" + valueJson + "}");
    }
    // {"connections": n, "requests": ["GET /path", ...], "targets": ["GET /path?query", ...], "values": {...}}
    std::string stats() { return control(R"({"op": "stats"})"); }
    // The numbers of the connections that carried requests whose line
    // ("GET /path", query left out) begins with `requestPrefix`.
    std::set<int> connectionsCarrying(const std::string& requestPrefix) {
        const nlohmann::json s = nlohmann::json::parse(stats(), nullptr, false);
        std::set<int> out;
        if (!s.is_object() || !s.contains("requests") || !s.contains("carriedBy")) return out;
        for (std::size_t i = 0; i < s["requests"].size() && i < s["carriedBy"].size(); ++i)
            if (s["requests"][i].get<std::string>().rfind(requestPrefix, 0) == 0) out.insert(s["carriedBy"][i].get<int>());
        return out;
    }

    // Ends the service with SIGKILL: open connections drop without a reply
    // and the port refuses new ones until restart(). The port stays bound
    // (not listening) meanwhile: a service of a test running beside this one
    // that asks the system for a free port could otherwise be given it, and
    // the client would then talk to a stranger sharing the test CA.
    void kill() {
        awaitBanner();
        dropControlConnection();
        stop(SIGKILL);
        holdPort();
    }
    // Starts a fresh service (no sessions, rules or counters) on the port the
    // first one had; false when that failed (error() says why).
    bool restart() {
        const int port = this->port();
        dropControlConnection();
        stop(SIGKILL);
        releasePort();
        port_ = 0;
        caFile_.clear();
        error_.clear();
        spawn(port);
        if (running() && port_ != port) {
            error_ = "fake service came back on another port";
            stop(SIGTERM);
        }
        return running();
    }

    static std::string sourceDir() {
        return test::sourceDir();
    }

    // The certificate directory every service of this process uses.
    static const std::string& certsDir() {
        static CertsDir dir;
        return dir.path;
    }

private:
    void dropControlConnection() {
        const std::lock_guard<std::mutex> lock(controlMutex_);
        control_.reset();
    }

    struct CertsDir {
        std::string path;
        bool temporary = false;
        CertsDir() {
            if (const char* build = std::getenv("QZ_BUILD_DIR"); build && *build) {
                path = std::string(build) + "/fake-service-certs";
                return;
            }
            temporary = true;
            std::string tmpl = (std::filesystem::temp_directory_path() / "qz-fake-certs.XXXXXX").string();
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back('\0');
            if (mkdtemp(buf.data())) path = buf.data();
        }
        ~CertsDir() {
            std::error_code ec;
            if (temporary && !path.empty()) std::filesystem::remove_all(path, ec);
        }
    };

    // The start-up interpreter of this process (a forked test process gets
    // its own: the parent's socket is shared with the parent).
    class ForkServer {
    public:
        static ForkServer& get() {
            static std::mutex mutex;
            static ForkServer* server = nullptr;
            const std::lock_guard<std::mutex> lock(mutex);
            if (!server || server->owner_ != getpid()) {
                static ForkServer first;  // ended with the process: closes its socket, waits for it
                server = server ? new ForkServer : &first;
                server->start();
            }
            return *server;
        }
        ~ForkServer() {
            if (owner_ != getpid()) return;
            if (socket_ >= 0) ::close(socket_);
            // Waiting adds the interpreter's CPU time, and that of the
            // services it waited for, to this process's accounts.
            if (pid_ > 0) waitpid(pid_, nullptr, 0);
        }

        // Asks for a service with these arguments; returns this side of
        // its banner channel, or -1 (error says why).
        int startService(const std::vector<std::string>& args, std::string& error) {
            if (socket_ < 0) {
                error = "could not start python3";
                return -1;
            }
            int channel[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
                error = "socketpair failed";
                return -1;
            }
            std::string request = std::filesystem::current_path().string();
            request += '\0';
            request += std::to_string(args.size());
            request += '\0';
            for (const auto& a : args) request.append(a).push_back('\0');
            for (char** e = environ; *e; ++e) request.append(*e).push_back('\0');
            const int fds[2] = {channel[1], STDERR_FILENO};
            iovec iov{request.data(), request.size()};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof fds)] = {};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof fds);
            std::memcpy(CMSG_DATA(c), fds, sizeof fds);
            const bool sent = sendmsg(socket_, &msg, MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
            ::close(channel[1]);
            if (!sent) {
                ::close(channel[0]);
                error = "the fake service's start-up interpreter is gone";
                return -1;
            }
            return channel[0];
        }

    private:
        void start() {
            owner_ = getpid();
            int sv[2];
            if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return;
            // The system interpreter directly: a version-manager shim on PATH
            // can cost seconds per start.
            // -S: the service needs the standard library only, and the site
            // set-up (packages' start-up hooks) would add to the start.
            const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
            // fork_server.py: fake_service.py --fork-server, with the
            // service's module read compiled instead of compiled anew.
            std::vector<std::string> args = {python, "-S", sourceDir() + "/tests/service/fork_server.py", "3"};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, sv[1], 3);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            const int rc = posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            ::close(sv[1]);
            if (rc != 0) {
                ::close(sv[0]);
                return;
            }
            pid_ = pid;
            socket_ = sv[0];
        }

        pid_t owner_ = 0;
        pid_t pid_ = 0;
        int socket_ = -1;
    };

    // Starts the service; its banner is read by awaitBanner().
    void spawn(int port) {
        const Options& options = options_;
        const std::string& certs = certsDir();
        if (certs.empty()) {
            error_ = "no temporary directory for certificates";
            return;
        }
        std::vector<std::string> args = {"--port", std::to_string(port), "--certs", certs,
                                         "--cert-mode", options.certMode};
        if (options.clientOrder) args.push_back("--client-order");
        if (!options.scriptFile.empty()) {
            args.push_back("--script");
            args.push_back(options.scriptFile);
        }
        bannerFd_ = ForkServer::get().startService(args, error_);
        if (bannerFd_ < 0) return;
        // The test CA is known before the banner (the service writes it into
        // the certificate directory), so the variable is set here, before
        // any thread of the test could read the environment.
        if (options.setCaEnv)
            setenv("QZ_CA_FILE", (std::filesystem::absolute(certs).lexically_normal() / "ca.crt").c_str(), 1);
    }

    // Reads the banner of the service started last, once.
    void awaitBanner() const {
        if (bannerFd_ < 0) return;
        auto* self = const_cast<FakeService*>(this);
        self->readBanner(bannerFd_, true);
        ::close(bannerFd_);
        self->bannerFd_ = -1;
        if (port_ <= 0) {
            if (error_.empty()) self->error_ = "fake service printed no port";
            self->stop(SIGTERM);
            return;
        }
        const char* set = std::getenv("QZ_CA_FILE");
        if (options_.setCaEnv && (!set || caFile_ != set)) setenv("QZ_CA_FILE", caFile_.c_str(), 1);
    }

    // Reads "PID <n>" (with the service's pidfd), then, when asked for,
    // "PORT <n>" and "CA <path>" (certificate generation may take a moment).
    void readBanner(int fd, bool whole) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pidfd_ < 0 || (whole && (port_ <= 0 || caFile_.empty()))) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) {
                error_ = "fake service did not start in time";
                return;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[512];
            iovec iov{buf, sizeof buf};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            ssize_t n = recvmsg(fd, &msg, MSG_CMSG_CLOEXEC);
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
                int received = -1;
                std::memcpy(&received, CMSG_DATA(c), sizeof received);
                if (pidfd_ < 0) pidfd_ = received;
                else ::close(received);
            }
            if (n <= 0) {
                error_ = "fake service exited during start-up";
                return;
            }
            bannerText_.append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = bannerText_.find('\n')) != std::string::npos) {
                std::string line = bannerText_.substr(0, nl);
                bannerText_.erase(0, nl + 1);
                if (line.rfind("PID ", 0) == 0) pid_ = std::atoi(line.c_str() + 4);
                else if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
                else if (line.rfind("CA ", 0) == 0) caFile_ = line.substr(3);
            }
        }
    }

    void holdPort() {
        releasePort();
        if (port_ <= 0) return;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        // Reuse lets the bind succeed beside the dead service's lingering
        // connections; without listen() every connection is refused, as to a
        // crashed service, while the bound port is not handed out as a free one.
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            heldPort_ = fd;
        } else {
            ::close(fd);
        }
    }
    void releasePort() {
        if (heldPort_ >= 0) ::close(heldPort_);
        heldPort_ = -1;
    }

    // Ends the service and waits until it is gone (its port closed). The
    // pidfd names that very process even once it has ended, so the signal
    // cannot reach another that was given its number since.
    void stop(int signal = SIGTERM) {
        if (bannerFd_ >= 0) {
            if (pidfd_ < 0) readBanner(bannerFd_, false);
            ::close(bannerFd_);
            bannerFd_ = -1;
        }
        bannerText_.clear();
        if (pidfd_ >= 0) {
            syscall(SYS_pidfd_send_signal, pidfd_, signal, nullptr, 0);
            pollfd p{pidfd_, POLLIN, 0};
            while (poll(&p, 1, -1) < 0 && errno == EINTR) {
            }
            ::close(pidfd_);
            pidfd_ = -1;
        }
        pid_ = 0;
    }

    Options options_;
    int heldPort_ = -1;  // the killed service's port, bound until restart()
    int bannerFd_ = -1;  // the channel of a service whose banner was not read yet
    std::string bannerText_;  // what came on it after the last whole line
    int pidfd_ = -1;
    pid_t pid_ = 0;
    int port_ = 0;
    std::string caFile_;
    std::string error_;
    std::mutex controlMutex_;
    std::unique_ptr<HttpClient> control_;  // the kept-alive connection of control()
    std::chrono::steady_clock::time_point controlUsed_;
};

}  // namespace qz::test
