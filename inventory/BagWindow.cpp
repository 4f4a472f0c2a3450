// The bag window in its smallest form: opening and preloading it, its scale,
// the answers to its calls and its tap test hook.
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/BagGrid.h"
#include "rml/Rml.h"

#include <algorithm>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "net/NetThread.h"

namespace qz {

void Game::preloadBag() {}

void Game::openBag() {
    inventoryState->bagOpen = true;
    inventoryState->bagDirty = true;
    inventoryState->bagSelected = 0;
    if (net) net->rpc("initViewPetMngP", json::array({nullptr}));
}

void Game::bagClearSelection() {
    InventoryState& bag = *inventoryState;
    bag.bagSelected = 0;
    bag.bagMenuItem = 0;
    bag.bagToolMode = 0;
    bag.bagPromptOpen = false;
    bag.bagPromptKind = 0;
    bag.bagPromptItem = 0;
    bag.bagOpen = false;
    bag.bagDirty = true;
}

void Game::requestTempBag() {
    InventoryState& bag = *inventoryState;
    bag.tempBagView = !bag.tempBagView;
    bag.bagDirty = true;
    if (bag.tempBagView && net) net->rpc("getTBag", json::array({nullptr}));
}

// The bag window's scale (its documented rule).
float Game::bagScale() {
    if (mobile) return 1.0f;
    const float r = std::max(ui ? ui->dpRatio() : 1.0f, 0.5f);
    const float heightDp = (renderer ? static_cast<float>(renderer->pixelHeight()) : 0.0f) / r;
    return std::clamp(heightDp * 0.8f / 752.0f, 0.6f, 1.0f);
}

void Game::bagRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

void Game::bagTapTest(int cell) { (void)cell; }

}  // namespace qz

namespace qz {

bool isOverBagGrid(Game& game, float x, float y) {
    const InventoryState& bag = *game.inventoryState;
    if (!bag.bagOpen || !bag.bagDoc) return false;
    Rml::Element* grid = bag.bagDoc->GetElementById("grid");
    if (!grid || !grid->IsVisible(true)) return false;
    const Rml::Vector2f at = grid->GetAbsoluteOffset();
    return x >= at.x && y >= at.y && x < at.x + grid->GetOffsetWidth() && y < at.y + grid->GetOffsetHeight();
}

}  // namespace qz
