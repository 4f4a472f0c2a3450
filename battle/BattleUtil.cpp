// Small battle routines other screens share: placing a battle block on the
// HUD layout and the battle's entry in the pointer chain.
#include <string>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudGeometry.h"
#include "util/Format.h"

namespace qz {

void Game::placeBattleBlock(const std::string& id, int kind) {
    const HudBox box = hudItemRect(*this, kind, false);
    Rml::ElementDocument* doc = battle->battleDoc;
    if (!doc) return;
    setPropertyById(doc, id, "left", formatFixed1(box.x) + "dp");
    setPropertyById(doc, id, "top", formatFixed1(box.y) + "dp");
    setPropertyById(doc, id, "display", "block");
}

// The battle takes no pointer events of the chain; a new press starts with
// the window's press flags clear.
void Game::battlePointer(int, float, float) {
    battle->battlePressed = false;
    battle->battlePetLevelPressed = false;
}

}  // namespace qz
