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

namespace qz {

void Game::queueAnnouncement(const json& record) {
    const json& r = (record.is_array() && !record.empty()) ? record.back() : record;
    if (!r.is_object()) return;
    announcements.push_back(r);
    if (announcements.size() > 12) announcements.erase(announcements.begin());
}

void Game::showLoadingScreen() {
    if (backgroundRequestId == 0) backgroundArrived = true;
    if (maskRequestId == 0) maskArrived = true;
}

void Game::syncLoadingScreen() {}

void Game::syncAnnouncementBanner() {}

}  // namespace qz
