// The letter shortcuts and the back key in the map: which window a key
// opens or closes, the pick modes, and the order in which Escape backs out.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Actor.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "social/SocialState.h"
#include "support/QueuedKey.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Each test builds a game with enterMap, sends keys to the handler and reads the state back. The
// HUD's action callback is replaced by a recorder, so a shortcut that presses a HUD button adds an
// entry to pressed and opens no window through it.
class ShortcutsTest : public GameTest {
protected:
    void enterMap(int mapId) {
        makeGame();
        game->handleEvent({"qz:entered", {{"scene", {{"mapId", mapId}}}}});
        // Installed after the entry event, so pressed holds what the keys do and nothing that
        // entering the map did.
        game->hudAction = [this](const std::string& act, const std::string& id) { pressed.emplace_back(act, id); };
        // Entering may leave a toast behind; with the text emptied, an expected "" means the keys
        // themselves said nothing.
        game->hud->toastText.clear();
    }
    // Calls the game's key handler directly. The skills test goes through queuedKeyPress instead,
    // which also involves the ui.
    void key(SDL_Keycode k) { game->keyPressed(k, false); }

    // The action and id of each recorded press, in order. It belongs to the fixture and enterMap
    // does not empty it, so a test that builds several games must clear it between them.
    std::vector<std::pair<std::string, std::string>> pressed;
};

TEST_F(ShortcutsTest, PickModesAndTheirCancelling) {
    struct Case {
        const char* name;
        int mapId;
        std::vector<SDL_Keycode> keys;
        int pickMode;
        std::string toast;
    };
    // The mode and toast are those left after the last key. With A then Q the mode returns to 0
    // but the toast is still the one A wrote, since that cancel is silent; Escape writes its own
    // text over the prompt. On map 2008, T then B drops the pick and leaves the bag shut.
    const Case cases[] = {
        {"attack", 5, {SDLK_a}, 1, "Clique no jogador que deseja atacar (Esc cancela)."},
        {"invite", 5, {SDLK_t}, 2, "Clique no jogador que deseja convidar para a equipe (Esc cancela)."},
        {"trade", 5, {SDLK_x}, 3, "Clique no jogador com quem deseja trocar (Esc cancela)."},
        {"watch", 5, {SDLK_d}, 4, "Clique no jogador em batalha que deseja assistir (Esc cancela)."},
        {"arena map ignores it", 73, {SDLK_a}, 0, ""},
        {"another key cancels it silently", 5, {SDLK_a, SDLK_q}, 0, "Clique no jogador que deseja atacar (Esc cancela)."},
        {"Escape cancels it", 5, {SDLK_x, SDLK_ESCAPE}, 0, "Ação cancelada."},
        {"the bag key on the wedding stage only cancels", 2008, {SDLK_t, SDLK_b}, 0,
         "Clique no jogador que deseja convidar para a equipe (Esc cancela)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterMap(c.mapId);
        for (SDL_Keycode k : c.keys) key(k);
        EXPECT_EQ(game->hud->settings.pickMode, c.pickMode);
        EXPECT_EQ(game->hud->toastText, c.toast);
        EXPECT_FALSE(game->inventoryState->bagOpen);
        // A new game for each row, so a pick mode left by one row, such as 4 after "watch", cannot
        // turn the next row's key into a cancel.
        game.reset();
    }
}

TEST_F(ShortcutsTest, WindowKeysCloseTheirWindowOrPressTheirHudButton) {
    struct Case {
        SDL_Keycode key;
        const char* label;
        std::function<bool(Game&)> open;  // the window's state after the key
    };
    const Case cases[] = {
        {SDLK_b, "Bolsa", [](Game& g) { return g.inventoryState->bagOpen; }},
        {SDLK_c, "Perso", [](Game& g) { return g.characterState->charOpen; }},
        {SDLK_p, "Config", [](Game& g) { return g.hud->settings.open; }},
        {SDLK_f, "Voar", nullptr},
        {SDLK_s, "Magia", nullptr},
        {SDLK_n, "Mercado", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        enterMap(5);
        key(c.key);
        // An assertion that stops the test, because the next line reads pressed[0].
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], std::make_pair(std::string(c.label), std::string()));
        game.reset();
        // pressed outlives the game; without this the second row would count 2 entries.
        pressed.clear();
    }
    // An open window closes with its own key and the HUD button is not pressed.
    enterMap(5);
    // Opened by a direct call, because the recorder stands in for the HUD button and would not
    // open it.
    game->openBag();
    key(SDLK_b);
    EXPECT_FALSE(game->inventoryState->bagOpen);
    game->openCharacter();
    // Remembers whether the call really opened the window. If it did, C closes it and pressed
    // stays empty; if not, C presses the HUD button and one entry is right. The count also covers
    // the B key above, which must have added nothing.
    const bool characterOpened = game->characterState->charOpen;
    key(SDLK_c);
    EXPECT_FALSE(game->characterState->charOpen);
    EXPECT_EQ(pressed.size(), characterOpened ? 0u : 1u);
}

// The skills window, open, closes with its own key pressed on the keyboard,
// and the HUD button that opens it is not pressed.
TEST_F(ShortcutsTest, TheSkillsKeyClosesTheOpenSkillsWindow) {
    enterMap(5);
    game->openSkills();
    frame();
    ASSERT_TRUE(game->battle->skills.skillsOpen);
    queuedKeyPress(ui, *game, SDLK_s);
    EXPECT_FALSE(game->battle->skills.skillsOpen);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(pressed.empty()) << pressed.front().first;
    // The flag changes with the key, while the document's visibility is checked after another
    // frame.
    frame();
    EXPECT_FALSE(ui.isDocumentVisible(game->battle->skills.skillsDocument));
}

TEST_F(ShortcutsTest, TemporaryBagKeyOpensTheBagWithItsView) {
    // auxOpen tells which view the bag shows: the first O opens the bag with it set, the second
    // clears it and must not close the bag.
    enterMap(5);
    key(SDLK_o);
    EXPECT_TRUE(game->inventoryState->bagOpen);
    EXPECT_TRUE(game->inventoryState->auxOpen);
    key(SDLK_o);  // open already: the view switches
    EXPECT_TRUE(game->inventoryState->bagOpen);
    EXPECT_FALSE(game->inventoryState->auxOpen);
}

TEST_F(ShortcutsTest, BackKeyTakesOneStepInOrder) {
    enterMap(5);
    key(SDLK_a);
    // Opened over a pending attack pick, so two things wait for Escape at once. The callback does
    // nothing, as the test looks only at what closes.
    game->confirmModal("Teste", "Continuar?", "Sim", "Não", [](const std::string&, const std::string&) {}, "");
    // Removes the attack prompt, so the empty toast after the first Escape shows that the pick was
    // not cancelled along with the modal.
    game->hud->toastText.clear();
    // 1. Only the modal closes.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->hud->settings.pickMode, 1);
    EXPECT_EQ(game->hud->toastText, "");
    // 2. Then the pick is cancelled.
    key(SDLK_ESCAPE);
    EXPECT_EQ(game->hud->settings.pickMode, 0);
    EXPECT_EQ(game->hud->toastText, "Ação cancelada.");
    // 3. Then every open window closes at once.
    game->openBag();
    // Two windows are open for a single Escape, which must close both.
    game->openCharacter();
    key(SDLK_ESCAPE);
    EXPECT_FALSE(game->inventoryState->bagOpen);
    EXPECT_FALSE(game->characterState->charOpen);
}

// Each window the back key closes, open alone: Escape must find it open and
// close it, as it does the bag or the character window.
TEST_F(ShortcutsTest, BackKeyClosesEachWindowOpenOnItsOwn) {
    struct Case {
        const char* name;
        std::function<void(Game&)> open;
        std::function<bool(Game&)> isOpen;
    };
    // The star document is judged by its visibility and not by a flag, so its check captures the
    // fixture to reach ui, and tests the pointer before using it.
    const Case cases[] = {
        {"skills", [](Game& g) { g.openSkills(); }, [](Game& g) { return g.battle->skills.skillsOpen; }},
        {"auto-combat settings", [](Game& g) { g.openCombat(); },
         [](Game& g) { return g.battle->combatWindows.combatOpen; }},
        {"recharge", [](Game& g) { g.openRecharge(); },
         [](Game& g) { return g.marketState->recharge.rechargeOpen; }},
        {"messenger", [](Game& g) { g.openPrivateChat(77, "Bia"); },
         [](Game& g) { return g.socialState->pmVisible; }},
        {"player menu",
         [](Game& g) {
             Actor other;
             other.id = 555;
             other.name = "Bia";
             g.openActorMenu(other, 300.0f, 300.0f);
         },
         [](Game& g) { return g.battle->combatWindows.actorMenuOpen; }},
        {"star document", [](Game& g) { g.openStarAdd(); },
         [this](Game& g) { return g.characterState->starAddDoc && ui.isDocumentVisible(g.characterState->starAddDoc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterMap(5);
        c.open(*game);
        // Drawn once before the check, since the star row depends on a visible document.
        frame();
        // Without this, a window that never opened would pass the closing check below.
        ASSERT_TRUE(c.isOpen(*game));
        key(SDLK_ESCAPE);
        frame();
        EXPECT_FALSE(c.isOpen(*game));
        game.reset();
    }
}

TEST_F(ShortcutsTest, BackKeyOnTheArenaMapLeavesTheWindowsOpen) {
    // The same map on which the attack key is ignored in the pick mode cases; here Escape must not
    // close the bag.
    enterMap(73);
    game->openBag();
    key(SDLK_ESCAPE);
    EXPECT_TRUE(game->inventoryState->bagOpen);
}

TEST_F(ShortcutsTest, EscapeClosesTheSettingsOpenedOnEntering) {
    // Must be set before enterMap, which builds the game and enters the map; the settings are
    // expected open straight afterwards with no key pressed.
    setEnv("QZ_CFG_OPEN", "1");
    enterMap(5);
    ASSERT_TRUE(game->hud->settings.open);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(game->hud->settings.open);
    frame();
    EXPECT_FALSE(ui.isDocumentVisible(game->configDoc));
}

}  // namespace
}  // namespace qz::test
