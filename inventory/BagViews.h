#pragma once
// Pieces of the bag window's rebuild: the pet places, the side rows (tool
// icons, pet page arrows, currencies) and the overlays (item tooltip, item
// menu, operation dialog). The bag's per-frame view calls them when the
// window is dirty, in this order.
#include <string>

namespace qz {

class Game;

// Inner markup of "pets": the 21 places of the current pet page.
std::string bagPetPlacesRml(Game& game);
// Inner markup of "side": the function icons, the pet page arrows and the currency rows.
std::string bagSideRml(Game& game);
// Brings "tip", "menu" and the dialog ("veil", "modal", "m-…") in line with the bag state.
void syncBagOverlays(Game& game);

}  // namespace qz
