#pragma once
// What the auto-combat window, the player context menu and the hotbar keep between frames.
namespace qz {

struct CombatWindowsState {
};

}  // namespace qz
