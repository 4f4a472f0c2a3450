// Opening and preloading panels by registry key. A panel is created the first
// time its key is opened or preloaded and kept for the whole run; its
// document is loaded hidden, and the per-frame view shows it (and gives it
// back when the panel allows, once closed: it is loaded again here).
#include "panels/SysPanel.h"

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/WindowGuard.h"

namespace qz {
namespace {

// Loads the panel's document, hidden, and routes its clicks to the panel.
void loadPanelDocument(Game& game, const std::string& key, const std::shared_ptr<SysPanel>& slot) {
    SysPanel* panel = slot.get();
    panel->document = game.ui ? game.ui->loadDocument(panel->documentFile()) : nullptr;
    panel->documentGivenBack = false;
    // A new document has none of the view's earlier writes: the scale is
    // set on it again and the markup written whole.
    panel->appliedScale = 0.0f;
    panel->dirty = true;
    if (!panel->document) return;
    // Leaving the world destroys the panels while their documents stay in
    // the interface context, so the click callback must not keep a bare
    // pointer: a click on a stale document finds no panel and does nothing.
    std::weak_ptr<SysPanel> weak = slot;
    bindActions(panel->document, "", [weak, key](const std::string& act, const std::string& id) {
        if (std::shared_ptr<SysPanel> target = weak.lock()) {
            target->dirty = true;
            guardWindow(*target->game, key, [&] { target->action(act, id); });
        }
    });
}

// The created panel for the key, made on first use; null when the key is not
// registered. A panel whose document failed to load keeps a null document and
// is never loaded again; one whose document the hub gave back while it was
// closed has it loaded anew.
SysPanel* panelFor(Game& game, const std::string& key) {
    const PanelRegistry& registry = SysPanel::registry();
    auto factory = registry.find(key);
    if (factory == registry.end()) return nullptr;
    std::shared_ptr<SysPanel>& slot = game.sysPanels[key];
    if (slot) {
        if (slot->documentGivenBack) {
            loadPanelDocument(game, key, slot);
            if (slot->document) guardWindow(game, key, [&] { slot->documentReloaded(); });
        }
        return slot.get();
    }
    slot = factory->second ? factory->second() : nullptr;
    SysPanel* panel = slot.get();
    if (!panel) return nullptr;
    panel->game = &game;
    loadPanelDocument(game, key, slot);
    return panel;
}

}  // namespace

bool Game::openSysPanel(const std::string& requestedKey) {
    const std::string key = resolvePanelAlias(requestedKey);
    SysPanel* panel = panelFor(*this, key);
    if (!panel || !panel->document) return false;
    for (auto& [otherKey, other] : sysPanels) {
        if (!other || other.get() == panel) continue;
        if (other->staysOpen()) continue;
        if (panelsShareFamily(key, otherKey)) continue;
        if (!other->open) continue;
        other->open = false;
        guardWindow(*this, otherKey, [&, p = other.get()] { p->closed(); });
    }
    panel->open = true;
    panel->dirty = true;
    return guardWindow(*this, key, [&] { panel->opened(); });
}

bool Game::preloadSysPanel(const std::string& key) {
    SysPanel* panel = panelFor(*this, key);
    if (!panel || !panel->document) return false;
    return guardWindow(*this, key, [&] { panel->preload(); });
}

}  // namespace qz
