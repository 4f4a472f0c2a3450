/*
 * Packs float colours into 32-bit words and turns quad requests into renderer calls. The strip
 * helpers look up a cell's texture coordinates and draw that part of the battle's effect strip, so
 * game.battle must be set before they are called. Without a renderer the quad helpers draw nothing
 * and the screen size reads as 0, while the pixel ratio falls back to 1 when there is no
 * interface.
 */
#include "battle/fx/OverlayDraw.h"

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleFx.h"
#include "battle/BattleState.h"
#include "battle/fx/FxPrimitives.h"
#include "game/Game.h"

namespace qz {

std::uint32_t overlayRgba(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(clampByte(v)); };
    // Shifts bind tighter than the ors, so each byte lands in its own lane: (255, 240, 210, 255)
    // packs to 0xFFD2F0FF.
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

void overlayCell(Game& game, int cell, float left, float top, float w, float h, std::uint32_t colour, bool additive) {
    const GpuTexture& strip = game.battle->fxStrip;
    if (!strip || !game.renderer) return;
    const FxCellUv uv = fxCellUv(cell);
    game.renderer->drawQuad(strip, left, top, w, h, uv.u0, uv.v0, uv.u1, uv.v1, colour, false, additive);
}

void overlayCellAt(Game& game, int cell, float cx, float cy, float w, float h, float angle, std::uint32_t colour,
                   bool additive) {
    const GpuTexture& strip = game.battle->fxStrip;
    if (!strip || !game.renderer) return;
    const FxCellUv uv = fxCellUv(cell);
    // Both branches take the same top-left corner, derived from the centre; the rotated call also
    // needs the centre as its pivot.
    if (angle == 0.0f)
        game.renderer->drawQuad(strip, cx - 0.5f * w, cy - 0.5f * h, w, h, uv.u0, uv.v0, uv.u1, uv.v1, colour, false,
                                additive);
    else
        game.renderer->drawQuadRotated(strip, cx - 0.5f * w, cy - 0.5f * h, w, h, cx, cy, angle, uv.u0, uv.v0, uv.u1,
                                       uv.v1, colour, additive);
}

void overlayWhite(Game& game, float left, float top, float w, float h, std::uint32_t colour, bool additive) {
    if (!game.renderer) return;
    game.renderer->drawQuad(game.renderer->whiteTexture, left, top, w, h, 0, 0, 1, 1, colour, false, additive);
}

float overlayDp(const Game& game) { return game.ui ? game.ui->dpRatio() : 1.0f; }
float overlayScreenW(const Game& game) {
    return game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f;
}
float overlayScreenH(const Game& game) {
    return game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f;
}

}  // namespace qz
