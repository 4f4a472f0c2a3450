#pragma once
// The network thread: a request worker (sign-in, lobby, remote calls,
// document requests, polling of server events, scene presence) and a job
// worker (background document POSTs). Posters queue a NetRequest and return at
// once; every outcome comes back as a NetEvent that the main thread drains
// once per frame. One mutex guards both queues and the event queue.

#include "net/NetClock.h"
#include "net/NetConfig.h"
#include "net/NetEvent.h"
#include "net/NetRequest.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qz {

class GameClient;
struct GameReply;

class NetThread {
public:
    // Connection state as the posters and the worker see it.
    enum State : int { kIdle = 0, kConnecting = 1, kLobby = 2, kInWorld = 3 };

    // Poll intervals (ms) and the cap of the back-off after failures.
    static constexpr int kPollBattleMs = 120;
    static constexpr int kPollWalkingMs = 250;
    static constexpr int kPollIdleMs = 550;
    static constexpr int kPollMaxMs = 8000;
    static constexpr int kPresenceMs = 1000;
    static constexpr long long kSlowCallMs = 300;
    // The service failing without a break for this long ends the session:
    // counted from the first request it left unanswered, or the first poll
    // that failed, until a poll goes through (docs/protocol.md 2.6).
    static constexpr int kPollGiveUpMs = 60000;

    // `clock` (which must outlive the thread) is the one the request worker
    // keeps its schedule and give-up window by.
    explicit NetThread(NetConfig config, const NetClock& clock = NetClock::steady());
    ~NetThread();
    NetThread(const NetThread&) = delete;
    NetThread& operator=(const NetThread&) = delete;

    // Written by the game every frame: the player walks a route / a battle runs.
    std::atomic<std::uint8_t> walking{0};
    std::atomic<std::uint8_t> inBattle{0};

    void login(const std::string& user, const std::string& password, bool rememberDevice);
    void loginWithToken(const std::string& user, const std::string& deviceToken);
    void chooseWorld(int lineId);
    void refreshWorlds();
    void listLines();
    void changeLine(int lineId);
    void createCharacter(int classId, int gender, const std::string& name);
    void playCharacter(std::int64_t characterId);
    // The class catalogue ("qz:catalog") ahead of the first entry, for a
    // screen that draws the classes' bodies before it; nothing when this
    // session already has it. The entry fetches it otherwise.
    void loadCatalog();
    void backToCharacters();
    void backToWorlds();
    void logout();
    void forgetDeviceToken(const std::string& deviceToken);
    void rpc(const std::string& method, nlohmann::json args);
    void apiRequest(const std::string& path, const std::string& tag, nlohmann::json args);
    void setRevision(const std::string& rev);

    // Moves every queued event into `out`, in queue order.
    void drainEvents(std::vector<NetEvent>& out);

    int state() const { return state_.load(); }

    // Requests posted by the main thread (calls, documents, session steps)
    // and those the workers have finished, their answers queued as events:
    // equal when nothing asked for is still out. Automated runs wait on them.
    std::uint64_t requestsPosted() const { return posted_.load(); }
    std::uint64_t requestsFinished() const { return finished_.load(); }

    // The poll interval for the flags after `failures` consecutive failures.
    static int pollInterval(bool battle, bool walking, int failures);

private:
    using Clock = std::chrono::steady_clock;

    void post(NetRequest request);
    void postJob(NetRequest request);
    void pushEvent(std::string name, nlohmann::json data);
    void requestLoop();
    void jobLoop();
    void handle(NetRequest& request);
    void pollNow();
    void presenceNow();
    // The give-up window, open from `from` unless open already; no call of
    // the request worker runs on past its end.
    void openGiveUpWindow(Clock::time_point from);
    // Opens it at the first call the service left unanswered, if any.
    void watchUnanswered();
    // Closes it: a poll went through, or the world was left.
    void closeGiveUpWindow();
    bool giveUpWindowOver() const { return giveUpAt_ && clock_.now() >= *giveUpAt_; }
    // Ends the session at the end of the window.
    void giveUpPolling();
    // One line naming a request the worker could not carry out.
    static void logDropped(const NetRequest& request, const char* why);
    std::string revision();
    void expireSession(const std::string& token);
    bool checkExpired(const GameReply& reply);
    void leaveWorld();
    void publishToken();

    void doLogin(NetRequest& request);
    void doRpc(const NetRequest& request);
    void doDocument(GameClient& client, const NetRequest& request);
    void doChooseWorld(int lineId);
    void doWorlds();
    void doLines();
    void doChangeLine(int lineId);
    void doCreateCharacter(const NetRequest& request);
    void doPlayCharacter(std::int64_t characterId);
    // Fetches the catalogue unless loaded; false when the thread stops or the
    // session ended meanwhile.
    bool doLoadCatalog();
    void doLeave(bool toWorlds);
    void doLogout();
    void emitWorlds(const nlohmann::json& worlds);
    void emitCharacters(const GameReply& reply);
    void statusError(const std::string& text);

    const NetConfig config_;
    const NetClock& clock_;

    std::mutex mutex_;
    std::condition_variable requestCv_;
    std::condition_variable jobCv_;
    std::deque<NetRequest> requests_;
    std::deque<NetRequest> jobs_;
    std::deque<NetEvent> events_;
    std::string revision_;
    std::string sharedToken_;   // the session token for the job worker
    bool sessionLive_ = false;  // cleared by the first sign of an ended session
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> posted_{0};
    std::atomic<std::uint64_t> finished_{0};
    std::atomic<int> state_{kIdle};

    // Owned by the request worker only.
    std::unique_ptr<GameClient> client_;
    std::unique_ptr<GameClient> jobClient_;
    bool inWorld_ = false;
    bool catalogLoaded_ = false;
    int currentLine_ = 0;
    std::int64_t currentMapId_ = -1;
    std::int64_t sceneFailedMapId_ = -1;  // the map whose scene fetch last failed (logged once)
    int pollFailures_ = 0;
    // kPollGiveUpMs, or the shorter window a test run asks for (QZ_POLL_GIVEUP_S).
    int pollGiveUpMs_ = kPollGiveUpMs;
    // While the service fails: the start of the first request it left
    // unanswered, or of the first failed poll if earlier, plus the window.
    std::optional<Clock::time_point> giveUpAt_;
    Clock::time_point nextPoll_{};
    Clock::time_point nextPresence_{};

    std::thread requestWorker_;
    std::thread jobWorker_;
};

}  // namespace qz
