#pragma once
// A game in the map at the interface's design size (1280 x 720, one pixel
// per dp), its HUD built and laid out, against the fake service; the
// pointer goes through the game's real routing.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "tests/battle/bcmd/BcmdFixture.h"

namespace qz::test {

class CombatuiTest : public BcmdTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }

    // The map with these hotbar slots ({"i": 1-30, "t", "id"}), the HUD laid
    // out: the pointer finds its slots by their layout, so the frames are
    // not drawn.
    void enterWith(const json& hotbarSlots) {
        game.reset();  // a fresh game each time
        enterMap(json{{"hotbarSlots", hotbarSlots}});
        frames(2);
        ASSERT_NE(game->hudDoc, nullptr);
        settleInventory();
        game->hud->toastText.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stepUndrawn();
    }
    void press(float x, float y) { game->handlePointer(0, x, y); }
    void move(float x, float y) { game->handlePointer(1, x, y); }
    void release(float x, float y) { game->handlePointer(2, x, y); }
    CombatWindowsState& windows() { return game->battle->combatWindows; }
    std::string toast() const { return game->hud->toastText; }
    const HotbarEntry& slot(int i) const { return game->battle->hotbar[static_cast<std::size_t>(i)]; }
};

}  // namespace qz::test
