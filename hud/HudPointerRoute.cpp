// The HUD's movable pieces and the chat's links take their presses on the
// HUD document, which the interface keeps from the game's pointer chain: the
// document hands each press, move and release on to the chat's taps and
// drags, the quest guide's drag, the temporary bag button's and the mail
// button's, in that order, and holds the pointer while one of them is
// pressed, so that the moves and the release over the map come back to the
// piece being moved.
//
// While the layout editor is open the HUD is the editor's canvas: its pieces
// take no pointer of their own (the document's style), the document takes
// the whole pointer and hands every event on to the game's pointer path as
// the shell would have, where the editor selects and drags the blocks. A
// drag released over the editor's own panel, which keeps the release, still
// ends where the pointer was let go.
#include "hud/HudRefresh.h"

#include <memory>

#include "app/ui/HeldPointer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/QuestGuide.h"
#include "hud/chat/Chat.h"

namespace qz {

namespace {

bool editorCanvas(const Game& game) { return game.screenState == kScreenMap && game.hud->hudEditorOpen; }

bool pieceHeld(const Game& game) {
    const HudState& h = *game.hud;
    return h.edit.guideDragging || h.tempBagDragArmed || h.mailDragArmed || chatPressHeld(game) || editorCanvas(game);
}

// The event as the shell hands on one the interface left: the windows'
// pointer chain first, the world (and with it the editor) what it leaves.
void toGamePointer(Game& game, int phase, float x, float y) {
    if (game.handlePointer(phase, x, y)) return;
    if (phase == 0) game.onMouseDown(x, y);
    else if (phase == 1) game.onMouseMove(x, y);
    else game.onMouseUp(x, y);
}

}  // namespace

void routeHudPointer(Game& game) {
    HudState& h = *game.hud;
    if (!h.pointerRoute) {
        h.pointerRoute = std::make_shared<HeldPointer>();
        h.pointerRoute->handle = [&game](int phase, float x, float y) {
            if (editorCanvas(game)) {
                toGamePointer(game, phase, x, y);
                return;
            }
            if (chatPointerFromHud(game, phase, x, y)) return;
            if (dragGuidePanel(game, phase, x, y)) return;
            if (dragTempBagButton(game, phase, x, y)) return;
            game.mailButtonPointer(phase, x, y);
        };
        h.pointerRoute->held = [&game] { return pieceHeld(game); };
    }
    routeHeldPointer(game.hudDoc, h.pointerRoute);
}

void holdHudPointer(Game& game) {
    HudState& h = *game.hud;
    if (h.pointerRoute) keepHeldPointer(game.ui ? game.ui->context() : nullptr, game.hudDoc, *h.pointerRoute);
    endLostChatPress(game);
}

}  // namespace qz
