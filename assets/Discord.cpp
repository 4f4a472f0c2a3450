/*
 * Shows the player's name and level in the local Discord client through a detached worker thread.
 * The main thread stores the wanted values in a DiscordShared and bumps its version; the worker
 * connects, shakes hands, sends the card when the version differs from the one it last sent, and
 * waits for the answer. An absent client or a lost connection is tried again after a pause. The
 * acknowledgement travels back as a flag that takeDiscordCardShown() reads. Both sides hold the
 * state through a shared_ptr, so a worker that outlives stopDiscord() still has valid memory.
 */
#include "assets/Discord.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "util/Json.h"

namespace qz {
namespace {

using Json = nlohmann::json;

// A frame's JSON as the Discord client sent it; a refused one is logged and
// reads as no object.
Json parseFrame(const std::string& payload) {
    std::string why;
    Json j = jsonParse(payload, &why);
    if (j.is_discarded()) SDL_Log("Discord: mensagem recusada: %s (%zu bytes)", why.c_str(), payload.size());
    return j;
}

// Used when QZ_DISCORD_APP_ID is not set.
constexpr const char* kDefaultAppId = "1318273460017496064";
// Compared with the length word before the payload buffer is allocated; the word alone could ask
// for almost 4 GB.
constexpr std::uint32_t kMaxPayload = 64 * 1024;
constexpr auto kRetryAfter = std::chrono::seconds(30);
constexpr auto kIdlePoll = std::chrono::milliseconds(500);
constexpr int kReplyTimeoutMs = 5000;

// What the main thread and the worker share; the main thread never blocks on
// the socket, it only writes the wanted status and reads the card flag.
struct DiscordShared {
    // Guards the fields below once the worker thread exists. The condition variable signals a new
    // version, a stop and the worker's end.
    std::mutex m;
    std::condition_variable cv;
    std::string name;
    int level = 0;
    std::uint64_t version = 0; // bumped whenever name or level change
    bool stop = false;
    bool finished = false;
    bool cardAcked = false;
    bool cardTaken = false;
    int fd = -1; // the open socket, so that a stop can cut a blocked read
};

// Guards the pointer g_state, not what it points to. Where both locks are held, this one is taken
// first and DiscordShared::m second; the worker takes only the latter.
std::mutex g_mutex;
std::shared_ptr<DiscordShared> g_state;

// Bytes 2C 01 00 00 give 0x12C = 300. Each byte is widened before its shift, since as a signed int
// a top byte of 128 or more would not fit.
std::uint32_t readLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool sendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A peer that has gone away gives an error here instead of a SIGPIPE, which would by
        // default end the whole game. The socket may take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Fills exactly `len` bytes or fails. The timeout bounds each wait for more bytes, not the whole
// read, and starts anew after every piece or interrupted poll.
bool recvAll(int fd, unsigned char* out, std::size_t len, int timeoutMs) {
    std::size_t done = 0;
    while (done < len) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        const ssize_t n = ::recv(fd, out + done, len - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readFrame(int fd, std::uint32_t& op, std::string& payload, int timeoutMs) {
    unsigned char head[8];
    if (!recvAll(fd, head, sizeof head, timeoutMs)) return false;
    op = readLe32(head);
    const std::uint32_t len = readLe32(head + 4);
    // The unread payload would be taken for the next header, so after a refusal the stream is of
    // no more use; callers end the session.
    if (len > kMaxPayload) return false;
    payload.assign(len, '\0');
    return len == 0 || recvAll(fd, reinterpret_cast<unsigned char*>(payload.data()), len, timeoutMs);
}

// Invalid UTF-8, for example in a player name, becomes the replacement character. The library's
// default is to throw, and an exception leaving the worker thread would end the program.
std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

int connectFirst(std::string& pathOut) {
    for (const std::string& path : discordSocketPaths()) {
        sockaddr_un addr{};
        // The path must fit with its terminating zero; a longer one is skipped rather than cut to
        // some other name.
        if (path.size() >= sizeof addr.sun_path) continue;
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            pathOut = path;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// Lives on the worker thread and keeps what outlasts a single connection: the start time, so the
// elapsed time on the card survives a reconnect, the nonce counter, and the flags that limit two
// log messages to one each.
class PresenceWorker {
public:
    PresenceWorker(std::shared_ptr<DiscordShared> shared, std::string appId)
        : s_(std::move(shared)), appId_(std::move(appId)), startedAt_(static_cast<long long>(std::time(nullptr))) {}

    void run() {
        while (!stopping()) {
            std::string path;
            const int fd = connectFirst(path);
            if (fd < 0) {
                if (!loggedAbsent_) {
                    loggedAbsent_ = true;
                    SDL_Log("Discord: cliente nao encontrado; presenca desligada");
                }
            } else {
                {
                    std::lock_guard lk(s_->m);
                    s_->fd = fd;
                }
                // The descriptor is published first and stop is tested after it. A stop that came
                // before the publishing saw fd at -1 and could cut nothing, so it has to be
                // noticed here.
                if (!stopping()) session(fd, path);
                {
                    std::lock_guard lk(s_->m);
                    // Withdrawn before the close, so that stopDiscord() cannot shut down a
                    // descriptor number the system has meanwhile given to something else.
                    s_->fd = -1;
                }
                ::close(fd);
            }
            std::unique_lock lk(s_->m);
            // Reached after a failed connect and after an ended session alike. The predicate lets
            // a stop end the pause early, even one set before the wait began.
            s_->cv.wait_for(lk, kRetryAfter, [this] { return s_->stop; });
        }
        std::lock_guard lk(s_->m);
        s_->finished = true;
        s_->cv.notify_all();
    }

private:
    bool stopping() {
        std::lock_guard lk(s_->m);
        return s_->stop;
    }

    // Answers a ping, reports a close; true while the connection is usable.
    bool handleControl(int fd, std::uint32_t op, const std::string& payload) {
        if (op == static_cast<std::uint32_t>(DiscordOp::Ping)) return sendAll(fd, encodeDiscordFrame(DiscordOp::Pong, payload));
        if (op == static_cast<std::uint32_t>(DiscordOp::Close)) {
            const Json j = parseFrame(payload);
            const std::string why = jsonString(j, "message", "sem motivo");
            SDL_Log("Discord: conexao encerrada pelo cliente (%s)", why.c_str());
            return false;
        }
        // Other opcodes pass as usable, so the reading loops still test for Frame themselves.
        return true;
    }

    void session(int fd, const std::string& path) {
        const Json hello = {{"v", 1}, {"client_id", appId_}};
        if (!sendAll(fd, encodeDiscordFrame(DiscordOp::Handshake, dumpJson(hello)))) return;
        // Discord answers the handshake with a READY dispatch.
        for (;;) {
            std::uint32_t op = 0;
            std::string payload;
            if (!readFrame(fd, op, payload, kReplyTimeoutMs)) return;
            if (!handleControl(fd, op, payload)) return;
            if (op != static_cast<std::uint32_t>(DiscordOp::Frame)) continue;
            const Json j = parseFrame(payload);
            if (jsonString(j, "evt") == "READY") break;
        }
        SDL_Log("Discord: conectado em %s", path.c_str());

        std::uint64_t sent = 0; // a new connection shows the card again
        for (;;) {
            std::string name;
            int level = 0;
            std::uint64_t version = 0;
            {
                std::unique_lock lk(s_->m);
                // With `sent` at 0 and versions starting at 1, the first wait on a new connection
                // ends at once. Later it returns false after 500 ms without a change, which gives
                // serviceIdle() its turn.
                const bool wake = s_->cv.wait_for(lk, kIdlePoll, [&] { return s_->stop || s_->version != sent; });
                if (s_->stop) return;
                if (!wake) {
                    // The lock is released before any socket work, because updateDiscordPresence()
                    // takes it on the main thread.
                    lk.unlock();
                    if (!serviceIdle(fd)) return;
                    continue;
                }
                name = s_->name;
                level = s_->level;
                version = s_->version;
            }
            if (!setActivity(fd, name, level)) return;
            // Takes the version copied with the values, not the current one. If the level rises
            // from version 3 to 4 during setActivity(), `sent` becomes 3 and the next wait ends
            // immediately with the new level.
            sent = version;
        }
    }

    // While nothing changes, Discord may still ping or close the connection.
    bool serviceIdle(int fd) {
        pollfd p{fd, POLLIN, 0};
        // A zero timeout only asks whether something is there. A hang-up counts as readable too;
        // the read then fails and the session ends.
        if (::poll(&p, 1, 0) <= 0) return true;
        std::uint32_t op = 0;
        std::string payload;
        if (!readFrame(fd, op, payload, kReplyTimeoutMs)) return false;
        return handleControl(fd, op, payload);
    }

    // Sends the card and reads until the reply to this very request arrives, serving pings on the
    // way. False means the connection is no longer usable.
    bool setActivity(int fd, const std::string& name, int level) {
        const std::string nonce = std::to_string(++nonce_);
        const Json activity = {
            {"details", name},
            {"state", "N\xC3\xADvel " + std::to_string(level)},
            {"timestamps", {{"start", startedAt_}}},
            {"instance", false},
        };
        const Json frame = {
            {"cmd", "SET_ACTIVITY"},
            {"args", {{"pid", static_cast<long long>(::getpid())}, {"activity", activity}}},
            {"nonce", nonce},
        };
        if (!sendAll(fd, encodeDiscordFrame(DiscordOp::Frame, dumpJson(frame)))) return false;
        for (;;) {
            std::uint32_t op = 0;
            std::string payload;
            if (!readFrame(fd, op, payload, kReplyTimeoutMs)) return false;
            if (!handleControl(fd, op, payload)) return false;
            if (op != static_cast<std::uint32_t>(DiscordOp::Frame)) continue;
            const Json j = parseFrame(payload);
            // Events and replies to earlier requests carry another nonce or none, and are skipped.
            if (!j.is_object() || jsonMember(j, "nonce") != nonce) continue;
            if (jsonString(j, "evt") == "ERROR") {
                if (!loggedRefusal_) {
                    loggedRefusal_ = true;
                    const std::string why = jsonString(jsonObjectAt(j, "data"), "message", "sem motivo");
                    SDL_Log("Discord: atividade recusada (%s)", why.c_str());
                }
                // A refusal leaves the connection usable, so the caller counts this version as
                // sent and does not repeat it until the name or level changes or a new session
                // starts. cardAcked is left as it was.
                return true;
            }
            std::lock_guard lk(s_->m);
            s_->cardAcked = true;
            return true;
        }
    }

    std::shared_ptr<DiscordShared> s_;
    std::string appId_;
    long long startedAt_;
    std::uint64_t nonce_ = 0;
    bool loggedAbsent_ = false;
    bool loggedRefusal_ = false;
};

} // namespace

// A Frame with 300 bytes of JSON starts 01 00 00 00 2C 01 00 00 and is 308 bytes long. The length
// counts the payload only, not the header.
std::string encodeDiscordFrame(DiscordOp op, const std::string& json) {
    std::string out(8, '\0');
    const auto put = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, static_cast<std::uint32_t>(op));
    put(4, static_cast<std::uint32_t>(json.size()));
    return out + json;
}

std::string discordAppId() {
    const char* v = std::getenv("QZ_DISCORD_APP_ID");
    return v && *v ? std::string(v) : std::string(kDefaultAppId);
}

std::vector<std::string> discordSocketPaths() {
    std::vector<std::string> dirs;
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
        const char* v = std::getenv(var);
        if (v && *v) dirs.emplace_back(v);
    }
    dirs.emplace_back("/tmp");
    std::vector<std::string> out;
    std::vector<std::string> seen;
    for (std::string dir : dirs) {
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        // Compared after the trailing slashes are gone, so a TMPDIR of "/tmp/" and the fixed
        // "/tmp" are searched once. Every distinct folder yields 3 x 10 = 30 paths.
        if (std::find(seen.begin(), seen.end(), dir) != seen.end()) continue;
        seen.push_back(dir);
        for (const char* sub : {"/", "/app/com.discordapp.Discord/", "/snap.discord/"}) {
            for (int i = 0; i < 10; ++i) out.push_back(dir + sub + "discord-ipc-" + std::to_string(i));
        }
    }
    return out;
}

void updateDiscordPresence(const std::string& name, int level) {
    std::lock_guard g(g_mutex);
    if (!g_state) {
        const char* flag = std::getenv("QZ_DISCORD");
        if (flag && flag[0] == '0') return;
        g_state = std::make_shared<DiscordShared>();
        g_state->name = name;
        g_state->level = level;
        // Above the worker's initial `sent` of 0, so the first card goes out without a further
        // change. These fields need no lock, as the thread does not exist yet.
        g_state->version = 1;
        std::thread([worker = PresenceWorker(g_state, discordAppId())]() mutable { worker.run(); }).detach();
        return;
    }
    std::lock_guard lk(g_state->m);
    // Unchanged values leave the version alone; otherwise a call on each frame would send the card
    // each time.
    if (g_state->name == name && g_state->level == level) return;
    g_state->name = name;
    g_state->level = level;
    ++g_state->version;
    g_state->cv.notify_all();
}

bool takeDiscordCardShown() {
    std::lock_guard g(g_mutex);
    if (!g_state) return false;
    std::lock_guard lk(g_state->m);
    if (!g_state->cardAcked || g_state->cardTaken) return false;
    g_state->cardTaken = true;
    return true;
}

void stopDiscord(int maxWaitMs) {
    std::shared_ptr<DiscordShared> st;
    {
        std::lock_guard g(g_mutex);
        // Detaching the state under g_mutex lets a later updateDiscordPresence() start a fresh
        // worker, and frees that mutex before the wait below.
        st.swap(g_state);
    }
    if (!st) return;
    std::unique_lock lk(st->m);
    st->stop = true;
    // Wakes a worker blocked in poll or recv, which would otherwise sit out its reply timeout. The
    // worker still closes the descriptor itself.
    if (st->fd >= 0) ::shutdown(st->fd, SHUT_RDWR);
    st->cv.notify_all();
    // Releases the state's lock while waiting, which the worker needs to set `finished`. A limit
    // of zero or less returns without waiting.
    st->cv.wait_for(lk, std::chrono::milliseconds(maxWaitMs > 0 ? maxWaitMs : 0), [&] { return st->finished; });
}

} // namespace qz
