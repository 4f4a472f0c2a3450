#pragma once
// Placement of the tooltip frame shared by the skill and the requirement tooltip.
namespace qz {

class Game;

// Places "tip" (236 dp wide) beside the anchor (window pixels; x below 0: the
// mouse), flipped left near the right edge, above the anchor for a hotbar
// slot, and kept 4 dp inside the screen.
void placeSkillTip(Game& game, float x, float y, bool aboveAnchor);

}  // namespace qz
