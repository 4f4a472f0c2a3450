// The test hooks read right after entering the map, the timed ones fired by
// the frame, and the window state a new character starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

constexpr const char* kHookNames[] = {
    "QZ_DUMP_INV",  "QZ_DUMP_EQ",  "QZ_CHAR_SEL",  "QZ_CHAR_DO",   "QZ_FAKE_DRESS", "QZ_FAKE_MOUNT",
    "QZ_PET_OPEN",  "QZ_PET_DO",   "QZ_NPCSHOP_OPEN", "QZ_MARKET_OPEN", "QZ_MARKET_DO", "QZ_CHAR_OPEN",
    "QZ_CHAR_ACT",  "QZ_STAR_SEL", "QZ_BAG_OPEN",  "QZ_BAG_TEST",  "QZ_CHAT_OPEN",  "QZ_CHAT_FILL",
    "QZ_CHAT_SIZE", "QZ_CFG_OPEN", "QZ_CFG_TAB",   "QZ_HUD_TEST",  "QZ_HUD_EDIT"};

class EnterHooksTest : public GameTest {
protected:
    void SetUp() override {
        for (const char* name : kHookNames) unsetenv(name);
        qz::reloadTestHooksForTest();
        GameTest::SetUp();
    }
    void enter() { game->handleEvent({"qz:entered", json::object()}); }
    // Runs whole frames until the game clock reaches the time.
    void runUntil(double time) {
        while (game->gameTime < time) game->update(std::min(0.25, time - game->gameTime + 1e-9));
    }
};

struct HookCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    std::function<void(const Game&)> check;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

const HudLayoutItem& editedItem(const Game& g, int index) {
    return g.hud->hudEditLayouts.at(static_cast<std::size_t>(g.hud->hudEditIndex)).items[static_cast<std::size_t>(index)];
}

const HookCase kHookCases[] = {
    {"CharSelSelectsTheItemInModeThree", {{"QZ_CHAR_SEL", "4711"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterOpen);
         EXPECT_EQ(g.charSelectedItem, 4711);
         EXPECT_EQ(g.charMode, 3);
         EXPECT_EQ(g.charSubMode, 0);
     }},
    {"CharSelNotANumberSelectsNothing", {{"QZ_CHAR_SEL", "abc"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterOpen);
         EXPECT_EQ(g.charSelectedItem, 0);
     }},
    {"CharDoIsTheScriptOfSubModeTwo", {{"QZ_CHAR_DO", "equip:12"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterOpen);
         EXPECT_EQ(g.charMode, 3);
         EXPECT_EQ(g.charSubMode, 2);
         EXPECT_EQ(g.charScript, "equip:12");
     }},
    {"CharOpenDetailRunsTheDetailAction", {{"QZ_CHAR_OPEN", "detail"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterOpen);
         EXPECT_TRUE(g.charDetailOpen);
         EXPECT_EQ(g.charTab, 0);
     }},
    {"CharOpenAc", {{"QZ_CHAR_OPEN", "ac"}}, [](const Game& g) { EXPECT_EQ(g.charTab, 1); }},
    {"CharOpenStar", {{"QZ_CHAR_OPEN", "star"}}, [](const Game& g) { EXPECT_EQ(g.charTab, 2); }},
    {"CharOpenAtri", {{"QZ_CHAR_OPEN", "atri"}}, [](const Game& g) { EXPECT_EQ(g.charTab, 3); }},
    {"CharOpenMount", {{"QZ_CHAR_OPEN", "mount"}}, [](const Game& g) { EXPECT_EQ(g.charTab, 4); }},
    {"CharOpenWithActAndHighStar", {{"QZ_CHAR_OPEN", "1"}, {"QZ_CHAR_ACT", "wear"}, {"QZ_STAR_SEL", "40"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterOpen);
         EXPECT_FALSE(g.charDetailOpen);
         EXPECT_EQ(g.charTab, 0);
         EXPECT_EQ(g.charScript, "act:wear");
         EXPECT_EQ(g.starSel, 12);
     }},
    {"StarSelBelowOneIsOne", {{"QZ_CHAR_OPEN", "1"}, {"QZ_STAR_SEL", "-4"}},
     [](const Game& g) { EXPECT_EQ(g.starSel, 1); }},
    {"ActAndStarNeedTheCharacterHook", {{"QZ_CHAR_ACT", "wear"}, {"QZ_STAR_SEL", "5"}},
     [](const Game& g) {
         EXPECT_FALSE(g.characterOpen);
         EXPECT_EQ(g.charScript, "");
         EXPECT_EQ(g.starSel, 0);
     }},
    {"NpcShopWithTitle", {{"QZ_NPCSHOP_OPEN", "12:Armas e Escudos"}},
     [](const Game& g) {
         EXPECT_TRUE(g.npcShopOpen);
         EXPECT_EQ(g.npcShopId, 12);
         EXPECT_EQ(g.npcShopTitle, "Armas e Escudos");
         EXPECT_TRUE(g.bagOpen);  // the shop sells from the bag
         EXPECT_TRUE(g.npcDialogSuppressed);
     }},
    {"NpcShopDefaultTitle", {{"QZ_NPCSHOP_OPEN", "7"}},
     [](const Game& g) {
         EXPECT_EQ(g.npcShopId, 7);
         EXPECT_EQ(g.npcShopTitle, "Loja de teste");
     }},
    {"NpcShopWithoutAnIdStaysClosed", {{"QZ_NPCSHOP_OPEN", "loja:Armas"}},
     [](const Game& g) {
         EXPECT_FALSE(g.npcShopOpen);
         EXPECT_FALSE(g.bagOpen);
     }},
    {"MarketOpenWithoutScript", {{"QZ_MARKET_OPEN", "1"}},
     [](const Game& g) {
         EXPECT_TRUE(g.marketOpen);
         EXPECT_EQ(g.marketScript, "");
         EXPECT_LT(g.marketScriptAt, 0.0);
     }},
    {"MarketScriptNeedsTheMarketHook", {{"QZ_MARKET_DO", "buy:3"}},
     [](const Game& g) {
         EXPECT_FALSE(g.marketOpen);
         EXPECT_EQ(g.marketScript, "");
         EXPECT_LT(g.marketScriptAt, 0.0);
     }},
    {"BagOpenSelectsTheItem", {{"QZ_BAG_OPEN", "55"}},
     [](const Game& g) {
         EXPECT_TRUE(g.bagOpen);
         EXPECT_EQ(g.bagSelected, 55);
         EXPECT_FALSE(g.bagPromptOpen);
         EXPECT_EQ(g.bagMenuItem, 0);
     }},
    {"BagMenu", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "menu"}},
     [](const Game& g) {
         EXPECT_EQ(g.bagSelected, 0);
         EXPECT_EQ(g.bagMenuItem, 55);
         EXPECT_FLOAT_EQ(g.bagMenuX, 900.0f);
         EXPECT_FLOAT_EQ(g.bagMenuY, 400.0f);
         EXPECT_FALSE(g.bagPromptOpen);
     }},
    {"BagPassPrompt", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "pass"}},
     [](const Game& g) {
         EXPECT_TRUE(g.bagPromptOpen);
         EXPECT_EQ(g.bagPromptKind, 3);
         EXPECT_EQ(g.bagPromptItem, 55);
     }},
    {"BagPetBuyPrompt", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "petbuy"}},
     [](const Game& g) {
         EXPECT_TRUE(g.bagPromptOpen);
         EXPECT_EQ(g.bagPromptKind, 5);
     }},
    {"BagAmountPrompt", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "split"}},
     [](const Game& g) {
         EXPECT_EQ(g.bagSelected, 0);
         EXPECT_TRUE(g.bagPromptOpen);
         EXPECT_EQ(g.bagPromptKind, 2);
         EXPECT_EQ(g.bagPromptItem, 55);
         EXPECT_EQ(g.bagPromptAmount, 999);
         EXPECT_EQ(g.bagPromptMax, 1998);
     }},
    {"BagTestNeedsTheBagHook", {{"QZ_BAG_TEST", "menu"}},
     [](const Game& g) {
         EXPECT_FALSE(g.bagOpen);
         EXPECT_EQ(g.bagMenuItem, 0);
     }},
    {"ConfigOpen", {{"QZ_CFG_OPEN", "1"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->configOpen);
         EXPECT_TRUE(g.hud->configDirty);
         EXPECT_EQ(g.hud->configTab, 0);
     }},
    {"ConfigTabAboveFive", {{"QZ_CFG_OPEN", "1"}, {"QZ_CFG_TAB", "9"}}, [](const Game& g) { EXPECT_EQ(g.hud->configTab, 5); }},
    {"ConfigTabBelowZero", {{"QZ_CFG_OPEN", "1"}, {"QZ_CFG_TAB", "-2"}}, [](const Game& g) { EXPECT_EQ(g.hud->configTab, 0); }},
    {"ConfigTabNeedsTheOpenHook", {{"QZ_CFG_TAB", "3"}},
     [](const Game& g) {
         EXPECT_FALSE(g.hud->configOpen);
         EXPECT_EQ(g.hud->configTab, 0);
     }},
    {"HudTestComesAfterTheChatSize", {{"QZ_CHAT_SIZE", "0"}, {"QZ_HUD_TEST", "1"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->chatSizeStep, 2);
         EXPECT_EQ(g.hud->hudLayoutKind, 3);
         EXPECT_TRUE(g.hud->hudTest);
     }},
    {"ChatSizeIsClamped", {{"QZ_CHAT_SIZE", "99999999999"}}, [](const Game& g) { EXPECT_EQ(g.hud->chatSizeStep, 4); }},
    {"HudEditSel", {{"QZ_HUD_EDIT", "sel"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditorOpen);
         EXPECT_FALSE(g.hud->hudEditBattleSet);
         EXPECT_EQ(g.hud->hudEditSelected, 9);
     }},
    {"HudEditSide", {{"QZ_HUD_EDIT", "side"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->hudEditSelected, 5);
         EXPECT_FALSE(editedItem(g, 5).horiz);
     }},
    {"HudEditSideRotated", {{"QZ_HUD_EDIT", "sidehz"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->hudEditSelected, 5);
         EXPECT_TRUE(editedItem(g, 5).horiz);
         EXPECT_FALSE(g.hud->hudLayouts[0].items[5].horiz);  // only the editor's copy changes
     }},
    {"HudEditMirror", {{"QZ_HUD_EDIT", "mirror"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->hudEditSelected, -1);
         for (int i = 0; i <= 11; ++i) EXPECT_TRUE(editedItem(g, i).mirror) << i;
     }},
    {"HudEditBattleTab", {{"QZ_HUD_EDIT", "battle"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditBattleSet);
         EXPECT_EQ(g.hud->hudEditSelected, -1);
     }},
    {"HudEditBattleSelection", {{"QZ_HUD_EDIT", "battlesel"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditBattleSet);
         EXPECT_EQ(g.hud->hudEditSelected, 100);
     }},
    {"HudEditUnknownValueOnlyOpens", {{"QZ_HUD_EDIT", "xyz"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditorOpen);
         EXPECT_EQ(g.hud->hudEditSelected, -1);
         EXPECT_FALSE(g.hud->hudEditBattleSet);
     }},
    {"NoHooksOpenNothing", {},
     [](const Game& g) {
         EXPECT_FALSE(g.characterOpen);
         EXPECT_FALSE(g.bagOpen);
         EXPECT_FALSE(g.marketOpen);
         EXPECT_FALSE(g.npcShopOpen);
         EXPECT_FALSE(g.hud->configOpen);
         EXPECT_FALSE(g.hud->hudEditorOpen);
         EXPECT_LT(g.petOpenAt, 0.0);
         EXPECT_LT(g.petScriptAt, 0.0);
         EXPECT_TRUE(g.hud->chatOpen);  // desktop
     }},
};

class EnterHookCases : public EnterHooksTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(EnterHookCases, EnteringAppliesTheHook) {
    for (const auto& [name, value] : GetParam().env) setEnv(name, value);
    makeGame();
    enter();
    ASSERT_EQ(game->screenState, 4);
    GetParam().check(*game);
}

INSTANTIATE_TEST_SUITE_P(Hooks, EnterHookCases, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

TEST_F(EnterHooksTest, TimedHooksFireFromTheFrameAtTheirGameTime) {
    setEnv("QZ_PET_OPEN", "1");
    setEnv("QZ_PET_DO", "feed");
    setEnv("QZ_MARKET_OPEN", "1");
    setEnv("QZ_MARKET_DO", "buy:3");
    makeGame();
    runUntil(1.0);
    const double t0 = game->gameTime;
    enter();
    EXPECT_TRUE(game->marketOpen);
    EXPECT_DOUBLE_EQ(game->marketScriptAt, t0 + 2.0);
    EXPECT_DOUBLE_EQ(game->petOpenAt, t0 + 7.0);
    EXPECT_DOUBLE_EQ(game->petScriptAt, t0 + 10.5);
    EXPECT_FALSE(game->petShown);

    runUntil(t0 + 1.9);
    EXPECT_EQ(game->marketScript, "buy:3");
    runUntil(t0 + 2.1);
    EXPECT_LT(game->marketScriptAt, 0.0);  // ran once
    EXPECT_EQ(game->marketScript, "");

    runUntil(t0 + 6.9);
    EXPECT_FALSE(game->petShown);
    runUntil(t0 + 7.1);
    EXPECT_TRUE(game->petShown);
    EXPECT_LT(game->petOpenAt, 0.0);
    EXPECT_EQ(game->petScript, "feed");

    runUntil(t0 + 10.4);
    EXPECT_EQ(game->petScript, "feed");
    runUntil(t0 + 10.6);
    EXPECT_LT(game->petScriptAt, 0.0);
    EXPECT_EQ(game->petScript, "");

    // Fired hooks do not come back.
    game->petShown = false;
    runUntil(t0 + 20.0);
    EXPECT_FALSE(game->petShown);
}

TEST_F(EnterHooksTest, NothingOfThePreviousCharactersWindowsSurvivesEntering) {
    makeGame();
    enter();
    game->charSelectedItem = 9;
    game->charMode = 3;
    game->charSubMode = 2;
    game->charTab = 4;
    game->charScript = "act:x";
    game->starSel = 7;
    game->bagSelected = 5;
    game->bagMenuItem = 5;
    game->bagMenuX = 10.0f;
    game->bagPromptOpen = true;
    game->bagPromptKind = 2;
    game->bagPromptItem = 5;
    game->bagPromptAmount = 3;
    game->bagPromptMax = 6;
    game->marketScript = "buy:1";
    game->marketScriptAt = game->gameTime + 100.0;

    enter();
    EXPECT_EQ(game->charSelectedItem, 0);
    EXPECT_EQ(game->charMode, 0);
    EXPECT_EQ(game->charSubMode, 0);
    EXPECT_EQ(game->charTab, 0);
    EXPECT_EQ(game->charScript, "");
    EXPECT_EQ(game->starSel, 0);
    EXPECT_EQ(game->bagSelected, 0);
    EXPECT_EQ(game->bagMenuItem, 0);
    EXPECT_FLOAT_EQ(game->bagMenuX, 0.0f);
    EXPECT_FALSE(game->bagPromptOpen);
    EXPECT_EQ(game->bagPromptKind, 0);
    EXPECT_EQ(game->bagPromptItem, 0);
    EXPECT_EQ(game->bagPromptAmount, 0);
    EXPECT_EQ(game->bagPromptMax, 0);
    EXPECT_EQ(game->marketScript, "");
    EXPECT_LT(game->marketScriptAt, 0.0);
}

TEST_F(EnterHooksTest, FakeMountTakesTheCodeAndTheFacingAfterTheColon) {
    setEnv("QZ_FAKE_MOUNT", "3030:13");
    setEnv("QZ_FAKE_DRESS", "4040");
    makeGame();
    enter();
    EXPECT_EQ(game->player.mountResCode, "3030");
    EXPECT_EQ(game->player.facing, 5);
    EXPECT_EQ(game->player.dressResCode, "4040");
}

}  // namespace
}  // namespace qz::test
