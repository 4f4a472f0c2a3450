// Where the bag window and its grid, tabs and pet places lie on screen. The
// window is 400 by 752 dp, centred in the game window, moved by the
// player's drag and drawn at the bag scale; all positions inside it are in
// its own unscaled dp.
#include "game/Game.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "panels/pets/PetsState.h"

#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"

namespace qz {

namespace {

// The point (pixels) in the window's own unscaled dp.
void toWindow(Game& game, float x, float y, float& wx, float& wy) {
    // The origin is in screen dp, so it comes off before the division by the bag scale. With a
    // ratio of 2, a scale of 0.8 and an origin at 100, pixel 280 is 140 dp on screen and 50 dp in
    // the window.
    const float d = bagDpRatio(game);
    const float s = game.bagScale();
    float ox = 0.0f, oy = 0.0f;
    game.bagWindowOrigin(ox, oy);
    wx = (x / d - ox) / s;
    wy = (y / d - oy) / s;
}

}  // namespace

float Game::bagScale() {
    if (mobile) return 1.0f;
    // The window takes at most 80% of the screen height: 720 px at ratio 1 gives 576 / 752 =
    // 0.766. Without a renderer the height is 0 and the lower bound 0.6 answers, which also keeps
    // toWindow from dividing by zero.
    const float heightDp = (renderer ? static_cast<float>(renderer->pixelHeight()) : 0.0f) / bagDpRatio(*this);
    return std::clamp(heightDp * 0.8f / kBagWindowHeight, 0.6f, 1.0f);
}

void Game::bagWindowOrigin(float& ox, float& oy) {
    const float d = bagDpRatio(*this);
    const float W = (renderer ? static_cast<float>(renderer->pixelWidth()) : 0.0f) / d;
    const float H = (renderer ? static_cast<float>(renderer->pixelHeight()) : 0.0f) / d;
    const float s = bagScale();
    const WindowOffset drag = windowDragOffset(inventoryState->bagDocument);
    // Half the scaled window is taken from the screen's middle; the drag is added unscaled because
    // it is already in screen dp.
    ox = W / 2.0f - kBagWindowWidth / 2.0f * s + drag.x;
    oy = H / 2.0f - kBagWindowHeight / 2.0f * s + drag.y;
}

int Game::bagCellAt(float x, float y) {
    float wx = 0.0f, wy = 0.0f;
    toWindow(*this, x, y, wx, wy);
    return bagGridCellAt(wx, wy);
}

bool Game::isOverBagGrid(float x, float y) {
    const BagState& bag = *inventoryState;
    if (!bag.bagOpen || !bag.bagDocument) return false;
    float wx = 0.0f, wy = 0.0f;
    toWindow(*this, x, y, wx, wy);
    // Unlike bagCellAt, this counts the gaps between cells as inside. The size 362 is six pitches
    // of 52 plus one cell of 50, so the area ends at the last cell's edge.
    return wx >= kBagGridLeft && wy >= kBagGridTop && wx <= kBagGridLeft + kBagGridSize &&
           wy <= kBagGridTop + kBagGridSize;
}

int Game::bagTabAt(float x, float y) {
    if (!inventoryState->bagOpen) return -1;
    float wx = 0.0f, wy = 0.0f;
    toWindow(*this, x, y, wx, wy);
    return bagTabIndexAt(wx, wy);
}

int Game::bagPetSlotAt(float x, float y) {
    const json& pets = petsState->pets;
    if (!pets.is_array()) return -1;
    float wx = 0.0f, wy = 0.0f;
    toWindow(*this, x, y, wx, wy);
    const int place = bagPetPlaceAt(wx, wy);
    if (place < 0) return -1;
    // The clamped page and a place of 0..20 make an index into the whole pet list: page 2, place 4
    // is 46. An index past the list's end answers -1.
    const int index = kBagPetsPerPage * std::clamp(inventoryState->bagPetPage, 0, kBagPetPages - 1) + place;
    return static_cast<std::size_t>(index) < pets.size() ? index : -1;
}

bool Game::bagFlyTarget(float& px, float& py) {
    const BagState& bag = *inventoryState;
    if (!bag.bagOpen || !bag.bagDocument || !ui || !ui->isDocumentVisible(bag.bagDocument)) return false;
    const float d = bagDpRatio(*this);
    const float s = bagScale();
    float ox = 0.0f, oy = 0.0f;
    bagWindowOrigin(ox, oy);
    // The reverse of toWindow: scale, add the origin, then turn dp into pixels. px and py are
    // written only when the answer is true.
    px = (ox + 200.0f * s) * d;
    py = (oy + 542.0f * s) * d;
    return true;
}

float bagDpRatio(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

int bagGridCellAt(float wx, float wy) {
    // The negated comparisons also turn away NaN, which would pass a plain "less than" test.
    if (!(wx >= kBagGridLeft) || !(wy >= kBagGridTop)) return -1;
    const float rx = wx - kBagGridLeft;
    const float ry = wy - kBagGridTop;
    // The cap comes before the cast because converting a float too large for int is undefined; 100
    // still lies past the seventh column.
    const int column = static_cast<int>(std::min(rx / kBagCellPitch, 100.0f));
    const int row = static_cast<int>(std::min(ry / kBagCellPitch, 100.0f));
    if (column >= kBagColumns || row >= kBagColumns) return -1;
    // The last 2 dp of each pitch are gap: wx 122 gives rx 103, column 1 and a rest of 51, so no
    // cell is hit.
    if (rx - static_cast<float>(column) * kBagCellPitch > kBagCellSize ||
        ry - static_cast<float>(row) * kBagCellPitch > kBagCellSize)
        return -1;
    return row * kBagColumns + column;
}

int bagTabIndexAt(float wx, float wy) {
    // The same band in which bagTabsRml draws the buttons, top 30 and height 24; the two must
    // change together.
    if (!(wy >= 30.0f) || !(wy <= 54.0f)) return -1;
    for (int i = 0; i < kBagTabs; ++i) {
        const float left = kBagTabLeft + kBagTabPitch * static_cast<float>(i);
        if (wx >= left && wx <= left + kBagTabWidth) return i;
    }
    return -1;
}

int bagPetPlaceAt(float wx, float wy) {
    if (!(wx >= kBagPetLeft) || !(wy >= kBagPetTop)) return -1;
    // There is no gap test here, so the 2 dp after a place still belong to it: wx 71 is column 0.
    const int column = static_cast<int>(std::min((wx - kBagPetLeft) / kBagCellPitch, 100.0f));
    const int row = static_cast<int>(std::min((wy - kBagPetTop) / kBagCellPitch, 100.0f));
    if (column >= kBagColumns || row >= kBagPetRows) return -1;
    return row * kBagColumns + column;
}

}  // namespace qz
