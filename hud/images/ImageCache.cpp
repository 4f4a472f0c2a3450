// The image cache: one entry per asset key, at most one loader request per
// key at a time, failures retried after a growing delay (set by the drain),
// and the last use of each image for the atlas recyclers. Main thread only.
#include "hud/images/ImageCache.h"

#include <cstdint>
#include <string>

#include "app/render/Renderer.h"
#include "assets/AssetLoader.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "world/WorldState.h"

namespace qz {

std::string imageRequestPath(const std::string& key) {
    if (key.size() < 4) return key;
    const std::size_t cf = key.find("#cf=");
    return cf == std::string::npos ? key : key.substr(0, cf);
}

SpriteEntry* findImageEntry(Game& game, const std::string& key) {
    const auto it = game.images.find(key);
    return it == game.images.end() ? nullptr : &it->second;
}

bool imageReady(Game& game, const std::string& key) {
    const SpriteEntry* e = findImageEntry(game, key);
    return e && e->state == 2;
}

const Sprite* readySprite(Game& game, const std::string& key) {
    SpriteEntry* e = findImageEntry(game, key);
    return e && e->state == 2 ? &e->sprite : nullptr;
}

void addFrameUrl(Game& game, const std::string& key) {
    ImageCacheState& cache = game.hud->images;
    cache.protectedKeys.push_back(key);
    const std::string& suffix = game.world->sheets.colorFilterSuffix;
    if (!suffix.empty()) cache.protectedKeys.push_back(key + suffix);
}

CacheTouchHold::CacheTouchHold(Game& game) : game_(game) { ++game_.hud->images.prefetchDepth; }
CacheTouchHold::~CacheTouchHold() { --game_.hud->images.prefetchDepth; }

const Sprite* Game::fetchImage(const std::string& key, bool urgent) {
    if (key.empty() || !assets) return nullptr;
    SpriteEntry& e = images[key];
    if (hud->images.prefetchDepth <= 0) e.lastUsed = gameTime;
    e.lastAsked = gameTime;
    if (e.state == 0 || (e.state == 3 && gameTime >= e.retryAt)) {
        e.state = 1;
        const std::uint64_t id = assets->requestImage(imageRequestPath(key), key, urgent);
        imageRequests[id] = key;
    }
    return e.state == 2 ? &e.sprite : nullptr;
}

void Game::freeRetiredTextures() {
    for (GpuTexture& t : retiredTextures) renderer->releaseTexture(t);
    retiredTextures.clear();
}

}  // namespace qz
