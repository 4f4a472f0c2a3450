// The client settings document: its reading rules, the round trip through
// "hud.json", a damaged file, and the copy the game service keeps per
// character ("getClientPrefs" on entering, "saveClientPrefs" after changes).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "panels/SystemsState.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "support/SetAsideCopies.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class ClientSettingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    HudLayoutState& layout() { return game->world->layout; }
};

// Each row applies one document to a game that starts from the same values.
TEST_F(ClientSettingsTest, DocumentKeysAreCheckedAndClamped) {
    struct Case {
        const char* name;
        json doc;
        std::function<void(Game&)> check;
    };
    const Case cases[] = {
        {"desktop cap without a choice", {{"fps", 200}}, [](Game& g) { EXPECT_EQ(g.fpsCap, 60); }},
        {"the player's own cap", {{"fps", 200}, {"fpsPc", 1}}, [](Game& g) { EXPECT_EQ(g.fpsCap, 120); }},
        {"old default zoom", {{"battleZoom", 100}}, [](Game& g) { EXPECT_EQ(g.battleZoom, 70); }},
        {"chosen zoom", {{"battleZoom", 103}, {"battleZoomDef", true}}, [](Game& g) { EXPECT_EQ(g.battleZoom, 100); }},
        {"small zoom", {{"battleZoom", 5}}, [](Game& g) { EXPECT_EQ(g.battleZoom, 50); }},
        {"hotbar rows", {{"hbRows", 2}}, [](Game& g) { EXPECT_EQ(g.world->layout.hbRows, 1); }},
        {"three rows", {{"hbRows", 3}}, [](Game& g) { EXPECT_EQ(g.world->layout.hbRows, 3); }},
        {"chat size", {{"chatSize", 9.7}}, [](Game& g) { EXPECT_EQ(g.hud->chat.chatSize, 4); }},
        {"toggles", {{"showPing", false}, {"sideCollapsed", true}, {"bagGoldPaper", false}},
         [](Game& g) {
             EXPECT_FALSE(g.world->layout.showPing);
             EXPECT_TRUE(g.world->layout.showFps);
             EXPECT_TRUE(g.world->layout.sideCollapsed);
             EXPECT_FALSE(g.world->layout.bagGoldPaper);
         }},
        {"wrong type counts as absent", {{"showPing", "0"}, {"speed", "7 vezes"}, {"sfx", false}},
         [](Game& g) {
             EXPECT_TRUE(g.world->layout.showPing);
             EXPECT_EQ(g.speed, 1);
             EXPECT_FALSE(g.sfxOn);  // the keys after a bad one still apply
         }},
        {"pinned systems", {{"sysFavs", {"a", 1, "b", "c", "d", "e", "f", "g", "h", "i", "j"}}},
         [](Game& g) {
             EXPECT_EQ(g.systemsState->systemFavourites,
                       (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
         }},
        {"temporary bag place", {{"tempBagPos", {1.5, 0.25}}},
         [](Game& g) {
             EXPECT_TRUE(g.world->layout.tempBagPlaced);
             EXPECT_FLOAT_EQ(g.world->layout.tempBagPos.first, 1.0f);
             EXPECT_FLOAT_EQ(g.world->layout.tempBagPos.second, 0.25f);
         }},
        {"unknown or non-boolean preferences", {{"opt", {{"inventada", true}, {"hideNames", "1"}}}},
         [](Game& g) {
             EXPECT_FALSE(g.prefs.count("inventada"));
             EXPECT_FALSE(g.prefEnabled("hideNames"));
         }},
        // Another service keeps the flags as 0 and 1, and the numbers as text.
        {"flags written as numbers, numbers as text",
         {{"showPing", 0}, {"sideCollapsed", 1}, {"sfx", 0}, {"opt", {{"hideNames", 1}}}, {"speed", "7"},
          {"chatSize", "3"}},
         [](Game& g) {
             EXPECT_EQ(g.speed, 7);
             EXPECT_EQ(g.hud->chat.chatSize, 3);
             EXPECT_FALSE(g.world->layout.showPing);
             EXPECT_TRUE(g.world->layout.sideCollapsed);
             EXPECT_FALSE(g.sfxOn);
             EXPECT_TRUE(g.prefEnabled("hideNames"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = nullptr;
        makeGame();
        game->applySettingsJson(c.doc);
        c.check(*game);
    }
}

TEST_F(ClientSettingsTest, LayoutsAreBoundedNamedAndClamped) {
    json layouts = json::array();
    for (int i = 0; i < 25; ++i) {
        json l = {{"name", "L" + std::to_string(i + 1)}};
        if (i == 2) l.erase("name");
        if (i == 0) {
            l["blocks"] = {{"b-hotbar", {{"dx", 12.5}, {"dy", -4}, {"scale", 3}, {"mirror", true}}},
                           {"b-chat", {{"scale", 0.1}, {"hidden", true}}},
                           {"b-guide", {{"dx", 40}, {"dy", 9}}},
                           {"b-pet", "nao e objeto"}};
            l["battle"] = {{"bt-timer", {{"hidden", true}, {"mirror", true}, {"dx", 3}}}};
        }
        if (i == 1) l["blocks"] = {{"b-chat", {{"dx", 30}}}};  // no "battle": the map places are copied
        layouts.push_back(l);
    }
    layouts.push_back(7);
    game->applySettingsJson({{"hudLayouts", layouts}, {"hudActive", 99}});
    const auto& list = game->hud->hudLayouts;
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0].name, "L1");
    EXPECT_EQ(list[2].name, "Layout 3");
    EXPECT_EQ(game->hud->hudActive, 19);
    const HudLayoutItem& hotbar = list[0].items[6];
    EXPECT_FLOAT_EQ(hotbar.dx, 12.5f);
    EXPECT_FLOAT_EQ(hotbar.dy, -4.0f);
    EXPECT_FLOAT_EQ(hotbar.scale, 1.6f);
    EXPECT_TRUE(hotbar.mirror);
    EXPECT_FLOAT_EQ(list[0].items[9].scale, 0.5f);
    EXPECT_TRUE(list[0].items[9].hidden);
    EXPECT_FLOAT_EQ(list[0].items[1].scale, 1.0f);  // a non-object item is skipped
    // Without "guideRight" every quest-guide offset goes back to 0.
    EXPECT_FLOAT_EQ(list[0].items[3].dx, 0.0f);
    EXPECT_FLOAT_EQ(list[0].items[3].dy, 0.0f);
    // The battle-only timer keeps its flags except the mirror.
    const HudLayoutItem& timer = list[0].items[hudLayoutItemIndex(101, true)];
    EXPECT_TRUE(timer.hidden);
    EXPECT_FALSE(timer.mirror);
    EXPECT_FLOAT_EQ(timer.dx, 3.0f);
    // With a "battle" object the battle chat keeps its own (default) place;
    // without one it copies the map place.
    EXPECT_FLOAT_EQ(list[0].items[hudLayoutItemIndex(9, true)].dx, 0.0f);
    EXPECT_FLOAT_EQ(list[1].items[hudLayoutItemIndex(9, true)].dx, 30.0f);

    game->applySettingsJson({{"hudLayouts", "x"}, {"hudActive", 3}});
    EXPECT_TRUE(game->hud->hudLayouts.empty());
    EXPECT_EQ(game->hud->hudActive, -1);
}

TEST_F(ClientSettingsTest, DocumentRoundTripsThroughThePrivateFile) {
    const json layouts = json::array(
        {json::object(),
         {{"name", "Meu layout"},
          {"blocks", {{"b-hotbar", {{"dx", 14.5}, {"mirror", true}}}, {"b-guide", {{"dy", 22}}}}},
          {"battle", {{"bt-cmd", {{"scale", 1.25}}}}}}});
    game->applySettingsJson({{"showFps", false}, {"hbRows", 3}, {"tempBagPos", {0.5, 0.75}}, {"fps", 90},
                             {"fpsPc", 1}, {"speed", 6}, {"hudLayouts", layouts}, {"guideRight", true},
                             {"hudActive", 1}});
    game->gameTime = 4.0;
    game->saveSettings();
    EXPECT_TRUE(game->hud->settings.uploadPending);
    EXPECT_DOUBLE_EQ(game->hud->settings.uploadDueAt, 5.5);
    const fs::path file = cache / "hud.json";
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(cache / "hud.json.tmp"));

    game = nullptr;
    makeGame();  // reads the file at construction
    EXPECT_FALSE(layout().showFps);
    EXPECT_EQ(layout().hbRows, 3);
    EXPECT_TRUE(layout().tempBagPlaced);
    EXPECT_EQ(game->fpsCap, 90);
    EXPECT_EQ(game->speed, 6);
    ASSERT_EQ(game->hud->hudLayouts.size(), 2u);
    EXPECT_EQ(game->hud->hudActive, 1);
    const HudLayout& back = game->hud->hudLayouts[1];
    EXPECT_EQ(back.name, "Meu layout");
    EXPECT_FLOAT_EQ(back.items[6].dx, 14.5f);
    EXPECT_TRUE(back.items[6].mirror);
    EXPECT_FLOAT_EQ(back.items[3].dy, 22.0f);  // written with "guideRight"
    EXPECT_FLOAT_EQ(back.items[hudLayoutItemIndex(100, true)].scale, 1.25f);
    EXPECT_EQ(game->hud->hudLayouts[0].name, "Layout 1");  // an unnamed layout gets its place's name
}

TEST_F(ClientSettingsTest, CorruptFileIsSetAsideAndLogged) {
    game = nullptr;
    const fs::path file = cache / "hud.json";
    std::ofstream(file, std::ios::binary) << R"({"speed": 4, "hudLayouts": [{"name": )";
    LogCapture log;
    makeGame();
    EXPECT_EQ(game->speed, 1);
    EXPECT_TRUE(log.contains("Configuracoes: " + file.string() + " invalido")) << log.all();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(setAsideCopies(cache, "hud.json").size(), 1u);
    game->saveSettings();  // the next save writes a fresh, readable file
    EXPECT_TRUE(json::parse(readFile(file)).is_object());
}

// The service's answer, by its shape.
TEST_F(ClientSettingsTest, ServerAnswerReplacesUploadsOrWaits) {
    game->gameTime = 10.0;
    // Nothing stored yet: the local settings go up at once.
    game->applyServerClientPrefs("getClientPrefs", true, {{"ok", true}, {"prefs", json::object()}});
    EXPECT_TRUE(game->hud->settings.prefsReceived);
    EXPECT_TRUE(game->hud->settings.uploadPending);
    EXPECT_DOUBLE_EQ(game->hud->settings.uploadDueAt, 10.0);

    // A wrapped answer with settings replaces the local ones and the file.
    game = nullptr;
    makeGame();
    game->applyServerClientPrefs("getClientPrefs", true,
                                 {{"result", {{"ok", true}, {"prefs", {{"speed", 8}, {"hbRows", 3}}}}}});
    EXPECT_TRUE(game->hud->settings.prefsReceived);
    EXPECT_FALSE(game->hud->settings.uploadPending);
    EXPECT_EQ(game->speed, 8);
    EXPECT_TRUE(layout().hudRefreshPending);
    EXPECT_TRUE(game->hud->hudLayoutDirty);
    EXPECT_EQ(json::parse(readFile(cache / "hud.json"))["speed"], 8);

    // A refusal leaves the local settings and keeps uploads off.
    game = nullptr;
    makeGame();
    game->applyServerClientPrefs("getClientPrefs", true, {{"ok", false}});
    EXPECT_FALSE(game->hud->settings.prefsReceived);
    game->applyServerClientPrefs("getClientPrefs", false, json());
    EXPECT_FALSE(game->hud->settings.prefsReceived);

    // A failed upload is tried again 10 s later; other methods are not ours.
    game->gameTime = 3.0;
    game->applyServerClientPrefs("saveClientPrefs", true, {{"ok", false}});
    EXPECT_TRUE(game->hud->settings.uploadPending);
    EXPECT_DOUBLE_EQ(game->hud->settings.uploadDueAt, 13.0);
    game->applyServerClientPrefs("udcr", true, {{"ok", true}, {"prefs", {{"speed", 5}}}});
    EXPECT_NE(game->speed, 5);
}

// The real road against the fake service: on the first entry the service
// has nothing, so the client uploads its own settings; on the next entry the
// service's copy (changed meanwhile) replaces the local one and the file.
class ClientSettingsSyncTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
    }
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(5);
        }
        return false;
    }
    json stored() { return json::parse(service.control(R"({"op": "prefs-get", "cid": 101})"))["prefs"]; }

    FakeService service;
};

TEST_F(ClientSettingsSyncTest, FirstEntryUploadsAndTheNextOneDownloads) {
    service.control(R"({"op": "prefs-reset"})");
    makeGame(service.baseUrl());
    ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
    ASSERT_TRUE(pumpUntil([&] { return stored().is_object(); }));
    const json up = stored();
    EXPECT_EQ(up["speed"], game->speed);
    EXPECT_TRUE(up.contains("hudLayouts"));
    const json log = json::parse(service.control(R"({"op": "prefs-log"})"))["log"];
    bool sawSave = false;
    for (const json& call : log)
        if (call["method"] == "saveClientPrefs") {
            sawSave = true;
            ASSERT_EQ(call["args"].size(), 2u);
            EXPECT_TRUE(call["args"][0].is_null());
            EXPECT_TRUE(call["args"][1].is_object());
        }
    EXPECT_TRUE(sawSave);

    // Another device changed the settings; the next entry takes them.
    json changed = up;
    changed["speed"] = 7;
    changed["hudLayouts"] = json::array({{{"name", "Do servidor"}}});
    changed["hudActive"] = 0;
    service.control(json{{"op", "prefs-set"}, {"cid", 101}, {"prefs", changed}}.dump());
    game = nullptr;
    makeGame(service.baseUrl());
    ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap && game->speed == 7; }));
    ASSERT_EQ(game->hud->hudLayouts.size(), 1u);
    EXPECT_EQ(game->hud->hudLayouts[0].name, "Do servidor");
    const json file = json::parse(readFile(cache / "hud.json"));
    EXPECT_EQ(file["speed"], 7);
    EXPECT_EQ(file["hudLayouts"][0]["name"], "Do servidor");

    // A local change goes up 1.5 s of game time later.
    game->speed = 3;
    game->saveSettings();
    ASSERT_TRUE(pumpUntil([&] { return stored()["speed"] == 3; }, 600));
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// World buffs on the same road: the list arrives on entering, a removable
// one is removed through the prompt, and the service's answer drops it.
TEST_F(ClientSettingsSyncTest, RemovedBuffLeavesWithTheServersNextRecord) {
    service.control(R"({"op": "prefs-reset"})");
    service.control(json{{"op", "buffs-set"},
                         {"cid", 101},
                         {"buffs", {{{"bid", 31}, {"name", "Pergaminho"}, {"timeLeft", 600}, {"removable", true}},
                                    {{"bid", 32}, {"name", "Bencao"}, {"timeLeft", 600}, {"removable", false}}}}}
                        .dump());
    makeGame(service.baseUrl());
    ASSERT_TRUE(pumpUntil([&] { return game->battle->playerBuffs.count(31) == 1; }));
    askRemoveWorldBuff(*game, "31");
    ASSERT_TRUE(game->isModalOpen());
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    ASSERT_TRUE(pumpUntil([&] { return game->battle->playerBuffs.count(31) == 0; }));
    EXPECT_EQ(game->battle->playerBuffs.count(32), 1u);
    const json log = json::parse(service.control(R"({"op": "prefs-log"})"))["log"];
    int removals = 0;
    for (const json& call : log)
        if (call["method"] == "removeScrollBuff") {
            ++removals;
            EXPECT_EQ(call["args"], json::array({31}));
        }
    EXPECT_EQ(removals, 1);
}

}  // namespace
}  // namespace qz::test
