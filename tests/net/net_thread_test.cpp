#include "net/GameClient.h"
#include "net/NetThread.h"
#include "support/LogCapture.h"
#include "util/TestHooks.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

#include <signal.h>

using nlohmann::json;
using qz::NetEvent;
using qz::NetThread;
using qz::test::control;
using qz::test::EventCollector;
using qz::test::findEvent;
using qz::test::namesOf;
using Names = std::vector<std::string>;

namespace {

class NetThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qz::test::sharedService().running()) << qz::test::sharedService().error();
        control(R"([{"op": "reset"}, {"op": "game-reset"}])");
        net_ = std::make_unique<NetThread>(qz::test::testConfig());
        events_ = std::make_unique<EventCollector>(*net_);
    }
    void TearDown() override {
        events_.reset();
        net_.reset();
    }

    void signIn() {
        net_->login("ana", "segredo1", false);
        ASSERT_EQ(namesOf(events_->until("qz:worlds")), Names{"qz:worlds"});
    }
    void enterWorld() {
        signIn();
        net_->chooseWorld(1);
        events_->until("qz:characters");
        net_->playCharacter(101);
        events_->until("qz:entered");
    }
    json serverLog() { return control(R"({"op": "game-log"})")["log"]; }

    std::unique_ptr<NetThread> net_;
    std::unique_ptr<EventCollector> events_;
};

TEST_F(NetThreadTest, SignInWorldCharacterEnterPollAndCall) {
    qz::test::LogCapture log;
    net_->login("ana", "segredo1", true);
    auto ev = events_->until("qz:worlds");
    ASSERT_EQ(namesOf(ev), (Names{"qz:devicetoken", "qz:worlds"}));
    const json dt = ev[0].data;
    EXPECT_EQ(dt["username"], "ana");
    EXPECT_TRUE(dt["token"].is_string() && !dt["token"].get<std::string>().empty());
    EXPECT_TRUE(dt["rejected"].is_boolean() && !dt["rejected"].get<bool>());
    ASSERT_TRUE(ev[1].data.is_array());
    EXPECT_EQ(ev[1].data.size(), 2u);
    EXPECT_EQ(net_->state(), NetThread::kLobby);

    net_->chooseWorld(1);
    ev = events_->until("qz:characters");
    ASSERT_EQ(namesOf(ev), Names{"qz:characters"});
    EXPECT_TRUE(ev[0].data["list"].is_array());
    EXPECT_EQ(ev[0].data["list"][0]["cid"], 101);
    EXPECT_TRUE(ev[0].data["lineId"].is_number_integer());
    EXPECT_EQ(ev[0].data["lineId"], 1);

    net_->playCharacter(101);
    ev = events_->until("qz:entered");
    // The reply's own pushes come before the catalogue and the entry itself.
    ASSERT_EQ(namesOf(ev), (Names{"onWelcome", "qz:catalog", "qz:entered"}));
    EXPECT_TRUE(ev[1].data["classes"].is_object());
    const json& entered = ev[2].data;
    EXPECT_EQ(entered["characterId"], 101);
    for (const char* key : {"character", "chosen", "state", "scene"}) {
        EXPECT_TRUE(entered[key].is_object()) << key;
    }
    EXPECT_EQ(entered["scene"]["mapId"], 1001);
    EXPECT_EQ(net_->state(), NetThread::kInWorld);

    control(R"({"op": "game-push", "events": [{"name": "onSay", "args": [{"text": "oi"}]}]})");
    ev = events_->until("onSay");
    EXPECT_EQ(findEvent(ev, "onSay")->data, json::parse(R"([{"text": "oi"}])"));
    ev = events_->until("qz:state");
    const json& st = ev.back().data;
    EXPECT_TRUE(st["offline"].is_boolean());
    EXPECT_TRUE(st["pingMs"].is_number_integer());
    EXPECT_EQ(st["posX"], 500);
    ev = events_->until("qz:presence");
    ASSERT_TRUE(ev.back().data.is_array());
    EXPECT_EQ(ev.back().data[0]["id"], 555);

    // A method no route of the service claims: the game routes echo its arguments.
    net_->rpc("echoProbe", json::array({nullptr}));
    ev = events_->until("qz:rpcResult");
    ASSERT_EQ(namesOf(ev), Names{"qz:rpcResult"});
    const json& r = ev.back().data;
    EXPECT_EQ(r["method"], "echoProbe");
    EXPECT_TRUE(r["ok"].is_boolean() && r["ok"].get<bool>());
    EXPECT_EQ(r["result"]["_result"][0]["args"], json::array({nullptr}));

    // What went on the wire: the client fields with the login, the token on
    // every session call and never on the login.
    json login = serverLog()[0];
    EXPECT_EQ(login["path"], "/api/bootstrap/login");
    EXPECT_FALSE(login["auth"].get<bool>());
    EXPECT_EQ(login["body"]["lineId"], 1);
    EXPECT_EQ(login["body"]["clientKind"], "native");
    EXPECT_EQ(login["body"]["clientVersion"], "0.1.0");
    EXPECT_EQ(login["body"]["clientPlatform"], "linux");
    EXPECT_EQ(login["body"]["deviceInstallId"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(login["body"]["rememberDevice"], true);
    for (const auto& entry : serverLog())
        if (entry["path"] != "/api/bootstrap/login") {
            EXPECT_TRUE(entry["auth"].get<bool>()) << entry["path"];
        }

    // Neither the password, the device token nor the session token is logged.
    const std::string text = log.all();
    EXPECT_EQ(text.find("segredo1"), std::string::npos);
    EXPECT_EQ(text.find(dt["token"].get<std::string>()), std::string::npos);
    EXPECT_EQ(text.find("Bearer"), std::string::npos);
    EXPECT_EQ(text.find("s-"), std::string::npos);
}

TEST_F(NetThreadTest, LoginOutcomes) {
    // A device token the service really issued, for the token login case.
    net_->login("ana", "segredo1", true);
    const std::string issued = events_->until("qz:worlds")[0].data["token"].get<std::string>();

    struct Case {
        const char* name;
        const char* user;
        const char* password;
        std::string token;
        const char* rule;  // reply rule for the login path, or empty
        Names expected;
    };
    const Case cases[] = {
        {"wrong password", "ana", "errada", "", "", {"qz:failed"}},
        {"endless ban", "banido", "x", "", "", {"qz:banned", "qz:failed"}},
        {"ban with an end", "suspenso", "x", "", "", {"qz:banned", "qz:failed"}},
        {"rejected token", "ana", "", "dt-inventado", "", {"qz:devicetoken", "qz:status"}},
        {"saved token", "ana", "", issued, "", {"qz:worlds"}},
        {"malformed reply",
         "ana",
         "segredo1",
         "",
         R"({"path": "/api/bootstrap/login", "times": 1, "body": "[1,"})",
         {"qz:failed"}},
        {"ok without token",
         "ana",
         "segredo1",
         "",
         R"({"path": "/api/bootstrap/login", "times": 1, "json": {"ok": true}})",
         {"qz:failed"}},
        {"server error",
         "ana",
         "segredo1",
         "",
         R"({"path": "/api/bootstrap/login", "times": 1, "status": 503, "body": "x"})",
         {"qz:failed"}},
        {"dropped",
         "ana",
         "segredo1",
         "",
         R"({"path": "/api/bootstrap/login", "times": 1, "action": "close"})",
         {"qz:failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.rule) qz::test::sharedService().script(std::string("[") + c.rule + "]");
        if (c.token.empty())
            net_->login(c.user, c.password, false);
        else
            net_->loginWithToken(c.user, c.token);
        auto ev = events_->untilAny({"qz:failed", "qz:worlds", "qz:status"});
        ASSERT_EQ(namesOf(ev), c.expected);
        if (const NetEvent* f = findEvent(ev, "qz:failed")) {
            EXPECT_TRUE(f->data["text"].is_string());
        }
        if (const NetEvent* s = findEvent(ev, "qz:status")) {
            EXPECT_EQ(s->data["text"], "Login salvo expirou. Digite a senha para entrar de novo.");
            EXPECT_EQ(s->data["error"], true);
        }
        if (const NetEvent* d = findEvent(ev, "qz:devicetoken")) {
            EXPECT_EQ(d->data["username"], "ana");
            EXPECT_EQ(d->data["rejected"], true);
        }
        if (const NetEvent* b = findEvent(ev, "qz:banned")) {
            for (const char* key : {"account", "characterName", "reason", "message", "banUntil"})
                EXPECT_TRUE(b->data[key].is_string()) << key;
            EXPECT_EQ(b->data["banUntil"],
                      std::string(c.user) == "banido" ? "permanente" : "20/12/2026 10:00");
        }
    }
}

// A session token that could not stand in a request's header (a carriage
// return, a line feed or a NUL in it): the sign-in is refused with one line
// saying why, and the player reads that the reply was invalid, not that the
// service did not answer.
TEST_F(NetThreadTest, ALoginTokenThatCannotBeSentIsAnInvalidReply) {
    const char* tokens[] = {R"("tok\r\nX-Injected: 1")", R"("tok\nen")", R"("tok\u0000en")"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        qz::test::LogCapture log;
        qz::test::sharedService().script(std::string(R"([{"path": "/api/bootstrap/login", "times": 1, "body": )") +
                                         json(std::string(R"({"ok": true, "token": )") + token + "}").dump() +
                                         "}]");
        net_->login("ana", "segredo1", false);
        auto ev = events_->untilAny({"qz:failed", "qz:worlds", "qz:status"});
        ASSERT_EQ(namesOf(ev), Names{"qz:failed"});
        EXPECT_EQ(ev.back().data["text"], "Resposta inválida do servidor.");
        EXPECT_TRUE(log.contains("[net] login recusado: token de sessao com caracteres de controle")) << log.all();
        EXPECT_EQ(net_->state(), NetThread::kIdle);
    }
}

TEST_F(NetThreadTest, RemoteCallOutcomesAndTheirOrder) {
    signIn();
    struct Case {
        const char* method;
        const char* reply;  // scripted reply, or empty for the default answer
        Names expected;
        const char* errorText;
    };
    const Case cases[] = {
        {"plain", "", {"qz:rpcResult"}, nullptr},
        {"withPushes",
         R"({"ok": true, "result": {"x": 1}, "envelope": {"events": [{"name": "onSystemSay", "args": ["a"]}]}})",
         {"onSystemSay", "qz:rpcResult"},
         nullptr},
        {"refused",
         R"({"ok": false, "error": "Sem ouro.", "envelope": {"events": [{"name": "onA", "args": [1]}]},
                        "deferred": {"events": [{"name": "onB", "args": [2]}]}})",
         {"onA", "onB", "qz:rpcError", "qz:rpcResult"},
         "Sem ouro."},
        {"slow", R"({"ok": true, "result": 5, "delayMs": 400})", {"qz:netSlow", "qz:rpcResult"}, nullptr},
        {"dropped", R"({"action": "close"})", {"qz:rpcNetFail"}, nullptr},
        {"broken", R"({"status": 500, "raw": "boom"})", {"qz:rpcError", "qz:rpcResult"}, "HTTP 500"},
        {"garbage",
         R"({"raw": "{not json"})",
         {"qz:rpcError", "qz:rpcResult"},
         "Resposta inválida do servidor."},
        {"bareDeferred",
         R"({"ok": true, "deferred": [{"name": "onLater", "args": []}, {"args": 1}, {"name": "qz:forged"}]})",
         {"onLater", "qz:rpcResult"},
         nullptr},
    };
    qz::test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        if (*c.reply)
            control(json{{"op", "game-rpc"}, {"method", c.method}, {"reply", json::parse(c.reply)}}.dump());
        net_->rpc(c.method, json::array({nullptr, 7}));
        auto ev = events_->untilAny({"qz:rpcResult", "qz:rpcNetFail"});
        Names names = namesOf(ev);
        // On a loaded machine any call may pass the slow-call mark; only the
        // row that is slow on purpose asks for the notice.
        if (std::find(c.expected.begin(), c.expected.end(), "qz:netSlow") == c.expected.end())
            std::erase(names, std::string("qz:netSlow"));
        ASSERT_EQ(names, c.expected);
        for (const auto& e : ev) {
            if (e.name.rfind("qz:", 0) != 0) continue;
            EXPECT_EQ(e.data["method"], c.method) << e.name;
            if (e.name == "qz:rpcResult") {
                EXPECT_TRUE(e.data["ok"].is_boolean());
            }
            if (e.name == "qz:netSlow") {
                EXPECT_TRUE(e.data["ms"].is_number_integer() && e.data["ms"].get<long long>() > 300);
            }
            if (e.name == "qz:rpcError") {
                EXPECT_EQ(e.data["text"], c.errorText);
            }
        }
        const bool failed = c.errorText != nullptr;
        if (const NetEvent* r = findEvent(ev, "qz:rpcResult")) {
            EXPECT_EQ(r->data["ok"].get<bool>(), !failed);
        }
    }
    EXPECT_TRUE(log.contains("REDE lenta: slow em "));
}

TEST_F(NetThreadTest, EndedSessionGivesExactlyOneDisconnect) {
    enterWorld();
    control(R"({"op": "game-expire"})");
    net_->rpc("first", json::array({nullptr}));
    events_->until("qz:disconnected");
    net_->rpc("second", json::array({nullptr}));
    net_->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    net_->rpc("third", json::array({nullptr}));
    auto ev = events_->until("qz:rpcResult");
    while (ev.back().data["method"] != "third") ev = events_->until("qz:rpcResult");
    int disconnects = 0;
    for (const auto& e : events_->seen()) disconnects += e.name == "qz:disconnected";
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(findEvent(events_->seen(), "qz:inventory"), nullptr);
    EXPECT_EQ(net_->state(), NetThread::kIdle);

    // A new sign-in starts a new session that can end once more.
    signIn();
    control(R"({"op": "game-expire"})");
    net_->refreshWorlds();
    events_->until("qz:disconnected");
}

TEST_F(NetThreadTest, MapChangeFetchesTheNewScene) {
    enterWorld();
    control(R"({"op": "game-offline", "value": true})");
    auto ev = events_->until("qz:state");
    while (!ev.back().data["offline"].get<bool>()) ev = events_->until("qz:state");
    control(R"({"op": "game-map", "mapId": 1002, "posX": 80, "posY": 90})");
    ev = events_->until("qz:map");
    const json& m = ev.back().data;
    EXPECT_EQ(m["scene"]["mapId"], 1002);
    EXPECT_EQ(m["state"]["posX"], 80);
    EXPECT_EQ(m["state"]["posY"], 90);
}

// A service that writes its numbers as text reports the new map as its
// digits: the scene is fetched all the same.
TEST_F(NetThreadTest, AMapIdWrittenAsTextFetchesTheNewScene) {
    enterWorld();
    control(R"({"op": "set", "key": "replyTypes", "value": "int-text"})");
    control(R"({"op": "game-map", "mapId": 1002, "posX": 80, "posY": 90})");
    const auto ev = events_->until("qz:map");
    control(R"({"op": "set", "key": "replyTypes", "value": ""})");
    ASSERT_FALSE(ev.empty());
    ASSERT_EQ(ev.back().name, "qz:map");
    EXPECT_EQ(ev.back().data["scene"]["mapId"], "1002");
}

TEST_F(NetThreadTest, DocumentRequestsArriveUnderTheirTags) {
    signIn();
    net_->setRevision("r6");
    net_->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    auto ev = events_->until("qz:inventory");
    EXPECT_EQ(ev.back().data["rev"], "r7");
    EXPECT_TRUE(ev.back().data["inventory"].is_object());

    net_->apiRequest("/api/bootstrap/battle-state", "qz:battleState", json{{"repair", true}});
    ev = events_->until("qz:battleState");
    ASSERT_EQ(namesOf(ev), (Names{"onBattleState", "qz:battleState"}));
    // The document keeps its envelope whole after its pushes were delivered:
    // the battle's resync reads the pushes' arguments from it.
    ASSERT_TRUE(ev.back().data["envelope"]["events"].is_array());
    EXPECT_EQ(ev.back().data["envelope"]["events"][0]["args"], json::array({json{{"round", 1}}}));
    EXPECT_EQ(ev.front().data, json::array({json{{"round", 1}}})) << "the push itself has its arguments too";

    // A failed request brings no event under its tag.
    net_->apiRequest("/api/bootstrap/nao-existe", "qz:nada", nullptr);
    net_->apiRequest("/api/bootstrap/shop", "qz:shop", json{{"shopId", 3}});
    ev = events_->until("qz:shop");
    EXPECT_EQ(ev.back().data["shop"]["shopId"], 3);
    EXPECT_EQ(findEvent(events_->seen(), "qz:nada"), nullptr);

    json inventoryBody, battleBody;
    for (const auto& e : serverLog()) {
        if (e["path"] == "/api/bootstrap/inventory") inventoryBody = e["body"];
        if (e["path"] == "/api/bootstrap/battle-state") battleBody = e["body"];
    }
    EXPECT_EQ(inventoryBody, json({{"rev", "r6"}}));
    EXPECT_EQ(battleBody, json({{"repair", true}, {"rev", "r6"}}));
}

TEST_F(NetThreadTest, LobbyRequests) {
    signIn();
    net_->chooseWorld(1);
    events_->until("qz:characters");
    net_->listLines();
    EXPECT_TRUE(events_->until("qz:lines").back().data.is_array());
    net_->createCharacter(2, 1, "Nova");
    auto ev = events_->until("qz:characters");
    EXPECT_EQ(ev.back().data["list"].size(), 2u);
    net_->createCharacter(2, 1, "x");
    ev = events_->until("qz:status");
    EXPECT_EQ(ev.back().data["error"], true);
    net_->chooseWorld(9);
    EXPECT_EQ(events_->until("qz:status").back().data["text"], "Mundo inexistente.");

    net_->playCharacter(101);
    events_->until("qz:entered");
    net_->changeLine(1);  // the current line: nothing is asked
    net_->changeLine(2);
    ev = events_->until("qz:line");
    EXPECT_EQ(ev.back().data, json({{"ok", true}, {"lineId", 2}, {"sameChar", true}}));
    net_->backToCharacters();
    ev = events_->until("qz:characters");
    EXPECT_EQ(ev.back().data["lineId"], 2);
    EXPECT_EQ(net_->state(), NetThread::kLobby);
    net_->playCharacter(101);
    events_->until("qz:entered");
    net_->backToWorlds();
    events_->until("qz:worlds");
    int lineRequests = 0, logoutCalls = 0;
    for (const auto& e : serverLog()) {
        lineRequests += e["path"] == "/api/bootstrap/change-line";
        logoutCalls += e["path"] == "/api/rpc" && e["body"]["method"] == "logout";
    }
    EXPECT_EQ(lineRequests, 1);
    EXPECT_EQ(logoutCalls, 2);

    net_->logout();
    net_->forgetDeviceToken("dt-qualquer");
    net_->rpc("afterLogout", json::array({nullptr}));
    ev = events_->until("qz:rpcResult");
    EXPECT_EQ(ev.back().data["ok"], false);
    EXPECT_EQ(findEvent(events_->seen(), "qz:disconnected"), nullptr);
}

// The lobby may ask for the class catalogue before the first entry: once per
// session, never again on entering, and a new sign-in asks afresh. A failed
// ask leaves it to the next one.
TEST_F(NetThreadTest, TheCatalogueAskedInTheLobbyIsFetchedOncePerSession) {
    auto catalogueRequests = [&] {
        int n = 0;
        for (const auto& e : serverLog()) n += e["path"] == "/api/bootstrap/catalog";
        return n;
    };
    net_->loadCatalog();  // no session yet: nothing is asked
    signIn();
    net_->chooseWorld(1);
    events_->until("qz:characters");
    control(R"({"op": "script", "rules": [{"path": "/api/bootstrap/catalog", "times": 1, "status": 500}]})");
    net_->loadCatalog();
    net_->listLines();  // queued behind it: its answer means the failed ask is done
    auto ev = events_->until("qz:lines");
    EXPECT_EQ(findEvent(ev, "qz:catalog"), nullptr);
    net_->loadCatalog();
    ev = events_->until("qz:catalog");
    EXPECT_TRUE(ev.back().data["classes"].is_object());
    net_->loadCatalog();
    net_->playCharacter(101);
    ev = events_->until("qz:entered");
    EXPECT_EQ(namesOf(ev), (Names{"onWelcome", "qz:entered"}));
    EXPECT_EQ(catalogueRequests(), 1);  // the scripted failure answers before the log

    net_->logout();
    net_->login("ana", "segredo1", false);
    events_->until("qz:worlds");  // the last polls' pushes may come first
    net_->chooseWorld(1);
    events_->until("qz:characters");
    net_->playCharacter(101);
    ev = events_->until("qz:entered");
    EXPECT_EQ(namesOf(ev), (Names{"onWelcome", "qz:catalog", "qz:entered"}));
}

TEST_F(NetThreadTest, MalformedRepliesNeverStopTheWorker) {
    signIn();
    qz::test::sharedService().script(R"([
        {"path": "/api/bootstrap/enter", "times": 1, "json": {"ok": true, "scene": 5, "envelope": {"events": 3}}},
        {"path": "/api/bootstrap/catalog", "times": 1, "body": "\u0000\u0001"},
        {"path": "/api/poll", "times": 1, "body": "<html>"},
        {"path": "/api/presence", "times": 1, "json": {"players": 5}}])");
    net_->playCharacter(101);
    auto ev = events_->until("qz:entered");
    ASSERT_EQ(namesOf(ev), Names{"qz:entered"});
    EXPECT_EQ(ev.back().data["scene"], 5);  // passed through; the game reads it defensively
    EXPECT_TRUE(ev.back().data["character"].is_object());
    control(R"({"op": "game-push", "events": [{"name": "onAfter", "args": [1]}, {"noName": 1}]})");
    events_->until("onAfter");
    events_->until("qz:presence");
}

// A poll reply nested far past the limit is refused like an unreadable
// reply: one line naming the request, none of its events, and the session
// in the world goes on polling.
TEST_F(NetThreadTest, DeeplyNestedPollReplyIsRefusedAndTheSessionGoesOn) {
    enterWorld();
    qz::test::LogCapture log;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const json rule = {{"path", "/api/poll"}, {"times", 1},
                       {"body", R"({"ok": true, "envelope": {"events": [{"name": "onDeep", "args": )" + deep +
                                    "}]}}"}};
    qz::test::sharedService().script(json::array({rule}).dump());
    ASSERT_TRUE(log.waitFor("[net] resposta de /api/poll recusada: aninhamento acima de 256 niveis")) << log.all();
    control(R"({"op": "game-push", "events": [{"name": "onAfter", "args": [1]}]})");
    events_->until("onAfter");
    EXPECT_EQ(log.count("[net] resposta de /api/poll recusada"), 1);
    EXPECT_EQ(findEvent(events_->seen(), "onDeep"), nullptr);
    EXPECT_EQ(findEvent(events_->seen(), "qz:disconnected"), nullptr);
    EXPECT_EQ(net_->state(), NetThread::kInWorld);
}

TEST_F(NetThreadTest, DestructorDoesNotWaitForCallsInFlight) {
    signIn();
    control(R"({"op": "game-rpc", "method": "stall", "reply": {"ok": true, "delayMs": 20000}})");
    net_->rpc("stall", json::array({nullptr}));
    for (int i = 0; i < 50; ++i) net_->rpc("queued", json::array({nullptr}));
    // Wait until the service holds the call.
    for (int i = 0; i < 2000; ++i) {
        bool held = false;
        for (const auto& e : serverLog())
            held = held || (e["path"] == "/api/rpc" && e["body"]["method"] == "stall");
        if (held) break;
        SDL_Delay(5);
    }
    const auto t0 = std::chrono::steady_clock::now();
    events_.reset();
    net_.reset();
    // Well before the held reply (20 s) or the call's own timeout (15 s).
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

// A service that writes its numbers as text (the poll's cursor "7"): each
// push still arrives once, not again with every later poll.
TEST_F(NetThreadTest, APushArrivesOnceWhenTheCursorComesAsText) {
    control(R"({"op": "set", "key": "replyTypes", "value": "int-text"})");
    enterWorld();
    control(R"({"op": "game-push", "events": [{"name": "onSay", "args": [{"text": "oi"}]}]})");
    events_->until("onSay");
    for (int i = 0; i < 3; ++i) events_->until("qz:state");
    control(R"({"op": "game-push", "events": [{"name": "onWave", "args": []}]})");
    events_->until("onWave");
    control(R"({"op": "reset"})");
    const std::vector<NetEvent>& seen = events_->seen();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const NetEvent& e) { return e.name == "onSay"; }), 1);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const NetEvent& e) { return e.name == "onWelcome"; }), 1);
}

TEST(NetThreadPolling, IntervalByFlagsAndBackOff) {
    struct Case {
        bool battle, walking;
        int failures, expected;
    };
    const Case cases[] = {{true, false, 0, 120},   {true, true, 0, 120},    {false, true, 0, 250},
                          {false, false, 0, 550},  {false, false, 1, 1100}, {false, false, 3, 4400},
                          {false, false, 4, 8000}, {true, false, 6, 7680},  {true, false, 7, 8000},
                          {false, true, 50, 8000}};
    for (const auto& c : cases)
        EXPECT_EQ(NetThread::pollInterval(c.battle, c.walking, c.failures), c.expected)
            << c.battle << c.walking << c.failures;
}

// The poll give-up window of the tests below, in seconds, for one test's life.
struct PollGiveUpWindow {
    explicit PollGiveUpWindow(const char* seconds) { setenv("QZ_POLL_GIVEUP_S", seconds, 1), qz::reloadTestHooksForTest(); }
    ~PollGiveUpWindow() { unsetenv("QZ_POLL_GIVEUP_S"), qz::reloadTestHooksForTest(); }
};

// Whether every thread of the process is stopped. A stop signal is taken by
// one thread, which then stops the others: until the scheduler runs that
// thread, which on a busy machine may take a while, the others go on
// serving, and a request sent in that time is answered.
bool everyThreadStopped(pid_t pid) {
    std::error_code error;
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The state follows the command's name, which is in parentheses and
        // may hold any character.
        const auto close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) return false;
        const char state = stat[close + 2];
        if (state != 'T' && state != 't') return false;
        ++threads;
    }
    return !error && threads > 0;
}

// The service's process stopped for the object's life, as a frozen host is:
// the object is made once every thread of it has stopped.
struct FrozenService {
    pid_t pid;
    explicit FrozenService(pid_t p) : pid(p) {
        ::kill(pid, SIGSTOP);
        // The guard only stops a broken run from hanging.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!everyThreadStopped(pid) && std::chrono::steady_clock::now() < guard) SDL_Delay(2);
        EXPECT_TRUE(everyThreadStopped(pid)) << "the service's threads never all stopped";
    }
    ~FrozenService() { ::kill(pid, SIGCONT); }
};

// Signed in as ana in character 101, past a poll that went through.
void enterTheWorld(NetThread& net, EventCollector& events) {
    net.login("ana", "segredo1", false);
    events.until("qz:worlds");
    net.chooseWorld(1);
    events.until("qz:characters");
    net.playCharacter(101);
    events.until("qz:entered");
    events.until("qz:state");
}

// A freeze holds the whole service once it is made: the threads serving
// the connections a signed-in client keeps open are stopped too, so that
// no request sent after it is answered. Each round freezes and thaws the
// service again, as the outage tests below do.
TEST(NetThreadOutage, AFrozenServiceHasEveryThreadStoppedOnceTheFreezeIsMade) {
    qz::test::FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    qz::NetConfig config = qz::test::testConfig();
    config.serverUrl = service.baseUrl();
    auto net = std::make_unique<NetThread>(config);
    EventCollector events(*net);
    enterTheWorld(*net, events);
    for (int round = 0; round < 5; ++round) {
        const FrozenService frozen(service.pid());
        EXPECT_TRUE(everyThreadStopped(service.pid())) << "round " << round << ": a thread of the service still runs";
    }
}

// The "qz:disconnected" events the thread emits until one comes or the time is up.
int disconnectsWithin(NetThread& net, std::chrono::seconds limit) {
    int disconnects = 0;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (disconnects == 0 && std::chrono::steady_clock::now() < until) {
        std::vector<NetEvent> batch;
        net.drainEvents(batch);
        for (const NetEvent& e : batch) disconnects += e.name == "qz:disconnected";
        if (batch.empty()) SDL_Delay(20);
    }
    return disconnects;
}

// A service that stops answering without closing anything (its process
// frozen, as a stalled host leaves it): each call hangs until its timeout.
// The window that ends the session counts from the start of the first
// request left unanswered (here a poll, or a presence call before it), and
// no poll or presence call runs on past its end:
// with a 20 s window the session ends at the latest 20 s after that first
// poll failed (sooner by the 10 s it hung, when it hung). Counted from when
// that poll gave up and checked only when a later one fails, it would end at
// the first failed poll past those 20 s: with the polls' 10 s and the
// presence calls' 5 s between them, 26 s on or later.
TEST(NetThreadOutage, AFrozenServiceEndsTheSessionWhenTheWindowFromTheFirstFailedPollEnds) {
    qz::test::FakeService service;  // its own: the shared one stays up for the other tests
    ASSERT_TRUE(service.running()) << service.error();
    const PollGiveUpWindow window("20");
    qz::NetConfig config = qz::test::testConfig();
    config.serverUrl = service.baseUrl();
    auto net = std::make_unique<NetThread>(config);
    EventCollector events(*net);
    enterTheWorld(*net, events);

    qz::test::LogCapture log;
    int disconnects = 0;
    {
        const FrozenService frozen(service.pid());
        ASSERT_TRUE(log.waitFor("[net] /api/poll falhou (", std::chrono::seconds(30))) << log.all();
        // Past the window's end with time to spare, short of the earliest
        // end that a check only at later failures allows.
        disconnects = disconnectsWithin(*net, std::chrono::seconds(23));
    }
    EXPECT_EQ(disconnects, 1) << "the session outlived its window of failing polls\n" << log.all();
    EXPECT_TRUE(log.contains("[net] servidor sem resposta ha 20 s; sessao encerrada")) << log.all();
    EXPECT_EQ(net->state(), NetThread::kIdle);
}

// The same frozen service with a remote call sent once the polls have begun
// to fail: the call would hang 15 s, past the window's end, and the session
// still ends when the window does (a 12 s window: its first poll hangs its
// 10 s, the window ends 2 s later; the call alone would end 15 s later).
TEST(NetThreadOutage, ARemoteCallInFlightDoesNotDelayTheEndOfTheSession) {
    qz::test::FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    const PollGiveUpWindow window("12");
    qz::NetConfig config = qz::test::testConfig();
    config.serverUrl = service.baseUrl();
    auto net = std::make_unique<NetThread>(config);
    EventCollector events(*net);
    enterTheWorld(*net, events);

    qz::test::LogCapture log;
    int disconnects = 0;
    {
        const FrozenService frozen(service.pid());
        ASSERT_TRUE(log.waitFor("[net] /api/poll falhou (", std::chrono::seconds(30))) << log.all();
        net->rpc("useItem", json::array({1}));
        // The window ends at most 2 s after that line; the call's own
        // timeout, 15 s.
        disconnects = disconnectsWithin(*net, std::chrono::seconds(8));
    }
    EXPECT_EQ(disconnects, 1) << "the call in flight kept the session past its window\n" << log.all();
    EXPECT_TRUE(log.contains("[net] servidor sem resposta ha 12 s; sessao encerrada")) << log.all();
    EXPECT_EQ(net->state(), NetThread::kIdle);
}

// A clock the test holds still and moves by hand: the request worker's
// schedule and give-up window go by it, so the test decides when each time
// comes, however long the calls take.
class HeldClock : public qz::NetClock {
public:
    time_point now() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return at_;
    }
    void advance(std::chrono::milliseconds by) {
        std::lock_guard<std::mutex> lock(mutex_);
        at_ += by;
    }
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point at,
                   const std::function<bool()>& ready) const override {
        // Nothing tells the worker when the test moves the clock: it looks
        // again every few milliseconds.
        while (!ready() && now() < at) cv.wait_for(lock, std::chrono::milliseconds(5));
    }

private:
    mutable std::mutex mutex_;
    time_point at_{std::chrono::hours(1000)};
};

// Until the request worker has handled every request posted so far. The
// guard only stops a broken run from hanging.
void untilWorkerIdle(NetThread& net) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (net.requestsFinished() != net.requestsPosted()) {
        ASSERT_LT(std::chrono::steady_clock::now(), guard) << "the request worker never got through its queue";
        SDL_Delay(5);
    }
}

// The service hangs while the player is in the world, and the first request
// it leaves unanswered is not a poll but `send`'s request (its failure
// logged as `failed`), which went out first and hung its 15 s. The session
// ends 60 s (the whole window) after that request went out, by the request
// worker's clock, held here: the poll that fails 59 s on does not start the
// count again. Each case in a test of its own, so that each freezes the one
// service its test program started.
void expectTheGiveUpToCountFrom(const std::function<void(NetThread&)>& send, const char* failed) {
    qz::test::FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    // The test's own service alone: the shared one that testConfig() starts
    // is never frozen and has no part here.
    qz::NetConfig config;
    config.serverUrl = service.baseUrl();
    config.deviceInstallId = "0123456789abcdef0123456789abcdef";
    config.clientPlatform = "linux";
    HeldClock clock;
    auto net = std::make_unique<NetThread>(config, clock);
    EventCollector events(*net);
    enterTheWorld(*net, events);  // the next poll is due 550 ms on, which the clock never reaches by itself

    qz::test::LogCapture log;
    {
        const FrozenService frozen(service.pid());
        send(*net);
        ASSERT_TRUE(log.waitFor(failed, std::chrono::seconds(60))) << log.all();
        clock.advance(std::chrono::seconds(59));
        ASSERT_TRUE(log.waitFor("[net] /api/poll falhou (", std::chrono::seconds(60))) << log.all();
        clock.advance(std::chrono::seconds(1));
        // Two requests that need no answer (the line is already the current
        // one): once the second is done, the worker has read the window on
        // the moved clock after the first.
        for (int i = 0; i < 2; ++i) {
            net->changeLine(1);
            untilWorkerIdle(*net);
        }
    }
    std::vector<NetEvent> batch;
    net->drainEvents(batch);
    const auto disconnects =
        std::count_if(batch.begin(), batch.end(), [](const NetEvent& e) { return e.name == "qz:disconnected"; });
    EXPECT_EQ(disconnects, 1) << "60 s after the first request left unanswered the session went on\n" << log.all();
    EXPECT_TRUE(log.contains("[net] servidor sem resposta ha 60 s; sessao encerrada")) << log.all();
    EXPECT_EQ(net->state(), NetThread::kIdle);
}

TEST(NetThreadOutage, TheGiveUpCountsFromARemoteCallLeftUnanswered) {
    expectTheGiveUpToCountFrom([](NetThread& net) { net.rpc("useItem", json::array({1})); },
                               "[net] chamada useItem sem resposta (");
}

TEST(NetThreadOutage, TheGiveUpCountsFromADocumentRequestLeftUnanswered) {
    expectTheGiveUpToCountFrom([](NetThread& net) { net.apiRequest("/api/bootstrap/quests", "", json::object()); },
                               "[net] pedido /api/bootstrap/quests falhou (HTTP 0)");
}

// Text that is not UTF-8 (here Latin-1, in a value and in a key) goes out
// with U+FFFD in its place, on either worker, and the call is answered as
// any other.
TEST_F(NetThreadTest, TextThatIsNotUtf8GoesOutWithTheReplacementCharacter) {
    enterWorld();
    qz::test::LogCapture log;
    const std::string latin1 = "Jo\xe3o";
    const std::string replaced = "Jo\xef\xbf\xbdo";
    net_->rpc("echoProbe", json::array({latin1, json{{latin1, true}}}));
    auto ev = events_->until("qz:rpcResult");
    const json& r = ev.back().data;
    const json sent = json::array({replaced, json{{replaced, true}}});
    EXPECT_TRUE(r["ok"].get<bool>()) << r;
    EXPECT_EQ(r["result"]["_result"][0]["args"], sent) << r;
    net_->apiRequest("/api/bootstrap/inventory", "qz:testInventory", json{{"filter", latin1}});
    events_->until("qz:testInventory");

    int seen = 0;
    for (const json& entry : serverLog()) {
        if (entry["path"] == "/api/rpc" && entry["body"]["method"] == "echoProbe") {
            EXPECT_EQ(entry["body"]["args"], sent);
            ++seen;
        } else if (entry["path"] == "/api/bootstrap/inventory" && entry["body"].contains("filter")) {
            EXPECT_EQ(entry["body"]["filter"], replaced);
            ++seen;
        }
    }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(log.count("[net] excecao ignorada"), 0) << log.all();
}

// The steady clock, failing once as the next request goes out.
class ClockThatFailsOnce : public qz::NetClock {
public:
    void failNext() { fail_ = true; }
    time_point now() const override {
        if (fail_.exchange(false)) throw std::runtime_error("relogio falhou");
        return NetClock::now();
    }

private:
    mutable std::atomic<bool> fail_{false};
};

// A request whose handling fails is dropped with a line naming its kind and
// method or path (never its arguments: a sign-in's hold the password), and
// the worker goes on with the next. Nothing a request carries makes its
// handling fail any more; a clock that fails once, as the request goes out,
// stands in for whatever might. In the lobby nothing else reads it.
TEST(NetThreadDrops, ADroppedRequestIsLoggedAndTheWorkerGoesOn) {
    ASSERT_TRUE(qz::test::sharedService().running()) << qz::test::sharedService().error();
    control(R"([{"op": "reset"}, {"op": "game-reset"}])");
    ClockThatFailsOnce clock;
    NetThread net(qz::test::testConfig(), clock);
    EventCollector events(net);
    net.login("ana", "segredo1", false);
    events.until("qz:worlds");
    struct Case {
        const char* name;
        std::function<void()> post;
        const char* line;
    };
    const Case cases[] = {
        {"remote call", [&] { net.rpc("echoProbe", json::array({1})); },
         "[net] excecao ignorada: relogio falhou; pedido descartado: chamada echoProbe"},
        {"document request", [&] { net.apiRequest("/api/bootstrap/quests", "qz:quests", json::object()); },
         "[net] excecao ignorada: relogio falhou; pedido descartado: documento /api/bootstrap/quests"},
        {"sign-in", [&] { net.login("ana", "segredo1", false); }, "[net] excecao ignorada: relogio falhou; pedido descartado: login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qz::test::LogCapture log;
        clock.failNext();
        c.post();
        net.rpc("echoProbe", json::array({2}));
        const auto ev = events.until("qz:rpcResult");
        EXPECT_EQ(ev.back().data["method"], "echoProbe");
        if (ev.back().data["ok"] == true)  // after the dropped sign-in the session is gone
            EXPECT_EQ(ev.back().data["result"]["_result"][0]["args"], json::array({2}));
        EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const NetEvent& e) { return e.name == "qz:rpcResult"; }), 1);
        EXPECT_EQ(log.count(c.line), 1) << log.all();
        EXPECT_EQ(log.all().find("segredo1"), std::string::npos);
    }
}

TEST(GameClientEnvelopes, OnlyWellFormedPushesAreDelivered) {
    struct Case {
        const char* reply;
        Names expected;
    };
    const Case cases[] = {
        {R"({"envelope": {"events": [{"name": "onA", "args": [1]}]}, "deferred": {"events": [{"name": "onB"}]}})",
         {"onA", "onB"}},
        {R"({"deferred": [{"name": "onB", "args": []}], "envelope": {"events": [{"name": "onA"}]}})",
         {"onA", "onB"}},
        {R"({"envelope": 5, "deferred": "x"})", {}},
        {R"({"envelope": {"events": {"name": "onA"}}})", {}},
        {R"({"envelope": {"events": [1, null, {"name": 5}, {"name": ""}, {"name": "qz:worlds"}, {"name": "onOk"}]}})",
         {"onOk"}},
        {R"([{"name": "onA"}])", {}},
    };
    // A reply kept whole and a reply whose events are taken out of it make
    // the same checks.
    const std::function<int(json&, const qz::GameClient::EventSink&)> deliverers[] = {
        [](json& reply, const qz::GameClient::EventSink& sink) { return qz::GameClient::deliverEvents(reply, sink); },
        [](json& reply, const qz::GameClient::EventSink& sink) { return qz::GameClient::takeEvents(reply, sink); },
    };
    for (const auto& deliver : deliverers)
        for (const auto& c : cases) {
            Names got;
            json reply = json::parse(c.reply);
            const int n = deliver(reply, [&](const std::string& name, json args) {
                got.push_back(name);
                EXPECT_FALSE(args.is_null());
            });
            EXPECT_EQ(got, c.expected) << c.reply;
            EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.reply;
        }
}

// Taking a reply's events hands the sink what delivering them from the
// whole reply does, and leaves no second copy of their arguments behind.
TEST(GameClientEnvelopes, TakenPushesLeaveTheirArgumentsWithTheSink) {
    const json reply = json::parse(R"({"ok": true, "cursor": 4,
        "envelope": {"events": [{"name": "onA", "args": [{"hp": 1e308, "list": [1, 2, 3]}, "x"]}, {"name": "onB"}]},
        "deferred": [{"name": "onC", "args": {"k": [true, null]}}, {"name": "qz:forged", "args": [9]}]})");
    using Delivered = std::vector<std::pair<std::string, json>>;
    const auto into = [](Delivered& out) {
        return [&out](const std::string& name, json args) { out.emplace_back(name, std::move(args)); };
    };
    Delivered kept, taken;
    qz::GameClient::deliverEvents(reply, into(kept));
    json rest = reply;
    qz::GameClient::takeEvents(rest, into(taken));
    EXPECT_EQ(taken, kept);
    // What is left reads as the same reply with the delivered arguments
    // gone: every delivered event's "args" is null, all else as it was.
    json expected = reply;
    expected["envelope"]["events"][0]["args"] = nullptr;
    expected["deferred"][0]["args"] = nullptr;
    EXPECT_EQ(rest, expected);
}

// What a reply body becomes: an object is the reply (and its events are
// delivered), anything refused reads as no body with one line naming the
// path, and the same client goes on answering.
TEST(GameClientReplies, RefusedBodiesAreLoggedAndTheClientGoesOn) {
    ASSERT_TRUE(qz::test::sharedService().running()) << qz::test::sharedService().error();
    control(R"({"op": "reset"})");
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto withArgs = [](const std::string& args) {
        return R"({"ok": true, "envelope": {"events": [{"name": "onX", "args": )" + args + "}]}}";
    };
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* line;  // expected after "[net] resposta de <path> recusada: "; empty: no line
        bool object;
        int events;
    };
    const Case cases[] = {
        {"args nested 100000 deep", 200, withArgs(nested(100000)), "aninhamento acima de 256 niveis", false, 0},
        {"bare array 257 deep", 200, nested(257), "aninhamento acima de 256 niveis", false, 0},
        {"error reply nested deep", 500, nested(5000), "aninhamento acima de 256 niveis", false, 0},
        {"args at the limit", 200, withArgs(nested(252)), "", true, 1},
        {"not JSON", 200, "<html>", "JSON invalido", false, 0},
        {"empty", 200, "", "JSON invalido", false, 0},
        {"array", 200, "[1, 2]", "nao e um objeto JSON", false, 0},
        {"empty error reply", 503, "", "", false, 0},
    };
    qz::GameClient client(qz::test::sharedService().baseUrl());
    int delivered = 0;
    client.setEventSink([&](const std::string&, json) { ++delivered; });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/t/reply-" + std::to_string(++n);
        const json rule = {{"path", path}, {"status", c.status}, {"body", c.body}};
        qz::test::sharedService().script(json::array({rule}).dump());
        qz::test::LogCapture log;
        delivered = 0;
        const qz::GameReply reply = client.post(path, json::object(), 10000);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.isObject(), c.object);
        EXPECT_EQ(delivered, c.events);
        const std::string prefix = "[net] resposta de " + path + " recusada: ";
        if (*c.line) {
            EXPECT_EQ(log.count(prefix + c.line), 1) << log.all();
        } else {
            EXPECT_EQ(log.count(prefix), 0) << log.all();
        }
        EXPECT_EQ(log.lines().size(), *c.line ? 1u : 0u) << log.all();
        // The same client object answers the next call as before.
        const qz::GameReply echo = client.post("/__test/echo", json{{"n", n}}, 10000);
        EXPECT_EQ(echo.status, 200);
        EXPECT_TRUE(echo.isObject());
    }
}

}  // namespace
