#pragma once
// Per-frame views the HUD runs for the character subsystem.
namespace qz {

class Game;

void syncTitles(Game& game);
// Starts the recovery effects on the player when HP or MP rose since the last call.
void detectLevelUpFx(Game& game, float hp, float hpMax, float mp, float mpMax);

}  // namespace qz
