// The two panels of the pet's turn in the battle document: the grid of the
// player's pets to call one in, and the fighting pet's skills with one
// button per learned level.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/BattleUi.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "panels/pets/PetsState.h"
#include "util/Format.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// With QZ_FAKE_PETS a short pet list is shown four times over, to see a full grid.
nlohmann::json shownPetList(const nlohmann::json& list) {
    static const bool fake = testHooks().fakePets.get() != nullptr;
    if (!fake || !list.is_array() || list.size() >= 12) return list;
    nlohmann::json out = list;
    for (int pass = 0; pass < 2; ++pass) {
        const nlohmann::json copy = out;
        for (const nlohmann::json& entry : copy) out.push_back(entry);
    }
    return out;
}

}  // namespace

void Game::syncPetPanels() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;
    const float W = battleWidthDp();
    const auto pet = b.combatants.find(15);
    const Combatant* fighting = pet == b.combatants.end() ? nullptr : &pet->second;

    setPropertyById(doc, "swap", "display", b.petSwapOpen ? "block" : "none");
    if (b.petSwapOpen) {
        setPropertyById(doc, "swap", "left", formatFixed1(W * 0.5f - 160.8f) + "dp");
        const PetSwapView view = petSwapGrid(shownPetList(petsState->pets), fighting ? fighting->id : 0);
        setPropertyById(doc, "swap", "height", formatFixed1(view.heightDp) + "dp");
        if (view.markup != u.swapGridRml) {
            u.swapGridRml = view.markup;
            setRmlById(doc, "swap-grid", view.markup);
        }
    }

    const bool magic = b.petMagicOpen && b.petPhase;
    setPropertyById(doc, "pmagic", "display", magic ? "block" : "none");
    if (!magic) return;
    setPropertyById(doc, "pmagic", "left", formatFixed1(W - 156.0f - 255.0f - 6.0f) + "dp");
    setPropertyById(doc, "pmagic", "height", "272dp");
    setPropertyById(doc, "pmagic", "decorator", "image(web/vframe-petskill.png fill)");
    b.petMagicTab = std::clamp(b.petMagicTab, 0, 2);
    const std::int64_t chosen = b.petSkillChosen ? b.choiceSkillId : 0;
    const std::string markup = petMagicRml(fighting ? fighting->petSkills : nlohmann::json(), b.petMagicTab, chosen);
    if (markup != u.petMagicRml) {
        u.petMagicRml = markup;
        setRmlById(doc, "pmagic-in", markup);
    }
}

}  // namespace qz
