#pragma once
// The drawer of the procedural core (nucleus) effects: a small value object
// the caller builds on the stack for each draw, from the renderer and the
// game's image lookup. Each drawing operation sets the origin, scale and
// opacity for the effect it draws and then emits quads through `renderer`.
#include <cstdint>
#include <functional>
#include <string>

#include "app/render/Sprite.h"

namespace qz {

class Renderer;
class Game;

class NucleusFx {
public:
    using Lookup = std::function<const Sprite*(const std::string&)>;

    NucleusFx(Renderer* renderer, Lookup lookup);

    // The core of a kind in a square of side `size` whose top-left corner is
    // (x, y); times in milliseconds.
    void drawKind(const std::string& kind, const std::string& attribute, float x, float y, float size, double timeMs,
                  double startMs, bool compact);
    // The soft glow behind a core preview (box side `size` at x, y).
    void previewGlow(float x, float y, float size, const std::string& kind);
    // The radiant star effect.
    void radiant(float x, float y, float size, double timeMs);

    Renderer* renderer = nullptr;
    Lookup sprite;  // answers null while an image is loading
    float originX = 0.0f;
    float originY = 0.0f;
    float scale = 1.0f;
    float alpha = 1.0f;  // clamped to 0..1 when a colour is built
};

// The image lookup the world hands to the drawer: the game's image cache,
// not urgent (null while an image is loading).
NucleusFx::Lookup nucleusImageLookup(Game& game);

}  // namespace qz
