// The HUD's mail button can be dragged anywhere on the window; the time-card
// button follows it and the place is kept in the client settings. On mobile,
// memory pressure or going to the background drops the cached images.
#include "game/Game.h"
#include "game/StartState.h"

#include <algorithm>
#include <cstdio>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "util/Format.h"

namespace qz {

namespace {

float interfaceScale(Ui* ui) { return std::max(ui ? ui->dpRatio() : 1.0f, 0.5f); }

}  // namespace

void placeMailButtons(Game& game) {
    game.hud->mailPlacePending = false;
    placePopupAt(game, "mail", game.hud->mailPos.first, game.hud->mailPos.second, 30.0f);
    if (game.hud->mailPos.first < 0.0f || game.hud->mailPos.second < 0.0f) return;
    const float widthDp = std::max((game.renderer ? game.renderer->windowWidth : 0) / interfaceScale(game.ui), 1.0f);
    // The time-card button sits left of the mail button unless it would come
    // closer than 15 dp to the left edge.
    float x = game.hud->mailPos.first - 36.0f / widthDp;
    if (widthDp * game.hud->mailPos.first - 36.0f - 15.0f < 0.0f) x = game.hud->mailPos.first + 36.0f / widthDp;
    placePopupAt(game, "tcard", x, game.hud->mailPos.second, 30.0f);
}

bool Game::mailButtonPointer(int phase, float x, float y) {
    const float s = interfaceScale(ui);
    if (phase == 0) {
        hud->mailDragArmed = false;
        hud->mailDragMoved = false;
        if (screenState != kScreenMap || hud->hudEditorOpen || !hudDoc || !(mobile || start->lastMouseButton == 1)) return false;
        Rml::Element* mail = hudDoc->GetElementById("mail");
        if (!mail || !mail->IsVisible()) return false;
        // Where the player sees it: its HUD block may be scaled.
        if (pointOnDrawnButton(mail, x, y)) {
            hud->mailDragArmed = true;
            hud->mailDragStart = {x, y};
            hud->mailDragOrigin = layoutCorner(mail);
            hud->mailDrawnScale = drawnScaleOf(mail);
        }
        return false;  // the button's own click still happens
    }
    if (phase == 1) {
        if (!hud->mailDragArmed) return false;
        const float dx = x - hud->mailDragStart.first, dy = y - hud->mailDragStart.second;
        if (!hud->mailDragMoved && dx * dx + dy * dy < 36.0f * s * s) return false;
        hud->mailDragMoved = true;
        const float width = std::max(renderer ? static_cast<float>(renderer->windowWidth) : 0.0f, 1.0f);
        const float height = std::max(renderer ? static_cast<float>(renderer->windowHeight) : 0.0f, 1.0f);
        // The place is the button's own, before its block's scale: the
        // pointer's way is shrunk or grown to it, so the button stays under
        // the pointer.
        const float k = hud->mailDrawnScale;
        hud->mailPos.first = std::clamp((dx / k + hud->mailDragOrigin.first + 15.0f * s) / width, 0.0f, 1.0f);
        hud->mailPos.second = std::clamp((dy / k + hud->mailDragOrigin.second + 15.0f * s) / height, 0.0f, 1.0f);
        placeMailButtons(*this);
        return true;
    }
    hud->mailDragArmed = false;
    if (!hud->mailDragMoved) return false;
    hud->mailDragMoved = false;
    hud->mailDragEndTime = gameTime;
    saveSettings();
    return true;
}

}  // namespace qz
