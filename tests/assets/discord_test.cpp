// Discord rich presence against a Unix-socket peer made by the test, standing
// in for the Discord client (XDG_RUNTIME_DIR points at a private directory).

#include "assets/Discord.h"
#include "platform_log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

using Json = nlohmann::json;
using qz::DiscordOp;
using qz::test::LogCapture;
using qz::test::ScopedEnv;
using qz::test::PlatformTempDir;

// Upper limit for a single wait, in milliseconds. Waits end as soon as the event arrives, so only
// a failing test spends it all.
constexpr int kWaitMs = 20000;

// The Discord end of the IPC socket.
class DiscordPeer {
public:
    // Binds and listens at once, recording the outcome in ok_ because a constructor cannot use
    // ASSERT. From then on a client can connect before accept() is called; the connection waits in
    // the backlog.
    explicit DiscordPeer(const std::string& path) : path_(path) {
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The address starts zeroed and the copy stops one byte short, so the path stays
        // null-terminated.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        ok_ = listenFd_ >= 0 && ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::listen(listenFd_, 4) == 0;
    }
    ~DiscordPeer() {
        dropClient();
        if (listenFd_ >= 0) ::close(listenFd_);
        ::unlink(path_.c_str());
    }
    bool ok() const { return ok_; }

    // A listening socket polls as readable when a connection is waiting. This only looks and
    // leaves the connection for accept(); timeout and poll error both give false.
    bool hasPendingConnection(int timeoutMs) {
        pollfd p{listenFd_, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) > 0;
    }
    bool accept() {
        if (!hasPendingConnection(kWaitMs)) return false;
        fd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        return fd_ >= 0;
    }
    // Resetting fd_ to -1 makes a second call harmless, which the destructor relies on after a
    // test has already hung up.
    void dropClient() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // A stream socket may deliver a frame in pieces, so this loops until n bytes are in. The time
    // limit applies to each piece, not to the whole read.
    bool readExact(char* out, std::size_t n) {
        std::size_t done = 0;
        while (done < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) return false;
            const ssize_t r = ::recv(fd_, out + done, n - done, 0);
            if (r <= 0) return false;
            done += static_cast<std::size_t>(r);
        }
        return true;
    }
    // One frame: opcode and payload; false on timeout or close.
    bool readFrame(std::uint32_t& op, std::string& payload) {
        unsigned char head[8];
        if (!readExact(reinterpret_cast<char*>(head), 8)) return false;
        // Bytes are combined lowest first: 2c 01 00 00 gives 44 + 256 = 300. The top byte is
        // widened to unsigned before the shift, since a value of 0x80 or more would reach the sign
        // bit of an int.
        op = head[0] | head[1] << 8 | head[2] << 16 | static_cast<std::uint32_t>(head[3]) << 24;
        const std::uint32_t len = head[4] | head[5] << 8 | head[6] << 16 | static_cast<std::uint32_t>(head[7]) << 24;
        payload.assign(len, '\0');
        return len == 0 || readExact(payload.data(), len);
    }
    // A missing frame is reported here and yields a null Json, while a wrong opcode is reported
    // but the payload is still returned. Bad JSON gives a discarded value instead of an exception.
    Json readJsonFrame(std::uint32_t expectOp) {
        std::uint32_t op = 99;
        std::string payload;
        if (!readFrame(op, payload)) {
            ADD_FAILURE() << "no frame from the client";
            return Json();
        }
        EXPECT_EQ(op, expectOp);
        return Json::parse(payload, nullptr, false);
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test process. A partial send counts as failure.
    bool sendRaw(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    bool send(DiscordOp op, const Json& j) { return sendRaw(qz::encodeDiscordFrame(op, j.dump())); }
    bool sendReady() {
        return send(DiscordOp::Frame, {{"cmd", "DISPATCH"}, {"evt", "READY"}, {"data", {{"v", 1}}}, {"nonce", nullptr}});
    }
    // True when the client closed its end.
    bool waitClosed() {
        // recv returns 0 only at an orderly end of stream. A byte still queued makes this false,
        // so frames the client sent must be read before calling it.
        char c;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) <= 0) return false;
        return ::recv(fd_, &c, 1, 0) == 0;
    }

private:
    std::string path_;
    int listenFd_ = -1;
    int fd_ = -1;
    bool ok_ = false;
};

class DiscordTest : public ::testing::Test {
protected:
    // Points both directory variables at the private directory, so the client looks for sockets
    // there, and fixes the application id that the handshake checks compare with.
    DiscordTest()
        : xdg_("XDG_RUNTIME_DIR", dir_.path().c_str()), tmpdir_("TMPDIR", dir_.path().c_str()),
          tmp_("TMP", nullptr), temp_("TEMP", nullptr), enabled_("QZ_DISCORD", nullptr),
          appId_("QZ_DISCORD_APP_ID", "777000111") {}
    // The client is reached through free functions and outlives a test body, so it is stopped
    // here, while the directory and environment settings still exist.
    void TearDown() override { qz::stopDiscord(1500); }

    std::string socketPath(int n = 0) const { return dir_.file("discord-ipc-" + std::to_string(n)); }

    // Asks every 5 ms, up to 20000 / 5 = 4000 times. A true answer uses up the flag, so asking
    // again right afterwards gives false.
    bool waitCard() {
        for (int i = 0; i < kWaitMs / 5; ++i) {
            if (qz::takeDiscordCardShown()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // dir_ must stay declared before the environment members: they are initialised from its path,
    // and members are built in declaration order.
    PlatformTempDir dir_;
    ScopedEnv xdg_, tmpdir_, tmp_, temp_, enabled_, appId_;
};

TEST_F(DiscordTest, HandshakeThenActivityThenCardOnce) {
    DiscordPeer peer(socketPath(0));
    ASSERT_TRUE(peer.ok());
    LogCapture log;

    qz::updateDiscordPresence("Aurelia", 37);
    ASSERT_TRUE(peer.accept());

    const Json hello = peer.readJsonFrame(0);
    EXPECT_EQ(hello, Json({{"v", 1}, {"client_id", "777000111"}}));

    // A ping before READY is answered with the same payload.
    ASSERT_TRUE(peer.send(DiscordOp::Ping, {{"t", 5}}));
    // Opcode 4 is Pong.
    EXPECT_EQ(peer.readJsonFrame(4), Json({{"t", 5}}));
    ASSERT_TRUE(peer.sendReady());

    const Json act = peer.readJsonFrame(1);
    EXPECT_EQ(act.value("cmd", ""), "SET_ACTIVITY");
    ASSERT_TRUE(act["args"].is_object());
    EXPECT_EQ(act["args"].value("pid", 0LL), static_cast<long long>(::getpid()));
    const Json& activity = act["args"]["activity"];
    EXPECT_EQ(activity.value("details", ""), "Aurelia");
    // C3 AD is the UTF-8 form of the accented i. The escape ends by itself at the v, which is not
    // a hex digit.
    EXPECT_EQ(activity.value("state", ""), "N\xC3\xADvel 37");
    EXPECT_TRUE(activity["timestamps"]["start"].is_number_integer());
    ASSERT_TRUE(act["nonce"].is_string());

    EXPECT_FALSE(qz::takeDiscordCardShown()) << "not before Discord acknowledged";
    // The acknowledgement repeats the nonce of the request it answers, and the card counts as
    // shown only after it.
    ASSERT_TRUE(peer.send(DiscordOp::Frame, {{"cmd", "SET_ACTIVITY"}, {"evt", nullptr}, {"nonce", act["nonce"]},
                                             {"data", activity}}));
    EXPECT_TRUE(waitCard());
    EXPECT_FALSE(qz::takeDiscordCardShown()) << "true exactly once";

    // The same status again sends nothing; a new level sends a new card.
    qz::updateDiscordPresence("Aurelia", 37);
    qz::updateDiscordPresence("Aurelia", 38);
    // Frames arrive in order, so had the repeated level 37 been sent, it would be read here and
    // the state check would fail.
    const Json next = peer.readJsonFrame(1);
    EXPECT_EQ(next["args"]["activity"].value("state", ""), "N\xC3\xADvel 38");
    EXPECT_NE(next["nonce"], act["nonce"]);
    ASSERT_TRUE(peer.send(DiscordOp::Frame, {{"cmd", "SET_ACTIVITY"}, {"evt", nullptr}, {"nonce", next["nonce"]}}));

    qz::stopDiscord(1500);
    EXPECT_TRUE(peer.waitClosed()) << "stopping closes the connection";
    EXPECT_FALSE(qz::takeDiscordCardShown());
    EXPECT_EQ(log.count("Discord: cliente nao encontrado"), 0);
}

// No peer listens in the private directory. The first line is awaited before the status changes
// twice more, and the count is taken after the stop so that lines logged up to then are included.
TEST_F(DiscordTest, AbsentClientLogsOneLineOnly) {
    LogCapture log;
    qz::updateDiscordPresence("Aurelia", 1);
    ASSERT_TRUE(log.waitFor("Discord:"));
    qz::updateDiscordPresence("Aurelia", 2);
    qz::updateDiscordPresence("Borin", 3);
    EXPECT_FALSE(qz::takeDiscordCardShown());
    qz::stopDiscord(1500);
    EXPECT_EQ(log.count("Discord:"), 1);
    EXPECT_EQ(log.count("Discord: cliente nao encontrado"), 1);
}

TEST_F(DiscordTest, LaterSocketNumbersAreFound) {
    // Numbers 0 to 2 have no socket, so the client has to go on past them to reach this one.
    DiscordPeer peer(socketPath(3));
    ASSERT_TRUE(peer.ok());
    qz::updateDiscordPresence("Aurelia", 9);
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.readJsonFrame(0).value("client_id", ""), "777000111");
}

TEST_F(DiscordTest, SettingZeroNeverConnects) {
    // Overrides the fixture's setting for this test only and is undone when the body ends.
    ScopedEnv off("QZ_DISCORD", "0");
    DiscordPeer peer(socketPath(0));
    ASSERT_TRUE(peer.ok());
    LogCapture log;
    qz::updateDiscordPresence("Aurelia", 37);
    // Waits for something that must not happen, so a passing run spends the full 300 ms.
    EXPECT_FALSE(peer.hasPendingConnection(300));
    EXPECT_FALSE(qz::takeDiscordCardShown());
    EXPECT_EQ(log.count("Discord:"), 0);
}

// Whatever the peer does wrong, the client drops the connection (or carries
// on without a card) and logs a readable line; it never crashes or hangs.
TEST_F(DiscordTest, MisbehavingPeerIsSurvived) {
    // Raw frames are built with an explicit length because they contain zero bytes. The oversized
    // one announces 0x7fffffff bytes, and the garbage one announces 16 but brings 4 before the
    // peer hangs up. The nested one is 300 levels deep, over the limit of 256.
    const struct {
        const char* name;
        bool beforeReady; // misbehave instead of READY
        std::string reply;
        const char* logLine; // expected line prefix, or empty
        bool closes;         // the client hangs up by itself
        bool peerHangsUp = false;
    } rows[] = {
        {"close with reason", true,
         qz::encodeDiscordFrame(DiscordOp::Close, R"({"code":4000,"message":"Invalid Client ID"})"),
         "Discord: conexao encerrada pelo cliente (Invalid Client ID)", true},
        {"oversized frame", true, std::string("\x01\x00\x00\x00\xff\xff\xff\x7f", 8), "", true},
        {"garbage then cut", true, std::string("\x01\x00\x00\x00\x10\x00\x00\x00{nao", 12), "", false, true},
        {"nested too deep", true,
         qz::encodeDiscordFrame(DiscordOp::Frame, std::string(300, '[') + std::string(300, ']')),
         "Discord: mensagem recusada: aninhamento acima de 256 niveis", false, true},
        {"activity refused", false,
         "", "Discord: atividade recusada (bad activity)", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears what the previous row left behind. Every row uses the same status, and an
        // unchanged status sends nothing.
        qz::stopDiscord(1500);
        DiscordPeer peer(socketPath(0));
        ASSERT_TRUE(peer.ok());
        LogCapture log;
        qz::updateDiscordPresence("Aurelia", 5);
        ASSERT_TRUE(peer.accept());
        peer.readJsonFrame(0);
        // Rows that misbehave early send their bytes in place of READY; the last row completes the
        // exchange and refuses the activity itself.
        if (r.beforeReady) {
            ASSERT_TRUE(peer.sendRaw(r.reply));
            if (r.peerHangsUp) {
                peer.dropClient();
            } else {
                EXPECT_TRUE(peer.waitClosed());
            }
        } else {
            ASSERT_TRUE(peer.sendReady());
            const Json act = peer.readJsonFrame(1);
            ASSERT_TRUE(peer.send(DiscordOp::Frame, {{"cmd", "SET_ACTIVITY"}, {"evt", "ERROR"},
                                                     {"nonce", act["nonce"]},
                                                     {"data", {{"code", 4000}, {"message", "bad activity"}}}}));
        }
        if (*r.logLine) {
            EXPECT_TRUE(log.waitFor(r.logLine));
        }
        EXPECT_FALSE(qz::takeDiscordCardShown());
        qz::stopDiscord(1500);
        // Rows with closes set were already checked above, and after peerHangsUp there is no
        // connection left to watch. That leaves the refused activity, where the connection lasts
        // until the stop.
        if (!r.closes && !r.peerHangsUp) {
            EXPECT_TRUE(peer.waitClosed());
        }
    }
}

// 300 is 0x012c, so its length field reads 2c 01 00 00. An empty payload still gets the full
// 8-byte header.
TEST(DiscordFrame, HeaderIsLittleEndianOpcodeAndLength) {
    const struct {
        DiscordOp op;
        std::string json;
        std::string head;
    } rows[] = {
        {DiscordOp::Handshake, "{}", std::string("\x00\x00\x00\x00\x02\x00\x00\x00", 8)},
        {DiscordOp::Frame, std::string(300, 'x'), std::string("\x01\x00\x00\x00\x2c\x01\x00\x00", 8)},
        {DiscordOp::Pong, "", std::string("\x04\x00\x00\x00\x00\x00\x00\x00", 8)},
    };
    for (const auto& r : rows) {
        const std::string frame = qz::encodeDiscordFrame(r.op, r.json);
        EXPECT_EQ(frame.substr(0, 8), r.head);
        EXPECT_EQ(frame.substr(8), r.json);
    }
}

// Three directories, three places in each and ten socket numbers make 90 paths. A place therefore
// spans 10 entries and a directory 30, which puts /var/tmp at index 30 and /tmp at 60. The
// trailing slash of the first directory must not be doubled.
TEST(DiscordFrame, SocketPathsFollowTheIpcConvention) {
    ScopedEnv xdg("XDG_RUNTIME_DIR", "/run/user/1000/");
    ScopedEnv tmpdir("TMPDIR", "/var/tmp");
    ScopedEnv tmp("TMP", nullptr);
    ScopedEnv temp("TEMP", "/tmp");
    const auto paths = qz::discordSocketPaths();
    ASSERT_EQ(paths.size(), 3u * 3u * 10u) << "/tmp is listed once";
    EXPECT_EQ(paths[0], "/run/user/1000/discord-ipc-0");
    EXPECT_EQ(paths[9], "/run/user/1000/discord-ipc-9");
    EXPECT_EQ(paths[10], "/run/user/1000/app/com.discordapp.Discord/discord-ipc-0");
    EXPECT_EQ(paths[20], "/run/user/1000/snap.discord/discord-ipc-0");
    EXPECT_EQ(paths[30], "/var/tmp/discord-ipc-0");
    EXPECT_EQ(paths[60], "/tmp/discord-ipc-0");
}

TEST(DiscordFrame, ApplicationIdIsASetting) {
    {
        // The inner scope ends this setting before the next one is made.
        ScopedEnv id("QZ_DISCORD_APP_ID", nullptr);
        EXPECT_FALSE(qz::discordAppId().empty());
    }
    ScopedEnv id("QZ_DISCORD_APP_ID", "123");
    EXPECT_EQ(qz::discordAppId(), "123");
}

} // namespace
