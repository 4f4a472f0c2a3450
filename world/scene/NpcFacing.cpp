// An NPC the player talks to turns toward the player, and a standing player
// turns back, so that both face each other while the dialog is open.
#include <cmath>
#include <cstdint>

#include "game/Game.h"
#include "world/WorldState.h"
#include "world/scene/SceneDrawing.h"

namespace qz {

namespace {

// Eight facings: 0 down the screen, 2 right, 4 up, 6 left. A direction more
// than 2.4 times longer on one axis is straight; the rest are diagonals, and
// a zero component counts with the non-positive side.
int facingToward(float dx, float dy, int current) {
    if (dx == 0.0f && dy == 0.0f) return current;
    constexpr float k = 2.4f;
    if (std::fabs(dx) > k * std::fabs(dy)) return dx > 0.0f ? 2 : 6;
    if (std::fabs(dy) > k * std::fabs(dx)) return dy > 0.0f ? 0 : 4;
    if (dx > 0.0f) return dy > 0.0f ? 1 : 3;
    return dy > 0.0f ? 7 : 5;
}

}  // namespace

void faceNpcAndPlayer(Game& game, std::int64_t npcId) {
    auto it = game.world->sceneNpcs.find(npcId);
    if (it == game.world->sceneNpcs.end()) return;
    Npc& npc = it->second;
    // Monsters and statues standing in town never turn.
    if (npc.npcType >= 21 && npc.npcType <= 24) return;
    const int d = facingToward(game.player.x - npc.x, game.player.y - npc.y, npc.facing);
    npc.facing = d;
    if (!game.player.moving) game.player.facing = (d + 4) % 8;
}

}  // namespace qz
