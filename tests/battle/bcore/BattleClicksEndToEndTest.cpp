// The real program at both window sizes in the service's fight, its mouse
// driven through the event queue as a hand drives it: whenever the screen
// asks for a target (after Atacar, after a skill chosen through Magia, at the
// pet's own prompt) a click on an opponent's figure is taken, the next
// scripted click coming 0.8 s of game time after the one before. The clicks
// are paced by frames, as a hand waits to see the pointer over its target:
// a client that draws few frames a second, as a loaded machine's does, still
// has its clicks taken before the turn's automatic defence.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct ClickRow {
    const char* name;
    const char* clicks;   // the QZ_BATTLE_DO "ui:" list
    int playerAction;     // the player's command of the first round
    long long playerSkill;
};

class BattleClicksEndToEndTest
    : public LeanEndToEndTest<::testing::TestWithParam<std::tuple<const char*, ClickRow>>> {
protected:
    // Starts the fight with the row's clicks and checks the first round's
    // commands the service received.
    // `fought` runs once the fight has started, before its commands are read.
    void clicksTaken(const char* size, const ClickRow& row, std::vector<std::string> extra = {},
                     const std::function<void()>& fought = {}) {
        extra.insert(extra.end(),
                     {std::string("QZ_WINDOW=") + size, "QZ_BATTLE_LOG=1", std::string("QZ_BATTLE_DO=ui:") + row.clicks});
        ASSERT_TRUE(start(extra)) << client.error();
        ASSERT_TRUE(client.waitUntil(
            [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
            << log();
        if (fought) fought();
        if (HasFatalFailure()) return;
        const auto commands = [&] { return json::parse(service.control(R"({"op": "battle-log"})"))["commands"]; };
        ASSERT_TRUE(client.waitUntil([&] { return !commands().empty(); }, 120)) << log();
        const json first = commands()[0];
        EXPECT_EQ(first["accepted"], true) << first.dump();
        ASSERT_EQ(first["list"].size(), 2u) << first.dump() << log();
        // The player's command on the clicked opponent, then the pet's attack
        // on it, picked at the pet's prompt by a click on the figure alone.
        EXPECT_EQ(first["list"][0]["action"], row.playerAction) << first.dump();
        EXPECT_EQ(first["list"][0]["id"], row.playerSkill) << first.dump();
        EXPECT_EQ(first["list"][0]["tid"], 0) << first.dump();
        EXPECT_EQ(first["list"][1]["action"], -10) << first.dump();
        EXPECT_EQ(first["list"][1]["tid"], 0) << first.dump();
        EXPECT_EQ(log().find(": nada para clicar"), std::string::npos) << log();
    }
};

TEST_P(BattleClicksEndToEndTest, AClickOnAnOpponentsFigureIsTakenWheneverATargetIsAskedFor) {
    const auto& [size, row] = GetParam();
    clicksTaken(size, row);
}

// Three frames a second: each frame a whole game second of the fourfold
// clock (a frame's time is held to a quarter of a wall second), so that the
// four clicks of Magia, six frames each, and the gaps between them take
// longer than the turn's 25 game seconds.
class BattleClicksOnFewFramesTest : public BattleClicksEndToEndTest {};

TEST_P(BattleClicksOnFewFramesTest, TheClicksAreTakenBeforeTheTurnEnds) {
    const auto& [size, row] = GetParam();
    clicksTaken(size, row, {"QZ_FPS_CAP=3"});
}

// At three frames a second a game second passes each frame, so that the
// skills window's answer, held by the service over a dozen frames, comes
// many more game seconds after Magia than a click step waits in game time:
// the step waits frames as well, and clicks the window's level button once
// the answer has drawn it.
TEST_P(BattleClicksOnFewFramesTest, AClickStepWaitsFramesForAButtonPastItsGameSeconds) {
    const auto& [size, row] = GetParam();
    ASSERT_EQ(json::parse(service.control(R"({"op": "game-rpc-hold", "method": "showSkill"})"))["ok"], true);
    clicksTaken(size, row, {"QZ_FPS_CAP=3"}, [&] {
        const auto asked = [&] {
            const json calls = json::parse(service.control(R"({"op": "skills-log"})"))["calls"];
            for (const json& c : calls)
                if (c.value("method", "") == "showSkill") return true;
            return false;
        };
        ASSERT_TRUE(client.waitUntil(asked, 120)) << log();
        // Four wall seconds: a dozen frames of a game second each, fewer on a
        // loaded machine; the step would have given up on its game seconds
        // by then (and says so), well before its frames are spent.
        const auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - since < std::chrono::seconds(4) &&
               log().find(": nada para clicar") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        service.control(R"({"op": "game-rpc-hold", "method": "showSkill", "hold": false})");
    });
}

const ClickRow kRows[] = {
    // Atacar pressed, the figure clicked, then the figure at the pet's prompt.
    {"Atacar", "btn:b-attack,click,click", -10, 0},
    // Magia opens the skills window; its first level button picks the skill.
    {"Magia", "btn:b-skill,skill,click,click", -50, 4101},
};

INSTANTIATE_TEST_SUITE_P(Windows, BattleClicksEndToEndTest,
                         ::testing::Combine(::testing::Values("1280x720", "800x600"), ::testing::ValuesIn(kRows)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) == "800x600"
                                        ? std::string("w800_600_") + std::get<1>(info.param).name
                                        : std::string("w1280_720_") + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Slow, BattleClicksOnFewFramesTest,
                         ::testing::Values(std::make_tuple("1280x720", kRows[1])),
                         [](const auto&) { return std::string("w1280_720_Magia"); });

}  // namespace
}  // namespace qz::test
