// The nucleus panel's core preview: over the shop and the fortification, a
// glow that swells and shrinks, the player's own figure and the selected
// core's effect in front of it, restarted whenever the selection changes.
#include <cmath>
#include <string>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/decorations/CoreAttributes.h"
#include "panels/decorations/Nucleus.h"
#include "util/Json.h"

namespace qz {

namespace {

constexpr double kPulsePeriod = 3.6;
constexpr float kGlowX = 200.7f, kGlowY = 170.8f, kGlowSide = 195.2f, kGlowAlpha = 0.72f;
constexpr float kPreviewFigureX = 98.4f, kPreviewFigureY = 145.1f, kFigureSize = 229.7f;

struct CoreBox {
    const char* kind;
    float cx, cy, size;
};
// The sprite-sheet kinds fill a large box around the figure; the solar
// core and any other kind sit small at its shoulder (the last row).
constexpr CoreBox kCoreBoxes[] = {{"super-aura", 200.8f, 232.9f, 261.1f},
                              {"reaper-orbit", 200.8f, 236.8f, 284.2f},
                              {"music-orbit", 200.8f, 244.4f, 265.0f},
                              {"", 239.2f, 218.4f, 126.8f}};

const CoreBox& boxOf(const std::string& kind) {
    for (const CoreBox& b : kCoreBoxes)
        if (kind == b.kind) return b;
    return kCoreBoxes[3];
}

// The glow's side: quadratic ease in and out between 0.94 and 1.04 of its
// size, rising for half the period and falling back.
float glowSide(double clock) {
    double t = std::fmod(clock, kPulsePeriod) / (kPulsePeriod / 2.0);
    if (!std::isfinite(t)) t = 0.0;
    if (t < 0.0) t = -t;
    if (t >= 1.0) t = 2.0 - t;
    const double e = t < 0.5 ? 2.0 * t * t : 1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t) / 2.0;
    return static_cast<float>((e * 0.1 + 0.94) * kGlowSide);
}

}  // namespace

NucleusPreview nucleusPreviewOf(int view, const nlohmann::json* core, double clock, double selectedAt, int facing,
                                float x, float y, float scale) {
    NucleusPreview p;
    if (view != 1 && view != 2) return p;
    p.shown = true;
    const float s = glowSide(clock);
    p.glowX = x + (kGlowX - s / 2.0f) * scale;
    p.glowY = y + (kGlowY - s / 2.0f) * scale;
    p.glowSize = s * scale;
    p.glowAlpha = kGlowAlpha;
    p.figureX = x + kPreviewFigureX * scale;
    p.figureY = y + kPreviewFigureY * scale;
    p.figureSize = kFigureSize * scale;
    p.facing = facing & 7;
    if (!core) return p;
    p.core = true;
    p.kind = jsonStr(*core, "core");
    if (p.kind.empty()) p.kind = "attribute-sun";
    p.attribute = nucleusAttrColor(nucleusAttributeKeyOf(*core));
    const CoreBox& b = boxOf(p.kind);
    p.coreX = x + (b.cx - b.size / 2.0f) * scale;
    p.coreY = y + (b.cy - b.size / 2.0f) * scale;
    p.coreSize = b.size * scale;
    p.timeMs = clock * 1000.0;
    p.startMs = selectedAt * 1000.0;
    p.compact = p.kind == "attribute-sun";
    return p;
}

void Nucleus::drawOver(float x, float y, float scale) {
    if (!game) return;
    const NucleusPreview p =
        nucleusPreviewOf(view, findCore(selectedId), game->gameTime, selectedAt, game->player.facing, x, y, scale);
    if (!p.shown) return;
    game->drawCorePreviewGlow(p.glowX, p.glowY, p.glowSize, p.glowAlpha);
    drawSelfPreview(p.figureX, p.figureY, p.figureSize, p.facing, false, -1);
    if (p.core) game->drawCoreEffect(p.kind, p.attribute, p.coreX, p.coreY, p.coreSize, p.timeMs, p.startMs, p.compact);
}

}  // namespace qz
