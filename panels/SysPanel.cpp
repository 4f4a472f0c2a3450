// The parts of the panel base that reach the owning game: screen size, scale,
// remote calls and messages.
#include "panels/SysPanel.h"

#include "app/render/Renderer.h"
#include "app/ui/TextFloor.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "panels/GameLinks.h"
#include "panels/PanelScale.h"
#include "util/TestHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qz {

// Window pixels over the dp ratio, so 1920 pixels at a ratio of 1.5 give 1280 dp. Without a game
// or renderer the result is 0, which the scale helpers below pass on as the screen size; without
// an interface the ratio counts as 1.
float SysPanel::screenWidthDp() {
    if (!game || !game->renderer) return 0.0f;
    const float ratio = game->ui ? game->ui->dpRatio() : 1.0f;
    return static_cast<float>(game->renderer->windowWidth) / ratio;
}

float SysPanel::screenHeightDp() {
    if (!game || !game->renderer) return 0.0f;
    const float ratio = game->ui ? game->ui->dpRatio() : 1.0f;
    return static_cast<float>(game->renderer->windowHeight) / ratio;
}

float SysPanel::fitScale() {
    return panelFitScale(width(), height(), screenWidthDp(), screenHeightDp());
}

float SysPanel::panelScale() { return hudAwarePanelScale(*this); }

HudColumnDp hudColumnBeside(SysPanel& panel) { return panel.game ? hudSideColumn(*panel.game) : HudColumnDp{}; }

float hudAwarePanelScale(SysPanel& panel) {
    const HudColumnDp column = hudColumnBeside(panel);
    return basePanelScale(panel.width(), panel.height(), panel.screenWidthDp(), panel.screenHeightDp(),
                          panel.autoEnlarge(), &column);
}

float hudColumnHeldScale(SysPanel& panel, float scale, float width, float height) {
    return stopShortOfHudColumn(scale, width, height, panel.screenWidthDp(), panel.screenHeightDp(),
                                hudColumnBeside(panel));
}

// Only an offset that still equals the recorded columnOffsetX, with no vertical part, is replaced,
// so repeated calls follow a changed scale or column without undoing a move.
void placeOffHudColumn(SysPanel& panel, float s) {
    if (!panel.document) return;
    const WindowOffset now = windowDragOffset(panel.document);
    // An offset other than the one given here is the player's move, or the
    // panel's own placement beside a partner: it stands.
    if (now.x != panel.columnOffsetX || now.y != 0.0f) return;
    const float dx = hudColumnClearOffset(panel.width() * s, panel.height() * s, panel.screenWidthDp(),
                                          panel.screenHeightDp(), hudColumnBeside(panel));
    if (dx == panel.columnOffsetX) return;
    // Recorded together with the applied offset: the next call compares the two to recognise its
    // own placement.
    panel.columnOffsetX = dx;
    applyDocOffset(panel.document, {dx, 0.0f});
}

// For example, a floor of 12 px with 10 dp text at a ratio of 1.5 gives 12 / 15 = 0.8. The negated
// test also turns away NaN, and 0 tells readablePanelScale that there is no demand.
float legibleScale(float windowWidthPx, float windowHeightPx, float dpRatio, float smallestDp) {
    if (!(smallestDp > 0.0f)) return 0.0f;
    // The lower bound on the ratio keeps a zero ratio from dividing by zero.
    return textFloorPx(windowWidthPx, windowHeightPx) / (smallestDp * std::max(dpRatio, 0.1f));
}

float legiblePanelScale(SysPanel& panel, float smallestDp) {
    Game* game = panel.game;
    if (!game || !game->renderer) return 0.0f;
    return legibleScale(static_cast<float>(game->renderer->windowWidth),
                        static_cast<float>(game->renderer->windowHeight), game->ui ? game->ui->dpRatio() : 1.0f,
                        smallestDp);
}

float readablePanelScale(SysPanel& panel, float smallestDp) {
    const float base = hudAwarePanelScale(panel);
    const float readable = legiblePanelScale(panel, smallestDp);
    if (!(readable > 0.0f)) return base;
    const float fit = panelFitScale(panel.width(), panel.height(), panel.screenWidthDp(), panel.screenHeightDp());
    // The legible scale may raise the base only as far as the screen fit: base 0.8, readable 1.1
    // and fit 0.9 give 0.9. The outer max keeps a small fit from lowering the base.
    return std::max(base, std::min(readable, fit));
}

void SysPanel::sendRpc(const std::string& method, nlohmann::json args) {
    if (!game) return;
    // Admission also records the repeat mark, so it is asked once per send and before the
    // counters, which a dropped call leaves alone.
    if (!admitRpc(rpcCooldown, method, game->gameTime)) return;  // a repeat while the first is outstanding
    ++callsAwaiting[method];
    ++callsSent;
    if (game->net) game->net->rpc(method, std::move(args));
}

bool SysPanel::rpcPending(const std::string& method) {
    auto it = rpcCooldown.find(method);
    // Looked up with find, so that asking adds no entry; a mark equal to the current time has
    // already run out.
    return it != rpcCooldown.end() && game && it->second > game->gameTime;
}

void SysPanel::say(const std::string& text) {
    if (game) game->showToast(text);
    if (testHooks().sayLog) std::fprintf(stderr, "[say] %s\n", text.c_str());
}

}  // namespace qz
