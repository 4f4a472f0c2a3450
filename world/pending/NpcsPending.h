#pragma once
// Stand-ins for pieces of the world frame and the sprite drawing that the
// NPC and scene-object drawing calls before their own code lands.
#include <cstdint>

namespace qz {

class Game;
struct Sprite;

// Places a sprite into a box given in world units, as if the whole source
// image were drawn there (trim offsets honoured, optionally mirrored).
void drawSprite(Game& game, const Sprite& sprite, float x, float y, float w, float h, bool mirror,
                std::uint32_t colour);

// The night factors the world frame leaves for scene objects (1: no tint)
// and its zoom in screen pixels per world unit.
float frameObjectLight(Game& game);
float frameObjectBlue(Game& game);
float frameWorldZoom(Game& game);

}  // namespace qz
