// A won fight rewards: the service pays the winner experience and an item
// into the bag with the chat lines that say so, and a few wins raise the
// level with the level-up chime's push. The client shows the character's
// experience from the moment it enters the map, before any window asked for
// the character's stats, and the reward of a fight won by hand reaches its
// experience and its bag.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/EndToEnd.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The pushes the session has waiting, read through the poll.
json drain(HttpClient& client, const HttpHeaders& bearer, int& cursor) {
    json events = json::array();
    for (int round = 0; round < 4; ++round) {
        const HttpResponse r = client.post("/api/poll", json{{"cursor", cursor}}.dump(), "application/json", 10000, bearer);
        const json doc = json::parse(r.body, nullptr, false);
        if (!doc.is_object()) break;
        cursor = doc.value("cursor", cursor);
        const json got = doc.value("envelope", json::object()).value("events", json::array());
        if (!got.is_array() || got.empty()) break;
        for (const json& e : got) events.push_back(e);
    }
    return events;
}

TEST(FightReward, EveryWinPaysExperienceAndAnItemAndAFewWinsRaiseTheLevel) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    HttpClient client(service.baseUrl());
    const json in = json::parse(
        client.post("/api/bootstrap/login", R"({"username": "ana", "password": "segredo1"})", "application/json", 10000).body,
        nullptr, false);
    ASSERT_TRUE(in.is_object() && in["token"].is_string());
    const HttpHeaders bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
    ASSERT_EQ(client.post("/api/bootstrap/enter", R"({"characterId": 101})", "application/json", 10000, bearer).status, 200);
    int cursor = 0;
    drain(client, bearer, cursor);

    int level = 0, risen = 0, chimes = 0;
    for (int fight = 1; fight <= 3; ++fight) {
        ASSERT_EQ(json::parse(service.control(R"({"op": "battle-start"})"))["started"], 1) << "fight " << fight;
        // The service fights each round to the end (an automatic command).
        const json automatic = json::array({nullptr, json::array({{{"autoBattle", true}}})});
        for (int turn = 0; turn < 12; ++turn) {
            const json log = json::parse(service.control(R"({"op": "battle-log"})"));
            if (!log["battle"].is_object() || log["battle"].value("over", false)) break;
            json cmd = automatic;
            cmd[1][0]["turn"] = log["battle"].value("turn", 0);
            client.post("/api/rpc", json{{"method", "battleUpdateCmd"}, {"args", cmd}}.dump(), "application/json", 10000,
                        bearer);
        }
        drain(client, bearer, cursor);
        client.post("/api/rpc", R"({"method": "battlePlayEnd", "args": [null]})", "application/json", 10000, bearer);
        std::string said;
        bool gained = false, looted = false;
        for (const json& e : drain(client, bearer, cursor)) {
            const std::string name = e.value("name", "");
            const json arg = e["args"].is_array() && !e["args"].empty() ? e["args"][0] : json();
            if (name == "onSystemSay" && arg.is_string()) said += arg.get<std::string>() + "\n";
            if (name == "onUPP" && arg.is_object() && arg.contains("expWithin")) {
                gained = true;
                level = arg.value("level", 0);
            }
            if (name == "onNewDataPackage" && arg.is_object() && arg.value("type", 0) == 1) looted = true;
            if (name == "onPlayerLevelUp") ++risen;
            if (name == "onServerXpAnnounce") ++chimes;
        }
        EXPECT_TRUE(gained) << "fight " << fight;
        EXPECT_TRUE(looted) << "fight " << fight;
        EXPECT_NE(said.find("Você ganhou 1500 de experiência."), std::string::npos) << said;
        EXPECT_NE(said.find("Você obteve 1x Fragmento Antigo."), std::string::npos) << said;
    }
    EXPECT_EQ(level, 13);
    EXPECT_EQ(risen, 1);
    EXPECT_EQ(chimes, 1);
    // The loot is in the bag the client reads.
    const json bag = json::parse(client.post("/api/bootstrap/inventory", "{}", "application/json", 10000, bearer).body,
                                 nullptr, false);
    int pieces = 0;
    for (const json& item : bag["inventory"]["items"])
        if (item.is_object() && item.value("name", "") == "Fragmento Antigo" && item.value("instanceId", 0) > 9500) ++pieces;
    EXPECT_EQ(pieces, 3) << bag.dump();
}

class FightRewardEndToEndTest : public LeanEndToEndTest<> {
protected:
    // The client's own reading of its experience, from its level-up log
    // lines ("LVUP lvl=... within=... span=..."): the last "within" logged.
    long long within() const {
        static const std::regex line("LVUP lvl=(-?[0-9]+) lev=-?[0-9]+ level_=-?[0-9]+ within=(-?[0-9]+) span=(-?[0-9]+)");
        const std::string text = log();
        long long last = -2;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
            last = std::stoll((*it)[2].str());
        return last;
    }
};

TEST_F(FightRewardEndToEndTest, TheExperienceShowsOnEnteringAndAFightWonByHandAddsToItAndTheBag) {
    const std::string byHand =
        "ui:b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap";
    ASSERT_TRUE(start({"QZ_LVUP_LOG=1", "QZ_BATTLE_LOG=1", "QZ_BATTLE_DO=" + byHand,
                       "QZ_DUMP_INV=" + (cache / "inventario.json").string()}))
        << client.error();
    // On the map, before any window was opened, the bar has the character's experience.
    ASSERT_TRUE(client.waitUntil([&] { return within() == 1200; }, 180)) << log();
    ASSERT_TRUE(client.waitUntil(
        [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 1)") != std::string::npos; }, 240))
        << log();
    EXPECT_TRUE(client.waitUntil([&] { return within() == 2700; }, 120)) << "within " << within() << "\n" << log();
    EXPECT_TRUE(client.waitUntil(
        [&] {
            const std::string dump = readFile(cache / "inventario.json");
            return dump.find("Fragmento Antigo") != std::string::npos;
        },
        120))
        << readFile(cache / "inventario.json");
}

}  // namespace
}  // namespace qz::test
