#pragma once
// The HUD's per-frame refresh as other code and the tests see it.
#include <array>

namespace qz {

class Game;

// One per-frame view of a window or panel that the refresh runs.
struct HudFrameView {
    const char* name;
    void (*run)(Game&);
    // The window a failure of the view closes ("hud" or "battle-screen":
    // nothing closes, the frame's view of it is dropped).
    const char* window;
};
inline constexpr std::size_t kHudFrameViewCount = 18;
// The views in the order the refresh runs them, every frame the HUD
// document exists, shown or not.
const std::array<HudFrameView, kHudFrameViewCount>& hudFrameViews();

// Pointer on the temporary-bag button: press (0), move (1), release (other);
// x and y in pixels. True when the event was taken (a drag that moved).
bool dragTempBagButton(Game& game, int phase, float x, float y);
// Puts the temporary-bag button at its saved place (the document's own while none).
void placeTempBagButton(Game& game);
// The HUD document hands its presses, moves and releases to the drags of its
// movable pieces (once per document); every frame, it holds the pointer
// exactly while such a press lasts.
void routeHudPointer(Game& game);
void holdHudPointer(Game& game);

}  // namespace qz
