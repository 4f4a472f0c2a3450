/*
 * Turns game-service calls into JSON POSTs and their answers into GameReply values, handing the
 * events inside an answer to the sink on the way. The named calls build a body and go through
 * post, which adds the session token, lets send do the exchange and parses what comes back. login
 * sets token_ and zeroes cursor_, enter and poll move cursor_ from the reply, and logout clears
 * both. Failures travel in the reply: status 0 for no answer, a null body for one that is not a
 * JSON object.
 */
#include "net/GameClient.h"

#include "net/HttpClient.h"
#include "util/Json.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace qz {
namespace {

// An empty rev leaves the member out of the request altogether. A non-empty one replaces a "rev"
// the body already carried, which can happen with the arguments given to document().
nlohmann::json withRev(nlohmann::json body, const std::string& rev) {
    if (!rev.empty()) body["rev"] = rev;
    return body;
}

// Json is the reply's own type: const when the caller keeps the reply whole,
// so that each event's arguments are copied, and not const when the reply is
// the caller's no more, so that the same std::move hands them over instead
// (a poll's pushes can carry megabytes).
template <typename Json>
int deliverList(Json& holder, const GameClient::EventSink& sink) {
    // Stays null for a shape that is neither a bare array nor an object with an "events" array,
    // and the holder then counts as zero events.
    Json* list = nullptr;
    if (holder.is_array()) {
        list = &holder;
    } else if (holder.is_object()) {
        const auto events = holder.find("events");
        if (events != holder.end() && events->is_array()) list = &*events;
    }
    if (!list) return 0;
    int n = 0;
    for (auto& ev : *list) {
        // A malformed entry is skipped on its own: the entries after it are still delivered, and
        // it is left out of the count.
        const auto nameAt = ev.is_object() ? ev.find("name") : ev.end();
        if (!ev.is_object() || nameAt == ev.end() || !nameAt->is_string()) {
            SDL_Log("[net] evento do servidor sem nome ignorado");
            continue;
        }
        std::string name = jsonAsString(*nameAt);
        // Client-event names belong to this program; a push may not forge one.
        if (name.empty() || name.rfind("qz:", 0) == 0) {
            SDL_Log("[net] evento do servidor com nome invalido ignorado");
            continue;
        }
        const auto argsAt = ev.find("args");
        // With a const reply std::move yields a const reference, so this copies; otherwise the
        // value is moved and null stays behind in the reply. Missing "args" become an empty array,
        // but an explicit null is passed on as null.
        nlohmann::json args = argsAt != ev.end() ? nlohmann::json(std::move(*argsAt)) : nlohmann::json::array();
        if (sink) sink(name, std::move(args));
        ++n;
    }
    return n;
}

// The fixed key order puts envelope events before deferred ones. Two good events in "envelope" and
// one in "deferred" return 3; an absent member adds nothing.
template <typename Json>
int deliverReplyEvents(Json& reply, const GameClient::EventSink& sink) {
    if (!reply.is_object()) return 0;
    int n = 0;
    for (const char* key : {"envelope", "deferred"}) {
        auto it = reply.find(key);
        if (it != reply.end()) n += deliverList(*it, sink);
    }
    return n;
}

// The reply's cursor into `out`: an integer, or its decimal text (another
// service writes its numbers so); `out` stays as it was when there is none.
void readCursor(const nlohmann::json& body, std::int64_t& out) {
    const nlohmann::json& cursor = jsonMember(body, "cursor");
    if (cursor.is_number_integer()) {
        out = jsonAsInt64(cursor);
    } else if (cursor.is_string()) {
        // Only plain digits count: "120" is taken, while "", "-1" and "12a" leave the caller's
        // cursor alone.
        const std::string text = jsonAsString(cursor);
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) out = jsonAsId(cursor);
    }
}

}  // namespace

// Only a boolean false refuses. With status 200, {} and {"ok": 1} both pass, because a missing or
// non-boolean "ok" is not read as a refusal.
bool GameReply::ok() const {
    if (status != 200 || !body.is_object()) return false;
    auto it = body.find("ok");
    return it == body.end() || !it->is_boolean() || jsonAsBool(*it);
}

// The body's code is looked at whatever the status, so a 200 reply carrying "session" also counts
// as expired, and a 401 needs no body.
bool GameReply::sessionExpired() const {
    if (status == 401) return true;
    if (!body.is_object()) return false;
    auto it = body.find("code");
    return it != body.end() && it->is_string() && jsonAsString(*it) == "session";
}

std::string GameReply::errorText(const std::string& fallback) const {
    if (body.is_object()) {
        for (const char* key : {"error", "message"}) {
            auto it = body.find(key);
            // An empty "error" does not hide a filled "message": the loop goes on to the next key.
            if (it != body.end() && it->is_string() && !jsonAsString(*it).empty())
                return jsonAsString(*it);
        }
    }
    return fallback;
}

// The checks run from the transport inwards, so the first layer that failed names the reason. The
// last line expects a reply whose "ok" is false; on a successful reply it would still say it was
// refused.
std::string GameReply::failureText() const {
    if (status == 0) return transportError.empty() ? "sem resposta" : transportError;
    if (status != 200) return "HTTP " + std::to_string(status);
    if (!body.is_object()) return "resposta invalida";
    return "recusado: " + errorText("ok false");
}

// Defined here because it holds an HttpResponse, while the header only forward-declares
// HttpClient.
struct GameClient::HttpOutcome {
    HttpResponse response;
};

GameClient::GameClient(const std::string& baseUrl)
    : http_(std::make_unique<HttpClient>(baseUrl)) {}
// Must stay in this file: destroying the unique_ptr needs the complete HttpClient type.
GameClient::~GameClient() = default;

void GameClient::setAbortFlag(const std::atomic<bool>* flag) {
    http_->setAbortFlag(flag);
}

GameClient::HttpOutcome GameClient::send(const std::string& path, const std::string& body, int timeoutMs,
                                         const std::vector<std::pair<std::string, std::string>>& headers) {
    HttpOutcome out;
    if (deadline_) {
        // With 3200 ms left, a 15000 ms timeout becomes 3200; a deadline 500 ms past gives -500,
        // raised to 1. The clamp needs timeoutMs to be at least 1, or its bounds cross.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - clock_->now());
        timeoutMs = static_cast<int>(std::clamp<long long>(left.count(), 1, timeoutMs));
    }
    out.response = http_->post(path, body, "application/json", timeoutMs, headers);
    return out;
}

int GameClient::deliverEvents(const nlohmann::json& reply, const EventSink& sink) {
    return deliverReplyEvents(reply, sink);
}

int GameClient::takeEvents(nlohmann::json& reply, const EventSink& sink) {
    return deliverReplyEvents(reply, sink);
}

GameReply GameClient::post(const std::string& path, const nlohmann::json& body, int timeoutMs) {
    return post(path, body, timeoutMs, ReplyEvents::Kept);
}

GameReply GameClient::post(const std::string& path, const nlohmann::json& body, int timeoutMs, ReplyEvents events) {
    HttpHeaders headers;
    if (!token_.empty()) headers.emplace_back("Authorization", "Bearer " + token_);
    headers.emplace_back("Accept", "application/json");
    // Taken before sending and on the settable clock, so firstUnanswered_ can be compared with the
    // deadline. The elapsed time uses the real steady clock instead and is not affected by
    // setClock.
    const auto sentAt = clock_->now();
    auto t0 = std::chrono::steady_clock::now();
    // Text that is not UTF-8 (a name typed or pasted, a value relayed from
    // elsewhere) goes out with U+FFFD in its place: a strict dump throws, and
    // the request would never leave.
    HttpResponse resp =
        send(path, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), timeoutMs, headers).response;
    GameReply reply;
    reply.elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    reply.status = resp.status;
    reply.transportError = resp.error;
    if (resp.status == 0) {
        // Only the first loss is kept: calls sent at 10 s and 25 s that both go unanswered leave
        // 10 s until clearUnanswered().
        if (!firstUnanswered_) firstUnanswered_ = sentAt;
        return reply;
    }
    // A refused body reads as an unreadable reply: the callers already treat
    // a reply without an object as a failed call.
    std::string why;
    // Parsed whatever the status, so that errorText and sessionExpired can read the body of an
    // error reply. Events in such a reply are delivered too.
    nlohmann::json parsed = jsonParse(resp.body, &why);
    if (parsed.is_object()) {
        reply.body = std::move(parsed);
        if (events == ReplyEvents::Taken)
            takeEvents(reply.body, sink_);
        else
            deliverEvents(reply.body, sink_);
    } else if (parsed.is_discarded() && (resp.status == 200 || !resp.body.empty())) {
        SDL_Log("[net] resposta de %s recusada: %s (HTTP %d, %zu bytes)", path.c_str(), why.c_str(), resp.status,
                resp.body.size());
    } else if (resp.status == 200) {
        SDL_Log("[net] resposta de %s recusada: nao e um objeto JSON (HTTP 200, %zu bytes)", path.c_str(),
                resp.body.size());
    }
    return reply;
}

GameReply GameClient::login(const NetConfig& config, const std::string& user, const std::string& password,
                            const std::string& deviceToken, bool rememberDevice) {
    nlohmann::json body = {{"username", user},
                           {"rememberDevice", rememberDevice},
                           {"lineId", config.lineId},
                           {"clientKind", config.clientKind},
                           {"clientVersion", config.clientVersion},
                           {"clientPlatform", config.clientPlatform}};
    // Exactly one credential is sent; a device token wins over the password.
    if (!deviceToken.empty())
        body["deviceToken"] = deviceToken;
    else
        body["password"] = password;
    const std::string& device = deviceId_.empty() ? config.deviceInstallId : deviceId_;
    if (!device.empty()) body["deviceInstallId"] = device;
    if (!config.launchTicket.empty()) body["launchTicket"] = config.launchTicket;
    // Cleared before the call, so the login carries no old Authorization header and a failed login
    // leaves no session behind.
    token_.clear();
    cursor_ = 0;
    GameReply reply = post(api::kLogin, body, kLoginTimeoutMs);
    if (reply.ok()) {
        auto it = reply.body.find("token");
        if (it != reply.body.end() && it->is_string()) token_ = jsonAsString(*it);
        // A token that cannot stand in a header line would have every later
        // request refused before it leaves: the sign-in fails here, as a
        // reply without a token does.
        if (token_.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            // The explicit length 3 in the test keeps NUL in the searched set; a plain literal
            // would end before it.
            SDL_Log("[net] login recusado: token de sessao com caracteres de controle");
            token_.clear();
        }
    }
    return reply;
}

GameReply GameClient::worlds() {
    return post(api::kWorlds, nlohmann::json::object(), kDocumentTimeoutMs);
}
GameReply GameClient::lines() {
    return post(api::kLines, nlohmann::json::object(), kDocumentTimeoutMs);
}
GameReply GameClient::attach(int lineId) {
    return post(api::kAttach, {{"lineId", lineId}}, kDocumentTimeoutMs);
}
GameReply GameClient::createCharacter(int classId, int gender, const std::string& name) {
    return post(api::kCreateCharacter, {{"classId", classId}, {"gender", gender}, {"name", name}},
                kDocumentTimeoutMs);
}
GameReply GameClient::enter(std::int64_t characterId) {
    GameReply reply = post(api::kEnter, {{"characterId", characterId}}, kDocumentTimeoutMs);
    if (reply.ok()) {
        // readCursor keeps the old value when the reply has none, so the cursor is zeroed first. A
        // failed enter leaves it untouched.
        cursor_ = 0;
        readCursor(reply.body, cursor_);
    }
    return reply;
}
GameReply GameClient::catalog() {
    return post(api::kCatalog, nlohmann::json::object(), kDocumentTimeoutMs);
}
GameReply GameClient::scene(std::int64_t mapId) {
    return post(api::kScene, {{"mapId", mapId}}, kDocumentTimeoutMs);
}
GameReply GameClient::changeLine(int lineId) {
    return post(api::kChangeLine, {{"lineId", lineId}}, kDocumentTimeoutMs);
}
GameReply GameClient::logout() {
    GameReply reply = post(api::kLogout, nlohmann::json::object(), kDocumentTimeoutMs);
    // Cleared only after the POST, which still needs the token for its header, and cleared even
    // when the call failed.
    token_.clear();
    cursor_ = 0;
    return reply;
}
GameReply GameClient::forgetDeviceToken(const std::string& deviceToken) {
    return post(api::kForgetToken, {{"deviceToken", deviceToken}}, kDocumentTimeoutMs);
}
GameReply GameClient::rpc(const std::string& method, const nlohmann::json& args, const std::string& rev) {
    return post(api::kRpc, withRev({{"method", method}, {"args", args}}, rev), kRpcTimeoutMs);
}
GameReply GameClient::poll(const std::string& rev, int timeoutMs) {
    // The poll's caller reads its state and cursor, never its pushes.
    GameReply reply = post(api::kPoll, withRev({{"cursor", cursor_}}, rev), timeoutMs, ReplyEvents::Taken);
    // A failed poll keeps the cursor, so the next one asks again from the same point.
    if (reply.ok()) {
        readCursor(reply.body, cursor_);
    }
    return reply;
}
GameReply GameClient::presence(int timeoutMs) {
    return post(api::kPresence, nlohmann::json::object(), timeoutMs);
}
GameReply GameClient::document(const std::string& path, const nlohmann::json& args, const std::string& rev) {
    nlohmann::json body;
    if (args.is_null())
        body = nlohmann::json::object();
    else if (args.is_object())
        body = args;
    else
        body = {{"args", args}};
    return post(path, withRev(std::move(body), rev), kDocumentTimeoutMs);
}

}  // namespace qz
