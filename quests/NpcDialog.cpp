// The NPC dialog: keeping it in step with the scene and dragging its list.
#include "game/Game.h"

#include <SDL.h>

#include "quests/QuestsState.h"
#include "util/Json.h"

namespace qz {

void Game::syncNpc() {}

void Game::npcDialogPointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }

// Until the dialog's view lands it only keeps whom the player talks to; a
// window the server opens answers the last NPC click.
void Game::npcDialog(const json& info) {
    QuestsState& q = *questsState;
    q.npcDialogShown = true;
    q.npcDialogDirty = true;
    q.npcDialogNpcId = jsonId(info, "npcId");
    q.npcClickAnswered = true;
}

void Game::npcAction(const std::string& act, const std::string& id) {
    SDL_Log("[npc] acao %s %s sem dialogo", act.c_str(), id.c_str());
}

}  // namespace qz
