#pragma once
// The game-service session client: session token, device id, and the login,
// lobby, enter, poll, remote-call, presence and document calls of the game
// service's JSON API (docs/protocol.md). Used by one worker thread at a time.
//
// Every call is a POST of a JSON object. Server events carried in a reply's
// "envelope" and then "deferred" members are handed to the event sink before
// the call returns, so the caller's own event for the reply always follows
// them.

#include "net/NetClock.h"
#include "net/NetConfig.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz {

class HttpClient;

// Paths of the game service (docs/protocol.md).
namespace api {
inline constexpr const char* kLogin = "/api/bootstrap/login";
inline constexpr const char* kWorlds = "/api/bootstrap/worlds";
inline constexpr const char* kLines = "/api/bootstrap/lines";
inline constexpr const char* kAttach = "/api/bootstrap/attach";
inline constexpr const char* kCreateCharacter = "/api/bootstrap/characters/create";
inline constexpr const char* kEnter = "/api/bootstrap/enter";
inline constexpr const char* kCatalog = "/api/bootstrap/catalog";
inline constexpr const char* kScene = "/api/bootstrap/scene";
inline constexpr const char* kChangeLine = "/api/bootstrap/change-line";
inline constexpr const char* kLogout = "/api/bootstrap/logout";
inline constexpr const char* kForgetToken = "/api/bootstrap/device-token/forget";
inline constexpr const char* kRpc = "/api/rpc";
inline constexpr const char* kPoll = "/api/poll";
inline constexpr const char* kPresence = "/api/presence";
}  // namespace api

// Timeouts in milliseconds.
inline constexpr int kLoginTimeoutMs = 15000;
inline constexpr int kRpcTimeoutMs = 15000;
inline constexpr int kDocumentTimeoutMs = 15000;
inline constexpr int kPollTimeoutMs = 10000;
inline constexpr int kPresenceTimeoutMs = 5000;

struct GameReply {
    int status = 0;       // HTTP status; 0 when no answer arrived
    nlohmann::json body;  // the reply object; null when the body was not a JSON object
    std::string transportError;
    long long elapsedMs = 0;

    bool answered() const { return status != 0; }
    bool isObject() const { return body.is_object(); }
    // 200, a JSON object and "ok" not false.
    bool ok() const;
    // HTTP 401 or {"code": "session"}: the session is gone.
    bool sessionExpired() const;
    // The service's error text ("error", else "message"), or `fallback`.
    std::string errorText(const std::string& fallback) const;
    // Why a reply that is not ok() failed, in a few words for a log line: the
    // transport's reason, the HTTP status, or the service's refusal.
    std::string failureText() const;
};

class GameClient {
public:
    using EventSink = std::function<void(const std::string& name, nlohmann::json args)>;

    explicit GameClient(const std::string& baseUrl);
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Makes a blocking call return early (status 0, "abortado") once *flag is
    // set from another thread.
    void setAbortFlag(const std::atomic<bool>* flag);
    // Cuts the timeout of every call made from now on to what is left
    // before `at` (at least 1 ms); none: each call's own timeout.
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;
    void setDeadline(Deadline at) { deadline_ = at; }
    // The clock the deadline and firstUnanswered() are read on; the steady
    // one unless set. It must outlive the client.
    void setClock(const NetClock& clock) { clock_ = &clock; }
    // When (on that clock) the first call since clearUnanswered() that got
    // no answer at all (refused, dropped, timed out) was sent; none while
    // every call was answered.
    const Deadline& firstUnanswered() const { return firstUnanswered_; }
    void clearUnanswered() { firstUnanswered_.reset(); }

    const std::string& sessionToken() const { return token_; }
    void setSessionToken(std::string token) { token_ = std::move(token); }
    bool hasSession() const { return !token_.empty(); }
    const std::string& deviceId() const { return deviceId_; }
    void setDeviceId(std::string id) { deviceId_ = std::move(id); }

    // Login with a password (deviceToken empty) or with a saved device token.
    GameReply login(const NetConfig& config, const std::string& user, const std::string& password,
                    const std::string& deviceToken, bool rememberDevice);
    GameReply worlds();
    GameReply lines();
    GameReply attach(int lineId);
    GameReply createCharacter(int classId, int gender, const std::string& name);
    GameReply enter(std::int64_t characterId);
    GameReply catalog();
    GameReply scene(std::int64_t mapId);
    GameReply changeLine(int lineId);
    GameReply logout();
    GameReply forgetDeviceToken(const std::string& deviceToken);
    GameReply rpc(const std::string& method, const nlohmann::json& args, const std::string& rev);
    // Uses and advances the poll cursor.
    GameReply poll(const std::string& rev, int timeoutMs = kPollTimeoutMs);
    GameReply presence(int timeoutMs = kPresenceTimeoutMs);
    // A document request: null arguments become {}, an object is sent as is,
    // anything else as {"args": value}.
    GameReply document(const std::string& path, const nlohmann::json& args, const std::string& rev);

    std::int64_t cursor() const { return cursor_; }
    void setCursor(std::int64_t cursor) { cursor_ = cursor; }

    // POSTs `body` (a JSON object) with the session token and parses the reply;
    // delivers envelope and deferred events to the sink.
    GameReply post(const std::string& path, const nlohmann::json& body, int timeoutMs);

    // Hands every well-formed {"name", "args"} of a reply's "envelope" and
    // then "deferred" (each an object with "events" or a bare array) to `sink`.
    // Returns the number of events delivered.
    static int deliverEvents(const nlohmann::json& reply, const EventSink& sink);
    // The same delivery, each event's "args" moved out of `reply` (left null)
    // rather than copied: for a reply whose caller reads none of its events.
    static int takeEvents(nlohmann::json& reply, const EventSink& sink);

private:
    // Whether a reply's events stay whole in the body the caller gets.
    enum class ReplyEvents { Kept, Taken };
    GameReply post(const std::string& path, const nlohmann::json& body, int timeoutMs, ReplyEvents events);

    // One POST; returns early (status 0, "abortado") once the abort flag is set.
    struct HttpOutcome;
    HttpOutcome send(const std::string& path, const std::string& body, int timeoutMs,
                     const std::vector<std::pair<std::string, std::string>>& headers);

    std::unique_ptr<HttpClient> http_;
    const NetClock* clock_ = &NetClock::steady();
    Deadline deadline_;
    Deadline firstUnanswered_;
    EventSink sink_;
    std::string token_;
    std::string deviceId_;
    std::int64_t cursor_ = 0;
};

}  // namespace qz
