// The real program, headless at the interface's design size, against the
// fake service: the hotbar's drag hook (QZ_HB_DRAG), which feeds the hotbar's
// pointer function directly, mirrored with "setShortcut" (the drags of the
// real mouse are tests/battle/skillsui/SkillsDragEndToEndTest.cpp), the
// auto-combat window opened and its defence checkbox clicked with the mouse
// through the event queue (the setting kept in the character's file and on
// the service), and the player menu's block sent for another player on the
// map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class CombatuiEndToEndTest : public LeanEndToEndTest<> {
protected:
    void run(const std::vector<std::string>& hooks) {
        std::vector<std::string> env = {"QZ_WINDOW=1280x720"};
        env.insert(env.end(), hooks.begin(), hooks.end());
        ASSERT_TRUE(start(env)) << client.error();
    }
    // The calls of `method` the service logged, as their argument arrays.
    std::vector<json> calls(const char* op, const std::string& method) {
        std::vector<json> out;
        const json l = json::parse(service.control(std::string(R"({"op": ")") + op + "\"}"), nullptr, false);
        if (l.is_object() && l["log"].is_array())
            for (const json& e : l["log"])
                if (e.value("method", "") == method) out.push_back(e.value("args", json()));
        return out;
    }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
};

// The hook's press, moves and release go to the hotbar's pointer function.
TEST_F(CombatuiEndToEndTest, TheHotbarDragHookMirrorsItsMoveOnTheService) {
    run({"QZ_HB_DRAG=0,4"});
    ASSERT_TRUE(client.waitUntil([&] { return calls("combatui-log", "setShortcut").size() >= 2; }, 180)) << log();
    EXPECT_EQ(calls("combatui-log", "setShortcut"),
              (std::vector<json>{json{nullptr, {{"slot", 5}, {"type", "skill"}, {"id", 7}}},
                                 json{nullptr, {{"slot", 1}, {"clear", true}}}}));
    EXPECT_TRUE(logHas("HB antes: 0=7 4=0")) << log();
    EXPECT_TRUE(logHas("HB depois: 0=0 4=7")) << log();
}

TEST_F(CombatuiEndToEndTest, TheDefenceCheckboxClickedIsKeptInTheFileAndOnTheService) {
    // The window's boxes in markup order: the character's column, its
    // defence checkbox, the pet's column, its checkbox.
    run({"QZ_OPEN_SEQ=combat,mclick:combat:.box^1"});
    ASSERT_TRUE(client.waitUntil([&] { return !calls("bcmd-log", "saveAutoBattleConfig").empty(); }, 180)) << log();
    const std::vector<json> saved = calls("bcmd-log", "saveAutoBattleConfig");
    EXPECT_EQ(saved.back()[1]["playerAutoDefence"], true);
    bool inFile = false;
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("auto_battle_", 0) != 0) continue;
        inFile = jsonBool(jsonParse(readFile(entry.path())), "playerAutoDefence", false);
    }
    EXPECT_TRUE(inFile);
}

TEST_F(CombatuiEndToEndTest, TheMenuOnAnotherPlayerBlocksThem) {
    run({"QZ_ACTOR_TEST=block", "QZ_ACTOR_CID=555"});
    ASSERT_TRUE(client.waitUntil([&] { return !calls("combatui-log", "blackList").empty(); }, 180)) << log();
    EXPECT_EQ(calls("combatui-log", "blackList"), (std::vector<json>{json{nullptr, 555}}));
    EXPECT_EQ(calls("combatui-log", "createChatPanel"), (std::vector<json>{json{nullptr, 555}}));
    EXPECT_TRUE(logHas("MENU acao block")) << log();
}

}  // namespace
}  // namespace qz::test
