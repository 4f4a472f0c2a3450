#pragma once
// The Santidade series' per-frame entry points: the step of the window and
// the automatic repair, the gain toast, and the gear badge over the player.

namespace qz {

class Game;
struct Actor;

// Per-frame step of the Santidade series (the HUD refresh runs it).
void santTick(Game& game);
// The gain toast's animation, the last part of the step.
void santGainToastStep(Game& game);
// The gear over the player's own actor while the automatic repair runs;
// `isSelf` is clear for the highlight copy of a hovered actor; (x, y) is
// the label column and the top of the figure.
void santGearBadge(Game& game, const Actor& actor, bool isSelf, float x, float y);

}  // namespace qz
