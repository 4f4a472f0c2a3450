// Pointer and wheel input of the open panels and their native overlays.
// Panel geometry everywhere: centred in the window, moved by the window drag
// offset (dp) and scaled about its centre by the panel's scale.
#include "panels/SystemsWindow.h"
#include "panels/SysPanel.h"
#include "panels/SystemsState.h"
#include "panels/WindowGuard.h"

#include "app/render/Renderer.h"
#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "battle/Battle.h"
#include "rml/Rml.h"
#include "rml/core/Event.h"
#include "rml/core/EventListener.h"

#include <algorithm>
#include <cmath>
#include <string>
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

void showPanelDragPicture(SysPanel& panel, const std::string& source, float left, float top, float width,
                          float height, float opacity) {
    if (!panel.game || !panel.document) return;
    float s = panel.panelScale();
    if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;
    const WindowOffset offset = windowDragOffset(panel.document);
    // The inverse of panelLocalPoint.
    const float x = panel.screenWidthDp() / 2.0f + offset.x + (left - panel.width() / 2.0f) * s;
    const float y = panel.screenHeightDp() / 2.0f + offset.y + (top - panel.height() / 2.0f) * s;
    showDragPicture(panel.game->ui, panel.document, source, x, y, {width * s, height * s, opacity});
}

void hidePanelDragPicture(SysPanel& panel) {
    if (panel.game) hideDragPicture(panel.game->ui, panel.document);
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

// The document of a shown panel takes the pointer, so the interface keeps
// its presses, moves and releases from the game's pointer chain (and the map
// beneath never sees them). One listener per phase, owned by the document,
// hands them to the panel of its key in panel dp. The panel is looked up at
// each event: a later panel object may reuse the loaded document.
class PanelPointerListener final : public Rml::EventListener {
public:
    PanelPointerListener(Game& game, std::string key, Rml::ElementDocument* document, int phase)
        : game_(game), key_(std::move(key)), document_(document), phase_(phase) {}
    void ProcessEvent(Rml::Event& event) override {
        const auto it = game_.sysPanels.find(key_);
        SysPanel* panel = it == game_.sysPanels.end() ? nullptr : it->second.get();
        if (!panel || !panel->open || panel->document != document_ || game_.isModalOpen()) return;
        // Only the left button presses and lets go.
        if (phase_ != 1 && event.GetParameter("button", 0) != 0) return;
        SystemsState& state = *game_.systemsState;
        if (phase_ == 0) state.pointerHeldPanel = key_;
        else if (phase_ == 2 && state.pointerHeldPanel == key_) state.pointerHeldPanel.clear();
        const float ratio = game_.ui ? std::max(game_.ui->dpRatio(), 0.01f) : 1.0f;
        const WindowOffset offset = windowDragOffset(panel->document);
        float x = 0.0f, y = 0.0f;
        panelLocalPoint(*panel, event.GetParameter("mouse_x", 0.0f) / ratio, event.GetParameter("mouse_y", 0.0f) / ratio,
                        offset.x, offset.y, x, y);
        panel->pointer(phase_, x, y);
    }
    void OnDetach(Rml::Element*) override { delete this; }

private:
    Game& game_;
    std::string key_;
    Rml::ElementDocument* document_;
    int phase_;
};

}  // namespace

void routePanelPointer(Game& game, const std::string& key, Rml::ElementDocument* document) {
    // Once per document: a later panel object reuses the loaded document.
    if (!document || !document->GetAttribute("data-pointer-route").empty()) return;
    document->SetAttribute("data-pointer-route", "1");
    document->AddEventListener("mousedown", new PanelPointerListener(game, key, document, 0));
    document->AddEventListener("mousemove", new PanelPointerListener(game, key, document, 1));
    document->AddEventListener("mouseup", new PanelPointerListener(game, key, document, 2));
}

void releaseHeldPanelPointer(Game& game) {
    SystemsState& state = *game.systemsState;
    if (state.pointerHeldPanel.empty()) return;
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    // Still held: the interface keeps the press until the button is let go,
    // even when the element pressed has gone with a rebuild of the panel.
    if (context && context->LeftButtonHeld()) return;
    const std::string key = state.pointerHeldPanel;
    state.pointerHeldPanel.clear();
    // Let go over another window or over nothing: that window (or nobody)
    // took the release, so the panel's press ends here, where it was let go.
    const auto it = game.sysPanels.find(key);
    SysPanel* panel = it == game.sysPanels.end() ? nullptr : it->second.get();
    if (!context || !panel || !panel->open || !panel->document) return;
    const float ratio = game.ui ? std::max(game.ui->dpRatio(), 0.01f) : 1.0f;
    const Rml::Vector2i at = context->GetMousePosition();
    const WindowOffset offset = windowDragOffset(panel->document);
    float x = 0.0f, y = 0.0f;
    panelLocalPoint(*panel, static_cast<float>(at.x) / ratio, static_cast<float>(at.y) / ratio, offset.x, offset.y, x,
                    y);
    guardWindow(game, key, [&] { panel->pointer(2, x, y); });
}

void Game::sysPanelsPointer(int phase, float x, float y) {
    const float ratio = ui ? ui->dpRatio() : 1.0f;
    // Copied first: a panel's pointer handler may open or close panels.
    for (SysPanel* panel : inputPanels(*this)) {
        const WindowOffset offset = windowDragOffset(panel->document);
        float lx = 0.0f, ly = 0.0f;
        panelLocalPoint(*panel, x / ratio, y / ratio, offset.x, offset.y, lx, ly);
        guardWindow(*this, panelKey(*this, panel), [&] { panel->pointer(phase, lx, ly); });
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
        guardWindow(*this, panelKey(*this, panel), [&] {
            if (!panel->wheelScroll()) return;
            const WindowOffset offset = windowDragOffset(panel->document);
            float sx = 0.0f, sy = 0.0f, ex = 0.0f, ey = 0.0f;
            panelLocalPoint(*panel, x / ratio, y / ratio, offset.x, offset.y, sx, sy);
            panelLocalPoint(*panel, x / ratio, y1 / ratio, offset.x, offset.y, ex, ey);
            panel->pointer(0, sx, sy);
            panel->pointer(1, ex, ey);
            panel->pointer(2, ex, ey);
        });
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
        if (!ui->isDocumentVisible(panel->document) || !panel->hasDrawOver()) continue;
        const float ratio = ui->dpRatio();
        const WindowOffset offset = windowDragOffset(panel->document);
        const float s = panel->panelScale();
        const float windowW = static_cast<float>(renderer->windowWidth);
        const float windowH = static_cast<float>(renderer->windowHeight);
        const float x0 = windowW / 2.0f + offset.x * ratio - panel->width() * s * ratio / 2.0f;
        const float y0 = windowH / 2.0f + offset.y * ratio - panel->height() * s * ratio / 2.0f;
        const float x1 = x0 + panel->width() * s * ratio, y1 = y0 + panel->height() * s * ratio;
        // The overlay is drawn above every document: where another window
        // or a toast lies over the panel, the overlay keeps to the panel's
        // rows above or below it (the taller part), so that a toast over a
        // strip of the panel does not take the whole figure away.
        float coverTop = 0, coverBottom = 0;
        const bool covered = ui->coveredRows(panel->document, x0, y0, x1, y1, coverTop, coverBottom);
        float clipTop = y0, clipBottom = y1;
        if (covered) {
            const float over = std::max(0.0f, coverTop - y0), under = std::max(0.0f, y1 - coverBottom);
            if (std::max(over, under) < (y1 - y0) / 4.0f) continue;
            if (over >= under) clipBottom = std::min(y1, coverTop);
            else clipTop = std::max(y0, coverBottom);
        }
        // Everything drawn so far in the frame goes below the documents, the
        // overlay above them (the renderer marks the split only once).
        renderer->markUiSplit();
        renderer->setScreenView();
        if (covered) {
            const int top = static_cast<int>(std::ceil(clipTop)), bottom = static_cast<int>(std::floor(clipBottom));
            renderer->setClipRect(0, top, renderer->windowWidth, std::max(0, bottom - top));
        }
        guardWindow(*this, panelKey(*this, panel), [&] { panel->drawOver(x0, y0, s * ratio); });
        if (covered) renderer->clearClipRect();
        renderer->setScreenView();
    }
}

}  // namespace qz
