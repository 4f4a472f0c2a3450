// The demo plays one account: every reply that names the player's purse,
// level or name gives the same figures, so that the bag, the casino, the
// privilege cards and the update kit show one balance that a stake in one
// of them moves in all, the rankings and the player's card show his level,
// and the Guarda's quest says which level it asks for.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class OneAccountTest : public ::testing::Test {
protected:
    // The demo's art folder is named before the service starts, as scripts/run does.
    DemoArtFiles art{"qz-one-account"};
    FakeService service;
    HttpClient client{service.baseUrl()};
    HttpHeaders bearer;
    json attached;  // the world's reply: the account's characters

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const json in = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(in["token"].is_string()) << in.dump();
        bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
        attached = post("/api/bootstrap/attach", {{"lineId", 1}});
        ASSERT_TRUE(attached["characters"].is_array()) << attached.dump();
        const json entered = post("/api/bootstrap/enter", {{"characterId", 101}});
        ASSERT_TRUE(entered.is_object()) << entered.dump();
    }
    json post(const std::string& path, const json& body) {
        const HttpResponse r = client.post(path, body.dump(), "application/json", 10000, bearer);
        return json::parse(r.body, nullptr, false);
    }
    // The payload of a remote call, unwrapped of the service's envelopes.
    json rpc(const std::string& method, const json& args) {
        json r = post("/api/rpc", {{"method", method}, {"args", args}});
        if (r.is_object() && r.contains("result")) r = r["result"];
        if (r.is_object() && r["_result"].is_array() && !r["_result"].empty()) r = r["_result"][0];
        return r;
    }
    json purse() { return post("/api/bootstrap/inventory", json::object())["inventory"]["currencies"]; }
};

TEST_F(OneAccountTest, EveryWindowShowsTheOnePurseAndAStakeMovesItEverywhere) {
    const json bag = purse();
    ASSERT_TRUE(bag.is_object()) << bag.dump();
    const long long gold = bag["gold"].get<long long>(), paper = bag["goldBind"].get<long long>(),
                    silver = bag["money"].get<long long>();

    EXPECT_EQ(rpc("casinoSlotInfo", json::array({nullptr}))["gold"], gold) << "the casino's gold room";
    EXPECT_EQ(rpc("casinoSlotInfo", json::array({nullptr, {{"currency", "silver"}}}))["gold"], silver)
        << "the casino's silver room";
    EXPECT_EQ(rpc("timeCardInfo", json::array({nullptr}))["gold"], gold) << "the privilege cards";
    const json kit = rpc("getUpdateSystemsState", json::array({nullptr}))["player"];
    EXPECT_EQ(kit["gold"], gold) << kit.dump();
    EXPECT_EQ(kit["goldPaper"], paper) << kit.dump();

    // A lost stake of 100 gold leaves the bag and every other window with it;
    // the weekly card then costs the same purse 3000.
    const json spun = rpc("casinoSlotSpin", json::array({nullptr, {{"bet", 100}}}));
    ASSERT_EQ(spun["gold"], gold - 100) << spun.dump();
    EXPECT_EQ(purse()["gold"], gold - 100);
    const json bought = rpc("timeCardBuy", json::array({nullptr, "w"}));
    EXPECT_EQ(bought["gold"], gold - 3100) << bought.dump();
    EXPECT_EQ(purse()["gold"], gold - 3100);
    EXPECT_EQ(rpc("getUpdateSystemsState", json::array({nullptr}))["player"]["gold"], gold - 3100);
}

TEST_F(OneAccountTest, TheRankingsTheCardAndTheQuestsAgreeWithTheCharactersLevel) {
    // The character the lobby lists.
    int charLevel = 0;
    for (const json& c : attached["characters"])
        if (c.is_object() && c["cid"] == 101) charLevel = c["level"].get<int>();
    ASSERT_GT(charLevel, 0) << attached.dump();

    // No place of the ranking names him at another level.
    const json ranking = rpc("rankGet", json::array({nullptr, "exp"}));
    ASSERT_TRUE(ranking["data"].is_array()) << ranking.dump();
    for (const json& e : ranking["data"])
        if (e["id"] == 101 || e["name"] == "Heroi") EXPECT_EQ(e["level"], charLevel) << e.dump();

    // His card, as another player inspects it.
    const json card = post("/api/bootstrap/inspect-equipment", {{"targetId", 101}});
    EXPECT_EQ(card["identity"]["name"], "Heroi") << card.dump();
    EXPECT_EQ(card["identity"]["level"], charLevel) << card.dump();

    // The Guarda's quest is out of his reach and says from which level.
    const json answer = post("/api/rpc", {{"method", "clickNpc"}, {"args", json::array({nullptr, 502})}});
    const json& events = answer["envelope"]["events"];
    ASSERT_TRUE(events.is_array() && !events.empty()) << answer.dump();
    const json& quest = events[0]["args"][0]["npcQuest"]["list"]["7010"];
    ASSERT_EQ(quest["state"], 101) << quest.dump();
    ASSERT_TRUE(quest["minLevel"].is_number()) << quest.dump();
    EXPECT_GT(quest["minLevel"].get<int>(), charLevel) << quest.dump();
}

// Every player the battlefield's room list seats, as another player
// inspects him from his seat ("Ver info"): his card names him at the level
// his seat shows. A card the service does not know leaves the player's
// window empty, the request refused as a failure.
TEST_F(OneAccountTest, EveryPlayerARoomSeatsCanBeInspectedAtHisSeatsLevel) {
    const json rooms = rpc("initPVPRoom", json::array({nullptr}));
    ASSERT_TRUE(rooms.is_object() && !rooms.empty()) << rooms.dump();
    int seated = 0;
    for (const auto& [number, room] : rooms.items()) {
        if (!room.is_object()) continue;  // the unwrapping helper's own "_result"
        ASSERT_TRUE(room["memberList"].is_object()) << room.dump();
        for (const auto& [place, seat] : room["memberList"].items()) {
            ++seated;
            const json card = post("/api/bootstrap/inspect-equipment", {{"targetId", seat["cid"]}});
            ASSERT_TRUE(card.is_object()) << "room " << number << ", seat " << place << ": " << card.dump();
            EXPECT_EQ(card["ok"], true) << "room " << number << ", seat " << place << ": " << card.dump();
            EXPECT_EQ(card["targetId"], seat["cid"]) << card.dump();
            EXPECT_EQ(card["identity"]["name"], seat["name"]) << card.dump();
            EXPECT_EQ(card["identity"]["level"], seat["level"]) << card.dump();
            EXPECT_TRUE(card["equipment"].is_object()) << card.dump();
        }
    }
    EXPECT_GE(seated, 3) << rooms.dump();
}

}  // namespace
}  // namespace qz::test
