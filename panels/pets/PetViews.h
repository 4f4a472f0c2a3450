#pragma once
// The pet window's per-frame view.
namespace qz {

class Game;

void syncPet(Game& game);
// The window's scale: it fits the screen (window pixels over the dp ratio,
// taken as at least 0.5) minus 24 dp, never above 1.1 nor below 0.5.
float petWindowScale(float dpRatio, int width, int height);

}  // namespace qz
