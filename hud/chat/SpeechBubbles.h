#pragma once
// Speech bubbles over speaking players and NPCs, and the small markup pieces
// beside a character's name: the VIP icon and the combat-power badge.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// The bubble's markup: the frame pieces its theme's style draws and the text
// (at most 72 characters, links as plain styled text). A frame of 0 or more
// adds the class " f<frame>".
std::string speechBubbleRml(const std::string& theme, const std::string& text, int frame);
// The theme of a balloon style: lower case, "_" as "-", "wood" for anything
// that is not one of the eleven themes. The player's own active theme, when
// set, wins over the style for the player's own bubbles.
std::string bubbleTheme(const Game& game, std::int64_t speakerId, const std::string& style);
// Whether a theme cycles through the eight frames "f0".."f7".
bool animatedBubbleTheme(const std::string& theme);
// The frame an animated theme shows at a game-clock time (twelve a second,
// round the eight); -1 for a theme that does not move.
int bubbleFrame(const std::string& theme, double clock);
// The VIP icon for a level above 0, else nothing.
std::string vipIconRml(int vipLevel);
// The combat-power badge, the number grouped by "." in threes.
std::string fcBadgeRml(std::int64_t combatPower);

}  // namespace qz
