// The full-screen knock-out effect, in the screen projection: the screen
// darkens and the knock-out art (the theme's, else the generated backdrop)
// grows in the centre as the progress runs from 0 to 1.
#include <algorithm>
#include <cstdint>

#include "app/render/Renderer.h"
#include "battle/Battle.h"
#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

void drawKnockoutScreen(Game& game, double progress) {
    if (!game.renderer) return;
    Renderer& r = *game.renderer;
    // NaN counts as the start.
    const float t = progress > 0.0 ? static_cast<float>(std::min(progress, 1.0)) : 0.0f;
    const float W = static_cast<float>(r.windowWidth), H = static_cast<float>(r.windowHeight);
    const auto alpha = static_cast<std::uint32_t>(200.0f * t);
    r.drawQuad(r.whiteTexture, 0, 0, W, H, 0, 0, 1, 1, alpha << 24);
    const EnvironmentState& env = game.world->env;
    const GpuTexture& art = env.koArt ? env.koArt : env.koBackdrop;
    if (!art) return;
    const float side = std::min(W, H) * (0.35f + 0.25f * t);
    const auto opacity = static_cast<std::uint32_t>(255.0f * t);
    r.drawQuad(art, (W - side) / 2.0f, (H - side) / 2.0f, side, side, 0, 0, 1, 1, opacity << 24 | 0xFFFFFFu);
}

}  // namespace qz
