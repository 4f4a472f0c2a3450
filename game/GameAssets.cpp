// Finished downloads into the image cache and the atlases, the map
// background as tiles and the walkability mask.
#include "game/Game.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "assets/AssetLoader.h"
#include "assets/AssetResult.h"
#include "battle/SkillAtlas.h"
#include "world/WorldState.h"
#include "battle/Battle.h"
#include "world/World.h"
#include "net/HttpClient.h"
#include "util/Files.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr int kTile = 2048;

// Replaces the result's pixels by a local file's when it loads and decodes.
// The files sit beside the program or among the interface files, where
// links are fine.
bool replaceWithLocalFile(AssetResult& result, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const FileRead got =
        readRegularFile(path, bytes, {.maxBytes = HttpClient::kDefaultMaxBodyBytes, .links = FileLinks::Follow});
    if (got.unusable()) SDL_Log("Fundo do mapa: %s recusado (%s)", path.c_str(), got.reason.c_str());
    if (!got.ok()) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) return false;
    result.data.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    result.width = w;
    result.height = h;
    result.handled = false;
    return true;
}

Sprite clearedSprite() { return Sprite{}; }

}  // namespace

void Game::releaseBackgroundTiles() {
    for (BackgroundTile& t : world->backgroundTiles) renderer->releaseTexture(t.texture);
    world->backgroundTiles.clear();
}

bool Game::uploadBackgroundTiles(const std::uint8_t* rgba, int width, int height) {
    const float sx = world->mapWidth / static_cast<float>(width), sy = world->mapHeight / static_cast<float>(height);
    releaseBackgroundTiles();
    bool failed = false;
    // Each tile's texture is made from its pixels at once: every texel is
    // written, so it starts neither cleared nor queued as a copy. A picture
    // of one tile goes up from its own rows; the others are gathered into one
    // buffer, every byte of it written before it goes up.
    std::vector<std::uint8_t> buffer;
    for (int y0 = 0; y0 < height; y0 += kTile) {
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int w = std::min(width - x0, kTile), h = std::min(height - y0, kTile);
            const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
            const std::uint8_t* tile = rgba;
            if (w != width) {
                if (buffer.size() < bytes) buffer.resize(bytes);
                for (int row = 0; row < h; ++row) {
                    std::memcpy(&buffer[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4],
                                rgba + ((static_cast<std::size_t>(y0 + row) * static_cast<std::size_t>(width) + x0) * 4),
                                static_cast<std::size_t>(w) * 4);
                }
                tile = buffer.data();
            } else {
                tile = rgba + static_cast<std::size_t>(y0) * static_cast<std::size_t>(width) * 4;
            }
            GpuTexture tex = renderer->createTexture(w, h, tile, bytes);
            if (!tex) {
                failed = true;
                continue;
            }
            world->backgroundTiles.push_back({tex, x0 * sx, y0 * sy, w * sx, h * sy});
        }
    }
    return !failed;
}

void Game::uploadBackground(AssetResult& result) {
    if (world->mapId == 300) {
        const char* base = SDL_GetBasePath();
        const std::string dir = base ? base : "";
        if (base) SDL_free(const_cast<char*>(base));
        replaceWithLocalFile(result, dir + "maps/orvel_center.jpg");
    }
    if (world->mapId == 9 && hasXmasCityBackground(*this)) replaceWithLocalFile(result, ui->uiDir + "img/xmas/cidadela-bg.jpg");
    if (const char* ground = testHooks().groundBg.get()) replaceWithLocalFile(result, ground);
    if (result.width <= 0 || result.height <= 0 ||
        result.data.size() < static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height) * 4) {
        SDL_Log("Fundo do mapa invalido: %dx%d", result.width, result.height);
        return;
    }
    if (!result.handled) enhanceBackground(*this, result.data, result.width, result.height);
    buildWaterCells(*this, result.data.data(), result.width, result.height);
    buildGroundCells(*this, result.data.data(), result.width, result.height);
    if (uploadBackgroundTiles(result.data.data(), result.width, result.height)) return;
    SDL_Log("Fundo do mapa sem memoria de video: liberando o atlas e tentando de novo");
    releaseBackgroundTiles();
    lastImageFlushAt = 0.0;
    flushImageAtlas(*this, "fundo do mapa");
    if (!uploadBackgroundTiles(result.data.data(), result.width, result.height)) releaseBackgroundTiles();
}

void Game::assetStep() {
    if (!assets) return;
    publishImageSettings(*this);
    if (world->sheets.atlasFlushRequested) flushImageAtlas(*this, "cheio");
    releaseIdleAtlasPages(*this);
    // 1. Network return: images that failed for want of an answer are asked
    // again at once, each once until it loads, its back-off kept: a network
    // that comes and goes many times a second (batches cut while single
    // downloads go through) would otherwise have them all asked for at every
    // turn. One the server refused (a 404, a broken file) keeps its back-off:
    // the network coming back changes nothing for it.
    const int s = assets->netState.load();
    if (s != assetNetState) {
        if (s == 1 && assetNetState == 2) {
            int count = 0;
            for (auto& [key, entry] : images) {
                if (entry.state != 3 || !entry.unanswered || entry.askedOnReturn) continue;
                entry.retryAt = 0.0;
                entry.askedOnReturn = true;
                ++count;
            }
            if (count > 0) SDL_Log("Rede voltou: %d imagens pedidas de novo", count);
        }
        assetNetState = s;
    }
    // 2-3. Retries of the background and the mask.
    if (world->backgroundRetryAt > 0.0 && gameTime >= world->backgroundRetryAt && !world->backgroundPath.empty()) {
        world->backgroundRetryAt = 0.0;
        world->backgroundRequestId = assets->requestImage(world->backgroundPath, "#bg", true);
    }
    if (world->maskRetryAt > 0.0 && gameTime >= world->maskRetryAt && !world->maskPath.empty()) {
        world->maskRetryAt = 0.0;
        world->maskRequestId = assets->requestFile(world->maskPath, true);
    }

    // 4.
    std::vector<AssetResult> results;
    assets->drainResults(results, mobile ? 12 : 24);
    const Uint64 started = SDL_GetPerformanceCounter();
    if (!results.empty()) {
        assetResultsTotal += results.size();
        lastAssetResultAt = gameTime;
    }

    // 5.
    for (AssetResult& r : results) {
        if (world->backgroundRequestId != 0 && r.id == world->backgroundRequestId) {
            world->backgroundArrived = true;
            if (!r.ok) {
                world->backgroundRetryAt = gameTime + 3.0;
                SDL_Log("Fundo do mapa falhou; tentando de novo em 3 s");
            }
        }
        if (world->maskRequestId != 0 && r.id == world->maskRequestId) {
            if (r.ok) {
                world->walkMask.assign(std::move(r.data), world->maskWidth, world->maskHeight);
                if (world->walkMask.empty()) SDL_Log("Mascara do mapa invalida: %s", world->maskPath.c_str());
                // A copy the disk cache kept from a cut download would fail
                // the same way at every start: the server's copy is asked for.
                if (world->walkMask.empty() && r.fromCache) {
                    if (const std::uint64_t again = assets->refetchFile(world->maskPath, true)) {
                        world->maskRequestId = again;
                        continue;
                    }
                }
                world->maskArrived = true;
                for (SceneObject& o : world->sceneObjects) o.footprintStamped = false;
            } else {
                world->maskArrived = true;
                world->maskRetryAt = gameTime + 3.0;
            }
            continue;
        }
        auto req = imageRequests.find(r.id);
        if (req != imageRequests.end()) {
            const std::string key = req->second;
            imageRequests.erase(req);
            SpriteEntry& entry = images[key];
            entry.state = 3;
            entry.failures += 1;
            entry.retryAt = gameTime + std::min(1.5 * entry.failures, 15.0);
            entry.unanswered = !r.ok && r.unanswered;
            if (!r.ok || r.width <= 0 || r.height <= 0) continue;
            entry.askedOnReturn = false;
            // 6. Placing the image.
            if (!r.handled) adjustDecodedImage(r, key, true);
            // Doubled sprites come as the box of their figure in a clear frame.
            auto place = [&r](TextureAtlas& atlas) {
                if (r.surroundWidth <= 0) return atlas.addTrimmed(r.data.data(), r.width, r.height);
                return atlas.addTrimmed(r.data.data(), r.width, r.height,
                                        {r.surroundLeft, r.surroundTop, r.surroundWidth, r.surroundHeight});
            };
            if (isSkillEffectAsset(key)) {
                Sprite sp = place(*skillAtlas);
                // One trim per insertion: a second failure waits for the next lookup.
                if (!sp.page && skillAtlas->full && trimSkillAtlas())
                    sp = place(*skillAtlas);
                if (sp.page) {
                    entry.sprite = sp;
                    entry.state = 2;
                } else {
                    entry = SpriteEntry{};
                }
            } else if (key.find("#cf=d") != std::string::npos) {
                Sprite sp = place(*dyeAtlas);
                if (!sp.page && dyeAtlas->full && recycleFullDyeAtlas(*this))
                    sp = place(*dyeAtlas);
                if (sp.page) {
                    sp.scale = r.scale;
                    entry.sprite = sp;
                    entry.state = 2;
                } else {
                    entry.failures = 0;
                    entry.retryAt = gameTime + 1.0;
                    entry.sprite = clearedSprite();
                }
            } else {
                Sprite sp = place(*imageAtlas);
                if (sp.page) {
                    sp.scale = r.scale;
                    entry.sprite = sp;
                    entry.state = 2;
                } else if (imageAtlas->full) {
                    const bool recent = entry.lastUsed > 0.0 && gameTime - entry.lastUsed < 2.0;
                    bool recycled = recycleFullAtlas(*this, false);
                    if (!recycled && recent && gameTime - world->sheets.atlasForcedAt >= 3.0)
                        recycled = recycleFullAtlas(*this, true);
                    if (recycled) sp = place(*imageAtlas);
                    if (sp.page) {
                        sp.scale = r.scale;
                        entry.sprite = sp;
                        entry.state = 2;
                    } else if (recent) {
                        entry.failures = 0;
                        entry.retryAt = gameTime + (mobile ? 3.0 : 1.0);
                    } else {
                        entry = SpriteEntry{};
                    }
                }
            }
            continue;
        }
        if (world->backgroundRequestId != 0 && r.id == world->backgroundRequestId && r.ok) uploadBackground(r);
    }

    // 8.
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    if (ms > 25.0) SDL_Log("imagens: %zu em %.0f ms no fio principal", results.size(), ms);
}

void Game::flushImagesFor(const char* reason) {
    if (!mobile || !imageAtlas) return;
    lastImageFlushAt = 0.0;  // the flush must not be refused as too recent
    flushImageAtlas(*this, reason ? reason : "");
}

}  // namespace qz
