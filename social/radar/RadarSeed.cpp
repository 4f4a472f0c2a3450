// Smallest forms of the micro radar until it lands.
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "social/SocialViews.h"
#include "world/World.h"

namespace qz {

void microRadarOpen(Game&, const nlohmann::json& record) { (void)record; }
void microRadarResults(Game&, const nlohmann::json& record) { (void)record; }
void syncRadarPins(Game&) {}

}  // namespace qz
