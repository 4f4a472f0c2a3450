#pragma once
// What the environment reads of the world frame and the sprite primitives
// until their own code lands: the scene's object light, its blue factor,
// whether the frame lit the scene for the night, and the soft shadow.
namespace qz {

class Game;

float sceneObjectLight(Game& game);
float sceneObjectBlue(Game& game);
bool sceneNightLit(Game& game);
// A soft elliptical shadow centred on the world point (current projection).
void drawSoftShadow(Game& game, float x, float y, float w, float h, float opacity);

}  // namespace qz
