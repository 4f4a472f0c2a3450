#pragma once
// What the battle-screen overlays, the battle ambient and the knock-out splash keep between frames.
namespace qz {

struct BattleOverlayState {
};

}  // namespace qz
