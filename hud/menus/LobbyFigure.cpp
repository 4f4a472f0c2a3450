// The character select's stage: the selected character (or the class chosen
// for a new one) standing in the stage box, drawn from the same body frames
// the map uses, over the lobby document.
#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "game/SceneTypes.h"
#include "hud/HudState.h"
#include "hud/images/MotionFrames.h"
#include "hud/menus/Menus.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "world/World.h"

namespace qz {

namespace {

// Seconds between two asks for the class catalogue while the lobby lacks it.
constexpr double kCatalogRetry = 10.0;
// The feet stand this far down the stage; the frame is scaled so that its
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

bool lobbyStageBox(Game& game, float& x, float& y, float& w, float& h) {
    Rml::Element* stage = game.lobbyDoc ? game.lobbyDoc->GetElementById("stage-art") : nullptr;
    if (!stage || !stage->IsVisible(true)) return false;
    Rml::Rectanglef box;
    if (!Rml::Paint::elementScreenBox(stage, box) || !(box.width > 1.0f) || !(box.height > 1.0f)) return false;
    x = box.x, y = box.y, w = box.width, h = box.height;
    return true;
}

void drawLobbyFigure(Game& game) {
    if (!game.renderer || game.screenState != kScreenCharacters) return;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (!lobbyStageBox(game, x, y, w, h)) return;
    // A window over the stage (a confirmation, the saved accounts) hides it.
    if (game.ui && game.ui->isCoveredAt(game.lobbyDoc, x + w / 2.0f, y + h / 2.0f)) return;

    const int count = static_cast<int>(game.characters.size());
    const bool picked = game.selectedCharacter >= 0 && game.selectedCharacter < count;
    Actor look;
    if (picked) {
        const LobbyCharacter& c = game.characters[static_cast<std::size_t>(game.selectedCharacter)];
        look.id = c.id;
        look.classId = c.classId;
        look.gender = c.gender;
    } else {
        look.classId = game.selectedClass;
        look.gender = game.selectedGender;
    }
    look.facing = 0;  // towards the viewer

    if (!drawFigureInBox(game, look, x, y, w, h)) {
        // The catalogue comes with the first entry of a session; the stage
        // needs it sooner.
        MenuState& m = game.hud->menus;
        if (game.net && (m.lobbyCatalogAskedAt < 0.0 || game.gameTime - m.lobbyCatalogAskedAt >= kCatalogRetry)) {
            m.lobbyCatalogAskedAt = game.gameTime;
            game.net->loadCatalog();
        }
    }
}

}  // namespace qz
