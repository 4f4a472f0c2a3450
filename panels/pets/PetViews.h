#pragma once
// The pet window's per-frame view.
namespace qz {

class Game;

void syncPet(Game& game);

}  // namespace qz
