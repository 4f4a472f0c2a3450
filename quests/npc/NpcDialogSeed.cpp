// Smallest forms of the NPC dialog until its opening, acts and quest requests land.
#include "game/Game.h"

#include <SDL.h>

#include "quests/QuestsState.h"
#include "util/Json.h"

namespace qz {

void Game::npcDialogPointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }

// Until the dialog's view lands it only keeps whom the player talks to; a
// window the server opens answers the last NPC click.
void Game::npcDialog(const json& info) {
    (void)info;
    QuestsState& q = *questsState;
    q.npcOpen = true;
    q.npcDirty = true;
    q.npcClickAnswered = true;
}

void Game::questRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

void Game::npcAction(const std::string& act, const std::string& id) {
    SDL_Log("[npc] acao %s %s sem dialogo", act.c_str(), id.c_str());
}

}  // namespace qz
