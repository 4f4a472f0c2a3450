#pragma once
// Small procedural drawings around actors, titles, the walk target and
// festive scene objects. They keep no state: all motion comes from the time
// or phase passed in. Sparkles and the orbit are drawn in two halves, the
// back one before the thing they surround and the front one after it.
#include <cstdint>

namespace qz {

class Game;
struct Sprite;

// 12 sparkles rising and twinkling over an area centred on `cx`, `w` wide,
// `h` high above `baseY`; `t` in seconds, `k` a size scale. Even ones are
// the front half, odd ones the back half.
void drawSparkles(Game& game, const Sprite* sprite, double t, float cx, float w, float k, float baseY, float h,
                  bool front);
// A chevron on the ground plane, `r` from (cx, cy) along `angleDeg`, its tip
// pointing at the centre; `colour` is 0xAABBGGRR.
void drawGroundQuad(Game& game, float angleDeg, float size, std::uint32_t colour, bool additive, float r, float cx,
                    float cy);
// 10 sprites circling (cx, cy) on a flat ellipse of radii rx, ry at phase
// `p` (turns); the half with sin >= 0 is the front.
void drawOrbitSprites(Game& game, const Sprite* sprite, double p, float cx, float cy, float rx, float ry, float k,
                      bool front);
// One fading image layer of a decorated scene object at (x, y), scaled.
void drawDecoLayer(Game& game, const char* key, double fade, float x, float y, float scale);

}  // namespace qz
