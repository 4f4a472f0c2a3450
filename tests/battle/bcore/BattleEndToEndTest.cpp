// The real program, headless, against the fake service's scripted fight: the
// service starts a battle, the bot's scripted commands go out with the right
// targets, the rounds run to the end and the map returns; a dropped call and
// a malformed start are repaired by the battle-state resync.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace battle_e2e {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class BattleEndToEndTest : public LeanEndToEndTest<> {
protected:

    // The bot signs in as "ana", enters the map and fights with `command`.
    void start(const std::string& command, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"QZ_BATTLE_LOG=1", "QZ_BATTLE_DO=" + command});
        ASSERT_TRUE(EndToEndTest::start(extra)) << client.error();
    }
    json battleLog() { return json::parse(service.control(R"({"op": "battle-log"})")); }

    // Starts the service's fight once the character is in the map.
    void startFight() {
        ASSERT_TRUE(client.waitUntil(
            [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
            << log();
    }
    // Waits (bounded) until the fight is over and the client has closed it.
    void waitForTheEnd() {
        ASSERT_TRUE(client.waitUntil(
            [&] {
                const json l = battleLog();
                return l["playEnd"].get<int>() >= 1 && log().find("BATALHA fechada (resultado 1)") != std::string::npos;
            },
            180))
            << log() << battleLog().dump(1);
    }
    std::vector<json> accepted() {
        std::vector<json> out;
        const json l = battleLog();
        for (const json& c : l["commands"])
            if (c["accepted"] == true) out.push_back(c);
        return out;
    }
};

TEST_F(BattleEndToEndTest, TheBotFightsEveryRoundToTheEndAndTheMapReturns) {
    start("attack");
    startFight();
    waitForTheEnd();
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);

    const json l = battleLog();
    for (const json& c : l["commands"]) EXPECT_EQ(c["accepted"], true) << c.dump();
    const std::vector<json> rounds = accepted();
    ASSERT_EQ(rounds.size(), 4u) << l.dump(1);
    // Each turn attacks the first standing opponent, the turn stamped, the
    // pet's attack beside the player's while the pet fights.
    const int expectedTarget[] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        SCOPED_TRACE(i);
        const json& list = rounds[i]["list"];
        EXPECT_EQ(rounds[i]["turn"], static_cast<int>(i) + 1);
        ASSERT_EQ(list.size(), 2u);
        for (const json& c : list) {
            EXPECT_EQ(c["action"], -10);
            EXPECT_EQ(c["tid"], expectedTarget[i]);
            EXPECT_EQ(c["turn"], static_cast<int>(i) + 1);
            EXPECT_EQ(c["lockTarget"], true);
        }
    }
    EXPECT_EQ(l["playEnd"], 1);
    EXPECT_TRUE(l["resync"].empty());
    const std::string text = log();
    EXPECT_EQ(countOf(text, "BATALHA comeca bf-"), 1u) << text;
    EXPECT_NE(text.find("BATALHA rodada seq 4 grupos"), std::string::npos) << text;
    EXPECT_NE(text.find("fim 1 resultado 1"), std::string::npos) << text;
}

// No control starts this fight: the player presses on a monster standing on
// the map, walks up to it, and the click the client sends starts the fight,
// which plays to its end before the map comes back.
TEST_F(BattleEndToEndTest, AClickOnAMonsterOfTheMapStartsTheFightThatPlaysToItsEnd) {
    ASSERT_EQ(json::parse(service.control(R"({"op": "battle-monsters"})"))["ok"], true);
    start("attack", {"QZ_NPC_TAP=5301", "QZ_NPC_TAP_REAL=1"});
    waitForTheEnd();
    // Back on the map: the client asks for its equipment again once the
    // battle window closed, after its last word to the battle.
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const json calls = json::parse(service.control(R"({"op": "game-log"})"))["log"];
            bool ended = false;
            for (const json& e : calls) {
                if (e["path"] == "/api/rpc" && e["body"].is_object() && e["body"]["method"] == "battlePlayEnd")
                    ended = true;
                else if (ended && e["path"] == "/api/bootstrap/equipment")
                    return true;
            }
            return false;
        },
        60))
        << log();
    EXPECT_EQ(client.stop().code, 0);

    // The press walked the player up to the monster and sent the one click.
    EXPECT_TRUE(routeSentNear(700, 560, 200)) << moves().dump();
    int clicks = 0;
    const json shops = json::parse(service.control(R"({"op": "shops-log"})"));
    for (const json& c : shops["calls"])
        if (c["method"] == "clickNpc") {
            ++clicks;
            EXPECT_EQ(c["args"], json::parse("[null, 5301]"));
        }
    EXPECT_EQ(clicks, 1);
    // The fight the click started ran every round to the service's end.
    const json l = battleLog();
    ASSERT_EQ(accepted().size(), 4u) << l.dump(1);
    EXPECT_EQ(l["playEnd"], 1);
    EXPECT_TRUE(l["resync"].empty());
    const std::string text = log();
    EXPECT_EQ(countOf(text, "BATALHA comeca bf-"), 1u) << text;
    EXPECT_NE(text.find("fim 1 resultado 1"), std::string::npos) << text;
}

TEST_F(BattleEndToEndTest, ADroppedCallIsRepairedByTheResyncAndTheFightGoesOn) {
    start("attack");
    startFight();
    // The first round is played, but its answer and its events are lost.
    service.control(R"({"op": "battle-drop"})");
    waitForTheEnd();
    EXPECT_EQ(client.stop().code, 0);

    const json l = battleLog();
    // The client's view was a round behind: its resends for the old turn
    // were refused, then a repair brought it back to the service's turn.
    int refused = 0;
    for (const json& c : l["commands"])
        if (c["accepted"] == false) {
            ++refused;
            EXPECT_EQ(c["reason"], "turno errado") << c.dump();
        }
    EXPECT_GE(refused, 2);
    ASSERT_FALSE(l["resync"].empty());
    EXPECT_EQ(l["resync"][0]["reason"], "command-refused");
    EXPECT_EQ(l["resync"][0]["repair"], true);
    const std::vector<json> rounds = accepted();
    ASSERT_EQ(rounds.size(), 4u);
    EXPECT_EQ(rounds[1]["turn"], 2);  // the turn after the lost round, once repaired
    const std::string text = log();
    EXPECT_GE(countOf(text, "BATALHA comeca bf-"), 2u) << text;  // the start and the rebuilt picture
}

TEST_F(BattleEndToEndTest, AMalformedStartIsRepairedAndNeverLeavesTheClientStuck) {
    start("attack");
    startFight();
    ASSERT_TRUE(client.waitUntil([&] { return accepted().size() >= 1; }, 120)) << log();
    // A start without fighters, and other garbage: the client's picture has
    // no opponent left, so it asks the service for the battle.
    service.control(R"({"op": "game-push", "events": [
        {"name": "onBattlePlayList", "args": "lixo"},
        {"name": "onCmdReady", "args": [{"x": 1}, "y", 7]},
        {"name": "onBattleBuffSync", "args": [{"cList": {"0": 5}}]},
        {"name": "onBattleStart", "args": [{"battleFieldId": 3, "cList": "lixo"}]}]})");
    waitForTheEnd();
    EXPECT_EQ(client.stop().code, 0);
    const json l = battleLog();
    bool repaired = false;
    for (const json& r : l["resync"])
        if (r["reason"] == "missing-combatants" && r["repair"] == true) repaired = true;
    EXPECT_TRUE(repaired) << l.dump(1);
}

}  // namespace battle_e2e
}  // namespace qz::test

namespace qz::test {
namespace battle_e2e {

// "Fugir" clicked on the battle screen, then the pet's command the flight
// waits for: the service ends the fight as a flight and the client
// closes the battle.
TEST_F(BattleEndToEndTest, FleeingEndsTheFightAndTheMapReturns) {
    ASSERT_TRUE(EndToEndTest::start({"QZ_BATTLE_LOG=1",
                                     "QZ_OPEN_SEQ=wait:battle,wait:battle:b-flee,press:battle:b-flee,"
                                     "wait:battle:p-defend,press:battle:p-defend"}))
        << client.error();
    startFight();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 3)") != std::string::npos; }, 180))
        << log() << battleLog().dump(1);
    const std::vector<json> rounds = accepted();
    ASSERT_EQ(rounds.size(), 1u) << battleLog().dump(1);
    EXPECT_EQ(rounds[0]["list"][0]["action"], -30);
    EXPECT_EQ(log().find("coberto por"), std::string::npos) << log();
}

}  // namespace battle_e2e
}  // namespace qz::test
