// The battle window's actions outside a running turn: what each one answers,
// which panels it toggles, and the pick key of a pending choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "tests/battle/bcmd/BcmdFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class BattleActions : public BcmdTest {
protected:
    // The pet list the service sends: pet 1 alive, pet 2 without life.
    void petList() {
        json list = json::array({json{{"id", 1}, {"state", 1}, {"hp", 30}}, json{{"id", 2}, {"state", 0}, {"hp", 0}}});
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", list}}})});
    }
    std::string toastAfter(const std::string& act, const std::string& id = "") {
        // Cleared first, so that an action without a message yields an empty string and not the
        // toast of an earlier action.
        game->hud->toastText.clear();
        game->battleAction(act, id);
        return game->hud->toastText;
    }
};

struct ToastCase {
    const char* act;
    const char* id;
    const char* toast;
};

void PrintTo(const ToastCase& c, std::ostream* os) { *os << c.act << ":" << c.id; }

class BattleActionToast : public BattleActions, public ::testing::WithParamInterface<ToastCase> {};

// Out of turn nothing is queued; the attack and capture buttons say why.
TEST_P(BattleActionToast, OutOfTurn) {
    enterMap();
    EXPECT_EQ(toastAfter(GetParam().act, GetParam().id), GetParam().toast);
    EXPECT_FALSE(game->battle->cmdQueued);
    EXPECT_EQ(game->battle->choiceMode, 0);
}

// An empty toast means that the action is ignored silently. The two checks after it in the test
// hold for every row: no command queued and no choice opened.
INSTANTIATE_TEST_SUITE_P(Cases, BattleActionToast,
                         ::testing::Values(ToastCase{"b-attack", "", "Espere o seu turno para atacar."},
                                           ToastCase{"b-catch", "", "Espere o seu turno para capturar."},
                                           ToastCase{"b-defend", "", ""}, ToastCase{"b-flee", "", ""},
                                           ToastCase{"b-pos", "", ""}, ToastCase{"p-defend", "", ""},
                                           ToastCase{"p-flee", "", ""}, ToastCase{"t-pick", "3", ""},
                                           ToastCase{"b-info", "", "Janela de batalha atualizada."}));

TEST_F(BattleActions, PetMagicTabsAreClamped) {
    enterMap();
    // The tab is kept within 0 to 2, and text that is not a number reads as 0. The map walks its
    // keys in string order (-3, 1, 7, x), so "x" has to bring the tab back from 2 to 0.
    for (const auto& [id, tab] : std::map<std::string, int>{{"7", 2}, {"-3", 0}, {"1", 1}, {"x", 0}}) {
        game->battleAction("pm-tab", id);
        EXPECT_EQ(game->battle->petMagicTab, tab) << id;
    }
    game->battleAction("pet-magic", "");
    EXPECT_TRUE(game->battle->petMagicOpen);
    EXPECT_EQ(game->battle->petMagicTab, 0);
    game->battleAction("pmagic-close", "");
    EXPECT_FALSE(game->battle->petMagicOpen);
}

TEST_F(BattleActions, TheSpeedPanelClosesOnAnyOtherAction) {
    enterMap();
    game->battleAction("spd-open", "");
    EXPECT_TRUE(game->battle->ui.speedPanelOpen);
    // Opening the pet panel must do both things: close the speed panel and still carry out its own
    // action.
    game->battleAction("b-pet", "");
    EXPECT_FALSE(game->battle->ui.speedPanelOpen);
    EXPECT_TRUE(game->battle->petSwapOpen);
    game->battleAction("swap-close", "");
    EXPECT_FALSE(game->battle->petSwapOpen);
}

TEST_F(BattleActions, TheAutoButtonsSwitchTheModeWithTheirTexts) {
    enterMap();
    EXPECT_EQ(toastAfter("b-auto"), "Auto combate ligado.");
    EXPECT_TRUE(game->battle->autoBattle.autoBattleOn);
    EXPECT_EQ(toastAfter("b-auto"), "Auto combate pausado.");
    EXPECT_FALSE(game->battle->autoBattle.autoBattleOn);
    // The mode is off after the second press. This third one turns it on again, so that the cancel
    // below has something to switch off.
    game->battleAction("b-auto", "");
    EXPECT_EQ(toastAfter("auto-cancel"), "Auto combate cancelado.");
    EXPECT_FALSE(game->battle->autoBattle.autoBattleOn);
}

TEST_F(BattleActions, APetSwitchOutOfTurnIsRefusedWithItsReason) {
    enterMap();
    petList();
    // Pet 2 is both lifeless and out of turn. The answer names the missing life, so that check
    // comes before the turn check; pet 1 passes it and gets the turn message.
    EXPECT_EQ(toastAfter("swap-pick", "2"), "Esse mascote está sem vida. Reviva-o antes de colocá-lo na batalha.");
    EXPECT_EQ(toastAfter("swap-pick", "1"), "Aguarde a sua vez para trocar o mascote.");
    EXPECT_EQ(toastAfter("swap-pick", "9"), "");  // not in the pet list
    EXPECT_FALSE(game->battle->cmdQueued);
    EXPECT_EQ(game->battle->lastSwapPetId, 0);
}

TEST_F(BattleActions, ThePickKeyFollowsTheChoice) {
    enterMap();
    EXPECT_EQ(game->battlePickKey(), 0);
    game->battleChooseSkill(77, 2, false);  // not in the skill table: chosen without checks
    EXPECT_EQ(game->battle->choiceMode, 3);
    // The choice mode sits above the skill id: 3 * 1000000000 + 77 = 3000000077. Zero is kept for
    // no pending pick.
    EXPECT_EQ(game->battlePickKey(), 3000000077LL);
    game->battleAction("t-cancel", "");
    EXPECT_EQ(game->battlePickKey(), 0);
}

// Skill ids come from the service as 64-bit numbers: one near either end of
// the range still gives a key, and each skill its own, so that a mark made
// for one skill is dropped when another is chosen.
TEST_F(BattleActions, EverySkillIdGivesAKeyOfItsOwn) {
    enterMap();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The key puts three billion on top of the id. kMax - 2999999999 is the lowest id for which
    // that plain sum would pass the 64-bit maximum, by exactly one, while -1 lands just below
    // three billion.
    const std::int64_t ids[] = {kMax, kMax - 1, kMax - 2999999999LL, kMin, kMin + 1, -1, 77};
    std::set<std::int64_t> keys;
    for (const std::int64_t id : ids) {
        game->battleChooseSkill(id, 1, false);
        keys.insert(game->battlePickKey());
        // Cancelled after each key is read, so that every id starts with no choice pending.
        game->battleAction("t-cancel", "");
    }
    // A set drops duplicates, so the sizes agree only if no two ids share a key.
    EXPECT_EQ(keys.size(), std::size(ids));
    EXPECT_EQ(keys.count(0), 0u) << "a skill pick keyed as no pick";
}

TEST_F(BattleActions, NoPreviewWithoutATurn) {
    enterMap();
    game->battleChooseSkill(77, 2, false);
    // The map and the side start with leftovers, because without a turn the preview has to erase
    // old results and not merely add nothing.
    std::map<int, int> out{{1, 1}};
    int side = 5;
    game->areaPreview(0, out, side);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(side, 0);
    // The map is dirtied again, so that refreshAreaPreview is seen to empty it by itself.
    out[3] = 0;
    game->refreshAreaPreview(out, side);
    EXPECT_TRUE(out.empty());
}

TEST_F(BattleActions, TheAutomaticStepSendsNothingOutsideABattle) {
    // Written before the map is entered. The test never loads the settings itself, yet the mode
    // must be on at the end, which shows that the file was picked up along the way.
    writeCacheFile("auto_battle_101.json", R"({"enabled": true})");
    enterMap(nullptr);
    for (int i = 0; i < 3; ++i) {
        // Three rounds, each moving the game clock by one second. Outside a battle they must not
        // use up any of the 150 automatic turns or queue a command, even with the mode on.
        game->update(1.0);
        game->autoBattleStep();
    }
    EXPECT_TRUE(game->battle->autoBattle.autoBattleOn);
    EXPECT_EQ(game->battle->autoBattle.autoTurnsLeft, 150);
    EXPECT_FALSE(game->battle->cmdQueued);
    game->autoBattleTick();
    EXPECT_FALSE(game->battle->cmdQueued);
}

}  // namespace
}  // namespace qz::test
