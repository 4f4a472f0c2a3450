#pragma once
// Resource-code paths, item icon colour filters and small defensive JSON
// readers shared by the event handlers, the map loader and the windows.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Sprite.h"

namespace qz {

struct Actor;

// True while the player's class and gender use the alternative skill icons.
extern std::atomic<bool> altSkillIcons;

std::string iconPath(const std::string& code);
std::string resCodePath(const std::string& code);
std::string itemIconHueSuffix(const nlohmann::json& item);

// Hue of an item template in the built-in table; 0 when the id is not there.
int iconHueForTemplate(std::int64_t templateId);

// The first element of a push payload (an array), or null; firstRecord
// answers it only when that element is an object.
const nlohmann::json* firstRecord(const nlohmann::json& data);
const nlohmann::json* firstElement(const nlohmann::json& data);

void placeActorAt(Actor& actor, float x, float y);

// RGBA pixels (64 x 32) of the soft radial shadow drawn under actors.
std::vector<std::uint8_t> shadowSpritePixels();

}  // namespace qz
