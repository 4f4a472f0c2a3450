#pragma once
// The drawer of the procedural core (nucleus) effects: a small value object
// the caller builds on the stack for each draw, from the renderer and the
// game's image lookup. Each drawing operation sets the origin, scale and
// opacity for the effect it draws and then emits quads through `renderer`.
// Effects are designed in a square local box; a local point (u, v) lands on
// (originX + scale * u, originY + scale * v).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Sprite.h"

namespace qz {

class Renderer;
class Game;

// The three colours (red, green, blue, alpha bytes) and the dark flag of a
// core attribute.
struct NucleusPalette {
    std::uint8_t core[4];
    std::uint8_t main[4];
    std::uint8_t accent[4];
    bool dark = false;
};

// The palette of an attribute code ("STR", "VIT", "INT", "SABEDORIA",
// "BLACK"; anything else is the gold of "AGI").
NucleusPalette nucleusPalette(const std::string& code);

struct ColorStop {
    float position;
    float r, g, b, a;
};

// Colour stops in ascending position, sampled with linear interpolation.
struct ColorRamp {
    std::vector<ColorStop> stops;
    void sample(float x, float& r, float& g, float& b, float& a) const;
};

// A ramp as the texture generator takes it: position 0..1 in, RGBA out.
using RampFn = std::function<void(float, float*)>;

// The key of a texture generated from a palette, e.g. spark-fff8b5-ffd700-ff9f1c-0.
std::string paletteKey(const char* name, const NucleusPalette& palette);

RampFn burstRamp(const NucleusPalette& palette);
RampFn sparkRamp(const NucleusPalette& palette);
RampFn starGlowRamp(const NucleusPalette& palette);
RampFn starCoreRamp(const NucleusPalette& palette);

class NucleusFx {
public:
    using Lookup = std::function<const Sprite*(const std::string&)>;

    NucleusFx(Renderer* renderer, Lookup lookup);

    // The core of a kind in a square of side `size` whose top-left corner is
    // (x, y); times in milliseconds. `compact` leaves the solar core's base out.
    void drawKind(const std::string& kind, const std::string& attribute, float x, float y, float size, double timeMs,
                  double startMs, bool compact);
    // The soft glow behind a core preview: a square of side `size` at (x, y).
    void previewGlow(float x, float y, float size, float alpha);
    // The golden radiant halo with its ring of flames and rising sparks.
    void radiant(float x, float y, float size, double timeMs);

    // A 64x64 radial gradient from the ramp, generated on the first request
    // of its key and kept for the run (the key alone names it). `inner` is
    // the radius inside which the ramp's first stop holds; a focal point
    // other than (0, 0) moves the ramp's start there.
    const GpuTexture* gradientTexture(const std::string& key, const RampFn& ramp, float inner, float focalX,
                                      float focalY);
    // How many gradient textures exist for the renderer's device.
    static std::size_t gradientTextureCount(const Renderer& renderer);

    // Primitives, in local units.
    void glowSprite(const GpuTexture* texture, float cx, float cy, float radius, float a, bool additive);
    void line(float x1, float y1, float x2, float y2, float width, std::uint32_t colour, bool additive);
    void arc(float cx, float cy, float rx, float ry, float rotation, float squash, float a0, float a1, float width,
             std::uint32_t colour, bool additive);

    Renderer* renderer = nullptr;
    Lookup sprite;  // answers null while an image is loading
    float originX = 0.0f;
    float originY = 0.0f;
    float scale = 1.0f;
    float alpha = 1.0f;  // global opacity; stars and sparks multiply it while they draw

private:
    void solar(const NucleusPalette& palette, double timeMs, bool compact);
    void star(float x, float y, float size, const NucleusPalette& palette, float rotation, float a);
    void spark(float x, float y, float size, const NucleusPalette& palette, float a);
    void auraFlames(const NucleusPalette& palette, double timeMs, float side, float a);
    void sheet(const std::string& kind, const std::string& attribute, double timeMs, double startMs);
    // One looked-up sheet cell placed as the whole cell would fill its square.
    void drawSheetCell(const Sprite* cell, float a, bool additive, float side, float mx, float my);
};

// The image lookup the world hands to the drawer: the game's image cache,
// not urgent (null while an image is loading).
NucleusFx::Lookup nucleusImageLookup(Game& game);

}  // namespace qz
