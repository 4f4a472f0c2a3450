#pragma once
// The frame context the battle effect drawer hands to the effect families,
// the auras and the body overlays, and the family drawers themselves. Every
// coordinate here is in battle units; the primitives scale them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "battle/fx/FxPrimitives.h"
#include "battle/fx/FxShapes.h"

namespace qz {

class Game;
struct SkillFx;

using FxPair = std::pair<float, float>;

// One frame of the effect drawer.
struct FxScene {
    Game& game;
    const FxCanvas& canvas;
    const std::map<int, FxPair>& centres;  // screen centres by combatant id
    const std::map<int, FxPair>& feet;     // foot points by combatant id
    double now = 0.0;                       // the game clock
    float dt = 0.0f;                        // the clamped frame time
    float z = 1.0f;                         // the effect scale (pixels per unit)
};

// One target of an effect as a frame sees it.
struct FxTargetPoint {
    int id = 0, index = 0;
    float qx = 0, qy = 0;  // centre
    float px = 0, py = 0;  // foot point, else the centre
    bool foot = false;     // it has a foot point of its own
    float ht = 20.0f;      // its height: max((foot − centre) × 2.2, 20)
    // Its size factor: the height over `unit`, at least 0.6.
    float scale(float unit = 120.0f) const { return ht / unit > 0.6f ? ht / unit : 0.6f; }
};

// One running effect in one frame: its times and the caster's anchors.
struct FxRun {
    const FxScene& scene;
    SkillFx& fx;
    float t = 0, D = 0;    // effect time and base time
    float cx = 0, cy = 0;  // caster centre C
    float fx0 = 0, fy = 0; // caster foot F (C without a foot point)
    float h = 20, s = 1, W = 2;
    // The target at `index` of the effect's list; false when it has no centre.
    bool target(std::size_t index, FxTargetPoint& out) const;
    // The same for any combatant id.
    bool point(int id, FxTargetPoint& out) const;
    Game& game() const { return scene.game; }
    const FxCanvas& canvas() const { return scene.canvas; }
};

// A fresh uniform number in 0..1 (the standard generator over 32767).
float fxRandom();
// Appends one particle while the list holds fewer than `limit` entries.
bool fxAddParticle(Game& game, float x, float y, float vx, float vy, float life, float maxLife, float size, int kind,
                   int variant, std::size_t limit = 420);
// Appends one glow of the glow list; flag: 0 none, 1 blue, 2 pink, 3 green, 4 red.
void fxAddGlow(Game& game, float x, float y, float radius, float life, int flag);
// Raises the battle view's shake to at least `level`, or by `add` (at most 1).
void fxShakeAtLeast(Game& game, float level);
void fxShakeAdd(Game& game, float add);
// A renderer colour from four channel values, each clamped to 0..255.
std::uint32_t fxRgba(float r, float g, float b, float a);
// Plain white, the light cores of several effects.
const FxRgb* fxWhite();
// Where the whirl column's rim is revealed at the angle phi, and its radius
// at the height y.
float whirlRevealHeight(const FxWhirl& whirl, float phi);
float whirlRadius(const FxWhirl& whirl, float y);

// Combatant auras under the feet (drawn for every combatant, id order).
void drawCombatantAuras(const FxScene& scene);

// The effect families, one call per running effect and frame.
void drawFireStrike(FxRun& run);       // 0
void drawDashWave(FxRun& run);         // 1
void drawFrostBolts(FxRun& run);       // 2, 3, 4 and unknown families
void drawHeartbeat(FxRun& run);        // 5
void drawJadeCircles(FxRun& run);      // 6
void drawJadeSpikes(FxRun& run);       // 7
void drawFireBreath(FxRun& run);       // 8, 9, 10
void drawPhantomStrike(FxRun& run);    // 11
void drawHunt(FxRun& run);             // 12
void drawBasaltPeaks(FxRun& run);      // 13
void drawVenomCross(FxRun& run);       // 14
void drawWindColumn(FxRun& run);       // 15
void drawDarts(FxRun& run);            // 16
void drawBlades(FxRun& run);           // 17, 18
void drawAngelFaith(FxRun& run);       // 19

// Copies of a combatant's body frame of this frame. The warm glow and the
// flames are the caster's of `run`; `clip` is null or x0, y0, x1, y1.
void drawFxBodyGlow(const FxRun& run, float alpha, float zoom, float dx, float dy, const float* clip);
void drawFxBodyFlash(const FxScene& scene, int id, float alpha, float dx, float dy, bool violet);
void drawFxBodyFlames(const FxRun& run, float alpha, float dx, float dy, float time, float k);

}  // namespace qz
