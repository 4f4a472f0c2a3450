/*
 * Keeps one goal NPC in a process-wide slot and starts the walk to it: a lookup by id in the
 * current scene leads to setting the goal and then walking, and a quest's trip falls back to bare
 * coordinates when that lookup fails.
 */
#include "market/NpcGoal.h"

#include <SDL.h>

#include <string>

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

// The unnamed flag is ignored, so a forced and an unforced call act alike.
void walkToNpc(Game& game, const Npc& npc, bool) {
    setNpcGoal(game, npc.id, npc.name, npc.x, npc.y);
    walkTo(game, npc.x, npc.y);
}

void setNpcGoal(Game& game, std::int64_t id, const std::string& name, float x, float y) {
    // Replaces the whole goal, so a second call also restarts the 20 s.
    npcGoal() = NpcGoal{id, name, x, y, game.gameTime + 20.0};
}

void clearNpcGoal(Game&) { npcGoal() = NpcGoal{}; }

bool walkToNpcId(Game& game, std::int64_t npcId) {
    if (game.screenState != kScreenMap) return false;
    auto it = game.world->sceneNpcs.find(npcId);
    if (it == game.world->sceneNpcs.end()) return false;
    walkToNpc(game, it->second, false);
    return true;
}

void questGoToNpc(Game& game, int mapId, std::int64_t npcId, float x, float y) {
    if (mapId == game.world->mapId) {
        if (!walkToNpcId(game, npcId)) walkTo(game, x, y);
        return;
    }
    SDL_Log("[quest] viagem ate o npc %lld no mapa %d indisponivel", static_cast<long long>(npcId), mapId);
}

}  // namespace qz
