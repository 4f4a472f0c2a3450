// The scene's test hooks: how many simulated players a variable asks for,
// the simulated players living in the map (and surviving presence lists),
// the forced look of the own character, and the wing gallery's shots.
#include <gtest/gtest.h>
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "hud/HudState.h"
#include "support/LogCapture.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "harness/SceneTestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Checks the parsers behind the hook variables first, then the hooks themselves inside a running
// game. The game tests enter a map, fill in a SceneHookConfig and call run, which applies the
// hooks before each frame. Results are read from the actors in scenePlayers, the player, the chat
// and the log. Simulated players and gallery models share scenePlayers with real players and are
// told apart by ranges of negative ids.
TEST(SceneHookValues, FakeBotCount) {
    // A leading 0 means none, even in "05". Negative numbers and words fall back to 15, and
    // anything above 18 is held at 18, including a number too large for an integer type.
    const std::pair<const char*, int> cases[] = {
        {nullptr, 0}, {"0", 0}, {"05", 0}, {"-3", 15}, {"abc", 15}, {"", 15},
        {"3", 3},     {"18", 18}, {"40", 18}, {"99999999999999999999999", 18},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(fakeBotCountFrom(text), want) << (text ? text : "unset");
}

TEST(SceneHookValues, DecorationPairsAndCodeLists) {
    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(parseDecorationPairs("1:2,3:4"), (Pairs{{1, 2}, {3, 4}}));
    // Spaces around a pair are ignored. A pair with a missing or unreadable half, or with trailing
    // letters as in 8:3z, is dropped alone, so 9:9 is still read after four bad entries.
    EXPECT_EQ(parseDecorationPairs(" 5:1 , x:2, 7:, 8:3z,,9:9"), (Pairs{{5, 1}, {9, 9}}));
    EXPECT_TRUE(parseDecorationPairs("").empty());
    EXPECT_EQ(parseCodeList("a, b,,c "), (std::vector<std::string>{"a", "b", "c"}));
}

class SceneHooksTest : public GameTest {
protected:
    // Makes a new game and puts the player in a 3000 by 2000 map, whose centre is (1500, 1000);
    // the position checks below rely on that size.
    void enter(int mapId) {
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 100}, {"posY", 100}}},
                                              {"scene", {{"mapId", mapId}, {"width", 3000}, {"height", 2000}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }
    // Whole frames of the game with the hooks of `config` run in each.
    void run(const SceneHookConfig& config, int frames, double dt) {
        for (int i = 0; i < frames; ++i) {
            // The settings are passed in as a struct, so these tests set no environment variables
            // for the hooks.
            runSceneTestHooksWith(*game, config);
            frame(dt);
        }
    }
    // Collects the ids from -1000 down to -1999. The gallery's models start at -2000 and so are
    // left out.
    std::vector<std::int64_t> simulatedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& [id, a] : game->world->scenePlayers)
            if (id <= -1000 && id > -2000) ids.push_back(id);
        return ids;
    }
    LogCapture log;
};

TEST_F(SceneHooksTest, NothingHappensWithoutVariables) {
    enter(5);
    // A copy, not a reference, so it keeps the look from before the hooks ran.
    const Actor before = game->player;
    run(SceneHookConfig{}, 10, 0.5);
    EXPECT_TRUE(game->world->scenePlayers.empty());
    EXPECT_EQ(game->player.visibleWingResCode, before.visibleWingResCode);
    EXPECT_FALSE(game->player.isFlying);
    EXPECT_TRUE(game->player.decorations.empty());
}

TEST_F(SceneHooksTest, SimulatedPlayersWanderTalkAndOutliveAPresenceList) {
    enter(5);
    SceneHookConfig config;
    config.fakeBots = 3;
    run(config, 1, 0.1);
    // The ids come in the order of scenePlayers, lowest first, so the first simulated player,
    // -1000, is at the end.
    ASSERT_EQ(simulatedIds(), (std::vector<std::int64_t>{-1002, -1001, -1000}));
    for (std::int64_t id : simulatedIds()) {
        const Actor& a = game->world->scenePlayers.at(id);
        // Players start within 250 units of the centre across and 180 down; the extra half unit
        // allows for rounding.
        EXPECT_NEAR(a.x, 1500.0f, 250.5f) << "near the centre";
        EXPECT_NEAR(a.y, 1000.0f, 180.5f);
        EXPECT_FALSE(a.name.empty());
    }
    EXPECT_TRUE(log.contains("3 jogadores simulados no mapa 5"));

    // The list names only player 77. Both the simulated players and the new one must be there
    // afterwards.
    game->handleEvent({"qz:presence", json::array({json{{"id", 77}, {"name", "Real"}, {"posX", 5}, {"posY", 5}}})});
    EXPECT_EQ(simulatedIds().size(), 3u) << "negative ids stay through a presence list";
    EXPECT_EQ(game->world->scenePlayers.count(77), 1u);

    bool walked = false, spoke = false;
    // Walking and speech come and go, so each is remembered once seen. The limit is 120 frames of
    // 0.25 s, or 30 seconds of game time.
    for (int i = 0; i < 120 && !(walked && spoke); ++i) {
        run(config, 1, 0.25);
        for (std::int64_t id : simulatedIds()) {
            const Actor& a = game->world->scenePlayers.at(id);
            walked = walked || a.moving;
            spoke = spoke || !a.speechText.empty();
        }
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(spoke);
    bool chatted = false;
    for (const auto& line : game->hud->chat.chatLog)
        if (line.name.rfind("Viajante", 0) == 0) chatted = true;
    EXPECT_TRUE(chatted) << "what they say reaches the chat";

    // A new map gets its own simulated players; the list is rebuilt.
    game->handleEvent({"qz:map", json{{"scene", {{"mapId", 6}, {"width", 800}, {"height", 600}}},
                                      {"state", {{"posX", 10}, {"posY", 10}}}}});
    run(config, 1, 0.1);
    // Still three and not six: the players of map 5 are gone and those of map 6 have taken their
    // place.
    EXPECT_EQ(simulatedIds().size(), 3u);
    EXPECT_TRUE(log.contains("3 jogadores simulados no mapa 6"));
}

TEST_F(SceneHooksTest, SpreadPlayersStartAnywhereOnTheMap) {
    enter(5);
    SceneHookConfig config;
    config.fakeBots = 18;
    config.botsSpread = true;
    run(config, 1, 0.1);
    ASSERT_EQ(simulatedIds().size(), 18u);
    bool farFromCentre = false;
    for (std::int64_t id : simulatedIds()) {
        const Actor& a = game->world->scenePlayers.at(id);
        // Starting places keep 50 units from the side edges, which gives 50 to 2950 on a map 3000
        // wide.
        EXPECT_GE(a.x, 50.0f);
        EXPECT_LE(a.x, 2950.0f);
        // The box is wider than the 250 by 180 spread used around the centre, so a single player
        // outside it proves the other placement was used.
        if (std::fabs(a.x - 1500.0f) > 300.0f || std::fabs(a.y - 1000.0f) > 200.0f) farFromCentre = true;
    }
    EXPECT_TRUE(farFromCentre);
}

TEST_F(SceneHooksTest, OwnCharacterTakesTheForcedLook) {
    enter(5);
    SceneHookConfig config;
    config.wingTest = "2070390001001";
    config.fakeFly = "2070380000007";
    // One pair more than the character can carry; the fifth must be dropped and the first four
    // keep their order.
    config.decorations = {{11, 2}, {12, 3}, {13, 1}, {14, 1}, {15, 5}};
    run(config, 2, 0.1);
    EXPECT_EQ(game->player.visibleWingResCode, "2070390001001");
    EXPECT_TRUE(game->player.isFlying);
    EXPECT_EQ(game->player.flyerResCode, "2070380000007");
    ASSERT_EQ(game->player.decorations.size(), 4u) << "at most four";
    EXPECT_EQ(game->player.decorations[0].decoId, 11);
    EXPECT_EQ(game->player.decorations[0].showLevel, 2);
    // fakeBots was left at its default, so forcing a look must not bring in simulated players.
    EXPECT_TRUE(simulatedIds().empty());
}

TEST_F(SceneHooksTest, WingGalleryShootsEveryCodeInEveryFacingThenQuits) {
    enter(5);
    const std::filesystem::path shots = cache / "asas";
    std::filesystem::create_directories(shots);
    SceneHookConfig config;
    config.gallery = true;
    config.galleryCodes = {"2070390001001", "2070390002001"};
    config.shotsDir = shots.string();
    config.wingStep = 0.1;
    config.wingWait = 0.2;
    config.fakeBots = 4;  // the gallery runs alone
    // Stops at the closing line or after 200 frames of 0.05 s, which is 10 seconds of game time.
    for (int i = 0; i < 200 && !log.contains("WING GALLERY fim"); ++i) run(config, 1, 0.05);
    ASSERT_TRUE(log.contains("WING GALLERY fim (2 asas)"));
    std::vector<std::string> shotsLogged;
    for (const std::string& l : log.lines())
        if (l.rfind("WING GALLERY 2070", 0) == 0) shotsLogged.push_back(l);
    ASSERT_EQ(shotsLogged.size(), 16u);
    // First and last line fix the order: one code goes through facings 0 to 7 before the next code
    // begins.
    EXPECT_EQ(shotsLogged.front(), "WING GALLERY 2070390001001 dir 0");
    EXPECT_EQ(shotsLogged.back(), "WING GALLERY 2070390002001 dir 7");
    for (const char* code : {"2070390001001", "2070390002001"})
        for (int d = 0; d < 8; ++d)
            EXPECT_TRUE(std::filesystem::is_regular_file(shots / (std::string(code) + "_d" + std::to_string(d) + ".bmp")))
                << code << " " << d;
    int models = 0;
    for (const auto& [id, a] : game->world->scenePlayers) {
        // The models use ids -2000 to -2011, twelve in all, and at the end they still wear the
        // last code shown.
        if (id > -2000 || id < -2011) continue;
        ++models;
        EXPECT_EQ(a.visibleWingResCode, "2070390002001");
    }
    EXPECT_EQ(models, 12);
    EXPECT_TRUE(simulatedIds().empty());
    SDL_PumpEvents();
    // Peeking with no buffer counts the matching events and leaves them in the queue, hence the
    // flush afterwards, so that the request does not linger.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1) << "the program is asked to quit";
    SDL_FlushEvent(SDL_QUIT);
    // Further frames with the same settings must neither start the gallery again nor log its end
    // twice.
    run(config, 5, 0.5);
    EXPECT_EQ(log.countContaining("WING GALLERY fim"), 1);
}

}  // namespace
}  // namespace qz::test
