// Faults the session survives, tried one after another on one signed-in
// program in the map: each row scripts the service's next replies, then a
// marker push queued behind them must still arrive through an ordinary poll
// (so the network worker, the session and the frame loop that dumps events
// all came through), the log must say what went wrong, and nothing may end
// the session. At the end the program is still in the map, left the files it
// keeps alone and quits on SIGTERM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/ClientRun.h"
#include "tests/faults/FaultChecks.h"

namespace qz::test {
namespace {

struct Recoverable {
    const char* name;
    std::string rules;               // reply rules, each limited by "times"
    std::vector<std::string> logs;   // what the log says once the fault is over
    std::string control = {};        // a control command sent with the rules
    std::string event = {};          // an event the fault leads to, besides the marker
};

// A body nested `depth` arrays deep.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A poll reply rule carrying these events.
std::string pollEvents(const std::string& events, int times = 1) {
    return R"([{"path": "/api/poll", "times": )" + std::to_string(times) +
           R"(, "json": {"ok": true, "cursor": 0, "envelope": {"events": )" + events + "}}}]";
}

const char kPollFailed[] = "[net] /api/poll falhou (";
const char kOverCap[] = "corpo da resposta maior que o limite de 67108864 bytes";

void runTable(const char* label, const std::vector<Recoverable>& table) {
    ClientRun run(label);
    ASSERT_TRUE(run.startIntoMap()) << run.diagnosis();
    const auto kept = run.keptFiles();  // after the session's own update of the saved account

    int marker = 0;
    for (const Recoverable& row : table) {
        SCOPED_TRACE(row.name);
        const std::size_t logFrom = run.log().size();
        const int before = run.lastEvent();
        run.service().script(row.rules);
        if (!row.control.empty()) run.control(row.control);
        ASSERT_TRUE(run.waitUntil([&] { return run.rulesLeft() == 0; }, 60))
            << "the scripted replies were not all asked for\n" << run.diagnosis();
        const std::string name = "onMarca" + std::to_string(++marker);
        run.push(name);
        ASSERT_TRUE(run.waitUntil([&] { return run.hasEventAfter(name, before); }, 60))
            << "the session did not come back\n" << run.diagnosis();
        if (!row.event.empty()) {
            EXPECT_TRUE(run.waitUntil([&] { return run.hasEventAfter(row.event, before); }, 30)) << row.event;
        }
        expectLogged(run, logFrom, row.logs);
        for (const char* end :
             {"qz:disconnected", "qz:failed", "qz:status", "qz:worlds", "qz:characters", "qz:entered"})
            EXPECT_FALSE(run.hasEventAfter(end, before)) << end << "\n" << run.diagnosis();
    }

    EXPECT_EQ(run.nextBeaconScreen(4), 4) << "the frame loop's beacon does not show the map screen";
    EXPECT_EQ(run.keptFiles(), kept);
    expectNoExceptions(run);
    expectQuitsOnSigterm(run);
}

// What travels badly: the status. Status and framing in one run, nine
// faults one after another, took near 20 s on two cores.
TEST(RecoverableFaults, StatusFaultsOnThePoll) {
    const std::vector<Recoverable> table = {
        {"HTTP 500", R"([{"path": "/api/poll", "times": 2, "status": 500, "body": "erro interno"}])",
         {"[net] /api/poll falhou (HTTP 500)", "[net] /api/poll respondeu de novo apos 2 falhas"}},
        {"HTTP 503 with an HTML page",
         R"([{"path": "/api/poll", "times": 1, "status": 503, "body": "<html><body>manutencao</body></html>",
              "headers": {"Content-Type": "text/html"}}])",
         {"[net] /api/poll falhou (HTTP 503)", "[net] /api/poll respondeu de novo apos 1 falhas"}},
        {"HTTP 502 with a JSON error",
         R"([{"path": "/api/poll", "times": 1, "status": 502, "json": {"ok": false, "error": "gateway"}}])",
         {"[net] /api/poll falhou (HTTP 502)"}},
        {"refused with ok false",
         R"([{"path": "/api/poll", "times": 1, "json": {"ok": false, "error": "servidor ocupado"}}])",
         {"[net] /api/poll falhou (recusado: servidor ocupado)"}},
    };
    runTable("transport", table);
}

// What travels badly: the framing.
TEST(RecoverableFaults, FramingFaultsOnThePoll) {
    const std::vector<Recoverable> table = {
        {"malformed JSON",
         R"([{"path": "/api/poll", "times": 1, "body": "{\"ok\": true, \"envelope\": {\"events\": [{\"name\": \"onX\""}])",
         {"[net] /api/poll falhou (resposta invalida)"}},
        {"an empty body", R"([{"path": "/api/poll", "times": 1, "body": ""}])",
         {"[net] /api/poll falhou (resposta invalida)"}},
        {"an array instead of an object", R"([{"path": "/api/poll", "times": 1, "json": [1, 2, 3]}])",
         {"[net] /api/poll falhou (resposta invalida)"}},
        {"a truncated body",
         R"([{"path": "/api/poll", "times": 1, "action": "cut", "cutAfter": 20,
              "json": {"ok": true, "cursor": 0, "envelope": {"events": []}, "state": {"mapId": 1001}}}])",
         {"[net] /api/poll falhou (conexão encerrada pelo servidor no meio da resposta)"}},
        {"the connection dropped without a reply", R"([{"path": "/api/poll", "times": 1, "action": "close"}])",
         {"[net] /api/poll falhou (conexão encerrada pelo servidor sem resposta)"}},
    };
    runTable("framing", table);
}

// What travels badly: time. A run of its own: the stall waits out the
// poll's 10 s timeout, which the program keeps whatever the test, and the
// rows after it would add their own seconds to the longest test.
TEST(RecoverableFaults, AStallPastThePollTimeout) {
    const std::vector<Recoverable> table = {
        // Far past the poll's 10 s, so that no late wake of the network
        // thread finds the reply in first.
        {"a stall past the poll timeout",
         R"([{"path": "/api/poll", "times": 1, "delayMs": 30000, "json": {"ok": true}}])",
         {"[net] /api/poll falhou (tempo esgotado"}},
    };
    runTable("transport-stall", table);
}

// What travels badly: size, and the new map's scene call. A run of its own:
// the oversized bodies take a while to stream.
TEST(RecoverableFaults, OversizedBodiesAndTheSceneCall) {
    const std::vector<Recoverable> table = {
        {"a body over the size cap, announced",
         R"([{"path": "/api/poll", "times": 1,
              "raw": "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 104857600\r\n\r\n{\"ok\": true"}])",
         {kPollFailed, kOverCap}},
        {"a body over the size cap, streamed",
         R"([{"path": "/api/poll", "times": 1, "bodySize": 67108865, "chunked": true, "chunkSize": 65536}])",
         {kPollFailed, kOverCap}},
        {"a gzip body that inflates past the size cap",
         R"([{"path": "/api/poll", "times": 1, "bodySize": 67108865, "gzip": true}])",
         {kPollFailed,
          "corpo gzip inválido ou maior que o limite de 67108864 bytes na resposta de 127.0.0.1/api/poll"}},
        {"the new map's scene refused, then dropped",
         R"([{"path": "/api/bootstrap/scene", "times": 1, "status": 500},
             {"path": "/api/bootstrap/scene", "times": 1, "action": "close"}])",
         {"[net] /api/bootstrap/scene do mapa 1002 falhou (HTTP 500)", "Mapa 1002 carregado: Floresta"},
         R"({"op": "game-map", "mapId": 1002, "posX": 600, "posY": 500})", "qz:map"},
    };
    runTable("transport-slow", table);
}

// What arrives whole but says the wrong things: nulls and wrong types in
// the poll's own members, a map that is not there. Two runs with the events
// and presence replies below: the ten rows in one took near 19 s on two
// cores.
TEST(RecoverableFaults, PollRepliesWithNullsAndWrongTypes) {
    const std::vector<Recoverable> table = {
        {"null members",
         R"([{"path": "/api/poll", "times": 2,
              "json": {"ok": true, "cursor": null, "envelope": null, "deferred": null, "state": null}}])",
         {}},
        {"members of the wrong types",
         R"([{"path": "/api/poll", "times": 2,
              "json": {"ok": "sim", "cursor": "7", "envelope": "eventos", "deferred": 5, "state": [500, 400]}}])",
         {}},
        {"state members of the wrong types",
         R"([{"path": "/api/poll", "times": 2,
              "json": {"ok": true, "cursor": 1.5,
                       "state": {"mapId": "1002", "posX": "abc", "posY": [1], "offline": "sim"}}}])",
         {}},
        {"state members null",
         R"([{"path": "/api/poll", "times": 1,
              "json": {"ok": true, "state": {"mapId": null, "posX": null, "posY": null, "offline": null}}}])",
         {}},
        {"a map that has no scene",
         R"([{"path": "/api/poll", "times": 2, "json": {"ok": true, "state": {"mapId": 4242, "posX": 1, "posY": 1}}}])",
         {"[net] /api/bootstrap/scene do mapa 4242 falhou (recusado: Mapa inexistente.)"}},
    };
    runTable("content", table);
}

// What arrives whole but says the wrong things: odd or unknown events,
// known pushes with arguments of the wrong types, deep payloads within the
// limit, presence replies of the wrong shapes (one a second, five of them).
TEST(RecoverableFaults, OddEventsPushesAndPresenceRepliesOfTheWrongShapes) {
    const std::string longName = "onNome" + std::string(300, 'x');
    const std::vector<Recoverable> table = {
        {"events of the wrong shapes",
         R"([{"path": "/api/poll", "times": 1,
              "json": {"ok": true, "deferred": "x",
                       "envelope": {"events": [null, 5, "x", [], {"name": 5}, {"name": null, "args": []}, {"name": ""},
                                               {"args": [1]}, {"name": "qz:disconnected", "args": {}},
                                               {"name": "qz:entered", "args": {}}]}}}])",
         {"[net] evento do servidor sem nome ignorado", "[net] evento do servidor com nome invalido ignorado"}},
        {"unknown event names",
         pollEvents(R"([{"name": "onNaoExiste", "args": [1, {"a": null}]}, {"name": "onSemArgs"},
                        {"name": "onArgsNulos", "args": null}, {"name": "../../fora", "args": []},
                        {"name": "<b>x</b>", "args": "texto"}, {"name": ")" + longName + R"(", "args": [2]}])"),
         {}, {}, ".._.._fora"},
        {"known pushes with arguments of the wrong types",
         pollEvents(R"([{"name": "onSceneEnter", "args": "x"}, {"name": "onSceneEnter", "args": [null, "a", {}]},
                        {"name": "onSay", "args": null}, {"name": "onSystemSay", "args": [5]},
                        {"name": "onAlertBox", "args": [{"t": 1}]}, {"name": "onAlertBox", "args": []},
                        {"name": "onAddLongBuff", "args": [{"bid": "x", "timeLeft": "y"}]},
                        {"name": "upLongBuff", "args": {"id": 80044}}, {"name": "onBanAnnounce", "args": [null]},
                        {"name": "onSystemMidMsgOrNote", "args": [{}]}, {"name": "onCreateChars", "args": {"x": 1}},
                        {"name": "onScenePlayerEntered", "args": [[]]}, {"name": "onDestroyCharactor", "args": [[]]},
                        {"name": "onCR", "args": [null]}, {"name": "onCreateNpcs", "args": "npcs"},
                        {"name": "onNpcOn", "args": [{"id": null}]}, {"name": "onPlayerLevelUp", "args": [null]},
                        {"name": "onUPP", "args": [[]]}, {"name": "onEquipOn", "args": [5]},
                        {"name": "onTitleUpdate", "args": [{"titles": "x"}]},
                        {"name": "onNewDataPackage", "args": [null]}, {"name": "onUpdatePet", "args": [[1]]},
                        {"name": "onMountOn", "args": {"resCode": 5}}, {"name": "onVuzaraQuiz", "args": [7]},
                        {"name": "onInitMonsterHeartData", "args": [{"data": "x", "bag": 5, "hearts": [1]}]},
                        {"name": "onInitMonsterHeartData", "args": "{\"data\":"},
                        {"name": "onInitMagicCrystalData", "args": [{"0": "x", "1": [1], "2": {"a": "b", "l": {}}}]},
                        {"name": "onInitMagicCrystalData", "args": 7},
                        {"name": "onQiLingRes", "args": [{"0": {"t": "x", "v": [], "max": {}}, "1": 5}]},
                        {"name": "onQiLingRes", "args": "{\"0\":"},
                        {"name": "onChongZhuRes", "args": [{"cz": [1, 2], "use": {"0": null, "2": {"v": 1e308}}}]},
                        {"name": "onChongZhuRes", "args": [null]}])"),
         {}},
        {"payloads nested within the limit",
         pollEvents(R"([{"name": "onFundoAceito", "args": )" + nested(200) + "}]"), {}, {}, "onFundoAceito"},
        {"presence replies of the wrong shapes",
         R"([{"path": "/api/presence", "times": 1, "json": {"ok": true, "players": {"a": 1}}},
             {"path": "/api/presence", "times": 1,
              "json": {"ok": true, "players": [null, 5, "x", {"id": "x", "posX": null, "posY": "y", "posMapId": "1001",
                                                              "name": 5}, {"id": 556, "posDir": "x", "posMapId": null}]}},
             {"path": "/api/presence", "times": 1, "json": {"ok": true}},
             {"path": "/api/presence", "times": 1, "status": 500},
             {"path": "/api/presence", "times": 1, "action": "close"}])",
         {"[net] presenca sem lista de jogadores"}},
    };
    runTable("events", table);
}

}  // namespace
}  // namespace qz::test
