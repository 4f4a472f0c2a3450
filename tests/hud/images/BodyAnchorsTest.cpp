// Body anchors per code and class, and the weapon switch that waits for the
// new weapon's frames of the current motion (or 5 s), through the real cache.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "hud/images/BodyAnchors.h"
#include "hud/images/ImageCache.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/scene/Bundles.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Checks the anchor lookups directly, then drives the choice of the weapon an actor shows. The
// first two tests call free functions and need no game. The others share a fixture that loads a
// small motion catalogue, changes the actor's weapon code and calls shown(). That call both notes
// a new candidate and decides whether to switch, with its state kept per actor id in the hud's
// images, so the order of shown() and frame() calls matters.
TEST(BodyAnchors, RowsAreFoundByBinarySearchOverTheSortedTable) {
    struct Case {
        std::int64_t code;
        bool found;
        int facing;
        int dx, dy;
    };
    const Case cases[] = {
        {2050070000001, true, 0, 0, -7},    // first row
        {2060100200171, true, 7, -3, 0},    // last row
        {2050070000101, true, 7, -4, -14},
        {2050080000101, true, 1, -8, 0},
        {2060100001133, true, 4, 1, -7},
        {2060100200042, true, 1, 6, -9},
        {2050070000007, false, 0, 0, 0},    // between two rows
        {2060100200170, false, 0, 0, 0},
        {0, false, 0, 0, 0},
        {9999999999999, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::int8_t* row = findBodyAnchors(c.code);
        ASSERT_EQ(row != nullptr, c.found) << c.code;
        float ax = 0.0f, ay = 0.0f;
        // The offsets are added to ax and ay, so starting from zero exposes the row's own values;
        // an unknown code must leave both at zero.
        addBodyAnchor(c.code, c.facing, false, ax, ay);
        EXPECT_FLOAT_EQ(ax, static_cast<float>(c.dx)) << c.code;
        EXPECT_FLOAT_EQ(ay, static_cast<float>(c.dy)) << c.code;
    }
}

TEST(BodyAnchors, DefaultBodiesPerClassAndSexHaveRows) {
    struct Case {
        int classId, sex;
        std::int64_t code;
    };
    // Classes 7 and 0 have no default body: they give code 0, which must have no row either.
    const Case cases[] = {
        {1, 0, 2050070000101}, {2, 1, 2050080000106}, {3, 0, 2050070000102}, {4, 0, 2050070000105},
        {5, 1, 2050080000103}, {6, 0, 2050070000104}, {7, 0, 0},           {0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultBodyResCode(c.classId, c.sex), c.code) << "class " << c.classId << " sex " << c.sex;
        EXPECT_EQ(findBodyAnchors(c.code) != nullptr, c.code != 0) << c.code;
    }
    // Walking adds the walking offsets of bodies that have them.
    float ax = 0.0f, ay = 0.0f;
    // Facing 10 wraps by eight to 2, so x is -3 + 14 = 11 and y is -2 - 1 = -3.
    addBodyAnchor(2050070000001, 10, true, ax, ay);  // facing 2: (-3, -2) + (14, -1)
    EXPECT_FLOAT_EQ(ax, 11.0f);
    EXPECT_FLOAT_EQ(ay, -3.0f);
}

class WeaponSwitchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        // Builds eight facings, each with two frame paths and a third entry that is not a path.
        auto list = [](const char* motion) {
            json facings = json::object();
            for (int f = 0; f < 8; ++f)
                facings[std::to_string(f)] = {std::string("/b/") + motion + "/" + std::to_string(f) + "/0.png",
                                              std::string("/b/") + motion + "/" + std::to_string(f) + "/1.png",
                                              "sem-imagem"};
            return json{{"directions", facings}};
        };
        // The catalogue has to be handled before bodyMotionFor can find a set for class 1.
        game->handleEvent({"qz:catalog", json{{"classes", {{"1", {{"male", {{"motions", {{"idle", list("idle")},
                                                                                           {"walk", list("walk")}}}}}}}}}}});
        actor.id = 7;
        actor.classId = 1;
        set = bodyMotionFor(*game, actor);
        ASSERT_NE(set, nullptr);
    }
    std::string shown() { return shownWeaponCode(*game, actor, *set, actor.facing & 7); }
    // The body path must be spelled as list() spells it, such as "/b/idle/3/0.png", or the key
    // would name another image.
    std::string frameKey(const std::string& weapon, const char* motion, int facing, int frame) {
        return weaponBundleFrameUrl(*set, weapon, motion, facing,
                                    "/b/" + std::string(motion) + "/" + std::to_string(facing) + "/" +
                                        std::to_string(frame) + ".png");
    }
    bool ready(const std::string& weapon, const char* motion, int facing) {
        return imageReady(*game, frameKey(weapon, motion, facing, 0)) &&
               imageReady(*game, frameKey(weapon, motion, facing, 1));
    }

    FakeService service;
    Actor actor;
    const MotionSet* set = nullptr;
};

TEST_F(WeaponSwitchTest, ANewWeaponShowsAfterFiveSecondsWhenItsFramesNeverCome) {
    service.control(R"({"op": "art-missing", "prefix": "/weapon-bundles/"})");
    actor.weaponResCode = "A";
    EXPECT_EQ(shown(), "A") << "the first weapon shows at once";
    actor.weaponResCode = "B";
    EXPECT_EQ(shown(), "A");
    // 4.9 s is still inside the wait; 0.2 s more makes 5.1 s and ends it, though no frame came.
    frame(4.9);
    EXPECT_EQ(shown(), "A");
    frame(0.2);
    EXPECT_EQ(shown(), "B");
    EXPECT_TRUE(game->hud->images.weapons.at(actor.id).candidate.empty());
    // Taking the weapon away needs no wait and drops the actor's entry.
    actor.weaponResCode.clear();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(game->hud->images.weapons.count(actor.id), 0u);
}

TEST_F(WeaponSwitchTest, ChangingBackBeforeTheFramesLoadKeepsTheOldWeapon) {
    service.control(R"({"op": "art-missing", "prefix": "/weapon-bundles/"})");
    actor.weaponResCode = "A";
    // Makes A the shown weapon; without this call B would be the first one and show at once.
    shown();
    actor.weaponResCode = "B";
    EXPECT_EQ(shown(), "A");
    frame(3.0);
    actor.weaponResCode = "A";
    EXPECT_EQ(shown(), "A");
    EXPECT_TRUE(game->hud->images.weapons.at(actor.id).candidate.empty());
    actor.weaponResCode = "B";
    // B has been wanted for 3 + 3 = 6 s in all, but going back to A cleared the candidate, so this
    // lookup starts a new wait.
    frame(3.0);
    EXPECT_EQ(shown(), "A") << "the wait starts again for the new candidate";
}

TEST_F(WeaponSwitchTest, StandingWaitsOnlyForTheIdleFramesOfItsFacing) {
    actor.facing = 3;
    actor.weaponResCode = "A";
    shown();
    service.control(R"({"op": "art-missing", "prefix": "/weapon-bundles/B/walk/"})");
    actor.weaponResCode = "B";
    EXPECT_EQ(shown(), "A");
    // Allows about 6 s of real time for loading, while frame(0.0) holds the game clock still, so
    // the five-second limit cannot cause the switch checked below.
    for (int i = 0; i < 1500 && !ready("B", "idle", 3); ++i) {
        frame(0.0);
        SDL_Delay(4);
    }
    ASSERT_TRUE(ready("B", "idle", 3));
    EXPECT_FALSE(ready("B", "walk", 3)) << "walk frames were asked for but never came";
    EXPECT_NE(findImageEntry(*game, frameKey("B", "walk", 3, 0)), nullptr);
    EXPECT_EQ(shown(), "B");
}

}  // namespace
}  // namespace qz::test
