// Recycling and flushing of the image atlases when they fill up. The atlas
// never grows past its page limit: one whole page is freed and the images
// that lived there are fetched again when next wanted.
#include "game/Game.h"
#include "hud/HudState.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/render/TextureAtlas.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

namespace {

// Back to "not requested": the next lookup asks for the image again.
void forget(SpriteEntry& e) {
    e.state = 0;
    e.failures = 0;
    e.retryAt = 0.0;
    e.sprite = Sprite{};
}

double pixels(const Sprite& s) { return static_cast<double>(s.width) * static_cast<double>(s.height); }

struct PageStats {
    std::vector<double> lastSeen;
    std::vector<double> inUse;  // pixels of images looked up within the last 2 s
    std::vector<bool> pinned;
};

PageStats pageStats(Game& game, const TextureAtlas& atlas, int pages) {
    PageStats st{std::vector<double>(pages, -1.0), std::vector<double>(pages, 0.0), std::vector<bool>(pages, false)};
    const double clock = game.gameTime;
    for (const auto& [key, e] : game.images) {
        if (e.state != 2) continue;
        const int p = atlas.pageOf(e.sprite.page);
        if (p < 0 || p >= pages) continue;
        st.lastSeen[p] = std::max(st.lastSeen[p], e.lastUsed);
        if (e.lastUsed > 0.0 && e.lastUsed > clock - 2.0) st.inUse[p] += pixels(e.sprite);
    }
    for (const std::string& key : game.hud->images.protectedKeys) {
        const auto it = game.images.find(key);
        if (it == game.images.end() || it->second.state != 2) continue;
        const int p = atlas.pageOf(it->second.sprite.page);
        if (p >= 0 && p < pages) st.pinned[p] = true;
    }
    return st;
}

// Forgets every ready image on the page and empties it; the count of images.
std::size_t freePage(Game& game, TextureAtlas& atlas, int page) {
    std::size_t count = 0;
    for (auto& [key, e] : game.images) {
        if (e.state != 2 || atlas.pageOf(e.sprite.page) != page) continue;
        forget(e);
        ++count;
    }
    dropEmptyActorFrames(game);
    for (auto& [id, actor] : game.world->scenePlayers)
        if (actor.fairySprite && !actor.fairySprite->page) actor.fairySprite = nullptr;
    atlas.clearPage(page);
    return count;
}

}  // namespace

bool recycleFullAtlas(Game& game, bool forced) {
    TextureAtlas* atlas = game.imageAtlas;
    const int pages = atlas ? atlas->pageCount() : 0;
    if (pages == 0) return false;
    FrameSheetState& sheets = game.world->sheets;
    const double clock = game.gameTime;
    if (!forced && sheets.atlasRefusedAt == clock) return false;

    const PageStats st = pageStats(game, *atlas, pages);
    int least = 0;
    for (int p = 1; p < pages; ++p)
        if (st.lastSeen[p] < st.lastSeen[least]) least = p;

    int chosen = least;
    if (!forced) {
        if (st.lastSeen[least] > clock - 2.0) {
            sheets.atlasRefusedAt = clock;
            return false;
        }
    } else {
        int best = -1;
        for (int p = 0; p < pages; ++p)
            if (!st.pinned[p] && (best < 0 || st.inUse[p] < st.inUse[best])) best = p;
        if (best < 0) {
            best = least;
            for (int p = 0; p < pages; ++p)
                if (st.inUse[p] < st.inUse[best]) best = p;
        }
        chosen = best;
        sheets.atlasForcedAt = clock;
        double total = 0.0;
        for (double v : st.inUse) total += v;
        SDL_Log("Atlas cheio: em uso %.1f Mpx no total, %.1f Mpx na pagina escolhida", total / 1000000.0,
                st.inUse[chosen] / 1000000.0);
    }
    const std::size_t count = freePage(game, *atlas, chosen);
    SDL_Log("Atlas cheio: pagina %d reciclada (%zu imagens, ultima vista ha %.1f s%s)", chosen, count,
            clock - st.lastSeen[chosen], forced ? ", forcado" : "");
    return true;
}

bool recycleFullDyeAtlas(Game& game) {
    TextureAtlas* atlas = game.dyeAtlas;
    const int pages = atlas ? atlas->pageCount() : 0;
    if (pages < 1) return false;
    const PageStats st = pageStats(game, *atlas, pages);
    bool anyFree = false;
    for (int p = 0; p < pages; ++p) anyFree = anyFree || !st.pinned[p];
    int victim = -1;
    for (int p = 0; p < pages; ++p) {
        if (anyFree && st.pinned[p]) continue;
        if (victim < 0 || st.inUse[p] < st.inUse[victim] ||
            (st.inUse[p] == st.inUse[victim] && st.lastSeen[p] < st.lastSeen[victim]))
            victim = p;
    }
    if (victim < 0) victim = 0;
    const std::size_t count = freePage(game, *atlas, victim);
    SDL_Log("Atlas das tintas cheio: pagina %d reciclada (%zu imagens, %.1f Mpx na tela)", victim, count,
            st.inUse[victim] / 1000000.0);
    return true;
}

void releaseIdleAtlasPages(Game& game) {
    // Pictures unseen this long are no part of what the screen shows: the
    // fight is over, the map left, the window closed.
    constexpr double kIdleSeconds = 30.0;
    constexpr double kEverySeconds = 5.0;
    FrameSheetState& sheets = game.world->sheets;
    const double clock = game.gameTime;
    if (clock < sheets.idlePagesLookAt) return;
    sheets.idlePagesLookAt = clock + kEverySeconds;
    for (TextureAtlas* atlas : {game.imageAtlas, game.skillAtlas, game.dyeAtlas}) {
        if (!atlas) continue;
        // The first page of the pictures and the dyes stays: the scene draws
        // its solid shapes from the blocks every page holds. The effects'
        // atlas holds none, and once a fight is over nothing on it is seen.
        const int kept = atlas == game.skillAtlas ? 0 : 1;
        for (int p = atlas->pageCount() - 1; p >= kept; --p) {
            const PageStats st = pageStats(game, *atlas, atlas->pageCount());
            if (st.pinned[p] || st.lastSeen[p] > clock - kIdleSeconds) continue;
            const std::size_t bytes = atlas->textureBytes();
            const std::size_t count = freePage(game, *atlas, p);
            atlas->releasePage(p);
            SDL_Log("Atlas: pagina %d sem uso ha %.0f s devolvida (%zu imagens, %.1f MB)", p, kIdleSeconds, count,
                    static_cast<double>(bytes - atlas->textureBytes()) / (1024.0 * 1024.0));
        }
    }
}

void flushImageAtlas(Game& game, const std::string& reason) {
    FrameSheetState& sheets = game.world->sheets;
    sheets.atlasFlushRequested = false;
    const double clock = game.gameTime;
    if (game.lastImageFlushAt > 0.0 && clock - game.lastImageFlushAt < 10.0) {
        // Too soon after the last flush: failed images wait until its window has passed.
        for (auto& [key, e] : game.images)
            if (e.state == 3) e.retryAt = game.lastImageFlushAt + 10.0;
        return;
    }
    game.lastImageFlushAt = clock;
    std::size_t count = 0;
    for (auto& [key, e] : game.images) {
        if (e.state != 2 && e.state != 3) continue;  // loading images complete normally
        forget(e);
        ++count;
    }
    dropAllActorFrames(game);
    for (auto& [id, actor] : game.world->scenePlayers) {
        actor.fairySprite = nullptr;
        actor.fairyFramesRequested = false;
    }
    if (game.imageAtlas) game.imageAtlas->clear();
    if (game.skillAtlas) game.skillAtlas->clear();
    if (game.dyeAtlas) game.dyeAtlas->clear();
    SDL_Log("Atlas liberado (%s): %zu imagens serao pedidas de novo", reason.c_str(), count);
}

}  // namespace qz
