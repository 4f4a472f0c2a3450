// Pushes about the map scene through the event door: presence sweeps, player
// creation, routes and teleports, NPC batches with the client's own extra
// NPCs, NPC switches and states, chat lines with balloons, system messages
// and the prompts forwarded to other features.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "panels/events/EventsState.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "hud/Hud.h"
#include "tests/support/LogCapture.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class ScenePushesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A value left in the environment would change which NPCs appear. The hooks must be read
        // again after the change, or they keep the earlier value.
        unsetenv("QZ_NPC_PREVIEW");
        qz::reloadTestHooksForTest();
    }
    // Sets a fixed starting point that the expected values rest on: id 1000 is the own character,
    // map 8 adds no preview NPCs, and the clock stands at 50, so a balloon of 6.5 s ends at
    // exactly 56.5.
    void start() {
        makeGame();
        game->player.id = 1000;
        game->world->mapId = 8;
        game->gameTime = 50.0;
    }
    // The event is handled before this returns, so a test can check the state on its next line.
    void send(const std::string& name, const json& data) { game->handleEvent(NetEvent{name, data}); }
    // Writes the record straight into the scene and bypasses the pushes under test. An existing
    // player with the same id is overwritten, and its route and balloon go with it.
    void addPlayer(std::int64_t id, float x = 0.0f, float y = 0.0f) {
        Actor a;
        a.id = id;
        a.x = x;
        a.y = y;
        game->world->scenePlayers[id] = a;
    }
    // A sorted set makes the comparison independent of the order in which the scene keeps its
    // players.
    std::set<std::int64_t> playerIds() {
        std::set<std::int64_t> ids;
        for (const auto& [id, a] : game->world->scenePlayers) ids.insert(id);
        return ids;
    }
    std::set<std::int64_t> npcIds() {
        std::set<std::int64_t> ids;
        for (const auto& [id, n] : game->world->sceneNpcs) ids.insert(id);
        return ids;
    }
};

TEST_F(ScenePushesTest, PresenceKeepsListedAndNegativeIdsOnly) {
    start();
    struct Case {
        const char* payload;
        std::set<std::int64_t> left;
    };
    // Each case starts with 0, 1, 2 and -5. An unlisted 0 is swept like any other id that is not
    // negative, an unknown 9 is created, and entries that are no records are skipped. A payload
    // that is no array counts as an empty list, so it sweeps as well.
    const Case cases[] = {
        {R"([])", {-5}},
        {R"([{"id": 1, "posX": 3, "posY": 4}])", {-5, 1}},
        {R"([{"id": 2}, {"id": 9}, "junk", null])", {-5, 2, 9}},
        {R"({"id": 1})", {-5}},
        {R"(null)", {-5}},
    };
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        for (std::int64_t id : {0, 1, 2, -5}) addPlayer(id);
        send("qz:presence", json::parse(c.payload));
        EXPECT_EQ(playerIds(), c.left) << c.payload;
        // A player kept by the list must also be marked present; negative ids stay without that
        // mark being checked.
        for (const auto& [id, a] : game->world->scenePlayers)
            if (id >= 0) {
                EXPECT_TRUE(a.present) << c.payload << " id " << id;
            }
    }
}

TEST_F(ScenePushesTest, CreateCharsAcceptsListObjectMapAndSingleRecord) {
    start();
    struct Case {
        const char* name;
        const char* payload;
        std::set<std::int64_t> ids;
    };
    // The first argument may be a list of records, one record, or an object whose values are
    // records; members such as 7 or "c": 1 are passed over. The id may be text, as in "5". Records
    // outside an argument array create nobody, and the own id 1000 must not become another player.
    const Case cases[] = {
        {"onCreateChars", R"([[{"id": 1}, {"id": 2}, 7]])", {1, 2}},
        {"onCreateCharactor", R"([{"id": 3, "x": 5}])", {3}},
        {"onScenePlayerEntered", R"([{"a": {"id": 4}, "b": {"id": "5"}, "c": 1}])", {4, 5}},
        {"onCreateChars", R"([])", {}},
        {"onCreateChars", R"({"id": 6})", {}},
        {"onCreateChars", R"(["texto"])", {}},
        {"onCreateChars", R"([[{"id": 1000}]])", {}},
    };
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        send(c.name, json::parse(c.payload));
        EXPECT_EQ(playerIds(), c.ids) << c.name << " " << c.payload;
    }
}

TEST_F(ScenePushesTest, DestroyRemovesOnlyTheNamedPlayer) {
    start();
    struct Case {
        const char* payload;
        std::set<std::int64_t> left;
    };
    // The id is the first argument, as number or text. A bare 2 outside an array, a null or an
    // unknown id leaves the scene as it was.
    const Case cases[] = {{"[2]", {1, 3}}, {R"(["3"])", {1, 2}}, {"[]", {1, 2, 3}},
                          {"[99]", {1, 2, 3}}, {"2", {1, 2, 3}}, {"[null]", {1, 2, 3}}};
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        for (std::int64_t id : {1, 2, 3}) addPlayer(id);
        send("onDestroyCharactor", json::parse(c.payload));
        EXPECT_EQ(playerIds(), c.left) << c.payload;
    }
}

TEST_F(ScenePushesTest, RouteJumpsToAFarStartAndWalksTheRest) {
    start();
    struct Case {
        const char* record;
        float x;  // position right after the push
        std::vector<Game::Point> path;
    };
    // The player stands at (0, 0). With two or more points the first is the start: 600 away is
    // far, so the player jumps there and walks the rest, while 400 away is near enough to drop the
    // start and walk straight to (450, 0). A lone point is the target. Points without two numbers
    // are skipped, and when none is left x and y give the target, 0 when missing. A third number,
    // as in [600, 0, 1], is ignored.
    const Case cases[] = {
        {R"({"id": 7, "route": [[600, 0], [650, 0], [700, 10]]})", 600.0f, {{650, 0}, {700, 10}}},
        {R"({"id": 7, "route": [[100, 0]]})", 0.0f, {{100, 0}}},
        {R"({"id": 7, "route": [[400, 0], [450, 0]]})", 0.0f, {{450, 0}}},
        {R"({"id": 7, "route": [["a", 1], [1], 5, [2, null]], "x": 30, "y": 40})", 0.0f, {{30, 40}}},
        {R"({"id": "7", "route": "x"})", 0.0f, {{0, 0}}},
        {R"({"id": 7, "route": [[9, 9, 9], [600, 0, 1], ["q"]]})", 0.0f, {{600, 0}}},
    };
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        // Adding the player anew puts it back at the origin with no path, so the distance to the
        // route's start is the same in each case.
        addPlayer(7);
        send("onCR", json::array({json::parse(c.record)}));
        const Actor& a = game->world->scenePlayers.at(7);
        EXPECT_FLOAT_EQ(a.x, c.x) << c.record;
        EXPECT_EQ(a.path, c.path) << c.record;
        // A route whose target is the current position still sets the player moving.
        EXPECT_TRUE(a.moving) << c.record;
    }
    // Not for the player itself, nor for someone not in the scene.
    game->player.x = 5.0f;
    // The route starts 900 away, far enough to make any other player jump, so an unchanged x shows
    // that the own id is left out.
    send("onCR", json::parse(R"([{"id": 1000, "route": [[900, 0], [950, 0]]}])"));
    EXPECT_FLOAT_EQ(game->player.x, 5.0f);
    EXPECT_TRUE(game->player.path.empty());
    send("onCR", json::parse(R"([{"id": 8, "route": [[900, 0], [950, 0]]}])"));
    // A route for an unknown id must not create a player as a side effect.
    EXPECT_EQ(game->world->scenePlayers.count(8), 0u);
}

TEST_F(ScenePushesTest, TeleportPlacesAKnownOtherPlayer) {
    start();
    struct Case {
        const char* record;
        std::int64_t moved;  // 0: nobody
    };
    // "cid" goes before "id", and may be text. If "cid" names nobody in the scene there is no
    // second try with "id": 99 moves no one although 7 is present. The own id 1000 is not moved
    // either.
    const Case cases[] = {
        {R"({"cid": 7, "id": 8, "posX": 11, "posY": 12})", 7},
        {R"({"id": 8, "posX": 11, "posY": 12})", 8},
        {R"({"cid": "8", "posX": 11, "posY": 12})", 8},
        {R"({"cid": 99, "id": 7, "posX": 11, "posY": 12})", 0},
        {R"({"id": 1000, "posX": 11, "posY": 12})", 0},
    };
    for (const Case& c : cases) {
        game->world->scenePlayers.clear();
        addPlayer(7);
        addPlayer(8);
        // Player 7 gets a route first, so the first case shows that a teleport also drops the path
        // and stops the walk; otherwise the player would walk on from the new place.
        game->world->scenePlayers[7].setPath({{300, 300}});
        game->player.x = 0.0f;
        send("onCharTeleport2", json::array({json::parse(c.record)}));
        for (std::int64_t id : {7, 8}) {
            const Actor& a = game->world->scenePlayers.at(id);
            if (id == c.moved) {
                EXPECT_FLOAT_EQ(a.x, 11.0f) << c.record;
                EXPECT_FLOAT_EQ(a.y, 12.0f) << c.record;
                EXPECT_FALSE(a.moving) << c.record;
                EXPECT_TRUE(a.path.empty()) << c.record;
            } else {
                // The bystander is checked too, so a record that names both players can't move the
                // wrong one.
                EXPECT_FLOAT_EQ(a.x, 0.0f) << c.record << " id " << id;
            }
        }
        EXPECT_FLOAT_EQ(game->player.x, 0.0f) << c.record;
    }
}

TEST_F(ScenePushesTest, NpcBatchUsesKeysAsIdsAndStampsTheFirstBatch) {
    start();
    // A negative time means that no batch has arrived yet.
    EXPECT_LT(game->world->firstNpcTime, 0.0);
    // The key "12" gives the id when the record has none. "nid" goes before the key: "15" with nid
    // 16 is stored as 16, and the key "x", which is no number, works through its nid 13. "14"
    // holds no record and is skipped.
    send("onCreateNpcs", json::parse(R"([{"12": {"name": "Ferreiro", "x": 5, "y": 6}, "x": {"nid": 13},
                                         "14": "junk", "15": {"nid": 16}}])"));
    EXPECT_DOUBLE_EQ(game->world->firstNpcTime, 50.0);
    EXPECT_EQ(npcIds(), (std::set<std::int64_t>{12, 13, 16}));
    EXPECT_EQ(game->world->sceneNpcs.at(12).name, "Ferreiro");
    // Moves the clock on, so a second stamp would show as 60 instead of 50.
    game->gameTime = 60.0;
    send("onCreateNpcs", json::parse(R"([{"20": {}}])"));
    EXPECT_DOUBLE_EQ(game->world->firstNpcTime, 50.0) << "only the first batch sets it";
    send("onCreateNpcs", json::parse(R"(["no record"])"));
    // The four are 12, 13, 16 and 20; even the empty record under "20" makes an NPC, while the
    // text in the last batch adds none.
    EXPECT_EQ(game->world->sceneNpcs.size(), 4u);
}

TEST_F(ScenePushesTest, ElfVillageShowsPreviewNpcsUnlessSwitchedOff) {
    struct Case {
        const char* preview;  // null: unset
        bool on;
    };
    // Of these values just the exact text "0" switches the preview off; "00" leaves it on, so the
    // value is not read as a number.
    const Case cases[] = {{nullptr, true}, {"1", true}, {"00", true}, {"0", false}};
    const std::set<std::int64_t> serviceIds = {9320, 9321, 9325, 9326, 9328};
    for (const Case& c : cases) {
        // The old game goes first, then the variable changes, the hooks are read again, and the
        // new game starts with the new value.
        game.reset();
        if (c.preview) setEnv("QZ_NPC_PREVIEW", c.preview);
        else unsetenv("QZ_NPC_PREVIEW");
        qz::reloadTestHooksForTest();
        start();
        // This must follow start(), which sets map 8, and come before the batch, which decides by
        // map whether to add NPCs.
        game->world->mapId = 301;
        json batch = json::object();
        for (std::int64_t id : serviceIds) batch[std::to_string(id)] = json{{"name", "Servico"}, {"x", 1}, {"y", 1}};
        send("onCreateNpcs", json::array({batch}));
        const std::string label = c.preview ? c.preview : "(unset)";
        if (c.on) {
            // Of the service's five, 9320, 9321 and 9325 are taken out, 9326 and 9328 stay, and
            // the client adds 9329 to 9331.
            EXPECT_EQ(npcIds(), (std::set<std::int64_t>{9326, 9328, 9329, 9330, 9331})) << label;
            EXPECT_EQ(game->world->sceneNpcs.at(9328).name, "Servico") << label << ": a present id is skipped";
            const Npc& elite = game->world->sceneNpcs.at(9329);
            EXPECT_EQ(elite.name, "Elite Élfica");
            EXPECT_EQ(elite.resCode, "pc:7:1");
            EXPECT_EQ(elite.iconCode, "3060090000011");
            EXPECT_EQ(elite.npcType, 19);
            EXPECT_EQ(elite.facing, 0);
            EXPECT_FLOAT_EQ(elite.x, 840.0f);
            EXPECT_FLOAT_EQ(elite.y, 900.0f);
        } else {
            // Switched off, the batch goes through untouched: nothing is added and the three that
            // the preview would drop are still there.
            EXPECT_EQ(npcIds(), serviceIds) << label;
        }
    }
}

TEST_F(ScenePushesTest, CityPreviewNpcsScaleWithTheMapWidth) {
    struct Case {
        float width;
        float boiX, boiY;
    };
    // Positions are laid out for a map 4000 wide. Width 2000 gives the factor 0.5, so (577, 1204)
    // becomes (288.5, 602); y uses the factor of the width too. A width as small as 50 is not used
    // for scaling and leaves the full-size position.
    const Case cases[] = {{2000.0f, 288.5f, 602.0f}, {4000.0f, 577.0f, 1204.0f}, {50.0f, 577.0f, 1204.0f}};
    for (const Case& c : cases) {
        game.reset();
        start();
        game->world->mapId = 300;
        // The width must be known before the batch, since the positions are worked out when the
        // NPCs are added.
        game->world->mapWidth = c.width;
        send("onCreateNpcs", json::parse(R"([{"9303": {"name": "Do servico", "x": 1, "y": 2}, "9320": {}}])"));
        // 9302 and 9310 are the client's own. 9303 came from the service and keeps its name, and
        // 9320 stays here although the elf village drops it.
        EXPECT_EQ(npcIds(), (std::set<std::int64_t>{9302, 9303, 9310, 9320})) << c.width;
        const Npc& boi = game->world->sceneNpcs.at(9302);
        EXPECT_EQ(boi.name, "Boi da Prata");
        EXPECT_EQ(boi.iconCode, "3060100100001");
        EXPECT_EQ(boi.npcType, 1);
        EXPECT_FLOAT_EQ(boi.x, c.boiX) << c.width;
        EXPECT_FLOAT_EQ(boi.y, c.boiY) << c.width;
        EXPECT_EQ(game->world->sceneNpcs.at(9303).name, "Do servico");
    }
    // No preview on other maps.
    game.reset();
    start();
    // The same id on map 8 comes through alone, with nothing added around it.
    send("onCreateNpcs", json::parse(R"([{"9320": {}}])"));
    EXPECT_EQ(npcIds(), (std::set<std::int64_t>{9320}));
}

TEST_F(ScenePushesTest, NpcOnReloadOffAndState) {
    start();
    send("onNpcOn", json::parse(R"([{"nid": 40, "name": "Guarda", "x": 1, "y": 2}])"));
    // The two pushes name the NPC by "nid" and by "id"; both reach record 40, so the reload
    // updates it instead of adding a second one.
    send("onNpcReload", json::parse(R"([{"id": 40, "name": "Guarda Velho"}])"));
    // A record without an id is dropped and does not end up under an id of 0.
    send("onNpcOn", json::parse(R"([{"name": "Sem id"}])"));
    send("onNpcOn", json::parse(R"([])"));
    ASSERT_EQ(npcIds(), (std::set<std::int64_t>{40}));
    EXPECT_EQ(game->world->sceneNpcs.at(40).name, "Guarda Velho");

    send("onSetNpcState", json::parse(R"([40, 3])"));
    EXPECT_EQ(game->world->sceneNpcs.at(40).state, 3);
    // A state change touches the state alone; the rest of the record stays.
    EXPECT_EQ(game->world->sceneNpcs.at(40).name, "Guarda Velho");
    // Both arguments may be text. The NPC need not be known: its state is kept in a new record
    // that has no name yet.
    send("onSetNpcState", json::parse(R"(["41", "2"])"));
    ASSERT_EQ(game->world->sceneNpcs.count(41), 1u) << "an unknown NPC gets a record";
    EXPECT_EQ(game->world->sceneNpcs.at(41).state, 2);
    EXPECT_TRUE(game->world->sceneNpcs.at(41).name.empty());
    // A missing state, no array, a null id and a text id that is no number must neither change NPC
    // 40 nor create a record.
    for (const char* bad : {"[40]", "{}", "[null, 5]", "[\"x\", 1]"}) send("onSetNpcState", json::parse(bad));
    EXPECT_EQ(npcIds(), (std::set<std::int64_t>{40, 41}));
    EXPECT_EQ(game->world->sceneNpcs.at(40).state, 3);

    send("onNpcOff", json::parse("[40]"));
    // Switching off an unknown NPC, or none at all, leaves the others in place.
    send("onNpcOff", json::parse("[99]"));
    send("onNpcOff", json::parse("[]"));
    EXPECT_EQ(npcIds(), (std::set<std::int64_t>{41}));
}

TEST_F(ScenePushesTest, SayReachesRecentListChatLogAndBalloons) {
    start();
    addPlayer(7);
    // With this off, a whisper (channel 4) still reaches the recent list but is kept out of the
    // chat log.
    game->prefs["allowPrivateMessages"] = false;
    struct Case {
        const char* record;
        const char* recent;  // last line of the recent list; null: no line
        bool logged;
        std::int64_t balloonFor;  // 0: no balloon
    };
    // Channel 0 has no label and is the one that makes a balloon, even for id 55, which is not in
    // the scene. Channels 1 to 4 get a label; the unknown channel 9 passes without one and is
    // still logged. An empty text or one that is no string leaves no trace anywhere.
    const Case cases[] = {
        {R"({"msg": "oi", "name": "Ana", "channelId": 0, "id": 7})", "Ana: oi", true, 7},
        {R"({"msg": "ola", "name": "Bia", "channelId": 1, "id": 7})", "[MUNDO] Bia: ola", true, 0},
        {R"({"msg": "cla", "name": "Bia", "channelId": "2", "id": 7})", "[CLA] Bia: cla", true, 0},
        {R"({"msg": "grupo", "name": "Bia", "channelId": 3})", "[GRUPO] Bia: grupo", true, 0},
        {R"({"msg": "psiu", "name": "Caio", "channelId": 4, "id": 7})", "[PM] Caio: psiu", false, 0},
        {R"({"msg": "x", "name": "Dani", "channelId": 9})", "Dani: x", true, 0},
        {R"({"msg": "", "name": "Eva", "channelId": 0, "id": 7})", nullptr, false, 0},
        {R"({"msg": 5, "name": "Eva"})", nullptr, false, 0},
        {R"({"msg": "eu", "name": "Eu", "channelId": 0, "id": 1000})", "Eu: eu", true, 1000},
        {R"({"msg": "longe", "name": "Fred", "channelId": 0, "id": 55})", "Fred: longe", true, 55},
    };
    for (const Case& c : cases) {
        // All cases share one game, so each place a line can reach is emptied first; otherwise a
        // leftover from the case before would pass for a result.
        game->hud->chat.recentChat.clear();
        game->world->speechEntries.clear();
        clearChatLog(*game);
        game->player.speechText.clear();
        game->world->scenePlayers.at(7).speechText.clear();
        send("onSay", json::array({json::parse(c.record)}));
        if (c.recent) {
            ASSERT_EQ(game->hud->chat.recentChat.size(), 1u) << c.record;
            EXPECT_EQ(game->hud->chat.recentChat.back(), c.recent);
        } else {
            EXPECT_TRUE(game->hud->chat.recentChat.empty()) << c.record;
        }
        EXPECT_EQ(game->hud->chat.chatLog.size(), c.logged ? 1u : 0u) << c.record;
        if (c.balloonFor) {
            ASSERT_EQ(game->world->speechEntries.count(c.balloonFor), 1u) << c.record;
            // The balloon lasts 6.5 s from the game time of 50, for short and longer texts alike
            // in these cases.
            EXPECT_DOUBLE_EQ(game->world->speechEntries.at(c.balloonFor).until, 56.5) << c.record;
            EXPECT_EQ(game->world->speechEntries.size(), 1u);
        } else {
            EXPECT_TRUE(game->world->speechEntries.empty()) << c.record;
        }
        // For id 55 there is no actor to check, just the entry in speechEntries.
        const Actor* speaker = c.balloonFor == 1000 ? &game->player
                               : c.balloonFor == 7  ? &game->world->scenePlayers.at(7)
                                                    : nullptr;
        if (speaker) {
            EXPECT_EQ(speaker->speechText, json::parse(c.record)["msg"].get<std::string>());
            EXPECT_DOUBLE_EQ(speaker->speechUntil, 56.5);
            // Speaking restarts the idle time at the current game time.
            EXPECT_DOUBLE_EQ(speaker->idleSince, 50.0);
        }
    }
    EXPECT_EQ(game->world->scenePlayers.count(55), 0u) << "a balloon does not create a player";

    // With private messages allowed the whisper reaches the log.
    game->prefs["allowPrivateMessages"] = true;
    // The table's last case left its line in the log, so it is cleared before the count of one
    // below.
    clearChatLog(*game);
    send("onSay", json::parse(R"([{"msg": "psiu", "name": "Caio", "channelId": 4, "id": 7}])"));
    ASSERT_EQ(game->hud->chat.chatLog.size(), 1u);
    EXPECT_EQ(game->hud->chat.chatLog[0].channel, 4);
    EXPECT_EQ(game->hud->chat.chatLog[0].name, "Caio");
    EXPECT_EQ(game->hud->chat.chatLog[0].text, "psiu");
    EXPECT_EQ(game->hud->chat.chatLog[0].senderId, 7);
}

TEST_F(ScenePushesTest, RecentChatKeepsTheLastSixLines) {
    start();
    // Seven lines go into a list of six, so m1 falls off the front. Channel 1 makes no balloon, so
    // the records need no id.
    for (int i = 1; i <= 7; ++i)
        send("onSay", json::array({json{{"msg", "m" + std::to_string(i)}, {"name", "A"}, {"channelId", 1}}}));
    ASSERT_EQ(game->hud->chat.recentChat.size(), 6u);
    EXPECT_EQ(game->hud->chat.recentChat.front(), "[MUNDO] A: m2");
    EXPECT_EQ(game->hud->chat.recentChat.back(), "[MUNDO] A: m7");
    // System lines share the same six places: this one pushes out m2.
    send("onSystemSay", json::parse(R"(["aviso"])"));
    ASSERT_EQ(game->hud->chat.recentChat.size(), 6u);
    EXPECT_EQ(game->hud->chat.recentChat.front(), "[MUNDO] A: m3");
    EXPECT_EQ(game->hud->chat.recentChat.back(), "* aviso");
}

TEST_F(ScenePushesTest, SystemSayToastsOnlyWhileBagOpenOrPetWindowAsks) {
    start();
    struct Case {
        bool bagOpen;
        double toastUntil;
        const char* text;
        bool toast;
        const char* logged;  // the text the chat keeps (a known leading tag becomes the label)
    };
    // A toast needs the bag open or a toast time still ahead of the clock at 50: 51 shows it, 50
    // itself no longer does. Even with the bag open, texts starting with "Pacote aberto:",
    // "Troca:" or "[ Sistema ]" give no toast. The tag without inner spaces is toasted whole, but
    // the chat log keeps just "ok".
    const Case cases[] = {
        {true, 0.0, "Item vendido", true, "Item vendido"},
        {false, 0.0, "Item vendido", false, "Item vendido"},
        {false, 51.0, "Pet feliz", true, "Pet feliz"},
        {false, 50.0, "Pet feliz", false, "Pet feliz"},
        {true, 0.0, "Pacote aberto: 3 itens", false, "Pacote aberto: 3 itens"},
        {true, 0.0, "Troca: voce recebeu 1", false, "Troca: voce recebeu 1"},
        {true, 0.0, "[ Sistema ] ok", false, "[ Sistema ] ok"},
        {true, 0.0, "[Sistema] ok", true, "ok"},
    };
    game->setScreenState(kScreenMap);  // the bag window shows only in the map
    for (const Case& c : cases) {
        // The game is shared by all cases, so the bag state left by the case before must be set
        // anew both ways.
        if (c.bagOpen) game->openBag();
        else game->bagClearSelection();
        game->world->sysSayToastUntil = c.toastUntil;
        // The toast text is emptied because an earlier toast would otherwise still be there and
        // count for this case.
        game->hud->toastText.clear();
        clearChatLog(*game);
        send("onSystemSay", json::array({c.text}));
        EXPECT_EQ(!game->hud->toastText.empty(), c.toast) << c.text;
        if (c.toast) {
            EXPECT_EQ(game->hud->toastText, c.text);
        }
        ASSERT_EQ(game->hud->chat.chatLog.size(), 1u) << c.text << ": the chat always gets it";
        EXPECT_EQ(game->hud->chat.chatLog[0].channel, 7) << c.text;
        EXPECT_EQ(game->hud->chat.chatLog[0].name, "") << c.text;
        EXPECT_EQ(game->hud->chat.chatLog[0].text, c.logged);
        // The recent list keeps the full text with its tag, unlike the chat log, and marks a
        // system line with "* ".
        EXPECT_EQ(game->hud->chat.recentChat.back(), std::string("* ") + c.text);
    }
    clearChatLog(*game);
    // The text must be a string and the first element of an array; anything else is dropped
    // without an empty line in the log.
    for (const char* bad : {"[]", "[5]", "\"x\"", "[null]", "{}"}) send("onSystemSay", json::parse(bad));
    EXPECT_TRUE(game->hud->chat.chatLog.empty());
}

TEST_F(ScenePushesTest, EveryScenePushIsClaimedAndSurvivesBadPayloads) {
    start();
    const char* names[] = {"qz:presence", "onCreateChars", "onCreateCharactor", "onScenePlayerEntered",
                           "onDestroyCharactor", "onCR", "onCharTeleport2", "onCreateNpcs", "onNpcOn",
                           "onNpcReload", "onNpcOff", "onSetNpcState", "onSay", "onSystemSay",
                           "onSecurityPasswordSetup", "onVuzaraQuiz", "onVuzaraQuizResult",
                           "onVuzaraSecurityPopup", "onSuperSpeaker", "onNoSpeaker", "onSuperSpeakerPrompt",
                           "onIntimacyPrompt", "onMicroRadarPrompt", "onMicroRadarResult", "onSantidadePopup",
                           "onSantidadeAuto", "onSantidadeGain", "onMineGiftPopup", "onServerXpAnnounce",
                           "onFestivalFireworks"};
    // Besides wrong shapes these hold values at the edge of number reading: "1e999" is beyond a
    // double, 1e308 beyond a float, 4294967296 is one more than 32 bits hold, and "nan" is text
    // that may parse as a number.
    const char* payloads[] = {"null", "5", "\"x\"", "[]", "[null]", "[[]]", "[{}]", "{}", "[1, 2, 3]",
                              R"([{"id": "1e999", "route": [[1e308, -1e308]], "seed": "nan", "msg": "m"}])",
                              R"([{"seed": 4294967296, "id": -1}])"};
    for (const char* n : names) {
        for (const char* p : payloads) {
            // The direct call tells whether the name belongs to the scene: true even when the
            // payload is useless. The second send takes the same payload through the event door.
            // The game is not reset in between, so each push also meets whatever state the earlier
            // ones left behind.
            EXPECT_TRUE(game->handleScenePush(n, json::parse(p))) << n << " " << p;
            EXPECT_NO_THROW(send(n, json::parse(p))) << n << " " << p;
        }
    }
    // An unknown name must return false, so that the caller can tell it was not handled here.
    EXPECT_FALSE(game->handleScenePush("onSomethingElse", json::array()));
    EXPECT_FALSE(game->handleScenePush("qz:rpcResult", json::object()));
}

// The show's seed is the service's unsigned 32-bit number, the top half of
// the range included; what is not such a number gets a log line and a seed
// of this client's own (the low 16 bits of the tick counter).
TEST_F(ScenePushesTest, FireworksSeedIsTheUnsigned32BitNumber) {
    start();
    // The show is expected to run in the map, so the screen is set before the first push.
    game->setScreenState(kScreenMap);
    struct Case {
        const char* args;
        std::int64_t seed;  // -1: a local seed, logged
    };
    // The pair 2147483647 and 2147483648 lies on both sides of the signed 32-bit limit, where a
    // signed reading would turn negative; 4294967295 is the last valid seed and 4294967296 the
    // first invalid one. A seed of 0 becomes 1. The arguments may be an array or the bare object.
    const Case cases[] = {
        {R"([{"seed": 77}])", 77},
        {R"({"seed": 78})", 78},
        {R"([{"seed": 2147483647}])", 2147483647},
        {R"([{"seed": 2147483648}])", 2147483648},
        {R"([{"seed": 3000000000}])", 3000000000},
        {R"([{"seed": 4294967295}])", 4294967295},
        {R"([{"seed": "3000000000"}])", 3000000000},
        {R"([{"seed": 0}])", 1},
        {R"([{"seed": 4294967296}])", -1},
        {R"([{"seed": -1}])", -1},
        {R"([{"seed": -2147483648}])", -1},
        {R"([{"seed": 1e308}])", -1},
        {R"([{"seed": "nan"}])", -1},
        {R"([{"seed": "texto"}])", 1},  // text holding no number reads as 0
        {R"([{"seed": null}])", -1},
        {R"([{"seed": [5]}])", -1},
    };
    const EnvironmentState& env = game->world->env;
    for (const Case& c : cases) {
        // A new capture for each case, so a log line from the case before can't satisfy or break
        // the checks.
        LogCapture logs;
        send("onFestivalFireworks", json::parse(c.args));
        // An invalid seed does not cancel the show; the document is there in either case.
        ASSERT_NE(env.fireworksDoc, nullptr) << c.args;
        if (c.seed >= 0) {
            EXPECT_EQ(env.fireworksSeed, static_cast<std::uint32_t>(c.seed)) << c.args;
            EXPECT_FALSE(logs.contains("[festival]")) << c.args;
        } else {
            // The exact local seed depends on the tick counter, so just its range can be checked:
            // 16 bits, and not 0.
            EXPECT_GE(env.fireworksSeed, 1u) << c.args;
            EXPECT_LE(env.fireworksSeed, 0xffffu) << c.args;
            EXPECT_TRUE(logs.contains("semente dos fogos invalida")) << c.args << ": " << logs.all();
        }
    }
}

TEST_F(ScenePushesTest, QuizPushGetsTheFirstElement) {
    start();
    // The two quizzes differ in id, number of options and time, so a mix of both records would
    // show in the checks.
    send("onVuzaraQuiz", json::parse(R"([{"id": "q1", "options": ["A", "B"], "timeout": 12},
                                          {"id": "q2", "options": ["C"], "timeout": 30}])"));
    EXPECT_EQ(game->eventsState->quizId, "q1");
    EXPECT_EQ(game->eventsState->quizOptionCount, 2);
    EXPECT_DOUBLE_EQ(game->eventsState->quizDuration, 12.0);
    // The bare object is a valid quiz in itself, so q1 still being there shows that the missing
    // array is what stops it.
    send("onVuzaraQuiz", json::parse(R"({"id": "q3", "options": ["A"], "timeout": 30})"));
    EXPECT_EQ(game->eventsState->quizId, "q1") << "not an array: an empty object, which starts no quiz";
    EXPECT_DOUBLE_EQ(game->eventsState->quizDuration, 12.0);
}

}  // namespace
}  // namespace qz::test
