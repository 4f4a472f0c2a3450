// Preparation of decoded images before they go into an atlas: the scale of
// large NPC sheets, halving on weak settings, the colour filter named in the
// key, the light spots of scene objects, and the enhancement filters at the
// highest quality. Runs on the loader's worker threads (and on the main
// thread for results that arrive unprepared), so it reads the game's
// settings only through the copies the main thread publishes.
#include "game/Game.h"

#include <algorithm>
#include <string>

#include "assets/AssetResult.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/ImageEnhance.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

namespace {

bool contains(const std::string& key, const char* part) { return key.find(part) != std::string::npos; }
// Keys never enlarged: scene art, icons, interface pictures and effect sheets.
bool keepsItsSize(const std::string& key) {
    for (const char* part : {"/scene-object/", "/seasonal-object/", "/icon/", "/flash-hud/", "/assets/",
                             "/skill-effect/", "/deco-effects/", "/npc-motions/2060100994101/", "/pet-fx/",
                             "/weapon-bundles/2070470"})
        if (contains(key, part)) return true;
    return key.starts_with("ui:");
}

}  // namespace

void publishImageSettings(Game& game) {
    FrameSheetState& sheets = game.world->sheets;
    sheets.workerQuality.store(game.quality);
    sheets.workerMapId.store(game.world->mapId);
    sheets.workerMobile.store(game.mobile);
}

void Game::adjustDecodedImage(AssetResult& result, const std::string& key, bool onMainThread) {
    result.handled = true;
    if (result.width <= 0 || result.height <= 0 ||
        result.data.size() < static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height) * 4)
        return;
    const FrameSheetState& sheets = world->sheets;
    const bool high = sheets.workerQuality.load() >= 2;
    const bool isMobile = sheets.workerMobile.load();

    const bool effect = contains(key, "/deco-effects/") || contains(key, "/skill-effect/") || contains(key, "#cf=n") ||
                        contains(key, "#cf=f");
    if (contains(key, "/npc-motions/") && result.width > 400 && result.width == result.height)
        result.scale = static_cast<float>(result.width) / 400.0f;
    if ((isMobile || !high) && !effect && result.width >= 360 && result.height >= 360) result.halve();
    if (const std::size_t cf = key.find("#cf="); cf != std::string::npos) result.applyColorFilter(key.substr(cf + 4));

    if (onMainThread) {
        for (const SceneObject& object : world->sceneObjects) {
            if (object.url != key) continue;
            detectLightPoints(*this, key, result.data.data(), result.data.size(), result.width, result.height);
            break;
        }
    }

    if (key.starts_with("ui:img/xmas/cidadela-sem-coluna")) {
        if (high) {
            // A festive picture treated like a map background, on straight colour.
            std::vector<std::uint8_t>& px = result.data;
            const std::size_t n = static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height);
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned a = px[i * 4 + 3];
                if (a == 0 || a == 255) continue;
                for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<std::uint8_t>(std::min(px[i * 4 + c] * 255u / a, 255u));
            }
            enhanceBackground(*this, px, result.width, result.height);
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned a = px[i * 4 + 3];
                if (a == 255) continue;
                for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<std::uint8_t>(a * px[i * 4 + c] / 255u);
            }
        }
    } else if (high && !key.starts_with("ui:img/xmas/estandarte-qz-sombra") && !contains(key, "/flash-hud/") &&
               !contains(key, "/icon/")) {
        vividImage(result.data);
    }

    if (!isMobile && high && result.width <= 260 && result.height <= 260 && !keepsItsSize(key)) result.upscale2xCropped();
}

}  // namespace qz
