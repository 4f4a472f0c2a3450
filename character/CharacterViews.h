#pragma once
// The character window's per-frame views and level-up calls the HUD makes.
namespace qz {

class Game;

void syncCharacter(Game& game);
void syncTitles(Game& game);
void syncExpBar(Game& game);
// The level-up request (its confirmation, or a toast of the missing experience).
void tryLevelUp(Game& game);
// Starts the recovery effects on the player when HP or MP rose since the last call.
void detectLevelUpFx(Game& game, float hp, float hpMax, float mp, float mpMax);

}  // namespace qz
