// The loading screen shown while a map's background and mask arrive, and the
// announcement banner queue.
#include "game/Game.h"

#include <SDL.h>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "world/WorldState.h"
#include "world/World.h"

namespace qz {

using json = nlohmann::json;

void queueAnnouncement(Game& game, const json& record) {
    // An array contributes its last element alone. An empty array stands for itself and then fails
    // the object check below.
    const json& r = (record.is_array() && !record.empty()) ? record.back() : record;
    if (!r.is_object()) return;
    game.world->announcements.push_back(r);
    // Each call adds one entry, so dropping one is enough: a thirteenth entry pushes out the front
    // one and 12 remain.
    if (game.world->announcements.size() > 12) game.world->announcements.erase(game.world->announcements.begin());
}

void showLoadingScreen(Game& game) {
    // A request id of 0 counts as nothing to wait for, so its arrival flag is set at once.
    if (game.world->backgroundRequestId == 0) game.world->backgroundArrived = true;
    if (game.world->maskRequestId == 0) game.world->maskArrived = true;
}

void syncLoadingScreen(Game&) {}

void syncAnnouncementBanner(Game&) {}

}  // namespace qz
