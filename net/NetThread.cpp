/*
 * Runs the game's service traffic on two background threads, so that a caller on the main thread
 * only queues a request and later drains events. The request worker owns the session: it signs in,
 * moves between worlds, lines and characters, and while a character is in the world it fits polls
 * and presence calls between queued requests. The job worker sends inventory documents through its
 * own client, with a copy of the session token taken under the mutex for each job. Either worker
 * can find the session ended; the shared token and live flag make sure that this is announced
 * once. A separate window measures how long the service has been failing and ends the session when
 * it runs out.
 */
#include "net/NetThread.h"

#include "net/GameClient.h"
#include "util/Json.h"
#include "util/TestHooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <limits>
#include <utility>

namespace qz {
namespace {

// The one path that apiRequest hands to the job worker. The match is on the whole string, so the
// same path with anything appended goes to the request worker.
constexpr const char* kInventoryPath = "/api/bootstrap/inventory";
constexpr const char* kNoAnswer = "Sem resposta do servidor.";

// A ban without an end arrives as null, 0 or nothing; the game shows it as
// "permanente". So does an end that is not a finite positive number.
std::string banUntilText(const nlohmann::json& ban) {
    const nlohmann::json* until = jsonFind(ban, "banUntil");
    if (!until) return "permanente";
    if (until->is_string()) {
        // A text end is passed on as it came, so the game may receive either a date text or the
        // digits of a number.
        std::string s = jsonAsString(*until);
        return (s.empty() || s == "0") ? "permanente" : s;
    }
    if (until->is_number() && jsonAsDouble(*until) > 0) return std::to_string(jsonAsInt64(*until));
    return "permanente";
}

}  // namespace

// Battle wins over walking when both flags are set. Each failure doubles the interval: idle gives
// 550, 1100, 2200, 4400 and then 8000, as 8800 is over the cap. The loop stops once the cap is
// reached, so a long run of failures cannot overflow the int.
int NetThread::pollInterval(bool battle, bool walking, int failures) {
    int ms = battle ? kPollBattleMs : walking ? kPollWalkingMs : kPollIdleMs;
    for (int i = 0; i < failures && ms < kPollMaxMs; ++i) ms *= 2;
    return std::min(ms, kPollMaxMs);
}

// Sets up both clients completely before starting either thread. The workers use the clients and
// the give-up length without a lock, so new setup belongs above the two thread starts.
NetThread::NetThread(NetConfig config, const NetClock& clock) : config_(std::move(config)), clock_(clock) {
    if (const EnvHook& giveUp = testHooks().pollGiveUp) {
        // atoi returns 0 for text that is not a number, which fails the range test and is logged.
        // "5" gives a window of 5000 ms; "61" is refused and the default of 60000 stays.
        const int seconds = std::atoi(giveUp.value.c_str());
        if (seconds >= 1 && seconds <= kPollGiveUpMs / 1000)
            pollGiveUpMs_ = seconds * 1000;
        else
            SDL_Log("QZ_POLL_GIVEUP_S ignorado: \"%s\" (um número de 1 a %d)", giveUp.value.c_str(), kPollGiveUpMs / 1000);
    }
    // Both clients report through this sink, so it can run on either worker. It takes mutex_
    // inside pushEvent, so no client call may be made while holding that mutex.
    auto sink = [this](const std::string& name, nlohmann::json args) { pushEvent(name, std::move(args)); };
    client_ = std::make_unique<GameClient>(config_.serverUrl);
    client_->setDeviceId(config_.deviceInstallId);
    client_->setClock(clock_);
    client_->setEventSink(sink);
    client_->setAbortFlag(&stop_);
    jobClient_ = std::make_unique<GameClient>(config_.serverUrl);
    jobClient_->setDeviceId(config_.deviceInstallId);
    jobClient_->setEventSink(sink);
    jobClient_->setAbortFlag(&stop_);
    // Started last: from here on the worker reads members that this constructor has just filled
    // in.
    requestWorker_ = std::thread([this] { requestLoop(); });
    jobWorker_ = std::thread([this] { jobLoop(); });
}

// Stops both workers and waits for them before any member goes away. A call in progress has to
// return first, and requests still queued are dropped without an event.
NetThread::~NetThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex although it is atomic: a worker that has just tested its wait
        // condition but is not asleep yet would otherwise miss the notification and leave the join
        // waiting.
        stop_ = true;
    }
    requestCv_.notify_all();
    jobCv_.notify_all();
    if (requestWorker_.joinable()) requestWorker_.join();
    if (jobWorker_.joinable()) jobWorker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    jobs_.clear();
    events_.clear();
}

// ---- posters (main thread) ----

void NetThread::post(NetRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
        // Counted under the same lock as the push. A worker needs that lock to take the request,
        // so the finished count cannot run ahead of the posted one.
        ++posted_;
    }
    requestCv_.notify_one();
}

// Same as post, but for the job worker's queue. The two queues are independent, so a job may
// finish before or after requests posted around it.
void NetThread::postJob(NetRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(request));
        ++posted_;
    }
    jobCv_.notify_one();
}

void NetThread::login(const std::string& user, const std::string& password, bool rememberDevice) {
    // Set before the request is queued, so that state() already reads as connecting when this call
    // returns, not only once the worker gets to it.
    state_ = kConnecting;
    post({kNetLogin, "", "", {{"username", user}, {"password", password}, {"remember", rememberDevice}}});
}

void NetThread::loginWithToken(const std::string& user, const std::string& deviceToken) {
    state_ = kConnecting;
    // Carries a device token in place of a password, and asks to be remembered every time.
    post({kNetLogin, "", "", {{"username", user}, {"deviceToken", deviceToken}, {"remember", true}}});
}

void NetThread::chooseWorld(int lineId) {
    post({kNetChooseWorld, "", "", {{"lineId", lineId}}});
}
void NetThread::refreshWorlds() {
    // Requests without arguments carry a JSON null; their handlers do not read it.
    post({kNetRefreshWorlds, "", "", nullptr});
}
void NetThread::listLines() {
    post({kNetListLines, "", "", nullptr});
}
void NetThread::changeLine(int lineId) {
    post({kNetChangeLine, "", "", {{"lineId", lineId}}});
}
void NetThread::createCharacter(int classId, int gender, const std::string& name) {
    post({kNetCreateCharacter, "", "", {{"classId", classId}, {"gender", gender}, {"name", name}}});
}
void NetThread::playCharacter(std::int64_t characterId) {
    post({kNetPlayCharacter, "", "", {{"characterId", characterId}}});
}
void NetThread::loadCatalog() {
    post({kNetLoadCatalog, "", "", nullptr});
}
void NetThread::backToCharacters() {
    post({kNetBackToCharacters, "", "", nullptr});
}
void NetThread::backToWorlds() {
    post({kNetBackToWorlds, "", "", nullptr});
}
void NetThread::logout() {
    post({kNetLogout, "", "", nullptr});
}
void NetThread::forgetDeviceToken(const std::string& deviceToken) {
    post({kNetForgetDeviceToken, "", "", {{"deviceToken", deviceToken}}});
}
void NetThread::rpc(const std::string& method, nlohmann::json args) {
    post({kNetRpc, method, "", std::move(args)});
}
// Queues a document request whose reply arrives as an event named by the tag. An empty tag means
// that neither the answer nor a failure raises a document event. The inventory goes to the job
// worker, so a slow answer there does not hold up polls or remote calls.
void NetThread::apiRequest(const std::string& path, const std::string& tag, nlohmann::json args) {
    NetRequest request{kNetApiRequest, path, tag, std::move(args)};
    if (path == kInventoryPath)
        postJob(std::move(request));
    else
        post(std::move(request));
}

void NetThread::setRevision(const std::string& rev) {
    std::lock_guard<std::mutex> lock(mutex_);
    revision_ = rev;
}

// Returns a copy, because the main thread may replace the string while a worker is using it in a
// call.
std::string NetThread::revision() {
    std::lock_guard<std::mutex> lock(mutex_);
    return revision_;
}

// Appends to the vector without clearing it; a caller that reuses it every frame must empty it
// first.
void NetThread::drainEvents(std::vector<NetEvent>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : events_) out.push_back(std::move(e));
    events_.clear();
}

// Takes mutex_, which is not recursive: code that already holds it must push onto events_
// directly, as expireSession does.
void NetThread::pushEvent(std::string name, nlohmann::json data) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(NetEvent{std::move(name), std::move(data)});
}

// ---- workers ----

void NetThread::requestLoop() {
    // One turn waits, takes at most one request, then runs whatever timers are due. As a single
    // request is handled per turn, a full queue cannot keep polls and presence from running.
    for (;;) {
        NetRequest request;
        bool have = false;
        bool sessionGone = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            auto ready = [this] { return stop_.load() || !requests_.empty(); };
            // In the world the sleep ends at the earliest due time: the next poll, the next
            // presence or the end of the give-up window. Elsewhere there is nothing to time, and
            // only a request or shutdown ends it. inWorld_ needs no lock here, since it changes on
            // this thread alone.
            if (inWorld_)
                clock_.waitUntil(requestCv_, lock,
                                 giveUpAt_ ? std::min({nextPoll_, nextPresence_, *giveUpAt_})
                                           : std::min(nextPoll_, nextPresence_),
                                 ready);
            else
                requestCv_.wait(lock, ready);
            if (stop_) break;
            // The queue can be empty here, when the wait ended because a timer came due.
            if (!requests_.empty()) {
                request = std::move(requests_.front());
                requests_.pop_front();
                have = true;
            }
            // Read under the lock because the job worker may have ended the session in the
            // meantime.
            sessionGone = !sessionLive_;
        }
        try {
            // Done before the request is handled, so that a session ended by the job worker also
            // stops the timers below, which all test inWorld_.
            if (sessionGone && inWorld_) leaveWorld();
            if (have) {
                handle(request);
                ++finished_;
                // Cleared once the request is counted, so that an exception from the timers below
                // is neither blamed on it nor counted a second time at the end of the turn.
                have = false;
            }
            // The window is read on this thread's clock whatever it was
            // busy with (a remote call waits longer than a poll), not only
            // when a later poll fails.
            if (inWorld_ && !stop_) watchUnanswered();
            // Tested before the poll, so that no further poll goes out once the window is over.
            // Each of these steps tests inWorld_ again because the one before may have left the
            // world.
            if (inWorld_ && !stop_ && giveUpWindowOver()) giveUpPolling();
            if (inWorld_ && !stop_ && clock_.now() >= nextPoll_) pollNow();
            if (inWorld_ && !stop_ && clock_.now() >= nextPresence_) presenceNow();
        } catch (const std::exception& e) {
            if (have)
                logDropped(request, e.what());
            else
                SDL_Log("[net] excecao ignorada: %s", e.what());
        }
        if (have) ++finished_;  // a request whose handling threw, or that was dropped with it
    }
}

void NetThread::jobLoop() {
    for (;;) {
        NetRequest request;
        std::string token;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobCv_.wait(lock, [this] { return stop_.load() || !jobs_.empty(); });
            if (stop_) break;
            request = std::move(jobs_.front());
            jobs_.pop_front();
            // Copied together with taking the job, so that the call can run without the lock.
            // After a logout the copy is empty.
            token = sharedToken_;
        }
        try {
            jobClient_->setSessionToken(token);
            doDocument(*jobClient_, request);
        } catch (const std::exception& e) {
            logDropped(request, e.what());
        }
        // Reached after an exception too, so that the two counters still meet when a job fails.
        ++finished_;
    }
}

// Runs one request to its end on the request worker. The parameter is not const because a sign-in
// clears its arguments as soon as it has read them.
void NetThread::handle(NetRequest& request) {
    switch (request.kind) {
        case kNetRpc: doRpc(request); break;
        case kNetLogin: doLogin(request); break;
        case kNetChooseWorld: doChooseWorld(jsonInt(request.args, "lineId")); break;
        case kNetRefreshWorlds: doWorlds(); break;
        case kNetListLines: doLines(); break;
        case kNetChangeLine: doChangeLine(jsonInt(request.args, "lineId")); break;
        case kNetCreateCharacter: doCreateCharacter(request); break;
        case kNetPlayCharacter: doPlayCharacter(jsonInt64(request.args, "characterId")); break;
        case kNetApiRequest: doDocument(*client_, request); break;
        case kNetBackToCharacters: doLeave(false); break;
        case kNetBackToWorlds: doLeave(true); break;
        case kNetLogout: doLogout(); break;
        case kNetLoadCatalog: doLoadCatalog(); break;
        case kNetForgetDeviceToken: client_->forgetDeviceToken(jsonString(request.args, "deviceToken")); break;
        default: SDL_Log("[net] pedido desconhecido %d ignorado", request.kind); break;
    }
}

void NetThread::logDropped(const NetRequest& request, const char* why) {
    // Named by kind and method or path only: a sign-in's arguments hold the password.
    static const char* const kNames[] = {
        "",          "chamada",      "login",          "escolha de mundo", "lista de mundos",
        "linhas",    "troca de linha", "criacao de personagem", "entrada no mapa", "documento",
        "volta aos personagens", "volta aos mundos", "logout", "esquecer aparelho", "catalogo",
    };
    // The names are indexed by kind, so their order must follow NetRequestKind, and a new kind
    // needs a name at its own index. With 15 entries, kinds 1 to 14 are named; 0 or 15 is printed
    // as a number.
    const bool known = request.kind > 0 && request.kind < static_cast<int>(std::size(kNames));
    const std::string what = known ? kNames[request.kind] : "pedido " + std::to_string(request.kind);
    // "excecao ignorada" as every caught exception is, for the runs that
    // look for any.
    SDL_Log("[net] excecao ignorada: %s; pedido descartado: %s%s%s", why, what.c_str(),
            request.method.empty() ? "" : " ", request.method.c_str());
}

// ---- session bookkeeping ----

void NetThread::publishToken() {
    // Token and live flag change under one lock, so the job worker cannot see a new token paired
    // with the old session's flag.
    std::lock_guard<std::mutex> lock(mutex_);
    sharedToken_ = client_->sessionToken();
    sessionLive_ = client_->hasSession();
}

void NetThread::expireSession(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Exactly one notice per session; a late refusal of an older session's
    // token (a job still in flight across a new login) ends nothing.
    if (!sessionLive_ || token != sharedToken_) return;
    // Clearing the flag is what makes a second report of the same session return early. The event
    // is pushed directly because the mutex is already held.
    sessionLive_ = false;
    sharedToken_.clear();
    events_.push_back(NetEvent{"qz:disconnected", nlohmann::json::object()});
}

// Ends the session if the reply says that it has expired, and returns true so that the caller
// stops there. For the request worker only, since it changes client_ and the world state.
bool NetThread::checkExpired(const GameReply& reply) {
    if (!reply.sessionExpired()) return false;
    // Must come before the client's token is cleared: expireSession compares it with the shared
    // one, and an empty token would not match, so no disconnect event would be sent.
    expireSession(client_->sessionToken());
    leaveWorld();
    client_->setSessionToken({});
    state_ = kIdle;
    return true;
}

// Stops polls and presence and forgets the map. Calling it outside the world is harmless.
void NetThread::leaveWorld() {
    inWorld_ = false;
    currentMapId_ = -1;
    pollFailures_ = 0;
    closeGiveUpWindow();
    // Only the in-world state drops back to the lobby, so that a sign-in, which calls this after
    // setting kConnecting, keeps its state.
    if (state_ == kInWorld) state_ = kLobby;
}

void NetThread::statusError(const std::string& text) {
    pushEvent("qz:status", {{"text", text}, {"error", true}});
}

// ---- sign-in and lobby ----

void NetThread::doLogin(NetRequest& request) {
    const std::string user = jsonString(request.args, "username");
    std::string password = jsonString(request.args, "password");
    const std::string deviceToken = jsonString(request.args, "deviceToken");
    const bool remember = jsonBool(request.args, "remember");
    request.args = nullptr;  // the password lives no longer than needed

    state_ = kConnecting;
    leaveWorld();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The old session is dropped before the call goes out. A job still running with its token
        // may be refused meanwhile, and expireSession then ignores it instead of announcing a
        // disconnect in the middle of the sign-in.
        sessionLive_ = false;
        sharedToken_.clear();
    }
    // The catalogue is tied to a session, so the new one fetches its own.
    catalogLoaded_ = false;
    GameReply reply = client_->login(config_, user, password, deviceToken, remember);
    std::fill(password.begin(), password.end(), '\0');
    if (stop_) return;

    if (!reply.answered()) {
        state_ = kIdle;
        pushEvent("qz:failed", {{"text", "Não foi possível conectar ao servidor."}});
        return;
    }
    // Both are needed: a reply that says ok but leaves the client without a session falls through
    // to the invalid-answer case below.
    if (reply.ok() && client_->hasSession()) {
        publishToken();
        state_ = kLobby;
        std::string issued = jsonString(reply.body, "deviceToken");
        if (!issued.empty())
            pushEvent("qz:devicetoken", {{"username", user}, {"token", issued}, {"rejected", false}});
        // The reply may already hold the worlds, which saves a call; otherwise they are fetched
        // now.
        auto worlds = reply.body.find("worlds");
        if (worlds != reply.body.end() && worlds->is_array())
            emitWorlds(*worlds);
        else
            doWorlds();
        return;
    }

    state_ = kIdle;
    // Covers a 200 whose body is not an object, and one that says ok without giving a session. A
    // 200 that says not ok is a real refusal and goes on to the checks below.
    if (reply.status == 200 && (!reply.isObject() || reply.ok())) {
        pushEvent("qz:failed", {{"text", "Resposta inválida do servidor."}});
        return;
    }
    const std::string code = jsonString(reply.body, "code");
    if (code == "device-token-rejected") {
        // An empty token with the rejected flag tells the game that the saved one no longer works.
        // This path reports through qz:status and sends no qz:failed.
        pushEvent("qz:devicetoken", {{"username", user}, {"token", ""}, {"rejected", true}});
        statusError("Login salvo expirou. Digite a senha para entrar de novo.");
        return;
    }
    // Either the ban object or the code alone is enough. Without the object, the account falls
    // back to the name typed and the message to the one at the top of the reply.
    const nlohmann::json ban = jsonMemberOr(reply.body, "ban", nlohmann::json());
    if (ban.is_object() || code == "banned") {
        pushEvent("qz:banned", {{"account", jsonString(ban, "account", user)},
                                {"characterName", jsonString(ban, "characterName")},
                                {"reason", jsonString(ban, "reason")},
                                {"message", jsonString(ban, "message", jsonString(reply.body, "message"))},
                                {"banUntil", banUntilText(ban)}});
        pushEvent("qz:failed", {{"text", reply.errorText("Conta banida.")}});
        return;
    }
    // Used when the reply brings no text of its own: 401 reads as a wrong user or password, while
    // 500 gives "Servidor respondeu HTTP 500."
    std::string fallback = reply.status == 200 || reply.status == 401 || reply.status == 403
                               ? "Usuário ou senha inválidos."
                               : "Servidor respondeu HTTP " + std::to_string(reply.status) + ".";
    pushEvent("qz:failed", {{"text", reply.errorText(fallback)}});
}

void NetThread::emitWorlds(const nlohmann::json& worlds) {
    pushEvent("qz:worlds", worlds.is_array() ? worlds : nlohmann::json::array());
}

// Sends currentLine_ along with the list, so a caller that changes line must store the new one
// first. A missing or malformed list goes out as an empty array.
void NetThread::emitCharacters(const GameReply& reply) {
    nlohmann::json list = jsonMemberOr(reply.body, "characters", nlohmann::json::array());
    if (!list.is_array()) list = nlohmann::json::array();
    pushEvent("qz:characters", {{"list", std::move(list)}, {"lineId", currentLine_}});
}

void NetThread::doWorlds() {
    GameReply reply = client_->worlds();
    // Shutdown is tested first, because a call that was cut short says nothing about the session.
    // The other lobby steps follow the same order.
    if (stop_ || checkExpired(reply)) return;
    if (reply.ok())
        emitWorlds(jsonMemberOr(reply.body, "worlds", nlohmann::json::array()));
    else
        statusError(reply.answered() ? reply.errorText("Não foi possível listar os mundos.") : kNoAnswer);
}

void NetThread::doLines() {
    GameReply reply = client_->lines();
    if (stop_ || checkExpired(reply)) return;
    nlohmann::json lines = jsonMemberOr(reply.body, "lines", nlohmann::json::array());
    if (reply.ok())
        pushEvent("qz:lines", lines.is_array() ? lines : nlohmann::json::array());
    else
        statusError(reply.answered() ? reply.errorText("Não foi possível listar as linhas.") : kNoAnswer);
}

// Attaches to a line and publishes its characters. doLeave uses it as well, to get the list again
// for the current line.
void NetThread::doChooseWorld(int lineId) {
    GameReply reply = client_->attach(lineId);
    if (stop_ || checkExpired(reply)) return;
    if (!reply.ok()) {
        statusError(reply.answered() ? reply.errorText("Não foi possível entrar neste mundo.") : kNoAnswer);
        return;
    }
    // The service may put the player on another line than the one asked for; its answer wins.
    currentLine_ = jsonInt(reply.body, "lineId", lineId);
    state_ = kLobby;
    emitCharacters(reply);
}

void NetThread::doChangeLine(int lineId) {
    // Choosing the current line again makes no call and sends no event.
    if (lineId == currentLine_) return;
    GameReply reply = client_->changeLine(lineId);
    if (stop_ || checkExpired(reply)) return;
    const bool ok = reply.ok();
    const int line = jsonInt(reply.body, "lineId", ok ? lineId : currentLine_);
    // Counts as true when absent, so that a plain refusal does not throw the player out of the
    // world.
    const bool sameChar = jsonBool(reply.body, "sameChar", true);
    currentLine_ = line;
    pushEvent("qz:line", {{"ok", ok}, {"lineId", currentLine_}, {"sameChar", sameChar}});
    if (!sameChar) {
        // The character stayed behind on the old line: back to the character list.
        leaveWorld();
        emitCharacters(reply);
    }
}

void NetThread::doCreateCharacter(const NetRequest& request) {
    GameReply reply = client_->createCharacter(
        jsonInt(request.args, "classId"), jsonInt(request.args, "gender"), jsonString(request.args, "name"));
    if (stop_ || checkExpired(reply)) return;
    if (reply.ok())
        emitCharacters(reply);
    else
        statusError(reply.answered() ? reply.errorText("Não foi possível criar o personagem.") : kNoAnswer);
}

void NetThread::doPlayCharacter(std::int64_t characterId) {
    // Leaves the old world before asking, so that a failed entry ends in the lobby with no polls
    // running for the previous character.
    if (inWorld_) leaveWorld();
    GameReply reply = client_->enter(characterId);
    if (stop_ || checkExpired(reply)) return;
    if (!reply.ok()) {
        SDL_Log("[net] %s falhou (%s)", api::kEnter, reply.failureText().c_str());
        statusError(reply.answered() ? reply.errorText("Não foi possível entrar no mapa.") : kNoAnswer);
        return;
    }
    // Comes before qz:entered is pushed, so that the catalogue event is ahead of it in the queue.
    // A catalogue that merely fails to load does not block the entry; shutdown or an ended session
    // does.
    if (!doLoadCatalog()) return;
    const nlohmann::json& body = reply.body;
    std::int64_t id = characterId;
    id = jsonInt64(body, "characterId", id);
    nlohmann::json scene = jsonMemberOr(body, "scene", nlohmann::json::object());
    pushEvent("qz:entered", {{"characterId", id},
                             {"character", jsonMemberOr(body, "character", nlohmann::json::object())},
                             {"chosen", jsonMemberOr(body, "chosen", nlohmann::json::object())},
                             {"state", jsonMemberOr(body, "state", nlohmann::json::object())},
                             {"scene", scene}});
    // With no mapId in the scene this is -1, and the first poll that names a map sets it without
    // fetching a scene.
    currentMapId_ = jsonInt(scene, "mapId", -1);
    inWorld_ = true;
    state_ = kInWorld;
    pollFailures_ = 0;
    closeGiveUpWindow();  // what the lobby's calls met is no part of it
    // Both are due at once, so the turn of requestLoop that handled the entry goes straight on to
    // the first poll and presence.
    nextPoll_ = nextPresence_ = clock_.now();
}

bool NetThread::doLoadCatalog() {
    if (catalogLoaded_ || !client_->hasSession()) return true;
    GameReply cat = client_->catalog();
    if (stop_ || checkExpired(cat)) return false;
    // After a failure the flag stays false, so the next entry or loadCatalog call tries again.
    if (cat.ok()) {
        catalogLoaded_ = true;
        pushEvent("qz:catalog", cat.body);
    }
    return true;
}

void NetThread::doLeave(bool toWorlds) {
    // Only a character in the world has to be taken out on the service. If that call fails without
    // ending the session, the world is still left locally and the list is fetched as usual.
    if (inWorld_) {
        GameReply reply = client_->rpc("logout", nlohmann::json::array({nullptr}), revision());
        if (stop_ || checkExpired(reply)) return;
        leaveWorld();
    }
    if (toWorlds)
        doWorlds();
    else
        doChooseWorld(currentLine_);
}

void NetThread::doLogout() {
    // Needs the session token, so it runs before the token is cleared. Its outcome is ignored: the
    // local session ends either way, and without a qz:disconnected event.
    if (client_->hasSession()) client_->logout();
    leaveWorld();
    catalogLoaded_ = false;
    client_->setSessionToken({});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sessionLive_ = false;
        sharedToken_.clear();
    }
    state_ = kIdle;
}

// ---- remote calls and documents ----

void NetThread::doRpc(const NetRequest& request) {
    const std::string& method = request.method;
    GameReply reply = client_->rpc(method, request.args, revision());
    if (stop_) return;  // cut short by shutdown: nobody is listening any more
    // Reported on top of the outcome, so a slow call that also goes unanswered raises both
    // qz:netSlow and qz:rpcNetFail.
    if (reply.elapsedMs > kSlowCallMs) {
        SDL_Log("REDE lenta: %s em %lld ms", method.c_str(), reply.elapsedMs);
        pushEvent("qz:netSlow", {{"method", method}, {"ms", reply.elapsedMs}});
    }
    if (!reply.answered()) {
        SDL_Log("[net] chamada %s sem resposta (%s)", method.c_str(), reply.failureText().c_str());
        pushEvent("qz:rpcNetFail", {{"method", method}});
        return;
    }
    // Read before the outcome is known, because a refusal may carry a result too and it is passed
    // on in the same way.
    nlohmann::json result = jsonMemberOr(reply.body, "result", nlohmann::json());
    if (reply.ok()) {
        pushEvent("qz:rpcResult", {{"method", method}, {"ok", true}, {"result", std::move(result)}});
        return;
    }
    // A body that is not an object has no error text to offer: a 502 page becomes "HTTP 502", and
    // a 200 is called invalid.
    std::string text;
    if (!reply.isObject())
        text =
            reply.status == 200 ? "Resposta inválida do servidor." : "HTTP " + std::to_string(reply.status);
    else
        text = reply.errorText(reply.status == 200 ? "Erro do servidor."
                                                   : "HTTP " + std::to_string(reply.status));
    pushEvent("qz:rpcError", {{"method", method}, {"text", text}});
    pushEvent("qz:rpcResult", {{"method", method}, {"ok", false}, {"result", std::move(result)}});
    // Checked last, so that the method's own error and result are queued before qz:disconnected.
    checkExpired(reply);
}

// Runs on both workers, each with its own client. It may therefore touch only state guarded by the
// mutex, which is why it calls expireSession and not checkExpired: the latter would change the
// request worker's fields from the job worker.
void NetThread::doDocument(GameClient& client, const NetRequest& request) {
    GameReply reply = client.document(request.method, request.args, revision());
    if (stop_) return;
    if (reply.sessionExpired()) {
        // The request worker notices the ended session on its next turn.
        expireSession(client.sessionToken());
        requestCv_.notify_one();
        return;
    }
    if (!reply.ok()) {
        SDL_Log("[net] pedido %s falhou (HTTP %d)", request.method.c_str(), reply.status);
        // The caller's event never comes: a window waiting on it hears of the
        // failure instead, and tells the player rather than waiting on.
        if (!request.tag.empty())
            pushEvent("qz:docFailed", {{"tag", request.tag},
                                       {"path", request.method},
                                       {"status", reply.status},
                                       {"answered", reply.answered()},
                                       {"args", request.args}});
        return;
    }
    if (request.tag.empty()) return;  // fire-and-forget document request
    pushEvent(request.tag, std::move(reply.body));
}

// ---- polling and presence ----

void NetThread::giveUpPolling() {
    SDL_Log("[net] servidor sem resposta ha %d s; sessao encerrada", pollGiveUpMs_ / 1000);
    // Same order as in checkExpired: the token is compared first and cleared afterwards.
    expireSession(client_->sessionToken());
    leaveWorld();
    client_->setSessionToken({});
    state_ = kIdle;
}

void NetThread::openGiveUpWindow(Clock::time_point from) {
    // The first start wins, so later failures cannot push the end back. With the default length, a
    // window opened from second 10 ends at second 70 however many calls fail in between.
    if (giveUpAt_) return;
    giveUpAt_ = from + std::chrono::milliseconds(pollGiveUpMs_);
    // No call on this client runs on past the window's end, a poll, a
    // presence or a remote call the player made meanwhile.
    client_->setDeadline(giveUpAt_);
}

void NetThread::watchUnanswered() {
    // A call the service left unanswered (a presence, a remote call, a
    // document) may go out well before the next poll, behind one or two
    // others that hang as long: the service has been silent since then.
    if (const auto& since = client_->firstUnanswered()) openGiveUpWindow(*since);
}

void NetThread::closeGiveUpWindow() {
    giveUpAt_.reset();
    client_->setDeadline({});
    // The client's note of the first unanswered call has to go as well, or watchUnanswered would
    // reopen the window from that old moment on the next turn.
    client_->clearUnanswered();
}

void NetThread::pollNow() {
    // A poll that hangs until its timeout has been failing all that while.
    const auto started = clock_.now();
    GameReply reply = client_->poll(revision());
    if (stop_ || checkExpired(reply)) return;
    const auto now = clock_.now();
    if (!reply.ok()) {
        // From the first request left unanswered, this poll or an earlier
        // call; else (the service answered, refusing) from this poll.
        watchUnanswered();
        openGiveUpWindow(started);
        // One line when a run of failures starts and one when it ends: the
        // backoff keeps polling through an outage without filling the log.
        if (pollFailures_ == 0)
            SDL_Log("[net] %s falhou (%s); tentando de novo", api::kPoll, reply.failureText().c_str());
        ++pollFailures_;
        if (giveUpWindowOver()) {
            giveUpPolling();
            return;
        }
        // Counted from the end of the call, not its start. The first failure while idle waits 1100
        // ms, the second 2200.
        nextPoll_ = now + std::chrono::milliseconds(
                              pollInterval(inBattle.load() != 0, walking.load() != 0, pollFailures_));
        return;
    }
    if (pollFailures_ > 0) SDL_Log("[net] %s respondeu de novo apos %d falhas", api::kPoll, pollFailures_);
    pollFailures_ = 0;
    closeGiveUpWindow();
    nextPoll_ = now + std::chrono::milliseconds(pollInterval(inBattle.load() != 0, walking.load() != 0, 0));

    const nlohmann::json st = jsonMemberOr(reply.body, "state", nlohmann::json());
    // A poll without a state object still counts as a success: the failure run is over and the
    // next poll is already scheduled.
    if (!st.is_object()) return;
    const bool offline = jsonBool(st, "offline");
    nlohmann::json report = {{"offline", offline}, {"pingMs", reply.elapsedMs}};
    // Keeps the position apart from the report, to stand in as the map event's state when the
    // scene reply has none.
    nlohmann::json pos = nlohmann::json::object();
    for (const char* key : {"posX", "posY"}) {
        if (st.contains(key) && st[key].is_number()) {
            report[key] = st[key];
            pos[key] = st[key];
        }
    }
    pushEvent("qz:state", std::move(report));

    // Map ids are int32 and never negative; a value that does not read as
    // one (not finite, or below 0) reports no change of map. A service that
    // writes its numbers as text sends the id as its digits ("24"): read
    // whole, so that the player who travelled does not stay where he was.
    const nlohmann::json& mapField = jsonMember(st, "mapId");
    int mapId = mapField.is_number() ? jsonAsInt(mapField, -1) : -1;
    if (mapField.is_string()) {
        const std::string digits = jsonAsString(mapField);
        // The largest int32, 2147483647, has ten digits, so longer text is refused before it is
        // converted. "9999999999" passes this test and is turned down by the range check below.
        const bool whole = !digits.empty() && digits.size() <= 10 &&
                           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::int64_t id = whole ? jsonAsId(mapField) : -1;
        mapId = id >= 0 && id <= std::numeric_limits<std::int32_t>::max() ? static_cast<int>(id) : -1;
    }
    if (mapId >= 0 && mapId != currentMapId_) {
        // No map was known yet, so there is no travel to report: the id is stored and no scene is
        // fetched.
        if (currentMapId_ < 0) {
            currentMapId_ = mapId;
            return;
        }
        GameReply scene = client_->scene(mapId);
        if (stop_ || checkExpired(scene)) return;
        if (!scene.ok()) {  // tried again on the next poll; logged once per map
            if (sceneFailedMapId_ != mapId)
                SDL_Log("[net] %s do mapa %lld falhou (%s); nova tentativa a cada poll", api::kScene,
                        static_cast<long long>(mapId), scene.failureText().c_str());
            sceneFailedMapId_ = mapId;
            return;
        }
        sceneFailedMapId_ = -1;
        // Stored only after the scene has arrived. Until then the poll's map still differs from
        // the current one, and that difference is what makes the next poll fetch it again.
        currentMapId_ = mapId;
        nlohmann::json sceneState = jsonMemberOr(scene.body, "state", pos);
        if (!sceneState.is_object()) sceneState = pos;
        pushEvent("qz:map", {{"scene", jsonMemberOr(scene.body, "scene", nlohmann::json::object())},
                             {"state", std::move(sceneState)}});
    }
}

void NetThread::presenceNow() {
    // Scheduled before the call, so the 1000 ms run from its start and an exception cannot cause
    // an immediate retry. A failed presence can open the give-up window but does not slow the
    // polls, and a successful one does not close it.
    nextPresence_ = clock_.now() + std::chrono::milliseconds(kPresenceMs);
    GameReply reply = client_->presence();
    if (stop_ || checkExpired(reply)) return;
    if (!reply.ok()) {
        watchUnanswered();
        return;
    }
    nlohmann::json players = jsonMemberOr(reply.body, "players", nlohmann::json());
    if (players.is_array())
        pushEvent("qz:presence", std::move(players));
    else
        SDL_Log("[net] presenca sem lista de jogadores");
}

}  // namespace qz
