#pragma once
// The player's and the active pet's status block of the HUD (name, level,
// portraits, bars) and the tooltips of its gauges.
#include <string>

namespace qz {

class Game;

// Width of a bar's fill: full × clamp(current ÷ max(maximum, 1), 0, 1), as "%.1fdp".
void setBarFill(Game& game, const std::string& elementId, float current, float maximum, float fullDp);
// Rounded (halves away from zero), never below 0, with "." between groups of three digits.
std::string groupThousands(double value);
// "HP: 1.234 / 5.678"; the maximum never shows below the current value.
std::string gaugeText(const std::string& label, double current, double maximum);
// A stat of the player's two stat objects; text read as a decimal number; -1 when missing or not a number.
double statValue(const Game& game, const std::string& key);
// Rewrites the status block (the refresh runs it when the status-dirty flag is set).
void syncStatusBlock(Game& game);
// The gauge tooltips; every frame, writing only on change.
void syncGaugeTip(Game& game);

}  // namespace qz
