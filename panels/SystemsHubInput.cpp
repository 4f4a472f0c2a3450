// Pointer and wheel input of the open panels and their native overlays.
// Panel geometry everywhere: centred in the window, moved by the window drag
// offset (dp) and scaled about its centre by the panel's scale.
#include "panels/SystemsWindow.h"
#include "panels/SysPanel.h"

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "battle/Battle.h"
#include "rml/Rml.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qz {

void panelLocalPoint(SysPanel& panel, float x, float y, float dx, float dy, float& localX, float& localY) {
    float s = panel.panelScale();
    if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;  // a broken scale must not divide by zero
    const float screenW = panel.screenWidthDp();
    const float screenH = panel.screenHeightDp();
    localX = panel.width() / 2.0f + (x - (screenW / 2.0f + dx)) / s;
    localY = panel.height() / 2.0f + (y - (screenH / 2.0f + dy)) / s;
}

namespace {

// The panels that take pointer input now, in key order.
std::vector<SysPanel*> inputPanels(Game& game) {
    std::vector<SysPanel*> out;
    if (game.isModalOpen()) return out;
    for (auto& [key, panel] : game.sysPanels) {
        (void)key;
        if (panel && panel->open && panel->document) out.push_back(panel.get());
    }
    return out;
}

}  // namespace

void Game::sysPanelsPointer(int phase, float x, float y) {
    const float ratio = ui ? ui->dpRatio() : 1.0f;
    // Copied first: a panel's pointer handler may open or close panels.
    for (SysPanel* panel : inputPanels(*this)) {
        const WindowOffset offset = windowDragOffset(panel->document);
        float lx = 0.0f, ly = 0.0f;
        panelLocalPoint(*panel, x / ratio, y / ratio, offset.x, offset.y, lx, ly);
        panel->pointer(phase, lx, ly);
    }
}

void Game::sysPanelsWheel(float x, float y, float amount) {
    if (screenState != kScreenMap || amount == 0.0f || !std::isfinite(amount)) return;
    wheelAccumulator += amount;
    if (std::fabs(wheelAccumulator) < 20.0f) return;
    const float t = wheelAccumulator;
    wheelAccumulator = 0.0f;
    const float ratio = std::max(ui ? ui->dpRatio() : 1.0f, 0.5f);
    const float y1 = y - t * ratio;

    using Handler = void (*)(Game&, int, float, float);
    const Handler handlers[] = {
        [](Game& g, int phase, float px, float py) { systemsListDrag(g, phase, px, py); },
        [](Game& g, int phase, float px, float py) { g.npcShopPointer(phase, px, py); },
        [](Game& g, int phase, float px, float py) { g.npcDialogPointer(phase, px, py); },
        [](Game& g, int phase, float px, float py) { g.battlePointer(phase, px, py); },
    };
    for (Handler handler : handlers) {
        handler(*this, 0, x, y);
        handler(*this, 1, x, y1);
        handler(*this, 2, x, y1);
    }

    for (SysPanel* panel : inputPanels(*this)) {
        if (!panel->wheelScroll()) continue;
        const WindowOffset offset = windowDragOffset(panel->document);
        float sx = 0.0f, sy = 0.0f, ex = 0.0f, ey = 0.0f;
        panelLocalPoint(*panel, x / ratio, y / ratio, offset.x, offset.y, sx, sy);
        panelLocalPoint(*panel, x / ratio, y1 / ratio, offset.x, offset.y, ex, ey);
        panel->pointer(0, sx, sy);
        panel->pointer(1, ex, ey);
        panel->pointer(2, ex, ey);
    }
}

void Game::drawPanelOverlays() {
    if (screenState != kScreenMap || isModalOpen() || !renderer || !ui) return;
    std::vector<SysPanel*> panels;
    for (auto& [key, panel] : sysPanels) {
        (void)key;
        if (panel && panel->open && panel->document) panels.push_back(panel.get());
    }
    for (SysPanel* panel : panels) {
        if (!ui->isDocumentVisible(panel->document) || !panel->hasDrawOver() || ui->isCovered(panel->document))
            continue;
        const float ratio = ui->dpRatio();
        const WindowOffset offset = windowDragOffset(panel->document);
        const float s = panel->panelScale();
        const float windowW = static_cast<float>(renderer->windowWidth);
        const float windowH = static_cast<float>(renderer->windowHeight);
        const float x0 = windowW / 2.0f + offset.x * ratio - panel->width() * s * ratio / 2.0f;
        const float y0 = windowH / 2.0f + offset.y * ratio - panel->height() * s * ratio / 2.0f;
        // Everything drawn so far in the frame goes below the documents, the
        // overlay above them (the renderer marks the split only once).
        renderer->markUiSplit();
        renderer->setScreenView();
        panel->drawOver(x0, y0, s * ratio);
        renderer->setScreenView();
    }
}

}  // namespace qz
