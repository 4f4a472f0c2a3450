// The scale at which this folder's panels draw their smallest labels legibly.
#include "panels/decorations/ReadableScale.h"

#include <algorithm>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "panels/SysPanel.h"

namespace qz {

namespace {

// The smallest text a player reads, in pixels, on a small window and on any larger one.
constexpr float kSmallWindowFloorPx = 9.0f, kFloorPx = 11.0f;

}  // namespace

float readablePanelScale(SysPanel& panel, float smallestDp) {
    const float base = basePanelScale(panel.width(), panel.height(), panel.screenWidthDp(), panel.screenHeightDp(),
                                      panel.autoEnlarge());
    Game* game = panel.game;
    if (!game || !game->renderer || !(smallestDp > 0.0f)) return base;
    const float ratio = game->ui ? game->ui->dpRatio() : 1.0f;
    const bool small = game->renderer->windowWidth <= 800 || game->renderer->windowHeight <= 600;
    const float readable = (small ? kSmallWindowFloorPx : kFloorPx) / (smallestDp * ratio);
    const float fit = panelFitScale(panel.width(), panel.height(), panel.screenWidthDp(), panel.screenHeightDp());
    return std::max(base, std::min(readable, fit));
}

}  // namespace qz
