// The maze's run window in a game signed in to the fake service: the step
// rule as a table, the steps and purchases it sends, the replies and pushes
// that change the shared run state and name the next window, the HUD side
// bar it hides while the run lasts, the push log and the board it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/WorldResetHooks.h"
#include "panels/minigames/Enigma.h"
#include "rml/core/ElementDocument.h"
#include "tests/game/MapPanelsFixture.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(MazeStep, TheNextRoomInTheRowOrTheOneBelowAtItsEnd) {
    const std::pair<int, int> rows[] = {
        {0, 1}, {4, 5}, {5, 11}, {11, 17}, {47, 53}, {52, 53}, {53, -1}, {-1, -1}, {54, -1}, {1000, -1},
    };
    for (const auto& [cur, next] : rows) EXPECT_EQ(maze::stepTarget(cur), next) << cur;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class RunTest : public SignedInPanelTest<RunPanel> {
protected:
    RunTest() : SignedInPanelTest("enigma-run") {}
    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
        runWorldResetHooks();
    }
    // The run window opened on the service's answer `run` (its own state
    // when null).
    RunPanel& openRun(const json& run = nullptr) {
        if (!run.is_null()) answerNext("getMazeData", run);
        return openPanel("getMazeData");
    }
    std::string sideBar() {
        Rml::Element* e = game->hudDoc ? game->hudDoc->GetElementById("b-side") : nullptr;
        return e ? e->GetLocalProperty("visibility") : std::string("<sem elemento>");
    }
    bool opened(const char* key) { return panelIsOpen(*game, key); }
};

TEST_F(RunTest, AStepSendsTheNextRoomAndTheBoardFollowsTheReply) {
    struct Row {
        json run;
        json sent;  // the index sent, null for nothing
    };
    const Row rows[] = {
        {{{"actNum", 5}, {"currentIndex", 4}}, 5},
        {{{"actNum", 5}, {"currentIndex", 5}}, 11},
        {{{"actNum", 5}, {"currentIndex", 47.9}}, 53},
        {{{"actNum", 5}, {"currentIndex", 53}}, nullptr},
        {{{"actNum", 5}}, 1},
        {{{"actNum", 5}, {"currentIndex", -1}}, nullptr},
        {{{"actNum", 5}, {"currentIndex", "x"}}, 1},
        {{{"actNum", 5}, {"currentIndex", 1e300}}, nullptr},
    };
    std::size_t sends = 0;
    for (const Row& r : rows) {
        openRun(r.run);
        act("step");
        if (!r.sent.is_null()) {
            settle("mazeMove");
            ++sends;
        }
        const std::vector<json> c = calls("mazeMove");
        ASSERT_EQ(c.size(), sends) << r.run.dump();
        if (!r.sent.is_null()) EXPECT_EQ(c.back(), json::array({nullptr, {{"index", r.sent}}})) << r.run.dump();
        EXPECT_EQ(toast(), "") << r.run.dump();
    }
    // The service's own run: a step moves the player and the board marks
    // the room left as seen and the new one as the player's.
    service.control(R"({"op": "minigames-reset"})");
    openRun();
    EXPECT_EQ(count(dyn(), "web/mz-start-cur.png"), 1);
    act("step");
    settle("mazeMove");
    EXPECT_EQ(maze::shared().runData.value("currentIndex", -1), 1);
    const std::string m = dyn();
    EXPECT_EQ(count(m, "web/mz-start-seen.png"), 1) << m;
    EXPECT_EQ(count(m, "web/mz-cell-cur.png"), 1) << m;
    EXPECT_NE(m.find("Ações restantes 29"), std::string::npos) << m;
}

TEST_F(RunTest, PurchasesAskFirstAndTheirRepliesReplaceTheRun) {
    setEnv("QZ_MODAL_AUTO", "0");
    openRun();
    act("addskip");
    act("addrec");
    act("quit");
    wait(0.5);
    EXPECT_TRUE(calls("mazeBuySkipNum").empty());
    EXPECT_TRUE(calls("mazeBuyRecoverNum").empty());
    EXPECT_TRUE(calls("mazeLeave").empty());
    setEnv("QZ_MODAL_AUTO", "1");
    act("addskip");
    settle("mazeBuySkipNum");
    act("addrec");
    settle("mazeBuyRecoverNum");
    EXPECT_EQ(calls("mazeBuySkipNum"), std::vector<json>({json::array({nullptr})}));
    EXPECT_EQ(calls("mazeBuyRecoverNum"), std::vector<json>({json::array({nullptr})}));
    EXPECT_TRUE(shows("Saltos restantes 2"));
    EXPECT_TRUE(shows("Recuperações restantes 2"));
    act("unstuck");
    EXPECT_EQ(toast(), "Você não está preso: escolha uma casa vizinha no mapa pequeno.");
    // Leaving: the service's "leaveMaze" closes the run and brings back the
    // chest, and the side bar with it.
    EXPECT_EQ(sideBar(), "hidden");
    act("quit");
    ASSERT_TRUE(pumpUntil([&] { return !panel()->open; }));
    EXPECT_EQ(calls("mazeLeave"), std::vector<json>({json::array({nullptr})}));
    EXPECT_TRUE(opened("enigma"));
    EXPECT_EQ(maze::shared().runData, json::object());
    EXPECT_EQ(sideBar(), "visible");
}

TEST_F(RunTest, RepliesWithoutARunStateChangeNothing) {
    RunPanel& p = openRun({{"actNum", 7}, {"currentIndex", 8}});
    const json before = maze::shared().runData;
    const int gen = maze::shared().gen;
    const std::pair<bool, json> replies[] = {
        {true, json{{"skipNum", 3}}}, {false, json{{"actNum", 1}}}, {true, json("nada")},
        {true, json::array({1, 2})},  {true, nullptr},
    };
    for (const auto& [ok, r] : replies)
        for (const char* m : {"getMazeData", "mazeMove", "mazeBuySkipNum", "mazeBuyRecoverNum"}) {
            p.rpc(m, ok, r);
            EXPECT_EQ(maze::shared().runData, before) << m << " " << r.dump();
        }
    EXPECT_EQ(maze::shared().gen, gen);
    // A wrapped one is the run; a method of another window is not.
    p.rpc("mazeMove", true, json{{"_result", json::array({{{"actNum", 2}}})}});
    EXPECT_EQ(maze::shared().runData, json({{"actNum", 2}}));
    p.rpc("getMazePreData", true, json{{"actNum", 9}});
    EXPECT_EQ(maze::shared().runData, json({{"actNum", 2}}));
    EXPECT_EQ(maze::shared().gen, gen + 1);
}

TEST_F(RunTest, PushesUpdateTheRunAndShowTheWindowsTheyName) {
    RunPanel& p = openRun();
    p.open = false;
    // Without "actNum" the run stays and the window stays closed.
    push("updateMazeInfoData", json::array({{{"skipNum", 9}}}));
    EXPECT_FALSE(p.open);
    push("updateMazeInfoData", json::array({{{"actNum", 3}, {"currentIndex", 12}}}));
    EXPECT_TRUE(p.open);
    EXPECT_EQ(maze::shared().runData, json({{"actNum", 3}, {"currentIndex", 12}}));
    EXPECT_TRUE(shows("Ações restantes 3"));

    struct Row {
        const char* name;
        json args;
        int discType;
    };
    const Row rows[] = {
        {"showMazeDiscPanel", json::array({{{"type", 0}}}), 0},
        {"showMazeDiscPanel", json::array({{{"type", 2.7}}}), 2},
        {"showMazeDiscPanel", json::array({{{"type", "x"}}}), 0},
        {"showMaze", json::array(), 0},
        {"showMazeSomethingElse", json(5), 0},
    };
    for (const Row& r : rows) {
        p.open = false;
        const int gen = maze::shared().gen;
        push(r.name, r.args);
        EXPECT_TRUE(p.open) << r.name;
        EXPECT_EQ(maze::shared().discType, r.discType) << r.args.dump();
        EXPECT_EQ(maze::shared().runData.value("actNum", 0), 3) << r.name;
        EXPECT_LE(maze::shared().gen - gen, 1) << r.name;
    }
    push("showMazeQuestionPanel", json::array({{{"q", "Qual?"}}}));
    EXPECT_EQ(maze::shared().quizData, json({{"q", "Qual?"}}));
    push("showMazeLotteryPanel", json{{"drop", {{"a", 1}, {"b", 2}}}});
    EXPECT_EQ(maze::lotDropCount(), 2);
    // The push empties the offer; the shop it opens asks for the next one,
    // refused here so that the emptied offer stays.
    script("getMazeShopItem", {{"ok", false}, {"error", "fora"}, {"times", 1}});
    push("showMazeShopPanel", json::array({{{"items", json::array({1, 2})}}}));
    EXPECT_EQ(maze::shared().shopData, json::object());
    // Buffs: the list (or an empty one) kept in the run.
    push("upMazeBuff", json::array({{{"mazeBuff", json::array({{{"id", 4}}})}}}));
    EXPECT_EQ(maze::shared().runData["mazeBuff"], json::array({{{"id", 4}}}));
    push("upMazeBuff", json("x"));
    EXPECT_EQ(maze::shared().runData["mazeBuff"], json::array());
    // Names that are not the maze's change nothing.
    const json run = maze::shared().runData;
    p.open = false;
    push("onMazeLeave", json::array({{{"actNum", 1}}}));
    push("updateMazeInfo", json::array({{{"actNum", 1}}}));
    EXPECT_FALSE(p.open);
    EXPECT_EQ(maze::shared().runData, run);
}

TEST_F(RunTest, TheLogPrintsMazePushesCutAt200Bytes) {
    setEnv("QZ_ENIGMA_LOG", "1");
    openRun();
    const std::string longName(300, 'a');
    ::testing::internal::CaptureStderr();
    push("upMazeBuff", json::array({{{"n", longName}}}));
    push("onSystemSay", json::array({"olá"}));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string text = json::array({{{"n", longName}}}).dump().substr(0, 200);
    EXPECT_NE(err.find("[enigma] evento upMazeBuff " + text + "\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("onSystemSay"), std::string::npos) << err;
}

TEST_F(RunTest, TheBoardAndColumnAsTheRunHasThem) {
    json buffs = json::array();
    for (int i = 0; i < 6; ++i) buffs.push_back({{"icon", i == 1 ? "" : "img/b.png"}, {"name", "E" + std::to_string(i)}});
    openRun({{"actNum", 4}, {"currentIndex", 53}, {"0", 1}, {"53", 1}, {"7", 1}, {"mazeBuffInfo", buffs}});
    std::string m = dyn();
    EXPECT_EQ(count(m, "class=\"tipz\""), 4) << m;
    EXPECT_EQ(count(m, "src=\"img/b.png\""), 3) << m;
    EXPECT_NE(m.find(">E3<"), std::string::npos);
    EXPECT_EQ(m.find(">E4<"), std::string::npos);
    EXPECT_EQ(count(m, "mz-cell-cur"), 0) << m;
    EXPECT_EQ(count(m, "web/mz-end.png"), 1);
    EXPECT_EQ(count(m, "web/mz-start-seen.png"), 1);
    EXPECT_EQ(count(m, "web/mz-cell-seen.png"), 1);
    EXPECT_EQ(count(m, "web/mz-cell.png"), 51);
    EXPECT_NE(m.find("<img src=\"web/mz-cell.png\" style=\"left:24.00dp; top:244.00dp; width:29.00dp;"),
              std::string::npos);
    EXPECT_NE(m.find("<img src=\"web/mz-end.png\" style=\"left:169.00dp; top:447.00dp;"), std::string::npos);
    // No effect list: no effect zones.
    openRun({{"actNum", 4}, {"mazeBuffInfo", {{"icon", "x"}}}});
    EXPECT_EQ(count(dyn(), "class=\"tipz\""), 0);
    // Folded: only the tab.
    act("hide");
    EXPECT_EQ(panel()->body(), "<button class=\"hidebtn\" data-act=\"hide\" style=\"left:0.00dp; top:240.00dp; "
                               "width:12.00dp; height:25.00dp;\">&lt;</button>");
    EXPECT_FALSE(shows("Mapa pequeno"));
    act("hide");
    EXPECT_TRUE(shows("Mapa pequeno"));
}

}  // namespace
}  // namespace qz::test
