#pragma once
// The effect textures of battles and of the world environment, and the small
// drawing helpers that work on them: the weather particles, one strip cell
// at a world point, additive glows, lamps and the snow footprint emitter.
#include <cstdint>
#include <vector>

namespace qz {

class Game;
class Renderer;
struct Actor;
struct GpuTexture;
struct WeatherParticle;

// Cells of the 640 x 64 effect strip.
enum FxCell : int {
    kFxGlow = 0,
    kFxLeaf = 1,
    kFxPetal = 2,
    kFxSoftDot = 3,
    kFxBall = 4,
    kFxFlake = 5,
    kFxStar = 6,
    kFxBubble = 7,
    kFxStreak = 8,
    kFxRing = 9,
};

// Texture coordinates of one strip cell, inset by half a texel.
struct FxCellUv {
    float u0, v0, u1, v1;
};
FxCellUv fxCellUv(int cell);

// Where the effect helpers draw: the world point at the screen's top-left,
// the pixels per world unit, the output size in pixels and the light that
// darkens sprites at night (red and green, blue).
struct FxView {
    float camX = 0, camY = 0, zoom = 1;
    float width = 0, height = 0;
    float light = 1, blue = 1;
};

// Pixels of the generated textures (premultiplied RGBA8), exposed for tests.
// They depend on nothing but the code, so each is worked out once a process
// and every later game (a new one after a sign-out, the login screen making
// its textures again) uploads the same bytes.
const std::vector<std::uint8_t>& fxStripPixels();
const std::vector<std::uint8_t>& fxFadePixels();

// The effect strip (null until made).
const GpuTexture& fxStrip(const Game& game);

// Ambient kind 0..8 of a map (QZ_AMBIENT forces one).
int mapAmbientKind(int mapId);

// The weather particles scaled by `scale` (rain streaks, splashes, flakes).
void drawParticles(Renderer& renderer, const GpuTexture& strip, const std::vector<WeatherParticle>& particles,
                   float scale, float rain, float snow);
// One strip cell centred on a world point, rotated about its centre; the
// colour is 0x00BBGGRR, multiplied by the clamped alpha and the view's light.
void drawFxSprite(Game& game, const FxView& view, int cell, float x, float y, float w, float h, float rotation,
                  std::uint32_t rgb, float alpha, bool additive);
// The same without rotation, every channel times the view's light.
void drawFxSpriteLit(Game& game, const FxView& view, int cell, float x, float y, float w, float h, std::uint32_t rgb,
                     float alpha, bool additive);
// An additive cell-0 ellipse at a world point; r, g, b 0..255.
void drawWorldGlow(Game& game, const FxView& view, float x, float y, float w, float h, float r, float g, float b,
                   float alpha);
// A flickering lamp at the lantern point with its light pool at the ground
// point; `night` is the strength, `withPools` the wide form.
void drawLampLight(Game& game, const FxView& view, float lanternX, float lanternY, float groundX, float groundY,
                   int index, float sizeFactor, float night, bool withPools);
// The battle view's zoom factor (1 = none) and its centre in dp.
void battleViewZoom(Game& game, float& factor, float& centreX, float& centreY);

}  // namespace qz
