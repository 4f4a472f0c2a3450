// An NPC the service pushes into the scene with its place written otherwise
// (the numbers as text) stands there and is walked to; one whose place is
// no number at all (every member null, as a broken service may send it)
// gives the player no walk that ends nowhere near it, but the notice that
// the data was bad. The NPC comes the way it comes in play: the fake
// service's push, its reply written by the service's kind of data, read by
// the poll of a game signed in on the map; the tap is the one a quest link
// or the window walk's route makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/BadData.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "support/SignedInMap.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

struct PlaceRow {
    const char* kind;  // the service's "replyTypes"
    bool readable;     // the place reads as the NPC's own
};

class NpcPlaceUnreadTest : public SignedInMapTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(NpcPlaceUnreadTest, AnNpcWithoutAReadablePlaceIsToldAsBadData) {
    const PlaceRow& row = GetParam();
    service.control(R"({"op": "set", "key": "replyTypes", "value": ")" + std::string(row.kind) + R"("})");
    service.control(R"({"op": "game-push", "events": [{"name": "onCreateNpcs", "args": [{"6001": {"nid": 6001,
        "name": "Trigo", "resCode": "2060090000001", "x": 540, "y": 400, "posDir": 2, "npcType": 1}}]}]})");
    ASSERT_TRUE(pumpUntil([&] { return game->world->sceneNpcs.count(6001) == 1; }));
    const Npc& npc = game->world->sceneNpcs.at(6001);
    const double toastBefore = game->hud->toastUntil;
    ASSERT_TRUE(game->tapSceneNpc("6001"));
    const bool told = game->hud->toastUntil != toastBefore && game->hud->toastText == kBadDataText;
    if (row.readable) {
        EXPECT_EQ(npc.x, 540.0f);
        EXPECT_EQ(npc.y, 400.0f);
        EXPECT_FALSE(told) << game->hud->toastText;
    } else {
        EXPECT_TRUE(told) << "told: \"" << game->hud->toastText << "\"";
        EXPECT_TRUE(game->player.path.empty()) << "a walk to nowhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NpcPlaceUnreadTest,
                         ::testing::Values(PlaceRow{"int-text", true}, PlaceRow{"decimal-text", true},
                                           PlaceRow{"null", false}),
                         [](const auto& info) {
                             std::string name = info.param.kind;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
}  // namespace qz::test
