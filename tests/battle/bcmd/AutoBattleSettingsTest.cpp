// The automatic battle's settings: the file of each character, the copy the
// game service keeps and hands back with the map entry, the per-pet part,
// and the command an automatic turn sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/AutoBattle.h"
#include "battle/AutoBattleState.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "tests/battle/bcmd/BcmdFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class AutoBattleSettings : public BcmdTest {
protected:
    AutoBattleState& autoState() { return game->battle->autoBattle; }
    json fileSettings() { return jsonParse(readFile(cache / "auto_battle_101.json")); }
    // The pet list the service sends; `active` fights.
    void petList(std::int64_t active) {
        json list = json::array();
        for (const std::int64_t id : {1, 2}) list.push_back({{"id", id}, {"state", id == active ? 1 : 0}, {"hp", 50}});
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", list}}})});
    }
};

TEST_F(AutoBattleSettings, NoFileAndNoServerCopyGiveTheDefaultsAndUploadNothing) {
    enterMap(json{{"hotbarSlots", json::array()}});
    game->loadAutoBattleSettings();
    EXPECT_EQ(autoState().autoBattleSettings, defaultAutoBattleSettings());
    EXPECT_EQ(autoState().autoBattleSettings.size(), 29u);
    EXPECT_FALSE(autoState().autoBattleOn);
    EXPECT_EQ(autoState().autoTurnsLeft, 150);
    EXPECT_TRUE(callsOf("saveAutoBattleConfig").empty());
    // Merged once: the file now holds the settings, compact, keys in order.
    EXPECT_EQ(readFile(cache / "auto_battle_101.json"), defaultAutoBattleSettings().dump());
}

TEST_F(AutoBattleSettings, TheFileTurnsTheModeOnAndLosesUnknownKeys) {
    writeCacheFile("auto_battle_101.json", R"({"enabled": true, "playerSkillId": 5, "naoExiste": 1})");
    enterMap(nullptr);  // no interface data: nothing to merge, nothing written
    game->loadAutoBattleSettings();
    EXPECT_TRUE(autoState().autoBattleOn);
    EXPECT_EQ(autoState().autoBattleSettings["playerSkillId"], 5);
    EXPECT_FALSE(autoState().autoBattleSettings.contains("naoExiste"));
    EXPECT_EQ(autoState().autoBattleSettingsChar, 101);
    EXPECT_TRUE(callsOf("saveAutoBattleConfig").empty());
}

TEST_F(AutoBattleSettings, BrokenFileLeavesTheDefaults) {
    writeCacheFile("auto_battle_101.json", "{\"enabled\": tru");
    enterMap(nullptr);
    game->loadAutoBattleSettings();
    EXPECT_EQ(autoState().autoBattleSettings, defaultAutoBattleSettings());
    EXPECT_FALSE(autoState().autoBattleOn);
}

TEST_F(AutoBattleSettings, TheServerCopyWinsOverTheFileOncePerMapEntry) {
    writeCacheFile("auto_battle_101.json", R"({"playerSkillId": 5, "playerHpThreshold": 40})");
    enterMap(json{{"autoBattleConfig", {{"playerSkillId", 7}}}});
    game->loadAutoBattleSettings();
    EXPECT_EQ(autoState().autoBattleSettings["playerSkillId"], 7);
    EXPECT_EQ(autoState().autoBattleSettings["playerHpThreshold"], 40);  // the copy does not hold it
    EXPECT_EQ(fileSettings()["playerSkillId"], 7);
    EXPECT_TRUE(callsOf("saveAutoBattleConfig").empty());  // the service has a copy: no upload

    game->setAutoBattle(true, nullptr);
    const auto saved = callsOf("saveAutoBattleConfig");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][0], nullptr);
    EXPECT_EQ(saved[0][1]["playerSkillId"], 7);
    EXPECT_EQ(saved[0][1]["enabled"], true);
    EXPECT_EQ(fileSettings()["enabled"], true);
}

TEST_F(AutoBattleSettings, LocalSettingsAreUploadedWhenTheServiceHasNone) {
    writeCacheFile("auto_battle_101.json", R"({"playerSkillId": 5})");
    enterMap(json{{"autoBattleConfig", json::array()}});  // not an object: no copy
    game->loadAutoBattleSettings();
    const auto saved = callsOf("saveAutoBattleConfig");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][1]["playerSkillId"], 5);
}

TEST_F(AutoBattleSettings, WithoutInterfaceDataNothingReachesTheService) {
    enterMap(nullptr);
    game->setAutoBattle(true, "Auto combate ligado.");
    EXPECT_TRUE(autoState().autoBattleOn);
    EXPECT_EQ(game->hud->toastText, "Auto combate ligado.");
    EXPECT_TRUE(callsOf("saveAutoBattleConfig").empty());
    EXPECT_EQ(fileSettings()["enabled"], true);  // the file is still written
}

TEST_F(AutoBattleSettings, EachPetKeepsItsOwnValues) {
    // Values set before any pet was known become the first pet's.
    writeCacheFile("auto_battle_101.json", R"({"petSkillId": 9, "petMpThreshold": 20, "petHealId": 3})");
    enterMap(json::object());
    petList(1);
    game->autoBattleStep();
    json s = autoState().autoBattleSettings;
    EXPECT_EQ(s["petId"], 1);
    EXPECT_EQ(s["petSkillId"], 9);
    EXPECT_EQ(s["pets"]["1"], (json{{"petMpThreshold", 20}, {"petSkillId", 9}}));
    EXPECT_TRUE(autoState().combatWindowDirty);

    // A pet without an entry starts from the defaults of all thirteen keys;
    // healing the pet is not a per-pet value.
    petList(2);
    game->autoBattleStep();
    s = autoState().autoBattleSettings;
    EXPECT_EQ(s["petId"], 2);
    EXPECT_EQ(s["petSkillId"], 0);
    EXPECT_EQ(s["petMpThreshold"], 35);
    EXPECT_EQ(s["petHealId"], 3);
    EXPECT_EQ(s["pets"]["2"], json::object());

    petList(1);
    game->autoBattleStep();
    s = autoState().autoBattleSettings;
    EXPECT_EQ(s["petSkillId"], 9);
    EXPECT_EQ(s["petMpThreshold"], 20);
    EXPECT_EQ(fileSettings()["petId"], 1);
}

struct CommandCase {
    const char* what;
    const char* settings;
    json hpItem;
    json mpItem;
    int hp;
    int mp;
    bool defend;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

class AutoBattleCommand : public AutoBattleSettings, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AutoBattleCommand, RepeatsThePlayerValues) {
    writeCacheFile("auto_battle_101.json", GetParam().settings);
    enterMap(nullptr);
    game->loadAutoBattleSettings();
    const json command = game->autoBattleCommand();
    EXPECT_EQ(command["enabled"], true);
    EXPECT_EQ(command["autoBattle"], true);
    EXPECT_FALSE(command.contains("pets"));
    EXPECT_FALSE(command.contains("petId"));
    EXPECT_EQ(command["hpItemInstanceId"], GetParam().hpItem);
    EXPECT_EQ(command["mpItemInstanceId"], GetParam().mpItem);
    EXPECT_EQ(command["hpThreshold"], GetParam().hp);
    EXPECT_EQ(command["mpThreshold"], GetParam().mp);
    EXPECT_EQ(command["autoDefence"], GetParam().defend);
    EXPECT_EQ(command["playerSkillId"], 0);  // the other settings ride along
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoBattleCommand,
    ::testing::Values(CommandCase{"defaults", "{}", 0, 0, 50, 35, false},
                      CommandCase{"item heal", R"({"playerHealId": 44, "playerMpItemId": 45, "playerHpThreshold": 70})",
                                  44, 45, 70, 35, false},
                      CommandCase{"skill heal", R"({"playerHealId": 44, "playerHealKind": "skill"})", 0, 0, 50, 35, false},
                      CommandCase{"defends", R"({"playerAutoDefence": true, "playerMpThreshold": 10})", 0, 0, 50, 10,
                                  true},
                      // A threshold of the wrong type reads as its default.
                      CommandCase{"text threshold", R"({"playerHpThreshold": "80"})", 0, 0, 50, 35, false}));

}  // namespace
}  // namespace qz::test
