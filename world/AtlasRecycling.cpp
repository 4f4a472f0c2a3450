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

namespace qz {

// Empties both atlases together with the image table and pending requests, so no entry outlives
// the pixels it pointed to. A flush within 10 seconds of the last one clears nothing.
void Game::flushImageAtlas(const std::string& reason) {
    // Example: after a flush at 100, a call at 104 sets state 3 entries to retry at 114.
    if (lastImageFlushAt > 0.0 && gameTime - lastImageFlushAt < 10.0) {
        for (auto& [key, e] : images)
            if (e.state == 3) e.retryAt = gameTime + 10.0;
        return;
    }
    const std::size_t count = images.size();
    images.clear();
    imageRequests.clear();
    if (imageAtlas) imageAtlas->clear();
    if (dyeAtlas) dyeAtlas->clear();
    lastImageFlushAt = gameTime;
    SDL_Log("Atlas liberado (%s): %zu imagens serao pedidas de novo", reason.c_str(), count);
}

bool Game::recycleFullAtlas(bool force) {
    (void)force;
    return false;
}

bool Game::recycleFullDyeAtlas() { return false; }

}  // namespace qz
