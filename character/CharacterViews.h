#pragma once
// The character window's per-frame views and level-up calls the HUD makes.
namespace qz {

class Game;

void syncCharacter(Game& game);
void syncExpBar(Game& game);
// The level-up request (its confirmation, or a toast of the missing experience).
void tryLevelUp(Game& game);

}  // namespace qz
