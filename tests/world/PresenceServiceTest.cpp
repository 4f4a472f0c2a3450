// Other players of the map as the client polls them from the fake service:
// a player appears with its record merged, walks the route the service gives
// it, and is swept when the list no longer names it.
#include <gtest/gtest.h>

#include <functional>

#include "game/Game.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

class PresenceServiceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
    }

    // Steps the game first and then asks done(), so the condition is not tested before the first
    // frame. The 5 ms sleep gives the service real time to answer; the default 1500 frames are 50
    // s of game time and at least 7.5 s of waiting before it gives up with false.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            stepUndrawn(1.0 / 30.0);
            if (done()) return true;
            SDL_Delay(5);
        }
        return false;
    }

    // The pointer leads into the scenePlayers map and dangles once the sweep erases that player,
    // so look it up again after each pump.
    const Actor* other(std::int64_t id) {
        auto it = game->world->scenePlayers.find(id);
        return it == game->world->scenePlayers.end() ? nullptr : &it->second;
    }

    FakeService service;
};

TEST_F(PresenceServiceTest, PlayersAppearWalkAndLeave) {
    service.control(R"({"op": "presence-set", "players": [
        {"id": 555, "name": "Outro", "posX": 520, "posY": 410, "classId": 2, "gender": 1,
         "wingResCode": "2070390001", "activeTitleName": "Andarilho"},
        {"id": 556, "name": "Longe", "posX": 900, "posY": 900, "posMapId": 1002}]})");
    setEnv("QZ_BOT_USER", "ana");
    setEnv("QZ_BOT_PASS", "segredo1");
    makeGame(service.baseUrl());
    ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap && other(555); }));
    const Actor* a = other(555);
    EXPECT_EQ(a->name, "Outro");
    EXPECT_EQ(a->classId, 2);
    EXPECT_EQ(a->gender, 1);
    EXPECT_EQ(a->visibleWingResCode, "2070390001");
    EXPECT_EQ(a->activeTitleName, "Andarilho");
    EXPECT_FALSE(other(556)) << "a player of another map is not shown";

    service.control(R"({"op": "presence-walk", "id": 555, "route": [[760, 410]], "speed": 600})");
    // The walk goes from x 520 to 760, so x above 700 means at least 180 of its 240 units are
    // done.
    ASSERT_TRUE(pumpUntil([&] { return other(555) && other(555)->x > 700.0f; }));
    EXPECT_EQ(other(555)->name, "Outro") << "the walk reports keep the record";

    service.control(R"({"op": "presence-remove", "id": 555})");
    // Waits for the lookup itself to fail, which shows that the record was erased.
    ASSERT_TRUE(pumpUntil([&] { return !other(555); }));
}

}  // namespace
}  // namespace qz::test
