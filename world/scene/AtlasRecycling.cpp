// Recycling and flushing of the image atlases when they fill up.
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
#include "world/World.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

void flushImageAtlas(Game& game, const std::string& reason) {
    if (game.lastImageFlushAt > 0.0 && game.gameTime - game.lastImageFlushAt < 10.0) {
        for (auto& [key, e] : game.images)
            if (e.state == 3) e.retryAt = game.gameTime + 10.0;
        return;
    }
    const std::size_t count = game.images.size();
    forgetActorFrames(game);
    game.images.clear();
    game.imageRequests.clear();
    if (game.imageAtlas) game.imageAtlas->clear();
    if (game.dyeAtlas) game.dyeAtlas->clear();
    game.lastImageFlushAt = game.gameTime;
    SDL_Log("Atlas liberado (%s): %zu imagens serao pedidas de novo", reason.c_str(), count);
}

bool recycleFullAtlas(Game&, bool force) {
    (void)force;
    return false;
}

bool recycleFullDyeAtlas(Game&) { return false; }

}  // namespace qz
