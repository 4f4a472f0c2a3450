// An actor standing in a box of the screen, drawn from the same body frames
// the map uses, over the interface documents (the character window's
// equipment page).
#include <cmath>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "game/Game.h"
#include "game/SceneTypes.h"
#include "hud/images/MotionFrames.h"
#include "hud/menus/Menus.h"
#include "world/World.h"

namespace qz {

namespace {

// The feet stand this far down the box; the frame is scaled so that its
// foot line spans the same height, which keeps the head inside the box.
constexpr float kFootAt = 0.8f;

}  // namespace

bool drawFigureInBox(Game& game, const Actor& look, float x, float y, float w, float h, const FigureClip* clip) {
    if (!game.renderer) return false;
    const MotionSet* set = bodyMotionFor(game, look);
    if (!set) return false;
    const Sprite* frame = actorMotionFrame(game, *set, look);
    if (!frame || !frame->page || frame->sourceWidth <= 0 || frame->sourceHeight <= 0 || !(set->footY > 0.0f))
        return true;

    const float s = h * kFootAt / set->footY;
    const float left = x + w / 2.0f - set->midX * s;
    const float top = y + h * kFootAt - set->footY * s;
    const float sx = s * set->frameWidth / static_cast<float>(frame->sourceWidth);
    const float sy = s * set->frameHeight / static_cast<float>(frame->sourceHeight);
    if (!std::isfinite(sx) || !std::isfinite(sy)) return true;

    Renderer& r = *game.renderer;
    // Over the document: the box paints its own background.
    r.markUiSplit();
    r.setScreenView();
    const FigureClip area = clip ? *clip : FigureClip{x, y, w, h};
    r.setClipRect(static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                  static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h)));
    r.drawQuad(*frame, left + static_cast<float>(frame->trimX) * sx, top + static_cast<float>(frame->trimY) * sy,
               static_cast<float>(frame->width) * sx, static_cast<float>(frame->height) * sy, frame->u0, frame->v0,
               frame->u1, frame->v1, 0xffffffffu);
    r.clearClipRect();
    return true;
}

}  // namespace qz
