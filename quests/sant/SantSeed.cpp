#include "quests/sant/SantGear.h"

#include "game/Game.h"
#include "world/World.h"

namespace qz {

void santGearBadge(Game&, const Actor&, bool, float, float) {}

}  // namespace qz

namespace qz {

// Smallest form until the Santidade window lands.
void santTick(Game&) {}

}  // namespace qz

namespace qz {

void santEvent(Game&, const std::string& name, const nlohmann::json& data) { (void)name, (void)data; }

void Game::santNavigateResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
