// The bag's pet tooltip: the pet card of the hovered pet place beside it,
// with the pet's animated idle frame.
#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/PetCard.h"
#include "inventory/PetReaders.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "panels/pets/PetsState.h"
#include "util/Hash.h"

namespace qz {

using json = nlohmann::json;

// Content and placement are refreshed at different rates: the card is rebuilt only when its key
// changes, while the position and the idle frame are worked out on each call that shows the
// tooltip.
void Game::syncPetTip() {
    InventoryState& bag = *inventoryState;
    Rml::ElementDocument* doc = bag.bagDocument;
    const json& pets = petsState->pets;
    const bool show = !mobile && bag.bagHoverPet >= 0 && !bag.bagDragging && bag.bagMenuItem == 0 && pets.is_array() &&
                      pets.size() > static_cast<std::size_t>(bag.bagHoverPet);
    setPropertyById(doc, "ptip", "display", show ? "block" : "none");
    if (!show) {
        // Dropping the key makes the next hover rebuild the card, even over the same pet.
        bag.petTipKey.clear();
        return;
    }
    const json& pet = pets[static_cast<std::size_t>(bag.bagHoverPet)];
    // The hash catches changes inside the pet record, and the skill table's size catches skills
    // that load after the card was first built.
    const std::string key = std::to_string(bag.bagHoverPet) + ":" + std::to_string(fnv1a64(pet.dump())) + ":" +
                            std::to_string(battle->skillTable.size());
    if (key != bag.petTipKey) {
        bag.petTipKey = key;
        // Clearing the stored frame keeps the last pet's image from serving as this one's
        // fallback, and makes the comparison further down set the decorator again.
        bag.petTipPreview.clear();
        bool tall = false;
        setRmlById(doc, "ptip", petCardRml(pet, tall));
        bag.petTipTall = tall;
        setPropertyById(doc, "ptip", "height", tall ? "424dp" : "386dp");
        setPropertyById(doc, "ptip", "border", std::string("1dp ") + petQualityOf(pet).colour);
    }
    // Place (dp) beside the hovered place, left of it when the right side has no room.
    const int k = bag.bagHoverPet - 21 * bag.bagPetPage;
    float ox = 0.0f, oy = 0.0f;
    bagWindowOrigin(ox, oy);
    const float s = bagScale();
    // Pixel sizes are divided by this ratio to get dp; the floor of 0.5 rules out a division by
    // zero.
    const float ratio = std::max(ui ? ui->dpRatio() : 1.0f, 0.5f);
    const float w = (renderer ? static_cast<float>(renderer->pixelWidth()) : 0.0f) / ratio;
    const float h = (renderer ? static_cast<float>(renderer->pixelHeight()) : 0.0f) / ratio;
    const WindowOffset drag = windowDragOffset(doc);
    // A page holds 21 places in rows of 7. Place 31 on page 1 gives k = 10, hence row 1 and column
    // 3.
    const float row = std::floor(static_cast<float>(k) / 7.0f);
    const float column = static_cast<float>(k - 7 * static_cast<int>(row));
    const float py = (35.5f * row + 43.0f) * s + oy;
    const float px = (35.0f * column + 236.0f) * s + ox;
    float x = px + 34.4f * s + 8.0f;
    // The 308 is the 306 dp card plus a 1 dp border on both sides. In a window 1280 dp wide the
    // card flips to the left once x passes 964.
    if (x + 308.0f > w - 8.0f) x = px - 308.0f - 8.0f;
    x = std::min(x, w - 316.0f);
    const float y = std::min(py, h - (bag.petTipTall ? 426.0f : 388.0f) - 8.0f);
    // Clamping is done in window coordinates, so the drag offset comes off only afterwards. The
    // minimum of 8 is applied last and wins when the window is too small for the card.
    setPropertyById(doc, "ptip", "left", fmtFloat2(std::max(x, 8.0f) - drag.x) + "dp");
    setPropertyById(doc, "ptip", "top", fmtFloat2(std::max(y, 8.0f) - drag.y) + "dp");
    // The animated preview.
    const std::string frame = npcIdleFrameSprite(pet, bag.petTipPreview, nullptr);
    if (frame != bag.petTipPreview) {
        bag.petTipPreview = frame;
        setPropertyById(doc, "ptip-body", "display", frame.empty() ? "none" : "block");
        if (!frame.empty()) setPropertyById(doc, "ptip-body", "decorator", frame);
    }
    layoutPetTip(doc, 1.0f);
}

}  // namespace qz
