// NPC and player records of the service becoming scene records: ids,
// glide/walk/jump choices, clamps, the built-in NPC corrections, dye hues
// and the background fetch of an NPC's idle facing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "game/Game.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Feeds JSON records to readNpcJson and upsertScenePlayer and checks the entries they leave in the
// world's sceneNpcs and scenePlayers. Each fixture test calls start() before its first record,
// since that builds the game and sets the map the player records are compared with. The
// table-driven tests empty the map before each row, so a row meets an unknown id and not leftovers
// of the row before. The groups at the end need no game: one computes hues on a bare Actor, the
// other runs the facing fetch against a scripted FakeService and reads the result from a
// ThreadShared.
class SceneRecordsTest : public GameTest {
protected:
    // The variable goes before the hooks are reloaded, so a value inherited from the shell that
    // runs the tests cannot decide whether the NPC corrections apply.
    void SetUp() override {
        GameTest::SetUp();
        unsetenv("QZ_NPC_PREVIEW");
        qz::reloadTestHooksForTest();
    }
    // Kept apart from SetUp so that a test can change the environment before the game is built, as
    // the preview test does for each case.
    void start() {
        makeGame();
        game->world->mapId = 8;
    }
    // at() throws for an unknown id, where operator[] would add an empty NPC and hide that the
    // record was dropped.
    const Npc& npc(std::int64_t id) { return game->world->sceneNpcs.at(id); }
};

// One NPC goes through all steps, so each record builds on the state the previous one left; the
// steps cannot be reordered.
TEST_F(SceneRecordsTest, NpcFirstPositionPlacesThenWalkGlidesOnlyBeyondOnePixel) {
    start();
    readNpcJson(*game, json{{"id", 12}, {"x", 100}, {"y", 50}}, 0);
    ASSERT_EQ(game->world->sceneNpcs.count(12), 1u);
    EXPECT_EQ(npc(12).id, 12);
    EXPECT_TRUE(npc(12).placed);
    EXPECT_FALSE(npc(12).walking);
    EXPECT_FLOAT_EQ(npc(12).x, 100.0f);
    EXPECT_FLOAT_EQ(npc(12).y, 50.0f);

    // The goal is 30 pixels from the standing place, so "walk" starts a glide: only the goal
    // moves, x stays at 100.
    readNpcJson(*game, json{{"id", 12}, {"x", 130}, {"y", 50}, {"walk", 1}}, 0);
    EXPECT_TRUE(npc(12).walking);
    EXPECT_FLOAT_EQ(npc(12).x, 100.0f) << "a glide starts where the NPC stands";
    EXPECT_FLOAT_EQ(npc(12).goalX, 130.0f);
    EXPECT_FLOAT_EQ(npc(12).goalY, 50.0f);

    // Arrival, as the movement step leaves it.
    Npc& arrived = game->world->sceneNpcs.at(12);
    // No movement step runs in this test. Without this hand-made arrival x would still be 100 and
    // the next record would be a walk of 30.5 pixels instead of 0.5.
    arrived.x = arrived.goalX;
    arrived.walking = false;
    readNpcJson(*game, json{{"id", 12}, {"x", 130.5}, {"y", 50}, {"walk", 1}}, 0);
    EXPECT_FALSE(npc(12).walking) << "half a pixel is no walk";
    EXPECT_FLOAT_EQ(npc(12).goalX, 130.5f);

    // Without "walk", or with "walk" 0, a placed NPC is moved at once.
    readNpcJson(*game, json{{"id", 12}, {"x", 400}, {"walk", 0}}, 0);
    EXPECT_FALSE(npc(12).walking);
    EXPECT_FLOAT_EQ(npc(12).x, 400.0f);
    EXPECT_FLOAT_EQ(npc(12).y, 50.0f) << "a missing y keeps the current one";
    // The mirror case: only y is given, so x stays at the 400 set just before.
    readNpcJson(*game, json{{"id", 12}, {"y", 70}}, 0);
    EXPECT_FLOAT_EQ(npc(12).x, 400.0f);
    EXPECT_FLOAT_EQ(npc(12).y, 70.0f);
}

TEST_F(SceneRecordsTest, NpcIdComesFromNidThenIdThenDefault) {
    start();
    struct Case {
        const char* record;
        std::int64_t defaultId;
        std::int64_t expected;  // 0: nothing added
    };
    // Zero, null and text that is no number count as missing and pass the choice on, while the
    // text "6" is read as 6. A record that is not an object adds nothing, even with a usable
    // default of 9.
    const Case cases[] = {
        {R"({"nid": 5, "id": 6})", 7, 5},
        {R"({"nid": 0, "id": "6"})", 7, 6},
        {R"({"name": "Sem id"})", 7, 7},
        {R"({"nid": "x", "id": null})", 8, 8},
        {R"({"name": "Ninguem"})", 0, 0},
        {R"([1, 2])", 9, 0},
        {R"("texto")", 9, 0},
        {R"(null)", 9, 0},
    };
    for (const Case& c : cases) {
        game->world->sceneNpcs.clear();
        readNpcJson(*game, json::parse(c.record), c.defaultId);
        if (c.expected == 0) {
            EXPECT_TRUE(game->world->sceneNpcs.empty()) << c.record;
        } else {
            // An ASSERT, because the lines below dereference begin(), which is not allowed on an
            // empty map.
            ASSERT_EQ(game->world->sceneNpcs.size(), 1u) << c.record;
            EXPECT_EQ(game->world->sceneNpcs.begin()->first, c.expected) << c.record;
            EXPECT_EQ(game->world->sceneNpcs.begin()->second.id, c.expected) << c.record;
        }
    }
}

TEST_F(SceneRecordsTest, NpcFieldsAreClampedAndEmptyTextsKeepOldValues) {
    start();
    struct Case {
        const char* record;
        int facing;
        float scale;
        int layer;
        int npcType;
    };
    // Facing is held to 0..7 and scale to 0.5..2, and fractions are cut, not rounded: 4.9 gives 4.
    // Numbers written as text count too, so "1e30" ends at the upper limit 7 and "-1e30" at the
    // layer's lower limit, which still fits an int. Values that are not finite or of the wrong
    // type leave the defaults: facing 0, scale 1, layer 1, type 0.
    const Case cases[] = {
        {R"({"posDir": 9})", 7, 1.0f, 1, 0},
        {R"({"posDir": -3})", 0, 1.0f, 1, 0},
        {R"({"posDir": 4.9})", 4, 1.0f, 1, 0},
        {R"({"scale": 5})", 0, 2.0f, 1, 0},
        {R"({"scale": 0.1})", 0, 0.5f, 1, 0},
        {R"({"scale": 1.25})", 0, 1.25f, 1, 0},
        {R"({"scale": true})", 0, 1.0f, 1, 0},
        {R"({"layer": 3.7, "npcType": 19.2})", 0, 1.0f, 3, 19},
        {R"({"layer": [], "npcType": {}})", 0, 1.0f, 1, 0},
        {R"({"posDir": "1e30", "layer": "-1e30"})", 7, 1.0f, -2000000000, 0},
        {R"({"posDir": "nan", "layer": "inf", "scale": "nan"})", 0, 1.0f, 1, 0},
    };
    for (const Case& c : cases) {
        game->world->sceneNpcs.clear();
        // The records carry no id, so the default 40 names the NPC.
        readNpcJson(*game, json::parse(c.record), 40);
        const Npc& n = npc(40);
        EXPECT_EQ(n.facing, c.facing) << c.record;
        EXPECT_FLOAT_EQ(n.scale, c.scale) << c.record;
        EXPECT_EQ(n.layer, c.layer) << c.record;
        EXPECT_EQ(n.npcType, c.npcType) << c.record;
        // None of the records has x or y, and without a position an NPC stays unplaced.
        EXPECT_FALSE(n.placed) << c.record;
    }

    readNpcJson(*game, json{{"id", 41}, {"name", "Ferreiro"}, {"resCode", "2060"}, {"iconCode", "3060"},
                           {"colorFilter", "gray"}},
                      0);
    // The number 5 is not turned into text for resCode, so "2060" stays; colorFilter differs, as
    // the 3 empties it.
    readNpcJson(*game, json{{"id", 41}, {"name", ""}, {"resCode", 5}, {"iconCode", ""}, {"colorFilter", 3}}, 0);
    EXPECT_EQ(npc(41).name, "Ferreiro");
    EXPECT_EQ(npc(41).resCode, "2060");
    EXPECT_EQ(npc(41).iconCode, "3060");
    EXPECT_EQ(npc(41).colorFilter, "") << "a colour filter that is not text clears it";
}

TEST_F(SceneRecordsTest, BuiltInCorrectionsFollowThePreviewSwitch) {
    struct Case {
        const char* preview;  // null: unset
        bool corrected;
    };
    // Only the exact text "0" turns the corrections off; "00" and the empty text leave them on.
    const Case cases[] = {{nullptr, true}, {"00", true}, {"1", true}, {"", true}, {"0", false}};
    for (const Case& c : cases) {
        // The previous game goes first, so that none lives on while the switch changes under it.
        game.reset();
        if (c.preview) setEnv("QZ_NPC_PREVIEW", c.preview);
        else unsetenv("QZ_NPC_PREVIEW");
        qz::reloadTestHooksForTest();
        start();
        // Streaming a null char pointer into a message is undefined, so the unset case gets a
        // printable label.
        const std::string label = c.preview ? c.preview : "(unset)";
        // The second round updates NPCs that already exist. With corrections on, x stays 670
        // although the record now says 11, so they apply to updates as well as to new NPCs; with
        // them off, x follows the record from 10 to 11.
        for (int round = 0; round < 2; ++round) {
            readNpcJson(*game, json{{"nid", 951}, {"name", "Gato"}, {"resCode", "111"}, {"x", 10 + round}, {"y", 20}},
                              0);
            readNpcJson(*game, json{{"nid", 455}, {"name", "Guarda"}, {"x", 1}, {"y", 2}}, 0);
            if (c.corrected) {
                EXPECT_EQ(npc(951).name, "Tigrinho") << label;
                EXPECT_EQ(npc(951).resCode, "2060100100015") << label;
                EXPECT_FLOAT_EQ(npc(951).x, 670.0f) << label;
                EXPECT_FLOAT_EQ(npc(951).y, 830.0f) << label;
                EXPECT_EQ(npc(455).name, "Guarda") << label << ": a row without a name keeps it";
                EXPECT_FLOAT_EQ(npc(455).x, 1060.0f) << label;
                EXPECT_FLOAT_EQ(npc(455).y, 578.0f) << label;
            } else {
                EXPECT_EQ(npc(951).name, "Gato") << label;
                EXPECT_FLOAT_EQ(npc(951).x, 10.0f + static_cast<float>(round)) << label;
                EXPECT_FLOAT_EQ(npc(455).x, 1.0f) << label;
            }
        }
    }
}

TEST_F(SceneRecordsTest, PlayerOfAnotherMapIsIgnoredUnlessNoMapIsKnown) {
    start();
    struct Case {
        int mapId;
        const char* record;
        bool taken;
    };
    // A record is dropped when its map differs from the known one. Map 0 means none is known and
    // accepts any, 8.6 is cut to 8 and matches, and a record without posMapId is accepted.
    const Case cases[] = {
        {8, R"({"id": 30, "posMapId": 7, "posX": 1, "posY": 2})", false},
        {0, R"({"id": 30, "posMapId": 7, "posX": 1, "posY": 2})", true},
        {8, R"({"id": 30, "posMapId": 8.6, "posX": 1, "posY": 2})", true},
        {8, R"({"id": 30, "posX": 1, "posY": 2})", true},
        {8, R"({"id": 0, "posX": 1, "posY": 2})", false},
        {8, R"({"id": 77, "posX": 1, "posY": 2})", false},  // the player's own id
        {8, R"({"posX": 1})", false},
        {8, R"([{"id": 30}])", false},
    };
    // Must come after start(), which creates the game; the row with id 77 relies on it.
    game->player.id = 77;
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        game->world->mapId = c.mapId;
        upsertScenePlayer(*game, json::parse(c.record));
        EXPECT_EQ(game->world->scenePlayers.count(30) == 1, c.taken) << c.record << " on map " << c.mapId;
        EXPECT_EQ(game->world->scenePlayers.count(77), 0u);
    }
}

TEST_F(SceneRecordsTest, NewPlayerTakesPositionFacingAndSeenMark) {
    start();
    // Player facing is masked, not clamped as for NPCs: 13 is binary 1101, and its low three bits
    // 101 give 5, where a clamp would give 7.
    upsertScenePlayer(*game, json{{"id", 31}, {"x", 15}, {"y", 25}, {"posDir", 13}, {"name", "Ana"}});
    const Actor& a = game->world->scenePlayers.at(31);
    EXPECT_EQ(a.id, 31);
    EXPECT_FLOAT_EQ(a.x, 15.0f);
    EXPECT_FLOAT_EQ(a.y, 25.0f);
    EXPECT_EQ(a.facing, 5) << "13 AND 7";
    EXPECT_EQ(a.name, "Ana");
    EXPECT_TRUE(a.present);
    EXPECT_FALSE(a.moving);

    // No y in either spelling: a new player then starts at 0.
    upsertScenePlayer(*game, json{{"id", 32}, {"posX", 40}, {"x", 99}});
    EXPECT_FLOAT_EQ(game->world->scenePlayers.at(32).x, 40.0f) << "posX before x";
    EXPECT_FLOAT_EQ(game->world->scenePlayers.at(32).y, 0.0f);
}

TEST_F(SceneRecordsTest, KnownPlayerWalksJumpsOrStaysByDistance) {
    start();
    struct Case {
        float toX;
        bool walking;  // walks along one way point
        float endX;    // position right after the record
    };
    // Up to 40 pixels the record changes nothing, and x stays 0. 500 and 600 are walked, with x
    // still 0 and the target as way point; 700 is too far and sets x at once.
    const Case cases[] = {
        {500.0f, true, 0.0f},
        {700.0f, false, 700.0f},
        {600.0f, true, 0.0f},
        {30.0f, false, 0.0f},
        {40.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        // The first record places the player at the origin, so toX is also the distance the second
        // one asks for.
        upsertScenePlayer(*game, json{{"id", 50}, {"posX", 0}, {"posY", 0}});
        upsertScenePlayer(*game, json{{"id", 50}, {"posX", c.toX}, {"posY", 0}});
        const Actor& a = game->world->scenePlayers.at(50);
        EXPECT_EQ(a.moving, c.walking) << c.toX;
        EXPECT_FLOAT_EQ(a.x, c.endX) << c.toX;
        if (c.walking) {
            ASSERT_EQ(a.path.size(), 1u) << c.toX;
            EXPECT_FLOAT_EQ(a.path[0].first, c.toX);
        } else {
            EXPECT_TRUE(a.path.empty()) << c.toX;
        }
    }

    // A walking player stays on its path whatever the record says.
    game->world->scenePlayers.clear();
    upsertScenePlayer(*game, json{{"id", 51}, {"posX", 0}, {"posY", 0}});
    upsertScenePlayer(*game, json{{"id", 51}, {"posX", 100}, {"posY", 0}});
    // For a standing player 5000 would be a jump; here the walk to 100 goes on and the record adds
    // no way point.
    upsertScenePlayer(*game, json{{"id", 51}, {"posX", 5000}, {"posY", 0}});
    const Actor& w = game->world->scenePlayers.at(51);
    EXPECT_TRUE(w.moving);
    EXPECT_FLOAT_EQ(w.x, 0.0f);
    ASSERT_EQ(w.path.size(), 1u);
    EXPECT_FLOAT_EQ(w.path[0].first, 100.0f);
}

// Once a dress is set only its own dye counts: dress 4130 with a dye for 9999 alone gives 0, not
// the body hue 25. The body hue is used only without a dress.
TEST(ActorDyeHue, DressHueWinsOverBodyHue) {
    struct Case {
        const char* dress;
        int bodyHue;
        std::map<std::string, int> dyes;
        int expected;
    };
    const Case cases[] = {
        {"4130", 25, {{"4130", 40}}, 40},
        {"4130", 25, {{"9999", 40}}, 0},
        {"", 25, {{"4130", 40}}, 25},
        {"", 0, {}, 0},
    };
    for (const Case& c : cases) {
        Actor a;
        a.dressResCode = c.dress;
        a.bodyDyeHue = c.bodyHue;
        a.visualDyes = c.dyes;
        EXPECT_EQ(a.dyeHue(), c.expected) << "dress '" << c.dress << "'";
    }
}

TEST(NpcFacingFetch, StoresClampedNumberAndKeepsOneOnAnyFailure) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    svc.script(R"([
        {"prefix": "/npc-pet-facing/a12.json", "json": {"enemyIdleDirection": 12}},
        {"prefix": "/npc-pet-facing/a3.json", "json": {"enemyIdleDirection": 3.8}},
        {"prefix": "/npc-pet-facing/neg.json", "json": {"enemyIdleDirection": -4}},
        {"prefix": "/npc-pet-facing/huge.json", "json": {"enemyIdleDirection": 1e308}},
        {"prefix": "/npc-pet-facing/tiny.json", "json": {"enemyIdleDirection": -1e308}},
        {"prefix": "/npc-pet-facing/str.json", "json": {"enemyIdleDirection": "5"}},
        {"prefix": "/npc-pet-facing/none.json", "json": {"other": 5}},
        {"prefix": "/npc-pet-facing/arr.json", "json": [5]},
        {"prefix": "/npc-pet-facing/bad.json", "body": "{enemyIdleDirection: 5"},
        {"prefix": "/npc-pet-facing/err.json", "status": 500, "json": {"enemyIdleDirection": 5}}
    ])");
    // "byroute" has no rule: the service's route answers 6 only to the
    // client's exact query.
    struct Case {
        const char* key;
        int expected;
    };
    // An expected 1 means the preset value was left alone. The text "5" is refused here, though
    // NPC records accept numbers as text, and the 500 answer is ignored despite its well-formed
    // body. 1e308 is far outside int, yet ends at 7.
    const Case cases[] = {{"a12", 7}, {"a3", 3}, {"neg", 0}, {"huge", 7}, {"tiny", 0}, {"str", 1}, {"none", 1},
                          {"arr", 1}, {"bad", 1}, {"err", 1}, {"byroute", 6}};
    auto shared = std::make_shared<ThreadShared>();
    for (const Case& c : cases) {
        {
            // This scope releases the mutex before the fetch, which stores into the same map; a
            // std::mutex must not be locked again by the thread that holds it.
            std::lock_guard<std::mutex> lock(shared->motionMutex);
            shared->npcFacing[c.key] = 1;  // as the starter leaves it
        }
        // Called directly and not on a thread of its own, so the result can be checked as soon as
        // it returns.
        Game::fetchNpcFacing({shared, svc.baseUrl(), c.key});
        std::lock_guard<std::mutex> lock(shared->motionMutex);
        EXPECT_EQ(shared->npcFacing[c.key], c.expected) << c.key;
    }
}

TEST(NpcFacingFetch, UnreachableServiceOrMissingStateChangesNothing) {
    auto shared = std::make_shared<ThreadShared>();
    shared->npcFacing["k"] = 1;
    // No FakeService is started for this address, so the request fails and the preset 1 has to
    // survive.
    Game::fetchNpcFacing({shared, "http://127.0.0.1:9", "k"});
    EXPECT_EQ(shared->npcFacing["k"], 1);
    Game::fetchNpcFacing({nullptr, "http://127.0.0.1:9", "k"});  // must not crash
}

}  // namespace
}  // namespace qz::test
