#include "market/NpcGoal.h"

#include <string>

#include "game/Game.h"
#include "world/World.h"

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

void walkToNpc(Game& game, const Npc& npc, bool) {
    setNpcGoal(game, npc.id, npc.name, npc.x, npc.y);
    walkTo(game, npc.x, npc.y);
}

void setNpcGoal(Game& game, std::int64_t id, const std::string& name, float x, float y) {
    npcGoal() = NpcGoal{id, name, x, y, game.gameTime + 20.0};
}

void clearNpcGoal(Game&) { npcGoal() = NpcGoal{}; }

}  // namespace qz
