// The maze's shared helpers as tables, then its chest window in a game
// signed in to the fake service: the data it asks for and draws, the tiers,
// the free and paid upgrades with their messages, the buttons that grey out
// and the entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/WorldResetHooks.h"
#include "panels/minigames/Enigma.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(MazeHelpers, RepliesAndPushArgumentsAreUnwrapped) {
    const std::pair<json, json> replies[] = {
        {json{{"_result", json::array({true})}}, json(true)},
        {json{{"_result", {{"actNum", 3}}}}, json{{"actNum", 3}}},
        {json::array({5}), json(5)},
        {json::array({1, 2}), json::array({1, 2})},
        {json{{"actNum", 1}}, json{{"actNum", 1}}},
        {json(nullptr), json(nullptr)},
    };
    for (const auto& [in, out] : replies) EXPECT_EQ(maze::unwrapReply(in), out) << in.dump();
    const std::pair<json, json> pushes[] = {
        {json::array({1, {{"a", 1}}}), json{{"a", 1}}},
        {json::array({1, 2}), json::object()},
        {json(nullptr), json::object()},
        {json(7), json::object()},
        {json{{"b", 2}}, json{{"b", 2}}},
    };
    for (const auto& [in, out] : pushes) EXPECT_EQ(maze::firstObjectArg(in), out) << in.dump();
}

TEST(MazeHelpers, ButtonsAndInnerBoxes) {
    EXPECT_EQ(maze::mazeButton(1, 2, 30, "A<b>", "go", "x\"y", true, true, 20),
              "<button class=\"bbtn off\" data-act=\"go\" data-id=\"x&quot;y\" style=\"left:1.00dp; top:2.00dp; "
              "width:30.00dp; height:20.00dp;\">A&lt;b&gt;</button>");
    EXPECT_NE(maze::mazeButton(0, 0, 1, "B", "b", "", false, false, 1).find("class=\"rbtn\""), std::string::npos);
    EXPECT_EQ(maze::innerBox(1, 1, 10, 10), "left:15.00dp; top:13.00dp; width:10.00dp; height:10.00dp;");
}

class ChestTest : public SignedInPanelTest<ChestPanel> {
protected:
    ChestTest() : SignedInPanelTest("enigma") {}
    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
        // The maze's state outlives a game in this process, as it outlives
        // the windows; leaving the world clears it, as here.
        runWorldResetHooks();
    }
    void setData(const json& pre, const json& fails = json::array()) {
        service.control(json{{"op", "maze-set"}, {"preData", pre}, {"fails", fails}}.dump());
    }
    ChestPanel& openChest() { return openPanel("getMazePreData"); }
    bool buttonOff(const char* act) {
        const std::string m = dyn();
        const std::size_t at = m.find(std::string("data-act=\"") + act + "\"");
        if (at == std::string::npos) return false;
        const std::size_t start = m.rfind("<button", at);
        return m.substr(start, at - start).find(" off\"") != std::string::npos;
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(ChestTest, OpeningAsksForTheChestAndDrawsItsTiers) {
    game->openSysPanel("enigma");
    ChestPanel& p = *panel();
    // Before the answer: the loading line, and no button greyed for lack
    // of entries.
    EXPECT_TRUE(p.loading);
    const std::string waiting = p.body();
    EXPECT_NE(waiting.find("Carregando..."), std::string::npos) << waiting;
    EXPECT_EQ(waiting.find(" off\""), std::string::npos) << waiting;
    settle("getMazePreData");
    EXPECT_FALSE(p.loading);
    EXPECT_EQ(calls("getMazePreData"), std::vector<json>({json::array({nullptr})}));
    const std::string m = dyn();
    EXPECT_FALSE(shows("Carregando..."));
    EXPECT_NE(m.find("color:#7fff00;\">[Cofre do tesouro verde]</span>"), std::string::npos) << m;
    EXPECT_EQ(count(m, "web/mz-chest2.png"), 1);
    EXPECT_EQ(count(m, "web/mz-chest6.png"), 4);
    // The tips: experience of each tier, its bound gold only when above 0.
    EXPECT_NE(m.find("Cofre do tesouro branco: XP 100.000 (0,5% do seu nível). Poção"), std::string::npos) << m;
    EXPECT_NE(m.find("Cofre do tesouro azul: XP 900.000 (1,25% do seu nível), Ouro vinculado 500. Poção"),
              std::string::npos);
    EXPECT_TRUE(shows("1. A partir do nível 10, cada personagem"));
    EXPECT_TRUE(shows(">1 vezes<"));
    // One free upgrade left: no price line.
    EXPECT_FALSE(shows("ouro por atualização"));
    EXPECT_FALSE(buttonOff("enter"));
    EXPECT_FALSE(buttonOff("refresh"));
}

TEST_F(ChestTest, TheTierIsTheWholeLevelHeldToOneToFive) {
    struct Row {
        json level;
        int tier;
    };
    const Row rows[] = {{0, 1}, {-3, 1}, {7, 5}, {3.9, 3}, {"4", 4}, {nullptr, 1}, {5, 5}};
    for (const Row& r : rows) {
        setData({{"level", r.level}});
        ChestPanel& p = openChest();
        frame(0);
        EXPECT_EQ(p.chestLevel(), r.tier) << r.level.dump();
        EXPECT_EQ(count(dyn(), "web/mz-chest" + std::to_string(r.tier) + ".png"), 1) << r.level.dump();
    }
}

TEST_F(ChestTest, UpgradesAreFreeThenPaidAndReportTheirOutcome) {
    setEnv("QZ_MODAL_AUTO", "1");
    setData({{"level", 2}, {"refreshNumFree", 1}}, json::array({2}));
    ChestPanel& p = openChest();
    // The free upgrade goes at once and succeeds.
    act("refresh");
    settle("refreshMaze");
    EXPECT_EQ(p.chestLevel(), 3);
    EXPECT_EQ(toast(), "Atualizado com sucesso");
    EXPECT_TRUE(shows("Custa <span style=\"position:static; display:inline; color:#7fff00;\">5</span> ouro"));
    // No free one left: the gold question, answered yes, then the service's
    // failed upgrade.
    act("refresh");
    settle("refreshMaze");
    EXPECT_EQ(p.chestLevel(), 3);
    EXPECT_EQ(toast(), "Atualizar falhou");
    EXPECT_EQ(calls("refreshMaze").size(), 2u);
    // At the top tier the upgrade only says so.
    setData({{"level", 5}});
    openChest();
    act("refresh");
    EXPECT_EQ(toast(), "O cofre já está no nível mais alto: não precisa atualizar.");
    EXPECT_EQ(calls("refreshMaze").size(), 2u);
    EXPECT_FALSE(shows("ouro por atualização"));
}

TEST_F(ChestTest, ButtonsGreyOutWithoutEntriesOrLevelButStillSend) {
    setData({{"enterNumRemain", 0}});
    openChest();
    frame(0);
    EXPECT_TRUE(buttonOff("enter"));
    EXPECT_TRUE(buttonOff("refresh"));
    setData({{"enterNumRemain", 1}, {"requiredLevel", 999}});
    openChest();
    frame(0);
    EXPECT_TRUE(buttonOff("enter"));
    EXPECT_FALSE(buttonOff("refresh"));
    EXPECT_TRUE(shows("Precisa do nível 999 para entrar"));
    // A greyed button still sends: the service decides.
    act("enter");
    settle("enterMaze");
    EXPECT_EQ(calls("enterMaze"), std::vector<json>({json::array({nullptr})}));
    // The shared state stays through a close and a reopening: drawn at once.
    act("close");
    EXPECT_FALSE(panel()->open);
    game->openSysPanel("enigma");
    frame(0);
    EXPECT_FALSE(panel()->loading);
    EXPECT_TRUE(shows("Precisa do nível 999 para entrar"));
}

TEST_F(ChestTest, HostileChestDataIsReadWithDefaults) {
    ChestPanel& p = openChest();
    const json replies[] = {
        json{{"preData", {{"level", "x"}, {"tierExp", 5}, {"tierGoldBind", json::array({1})}, {"cost", "y"}}}},
        json{{"preData", nullptr}},
        json::array({json{{"preData", {{"level", 1e300}, {"enterNumRemain", -1}}}}}),
        json("nada"),
    };
    for (const json& r : replies) {
        result("getMazePreData", true, r);
        EXPECT_GE(p.chestLevel(), 1) << r.dump();
        EXPECT_LE(p.chestLevel(), 5) << r.dump();
        EXPECT_FALSE(dyn().empty());
    }
    EXPECT_EQ(p.chestLevel(), 5);
    EXPECT_TRUE(buttonOff("enter"));
}

}  // namespace
}  // namespace qz::test
