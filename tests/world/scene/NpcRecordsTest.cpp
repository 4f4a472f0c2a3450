// A batch of NPC records from the service where some records are broken:
// each broken one is skipped with a log line, the rest of the batch loads,
// and hostile numbers are held to their ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/Game.h"
#include "support/LogCapture.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Each test pushes a hand-made batch through handleScenePush, then checks what reached the
// sceneNpcs table and which lines reached the captured log. SetUp puts the preview variable in
// place before makeGame, then enters map 8, so a push finds a world to fill. The table and the log
// are read together, since a skipped record shows only as a missing key and a log line.
class NpcRecordsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setEnv("QZ_NPC_PREVIEW", "0");
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"scene", {{"mapId", 8}}}}});
    }
    LogCapture log;
};

TEST_F(NpcRecordsTest, BrokenRecordsEndOnlyTheirOwnHandling) {
    const json batch = {
        {"1", {{"nid", 1}, {"name", "Boa"}, {"resCode", "2060090000001"}, {"x", 10}, {"y", 20}}},
        {"2", 5},
        {"3", json::array({1, 2})},
        {"0", {{"name", "Sem id"}}},
        {"4", {{"nid", "abc"}, {"name", "Pela chave"}}},
        {"5", {{"nid", 5}, {"x", 1e300}, {"y", "NaN"}, {"scale", 1e9}, {"posDir", 99}, {"layer", 1e20},
               {"npcType", -1e30}, {"name", 7}, {"resCode", nullptr}}},
        {"6", {{"nid", 6}, {"scale", -3}, {"posDir", -4}, {"x", -1e12}}},
    };
    // A push carries a list of arguments, and the batch object is the first of them.
    game->handleScenePush("onCreateNpcs", json::array({batch}));
    const auto& npcs = game->world->sceneNpcs;
    EXPECT_EQ(npcs.count(1), 1u);
    EXPECT_EQ(npcs.at(1).name, "Boa");
    EXPECT_EQ(npcs.count(2), 0u);
    EXPECT_EQ(npcs.count(3), 0u);
    EXPECT_EQ(npcs.count(0), 0u);
    ASSERT_EQ(npcs.count(4), 1u) << "an unreadable id falls back to the key";
    EXPECT_EQ(npcs.at(4).name, "Pela chave");
    // Keys 2 (a number) and 3 (an array) give the two lines. Key 0 is an object, so it gets the
    // other message.
    EXPECT_EQ(log.countContaining("nao e um objeto"), 2);
    EXPECT_TRUE(log.contains("registro de NPC ignorado: sem id"));

    const Npc& h = npcs.at(5);
    EXPECT_TRUE(std::isfinite(h.x));
    EXPECT_LE(std::fabs(h.x), kWorldLimit);
    // Scale is held to 0.5 to 2 and facing to 0 to 7: here 1e9 becomes 2 and 99 becomes 7, and in
    // record 6 below -3 becomes 0.5 and -4 becomes 0.
    EXPECT_FLOAT_EQ(h.scale, 2.0f);
    EXPECT_EQ(h.facing, 7);
    EXPECT_TRUE(h.resCode.empty());
    const Npc& low = npcs.at(6);
    EXPECT_FLOAT_EQ(low.scale, 0.5f);
    EXPECT_EQ(low.facing, 0);
    EXPECT_GE(low.x, -kWorldLimit);
}

TEST_F(NpcRecordsTest, ABatchOfManyBrokenRecordsLogsAFewAndTheirCount) {
    json batch = {{"7", {{"nid", 7}, {"name", "Boa"}}}};
    for (int i = 1000; i < 1500; ++i) batch[std::to_string(i)] = i;
    // These keys hold no number and the records have no nid, so neither source gives an id. With
    // the 500 plain numbers above, 1000 records are skipped.
    for (int i = 0; i < 500; ++i) batch["sem" + std::to_string(i)] = {{"name", "Sem id"}};
    game->handleScenePush("onCreateNpcs", json::array({batch}));
    EXPECT_EQ(game->world->sceneNpcs.size(), 1u);
    EXPECT_EQ(game->world->sceneNpcs.count(7), 1u);
    // The summary line says "registros", so this text does not match it and only the single-record
    // lines are counted.
    EXPECT_EQ(log.countContaining("registro de NPC ignorado"), 3);
    EXPECT_EQ(log.countContaining("onCreateNpcs: 1000 registros de NPC ignorados"), 1);
}

TEST_F(NpcRecordsTest, BatchThatIsNotAnObjectIsLoggedAndIgnored) {
    for (const json& data : {json(), json::array(), json::array({5}), json("x"), json::array({json::array()})}) {
        game->handleScenePush("onCreateNpcs", data);
        EXPECT_TRUE(game->world->sceneNpcs.empty()) << data.dump();
    }
    EXPECT_EQ(log.countContaining("onCreateNpcs ignorado"), 5);
}

}  // namespace
}  // namespace qz::test
