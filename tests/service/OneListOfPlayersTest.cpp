// The demo's players are one list: every window that names a player names
// him at one class and one level (the ranking, his card, the friends
// list), the login's "Maior Nível" is the ranking's
// top, the character's achievements of a level are done only at that
// level, the marriage window calls the character by his name, the
// membership's bonus is that of the level bought and the wardrobe's
// collection counts what is owned.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class OneListOfPlayersTest : public ::testing::Test {
protected:
    FakeService service;
    HttpClient client{service.baseUrl()};
    HttpHeaders bearer;
    int charLevel = 0;

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const json in = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(in["token"].is_string()) << in.dump();
        bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
        const json attached = post("/api/bootstrap/attach", {{"lineId", 1}});
        for (const json& c : attached.value("characters", json::array()))
            if (c.is_object() && c.value("cid", 0) == 101) charLevel = c.value("level", 0);
        ASSERT_GT(charLevel, 0) << attached.dump();
        ASSERT_TRUE(post("/api/bootstrap/enter", {{"characterId", 101}}).is_object());
    }
    json post(const std::string& path, const json& body) {
        return json::parse(client.post(path, body.dump(), "application/json", 10000, bearer).body, nullptr, false);
    }
    json rpc(const std::string& method, const json& args) {
        json r = post("/api/rpc", {{"method", method}, {"args", args}});
        if (r.is_object() && r.contains("result")) r = r["result"];
        if (r.is_object() && r["_result"].is_array() && !r["_result"].empty()) r = r["_result"][0];
        return r;
    }
};

TEST_F(OneListOfPlayersTest, EveryWindowNamesAPlayerAtOneClassAndLevel) {
    const json ranking = rpc("rankGet", json::array({nullptr, "exp"}));
    ASSERT_TRUE(ranking["data"].is_array() && !ranking["data"].empty()) << ranking.dump();
    json other;
    for (const json& e : ranking["data"])
        if (e.value("id", 0) == 555) other = e;
    ASSERT_TRUE(other.is_object()) << "the map's other player is not in the ranking: " << ranking.dump();

    // His card, as the map's "Info" and the ranking's entry open it.
    const json card = post("/api/bootstrap/inspect-equipment", {{"targetId", 555}});
    EXPECT_EQ(card["identity"]["level"], other["level"]) << card.dump();
    EXPECT_EQ(card["identity"]["classId"], other["classId"]) << card.dump();
    EXPECT_EQ(card["identity"]["gender"], other["gender"]) << card.dump();

    // The friends list names him so too, once he is added by his name.
    rpc("addRelationByName", json::array({nullptr, "Outro", 1}));
    const json lists = rpc("initViewImC", json::array({nullptr}));
    int listed = 0;
    for (const json& e : lists.value("friendList", json::array()))
        if (e.is_object() && e.value("cid", 0) == 555) {
            ++listed;
            EXPECT_EQ(e["level"], other["level"]) << e.dump();
        }
    EXPECT_EQ(listed, 1) << lists.dump();

    // The login's highest levels are the ranking's top, in its order.
    const json top = json::parse(client.get("/api/rankings", 10000).body, nullptr, false);
    ASSERT_TRUE(top["level"].is_array() && !top["level"].empty()) << top.dump();
    for (std::size_t i = 0; i < top["level"].size(); ++i) {
        EXPECT_EQ(top["level"][i]["nick"], ranking["data"][i]["name"]) << i;
        EXPECT_EQ(top["level"][i]["value"], ranking["data"][i]["level"]) << i;
    }
    for (const json& e : ranking["data"])
        EXPECT_LE(e.value("level", 0), top["level"][0].value("value", 0)) << e.dump();
}

TEST_F(OneListOfPlayersTest, TheCharactersAchievementsAndMarriageKnowHim) {
    // "Chegue ao nível N." is done only from level N on.
    const json own = rpc("getAchievements", json::array({nullptr, ""}));
    ASSERT_TRUE(own["done"].is_object()) << own.dump();
    const struct {
        const char* id;
        int level;
    } goals[] = {{"1", 10}, {"2", 30}, {"3", 60}};
    for (const auto& g : goals)
        EXPECT_EQ(own["done"].contains(g.id), charLevel >= g.level) << "achievement " << g.id << ": " << own.dump();
    const json claim = rpc("getAchieveAward", json::array({nullptr, 3}));
    EXPECT_NE(claim.value("ok", false), true) << "the level-60 award claimed at level " << charLevel << ": "
                                              << claim.dump();

    const json marriage = rpc("initMarriage", json::array({nullptr}));
    EXPECT_EQ(marriage["meName"], "Heroi") << marriage.dump();
}

// The membership's battle experience bonus: the line a member reads as his
// own bonus gives the value of his level, the one the line offered before.
TEST_F(OneListOfPlayersTest, TheVipBonusReadAfterThePurchaseIsTheOneOfTheLevelBought) {
    auto bonusRight = [&](const json& state) {
        for (const json& r : state.value("rightArray", json::array()))
            if (r.is_object() && r.value("id", 0) == 3) return r;
        return json();
    };
    const json before = bonusRight(rpc("initPmData", json::array({nullptr})));
    ASSERT_TRUE(before.is_object());
    EXPECT_FALSE(before.contains("descResolved")) << "a bonus of his own before he is a member: " << before.dump();
    ASSERT_EQ(rpc("buyPm", json::array({nullptr, 1})), true);
    const json state = rpc("initPmData", json::array({nullptr}));
    const int level = state.value("vipDmLevel", 0);
    ASSERT_GE(level, 1) << state.dump();
    const json after = bonusRight(state);
    const std::string offered = std::to_string(after.value("value" + std::to_string(level), -1)) + "%";
    EXPECT_NE(after.value("descResolved", "").find(">" + offered + "<"), std::string::npos) << after.dump();
    EXPECT_NE(after.value("descResolved", "").find("(seu bônus)"), std::string::npos) << after.dump();
}

// Modas: the collection bar counts the owned entries ("Traje Real" is),
// and a milestone not reached is offered as the next one.
TEST_F(OneListOfPlayersTest, TheWardrobesCollectionCountsWhatIsOwned) {
    const json w = rpc("getModasWardrobe", json::array({nullptr}));
    int owned = 0, total = 0;
    for (const char* list : {"normal", "fly"})
        for (const json& e : w.value(list, json::array()))
            if (e.is_object()) {
                ++total;
                owned += e.value("owned", false) ? 1 : 0;
            }
    ASSERT_GT(owned, 0) << w.dump();
    EXPECT_EQ(w.value("collectionCount", -1), owned) << w.dump();
    EXPECT_EQ(w.value("collectionTotal", -1), total) << w.dump();
    ASSERT_TRUE(w["milestones"].is_array() && !w["milestones"].empty()) << w.dump();
    for (const json& m : w["milestones"])
        EXPECT_EQ(m.value("reached", false), owned >= m.value("count", 0)) << m.dump();
}

}  // namespace
}  // namespace qz::test
