/*
 * Remembers which NPC the player is walking to, a pending menu action and the battle pointer, and
 * answers clicks on other players with log lines or toasts. The state lives in function-local
 * statics, so there is one copy per process whichever Game is passed in.
 */
#include "world/pending/MovePending.h"

#include <SDL.h>

#include <cmath>

#include "game/Game.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

struct NpcGoal {
    std::int64_t id = 0;
    std::string name;
    float x = 0.0f, y = 0.0f;
    double until = 0.0;
};
NpcGoal& npcGoal() {
    static NpcGoal goal;
    return goal;
}

}  // namespace

bool followsTeamCaptain(Game&) { return false; }  // no party list is kept yet

void teamFollowHint(Game& game) {
    // Starting at -10 lets the first hint through even at game clock 0.
    static double shownAt = -10.0;
    if (game.gameTime - shownAt < 4.0) return;
    shownAt = game.gameTime;
    game.showToast("O capitão do grupo está guiando. Use \"Ausentar\" para andar livremente.");
}

void walkToNpc(Game& game, const Npc& npc, bool) {
    // The position is taken once, at the call; an NPC that moves later doesn't move the goal.
    setNpcGoal(game, npc.id, npc.name, npc.x, npc.y);
    walkTo(game, npc.x, npc.y);
}

void setNpcGoal(Game& game, std::int64_t id, const std::string& name, float x, float y) {
    // Replaces any earlier goal and restarts its 20 s.
    npcGoal() = NpcGoal{id, name, x, y, game.gameTime + 20.0};
}

void clearNpcGoal(Game&) { npcGoal() = NpcGoal{}; }

// Returns a reference, so callers both read and set the action through it.
int& pendingActorMenuAction(Game&) {
    static int action = 0;
    return action;
}

void actorMenuAction(Game&, const std::string& action, std::int64_t targetId, const std::string& targetName) {
    SDL_Log("[mundo] acao %s para %lld (%s)", action.c_str(), static_cast<long long>(targetId), targetName.c_str());
}

void openActorMenu(Game&, const Actor& player, float xDp, float yDp) {
    SDL_Log("[mundo] menu do jogador %lld em %.0f,%.0f", static_cast<long long>(player.id), static_cast<double>(xDp),
            static_cast<double>(yDp));
}

void startWhisper(Game& game, const std::string& name) { game.showToast("Sussurro para " + name); }

// Id 7 with the name Hero gives [p:7:Hero].
std::string playerLinkToken(std::int64_t id, const std::string& name) { return "[p:" + std::to_string(id) + ":" + name + "]"; }

BattlePointer& battlePointer(Game&) {
    static BattlePointer pointer;
    return pointer;
}

void battleTap(Game&, float xDp, float yDp) {
    SDL_Log("[batalha] toque em %.0f,%.0f", static_cast<double>(xDp), static_cast<double>(yDp));
}

bool hitGuideTitle(Game&, float, float) { return false; }

}  // namespace qz
