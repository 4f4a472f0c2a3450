// Talking to an NPC turns it toward the player and a standing player back
// toward it.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/SceneDrawing.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Facings run from 0 to 7 in steps of 45 degrees: 0 down, 2 right, 4 up, 6 left, with the odd
// numbers as the diagonals between. The player's expected facing is the opposite one, NPC facing +
// 4 modulo 8, and -1 means it keeps the one it had.
struct FacingCase {
    const char* label;
    float dx, dy;    // player minus NPC
    int npcType;
    bool walking;    // the player walks
    int npcFacing;   // after
    int playerFacing;
};

class NpcFacingTest : public GameTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(NpcFacingTest, BothTurnToFaceEachOther) {
    const FacingCase& c = GetParam();
    makeGame();
    game->handleEvent({"qz:entered", json{{"characterId", 101},
                                          {"state", {{"posX", 500 + c.dx}, {"posY", 500 + c.dy}, {"posDir", 3}}},
                                          {"scene", {{"mapId", 5}}}}});
    ASSERT_EQ(game->player.facing, 3);
    if (c.walking) walkTo(*game, 900, 900);
    ASSERT_EQ(game->player.moving, c.walking);
    // Read after walkTo, since setting off may already have turned the player.
    const int before = game->player.facing;
    readNpcJson(*game, json{{"nid", 7}, {"resCode", "2060090000001"}, {"x", 500}, {"y", 500}, {"posDir", 5},
                            {"npcType", c.npcType}},
                0);
    faceNpcAndPlayer(*game, 7);
    EXPECT_EQ(game->world->sceneNpcs.at(7).facing, c.npcFacing);
    EXPECT_EQ(game->player.facing, c.playerFacing < 0 ? before : c.playerFacing);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, NpcFacingTest,
    ::testing::Values(FacingCase{"Right", 100, 0, 1, false, 2, 6}, FacingCase{"Left", -100, 0, 1, false, 6, 2},
                      FacingCase{"Below", 0, 100, 1, false, 0, 4}, FacingCase{"Above", 0, -100, 1, false, 4, 0},
                      FacingCase{"DownRight", 100, 50, 1, false, 1, 5}, FacingCase{"UpRight", 100, -50, 1, false, 3, 7},
                      FacingCase{"UpLeft", -100, -50, 1, false, 5, 1}, FacingCase{"DownLeft", -100, 50, 1, false, 7, 3},
                      FacingCase{"SteepBelow", -10, 30, 1, false, 0, 4}, FacingCase{"Edge", 240, 100, 1, false, 1, 5},
                      FacingCase{"SamePoint", 0, 0, 1, false, 5, 1}, FacingCase{"WalkingPlayer", 100, 0, 1, true, 2, -1},
                      FacingCase{"Type21", 100, 0, 21, false, 5, -1}, FacingCase{"Type22", 100, 0, 22, false, 5, -1},
                      FacingCase{"Type24", 100, 0, 24, false, 5, -1}, FacingCase{"Type25", 100, 0, 25, false, 2, 6}),
    [](const ::testing::TestParamInfo<FacingCase>& i) { return std::string(i.param.label); });

class NpcTalkTest : public GameTest {};

TEST_F(NpcTalkTest, FacingAnUnknownNpcChangesNothing) {
    makeGame();
    game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posDir", 3}}}, {"scene", {{"mapId", 5}}}}});
    // The lookup must not create an entry for the unknown id, which the empty map below confirms.
    faceNpcAndPlayer(*game, 12345);
    EXPECT_EQ(game->player.facing, 3);
    EXPECT_TRUE(game->world->sceneNpcs.empty());
}

}  // namespace
}  // namespace qz::test
