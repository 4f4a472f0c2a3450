#pragma once
// What the map scene asks of the HUD for an NPC: the animated quest marker
// over its head.
#include <string>

namespace qz {

class Game;
struct Npc;

// Draws quest marker `marker` (102, 103 or 104) 55 x 28 units with its
// bottom on `baseY` over the NPC; true and `top` = baseY - 28 when drawn.
// Nothing for marker 0, the portal NPC, the outline pass or a hidden
// interface; every frame of the marker is requested so they load ahead.
bool drawQuestMarker(Game& game, int marker, const Npc& npc, float baseY, float& top);

}  // namespace qz
