#pragma once
// Smallest bodies of what the layout code reads from the world frame until
// the world frame provides it.
namespace qz {

class Game;

// Whether the pointer rests on an NPC the player can talk to (written by the
// world frame each frame); false until the world frame keeps it.
bool hoverTalkNow(const Game& game);

}  // namespace qz
