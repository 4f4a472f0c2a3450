#pragma once
// The gathering animations drawn over the map scene.
namespace qz {

class Game;

// The pickaxe swinging over a mining actor.
void drawMiningPickaxe(Game& game);
// The gathering animation over gathering actors.
void drawGatheringFx(Game& game);

}  // namespace qz
