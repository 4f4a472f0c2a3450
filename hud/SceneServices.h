#pragma once
// What the HUD gives the world scene's drawing and input: badge and icon markup,
// effect and animation frames, equipment glow, whispers and player links.
// Minimal bodies until the HUD's own versions land; each keeps the contract
// the world scene relies on.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Sprite;

// Markup of the "fc" badge and of the VIP icon.
std::string fcBadgeRml(std::int64_t value);
std::string vipIconRml(int memberType);
std::string playerLinkToken(std::int64_t id, const std::string& name);

}  // namespace qz
