// Faults that need a program of their own: the ones that end the session
// (the service forgets it, dies, or never comes back) and the ones in the
// reply that puts the character into the map. Each row starts the program
// against its own fake service, lets the fault happen, and then reads what
// the program reported: the events it handled, its log, the screen its
// frame loop still reports, the files it keeps, and how it quits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/ClientRun.h"
#include "tests/faults/FaultChecks.h"

namespace qz::test {
namespace {

enum class Then {
    Nothing,         // the fault was scripted before the start
    Script,          // reply rules added once in the map
    ExpireSessions,  // the service forgets every session
    KillAndRestart,  // the service dies and a fresh one comes back on its port
    KillForGood,     // the service dies and stays away until the program gives up
};

struct FreshFault {
    const char* name;              // test name: letters, digits and underscores
    std::string before = {};       // control commands (a JSON array) before the program starts
    std::vector<std::string> env = {};  // variables the program starts with besides the usual ones
    Then then = Then::Nothing;
    std::string rules = {};        // the rules of Then::Script
    // What the program reports:
    bool entersMap = true;              // it reached the map
    std::string status = {};            // else the error status line it shows
    bool disconnects = false;           // exactly one "qz:disconnected", then no more polls
    std::vector<std::string> logs = {};       // lines the log holds
    std::vector<std::string> notLogged = {};  // lines it must not hold
    std::vector<std::string> events = {};     // events it handled
    std::vector<std::string> noEvents = {};   // events it must not have handled
};

void PrintTo(const FreshFault& row, std::ostream* os) { *os << row.name; }

// The saved account as the player sees it (its last use may move).
json savedAccount(const std::string& text) {
    json out = json::array();
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) return doc;
    for (const json& a : doc) {
        json shown = json::object();
        for (const char* key : {"username", "charName", "charClass", "level", "hasToken"})
            shown[key] = a.is_object() && a.contains(key) ? a[key] : json();
        out.push_back(shown);
    }
    return out;
}

std::map<std::string, std::string> seededFiles() {
    std::map<std::string, std::string> out;
    for (const KeptFile& f : kKeptFiles) out[f.name] = f.seed;
    return out;
}

class FreshRunFault : public ::testing::TestWithParam<FreshFault> {};

TEST_P(FreshRunFault, ReportsItAndKeepsTheFrameLoopAndTheFiles) {
    const FreshFault& row = GetParam();
    ClientRun run(row.name);
    if (!row.before.empty()) {
        ASSERT_FALSE(run.control(row.before).empty()) << run.service().error();
    }
    ASSERT_TRUE(run.start(row.env)) << run.diagnosis();

    auto kept = seededFiles();
    if (row.entersMap) {
        ASSERT_TRUE(run.waitUntil([&] { return run.entered() >= 0 && run.lastEvent() > run.entered(); }, 60))
            << "the bot did not reach the map\n" << run.diagnosis();
        kept = run.keptFiles();  // the session's own update of the saved account is done
    }

    switch (row.then) {
        case Then::Nothing: break;
        case Then::Script: run.service().script(row.rules); break;
        case Then::ExpireSessions: run.control(R"({"op": "game-expire"})"); break;
        case Then::KillAndRestart:
            run.service().kill();
            EXPECT_TRUE(run.waitUntil(
                [&] { return run.log().find("[net] /api/poll falhou (") != std::string::npos; }, 30))
                << run.diagnosis();
            ASSERT_TRUE(run.service().restart()) << run.service().error();
            break;
        case Then::KillForGood:
            run.service().kill();
            // The row's window of failing polls ends the session; the backoff adds at most 8 s.
            EXPECT_TRUE(run.waitUntil([&] { return run.hasEventAfter("qz:disconnected", -1); }, 120))
                << run.diagnosis();
            // Back again only so that the frame loop's beacon can be heard.
            ASSERT_TRUE(run.service().restart()) << run.service().error();
            break;
    }

    if (!row.status.empty()) {
        ASSERT_TRUE(run.waitUntil([&] { return run.hasEventAfter("qz:status", -1); }, 60)) << run.diagnosis();
        const int n = run.eventsAfter("qz:status", -1).back();
        const json status = run.payload(n, "qz:status");
        EXPECT_EQ(status.value("text", ""), row.status);
        EXPECT_EQ(status.value("error", false), true);
    }
    if (row.disconnects) {
        ASSERT_TRUE(run.waitUntil([&] { return run.hasEventAfter("qz:disconnected", -1); }, 60)) << run.diagnosis();
        const long polls = run.received("POST /api/poll");
        EXPECT_EQ(run.nextBeaconScreen(4), 4) << "the frame loop's beacon does not show the map screen";
        EXPECT_EQ(run.received("POST /api/poll"), polls) << "polling goes on after the session ended";
        EXPECT_EQ(run.eventsAfter("qz:disconnected", -1).size(), 1u);
    } else if (row.entersMap) {
        // The session goes on: a push queued now arrives through a poll.
        const int before = run.lastEvent();
        run.push("onMarca");
        EXPECT_TRUE(run.waitUntil([&] { return run.hasEventAfter("onMarca", before); }, 60))
            << "the session did not go on\n" << run.diagnosis();
        EXPECT_EQ(run.nextBeaconScreen(4), 4) << "the frame loop's beacon does not show the map screen";
    } else {
        EXPECT_EQ(run.nextBeaconScreen(3), 3) << "the frame loop's beacon does not show the character list";
    }

    EXPECT_EQ(run.entered() >= 0, row.entersMap);
    expectLogged(run, 0, row.logs);
    expectNotLogged(run, 0, row.notLogged);
    for (const std::string& e : row.events) EXPECT_TRUE(run.hasEventAfter(e, -1)) << e;
    for (const std::string& e : row.noEvents) EXPECT_FALSE(run.hasEventAfter(e, -1)) << e;
    if (!row.disconnects) {
        EXPECT_FALSE(run.hasEventAfter("qz:disconnected", -1));
    }

    // What the player had saved is still there, whatever the replies lacked.
    const auto now = run.keptFiles();
    EXPECT_EQ(savedAccount(now.at("contas.json")), savedAccount(seededFiles().at("contas.json")));
    EXPECT_EQ(now, kept);
    expectNoExceptions(run);
    expectQuitsOnSigterm(run);
}

std::string enterRule(const std::string& reply) {
    return R"([{"op": "script", "rules": [{"path": "/api/bootstrap/enter", "times": 1, )" + reply + "}]}]";
}

const char kCannotEnter[] = "Não foi possível entrar no mapa.";
const char kNoAnswer[] = "Sem resposta do servidor.";
const char kPopup[] = "SESSAO: conexao perdida; aviso de desconexao na tela";

const FreshFault kSessionEnds[] = {
    {.name = "SessionForgottenByTheService", .then = Then::ExpireSessions, .disconnects = true, .logs = {kPopup}},
    {.name = "PollAnswered401",
     .then = Then::Script,
     .rules = R"([{"path": "/api/poll", "status": 401, "json": {"ok": false, "code": "session"}}])",
     .disconnects = true,
     .logs = {kPopup}},
    {.name = "PollAnsweredWithTheSessionCode",
     .then = Then::Script,
     .rules = R"([{"path": "/api/poll", "json": {"ok": false, "code": "session", "error": "Sessão expirada."}}])",
     .disconnects = true,
     .logs = {kPopup}},
    {.name = "FirstRemoteCallAnswered401",
     .before = R"([{"op": "game-rpc", "method": "syncMyLongBuffs",
                    "reply": {"status": 401, "ok": false, "error": "sessao"}}])",
     .disconnects = true,
     .logs = {kPopup},
     .events = {"qz:rpcError"}},
    {.name = "ServiceKilledAndRestarted",
     .then = Then::KillAndRestart,
     .disconnects = true,
     .logs = {"[net] /api/poll falhou (", kPopup}},
    // A minute of failing polls ends a session; the run shortens the window
    // to ten seconds, the path is the same.
    {.name = "ServiceKilledForGood",
     .env = {"QZ_POLL_GIVEUP_S=10"},
     .then = Then::KillForGood,
     .disconnects = true,
     .logs = {"[net] /api/poll falhou (", "[net] servidor sem resposta ha 10 s; sessao encerrada", kPopup}},
};
INSTANTIATE_TEST_SUITE_P(SessionEnds, FreshRunFault, ::testing::ValuesIn(kSessionEnds),
                         [](const auto& info) { return std::string(info.param.name); });

const FreshFault kMapEntry[] = {
    {.name = "EnterAnsweredHttp500",
     .before = enterRule(R"("status": 500, "body": "erro")"),
     .entersMap = false,
     .status = kCannotEnter,
     .logs = {"[net] /api/bootstrap/enter falhou (HTTP 500)"}},
    {.name = "EnterAnsweredMalformedJson",
     .before = enterRule(R"("body": "{\"ok\": true, \"characterId\": 101, \"scene\": {")"),
     .entersMap = false,
     .status = kCannotEnter,
     .logs = {"[net] /api/bootstrap/enter falhou (resposta invalida)"}},
    {.name = "EnterReplyTruncated",
     .before = enterRule(R"("action": "cut", "cutAfter": 30, "json": {"ok": true, "characterId": 101, "scene": {}})"),
     .entersMap = false,
     .status = kNoAnswer,
     .logs = {"[net] /api/bootstrap/enter falhou (conexão encerrada pelo servidor no meio da resposta)"}},
    {.name = "EnterConnectionDropped",
     .before = enterRule(R"("action": "close")"),
     .entersMap = false,
     .status = kNoAnswer,
     .logs = {"[net] /api/bootstrap/enter falhou (conexão encerrada pelo servidor sem resposta)"}},
    // The reply would come long after the client's 15 s have run out: half
    // a second past them, a network thread that a loaded machine woke late
    // found the reply in before its timeout and entered the map.
    {.name = "EnterStalledPastTheTimeout",
     .before = enterRule(R"("delayMs": 45000, "json": {"ok": true})"),
     .entersMap = false,
     .status = kNoAnswer,
     .logs = {"[net] /api/bootstrap/enter falhou (tempo esgotado"}},
    {.name = "EnterReplyOverTheSizeCap",
     .before = enterRule(
         R"("raw": "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 104857600\r\n\r\n{")"),
     .entersMap = false,
     .status = kNoAnswer,
     .logs = {"[net] /api/bootstrap/enter falhou (resposta HTTP inválida de 127.0.0.1: corpo da resposta maior que o "
              "limite de 67108864 bytes)"}},
    {.name = "EnterReplyWithNullMembers",
     .before = enterRule(R"("json": {"ok": true, "characterId": null, "cursor": null, "character": null, "chosen": null,
                                      "state": null, "scene": null, "envelope": null, "deferred": null})"),
     .logs = {"Mapa 0 carregado"}},
    {.name = "EnterReplyWithoutTheCharactersMembers",
     .before = enterRule(R"("json": {"ok": true, "characterId": 101, "character": {}, "chosen": {}, "state": {},
                                      "scene": {"mapId": 1001, "name": "Orvel Centro"}})"),
     .logs = {"Mapa 1001 carregado: Orvel Centro"}},
    {.name = "EnterReplyWithMembersOfTheWrongTypes",
     .before = enterRule(R"("json": {"ok": true, "characterId": "abc", "cursor": "x", "character": "Heroi",
                                      "chosen": [1], "state": "x", "scene": [], "envelope": 5,
                                      "deferred": {"events": "x"}})"),
     .logs = {"Mapa 0 carregado"}},
    {.name = "EnterReplyWithNestedMembersOfTheWrongTypes",
     .before = enterRule(R"("json": {"ok": true, "characterId": 101,
         "character": {"name": 5, "level": "doze", "lv": null, "className": null, "classId": "x", "gender": null,
                       "weaponResCode": 5, "wingResCode": {}, "dressResCode": []},
         "chosen": {"cData": {"name": [], "classId": null, "sex": "f", "weaponResCode": 5}, "cProp": [], "starsData": 5,
                    "interfaceData": {"hotbarSlots": [null, 5, "x", {"i": "3", "t": 7, "id": "x"}, {"i": null},
                                                      {"i": 31, "t": "skill"}, {"i": [1]}],
                                      "autoBattleConfig": []}},
         "state": {"posX": "500", "posY": null, "posDir": "x"},
         "scene": {"mapId": "1001", "name": 5, "width": "x", "height": null, "mapLocked": "sim",
                   "sceneObjects": [null, 5, {"url": 5}, {"url": "/o.png", "x": "a", "y": null, "dir": "1",
                                    "resCode": 3, "alpha": "x", "fx": {"type": "natal-star", "x": null, "nucleus": 5}}],
                   "background": "x", "collision": {"url": 5, "width": "250", "height": null}}})"),
     .logs = {"Mapa 1001 carregado"}},
    {.name = "FirstCallsAfterEnteringFail",
     .before = R"([{"op": "script", "rules": [{"path": "/api/bootstrap/catalog", "times": 1, "status": 500},
                                              {"path": "/api/bootstrap/equipment", "times": 1,
                                               "json": {"ok": true, "equipment": "x"}}]},
                   {"op": "game-rpc", "method": "syncMyLongBuffs", "reply": {"action": "close", "delayMs": 3000}},
                   {"op": "game-rpc", "method": "santidadeAutoState",
                    "reply": {"status": 500, "ok": false, "error": "falhou"}},
                   {"op": "game-rpc", "method": "getClientPrefs", "reply": {"action": "close", "delayMs": 3000}},
                   {"op": "game-rpc", "method": "vuzaraQuizReady", "reply": {"raw": "{nao e json"}}])",
     // A call the client made by itself fails quietly; one the player would
     // have made gets the no-answer notice (at most one every 4 game seconds;
     // the two failures here are 3 s apart, so at the real pace a notice for
     // the first would also hide the second's, and at any pace it shows in
     // the log).
     .logs = {"[net] chamada syncMyLongBuffs sem resposta (", "[net] chamada getClientPrefs sem resposta (",
              "REDE: getClientPrefs sem resposta; jogador avisado"},
     .notLogged = {"REDE: syncMyLongBuffs sem resposta", "REDE: santidadeAutoState sem resposta",
                   "REDE: vuzaraQuizReady sem resposta"},
     .events = {"qz:rpcNetFail", "qz:rpcError", "qz:equipment"},
     .noEvents = {"qz:catalog"}},
};
INSTANTIATE_TEST_SUITE_P(MapEntry, FreshRunFault, ::testing::ValuesIn(kMapEntry),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply whose events nest far past the JSON depth limit is refused as a
// whole, with a line naming the request; the session goes on.
const FreshFault kDeepNesting[] = {
    {.name = "PollEventsNested100000Deep",
     .then = Then::Script,
     .rules = R"([{"path": "/api/poll", "times": 1, "headers": {"Content-Type": "application/json"},
                   "body": "{\"ok\": true, \"envelope\": {\"events\": [{\"name\": \"onFundo\", \"args\": )" +
              std::string(100000, '[') + std::string(100000, ']') + R"(}]}}"}])",
     .logs = {"[net] /api/poll falhou (resposta invalida)"},
     .noEvents = {"onFundo"}},
};
INSTANTIATE_TEST_SUITE_P(DeepNesting, FreshRunFault, ::testing::ValuesIn(kDeepNesting),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz::test
