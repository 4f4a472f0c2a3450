#pragma once
// Stand-in for the sprite drawing that the NPC and scene-object drawing
// calls before its own code lands.
#include <cstdint>

namespace qz {

class Game;
struct Sprite;

// Places a sprite into a box given in world units, as if the whole source
// image were drawn there (trim offsets honoured, optionally mirrored).
void drawSprite(Game& game, const Sprite& sprite, float x, float y, float w, float h, bool mirror,
                std::uint32_t colour);

}  // namespace qz
