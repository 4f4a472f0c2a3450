// The client preferences the service keeps for the player, sent and read back.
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
#include "hud/Hud.h"

namespace qz {

void sendClientPrefs(Game&) {}

void Game::applyServerClientPrefs(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }

}  // namespace qz
