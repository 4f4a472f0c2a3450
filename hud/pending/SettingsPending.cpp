/*
 * Reads HUD block labels from hudBlockTable and treats every id inside the table as hideable.
 */
#include "hud/pending/SettingsPending.h"

#include "hud/HudGeometry.h"

namespace qz {

std::string hudBlockLabel(const Game&, int id) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (id < 0 || id >= kHudBlockCount) return {};
    return hudBlockTable[static_cast<std::size_t>(id)].label;
}

bool hudBlockHideable(int id) { return id >= 0 && id < kHudBlockCount; }

}  // namespace qz
