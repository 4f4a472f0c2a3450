// The nurse's heal choice: a small window of its own in which the player
// picks whom the healer NPC treats (the character, the pets or both); the
// choice goes to the service with the player's paper-or-coin preference.
#include "game/Game.h"
#include "character/CharacterState.h"

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"
#include "world/scene/HudLayoutState.h"

namespace qz {

// The document is loaded once and kept in healDoc, so its click handler is bound only once. Each
// opening refills the texts and replaces healAction, which that handler looks up at the moment of
// the click.
void Game::healChoice() {
    CharacterState& cs = *characterState;
    if (!cs.healDoc && ui) {
        cs.healDoc = ui->loadDocument("heal.rml");
        if (cs.healDoc) {
            bindActions(cs.healDoc, "", [this](const std::string& act, const std::string&) {
                // healAction is null from one click until the next opening, so a second click on
                // the closing window sends nothing.
                if (!characterState->healAction) return;
                auto action = characterState->healAction;  // the call clears the original
                action(act);
            });
        }
    }
    // The id is captured by value below, so the request names the NPC the window was opened for
    // even if questsState->npcId changes meanwhile.
    const std::int64_t npcId = questsState->npcId;
    const auto npc = world->sceneNpcs.find(npcId);
    const std::string npcName = npc != world->sceneNpcs.end() ? npc->second.name : std::string();
    if (!cs.healDoc) {
        showToast(npcName + ": janela de cura indisponível.");
        return;
    }
    // An NPC that is not in the scene, or has no icon code, leaves this empty and the frame shows
    // a "+" glyph instead.
    const std::string portrait =
        npc != world->sceneNpcs.end() && !npc->second.iconCode.empty() ? iconPath(npc->second.iconCode) : std::string();
    setRmlById(cs.healDoc, "frame",
               portrait.empty() ? std::string("<span class=\"glyph\">+</span>") : "<img src=\"" + escapeRml(portrait) + "\"/>");
    setTextById(cs.healDoc, "name", npcName.empty() ? std::string("Enfermeira") : npcName);
    const std::string own = player.classId >= 1 ? classPortrait(*this, player.classId, player.gender) : std::string();
    const std::string ownMarkup =
        own.empty() ? std::string("<span class=\"g\">P</span>") : "<img src=\"" + escapeRml(own) + "\"/>";
    setRmlById(cs.healDoc, "avp", ownMarkup);
    setRmlById(cs.healDoc, "avb", ownMarkup);
    cs.healAction = [this, npcId](const std::string& act) {
        CharacterState& state = *characterState;
        if (state.healDoc && state.healDoc->IsVisible() && ui) ui->hideDocument(state.healDoc);
        state.healAction = nullptr;  // every click closes the window
        // Any other action maps to null, so the window closes without a request.
        const char* target = act == "heal_player" ? "player" : act == "heal_pet" ? "pet" : act == "heal_both" ? "both" : nullptr;
        if (!target) return;
        const HudLayoutState& settings = world->layout;
        // Gold and silver carry separate preferences: paper gold with coin silver gives
        // "gold":"paper" and "silver":"coin".
        const json options = {
            {"healTarget", target},
            {"bagCurrency",
             {{"gold", settings.bagGoldPaper ? "paper" : "coin"}, {"silver", settings.bagSilverPaper ? "paper" : "coin"}}}};
        SDL_Log("[cura] pedido de cura '%s' ao NPC %lld", target, static_cast<long long>(npcId));
        sendRpc("npcFuncClick", json::array({nullptr, npcId, 0, options}));
    };
    if (ui) ui->showDocument(cs.healDoc);
}

}  // namespace qz
