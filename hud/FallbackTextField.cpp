// The framed text box of the fallback login screen, drawn with the renderer
// and its bitmap font when the login document is missing.
#include <string>

#include "app/render/BitmapFont.h"
#include "app/render/Renderer.h"
#include "game/Game.h"
#include "hud/Hud.h"

namespace qz {

namespace {

constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a) { return a << 24 | b << 16 | g << 8 | r; }

}  // namespace

void drawFallbackTextField(Game& game, float x, float y, float w, float h, const std::string& text,
                           const std::string& caption, bool focused, bool masked) {
    if (!game.renderer) return;
    Renderer& r = *game.renderer;
    const GpuTexture& white = r.whiteTexture;
    // A brighter frame marks the focused field.
    r.drawQuad(white, x, y, w, h, 0, 0, 1, 1, focused ? rgba(255, 214, 120, 255) : rgba(70, 90, 140, 255));
    r.drawQuad(white, x + 2, y + 2, w - 4, h - 4, 0, 0, 1, 1, rgba(24, 30, 50, 255));
    // The caption in the box's top-left corner, the text below it.
    const float captionSize = h * 0.26f;
    drawAsciiText(game.fontTexture, r, x + 4.0f, y + 3.0f, captionSize, caption, rgba(150, 165, 200, 255), true);
    const float size = h * 0.44f;
    const std::string shown = masked ? std::string(text.size(), '*') : text;
    drawAsciiText(game.fontTexture, r, x + 4.0f + size * 0.25f, y + h - size - 3.0f, size, shown,
                  rgba(240, 244, 255, 255), true);
}

}  // namespace qz
