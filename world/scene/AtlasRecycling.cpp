// Recycling and flushing of the image atlases when they fill up. The atlas
// never grows past its page limit: one whole page is freed and the images
// that lived there are fetched again when next wanted.
#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/images/ImageCache.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/render/TextureAtlas.h"
#include "assets/AssetLoader.h"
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

namespace {

// Pictures unseen this long are no part of what the screen shows: the
// fight is over, the map left, the window closed.
constexpr double kIdleSeconds = 30.0;

// A page whose pictures still seen fill no more than this share of its
// storage is worth moving them off: placed again side by side below the
// rows of another page or on a page of their own, they take a fraction of
// the memory, and the page goes back.
// A page mostly unseen is one: otherwise the town's pictures, a third of a
// page, keep the finished fights' and the closed windows' pictures beside
// them alive, and the next new pictures make another page grow.
constexpr double kMoveShare = 0.5;
// The least share of the rows they reach that moved pictures are taken to
// fill, however loosely their old page packed them.
constexpr double kLeastPacking = 0.5;
// Pages below this hold too little for the move to pay for its fetches.
constexpr std::size_t kLeastMovedBytes = std::size_t{32} << 20;

double bytesOf(const Sprite& s) { return 4.0 * pixels(s); }

// The rows a page's storage holds to reach `rows`: it grows by doubling.
double storedRows(double rows) {
    return static_cast<double>(std::bit_ceil(static_cast<unsigned>(std::max(1.0, std::ceil(rows)))));
}

// Looked up, or asked for ahead, within the idle time: a picture a prefetch
// keeps asking for comes straight back onto whatever page is open, so it
// moves with the ones drawn rather than being forgotten.
bool wanted(const SpriteEntry& e, double clock) {
    const double last = std::max(e.lastUsed, e.lastAsked);
    return last > 0.0 && last > clock - kIdleSeconds;
}

// Keys the loader is fetching now.
std::unordered_set<std::string> keysInFlight(const Game& game) {
    std::unordered_set<std::string> keys;
    for (const auto& [id, key] : game.imageRequests) keys.insert(key);
    return keys;
}

// A closed page whose moving pictures have all been placed again (or failed
// to load, or gone unseen meanwhile) is given back; what is still on it is
// forgotten, its fetch dropped, to be fetched again when next wanted.
void releaseClosedPage(Game& game, TextureAtlas& atlas, int page, const std::unordered_set<std::string>& inFlight) {
    const double clock = game.gameTime;
    for (const auto& [key, e] : game.images)
        if (e.state == 2 && atlas.pageOf(e.sprite.page) == page && wanted(e, clock) && inFlight.count(key))
            return;
    std::unordered_set<std::string> left;
    for (auto& [key, e] : game.images) {
        if (atlas.pageOf(e.sprite.page) != page) continue;
        if (e.state == 2) left.insert(key);
        // An entry waiting for its next try may still hold its old place here.
        else e.sprite = Sprite{};
    }
    for (auto it = game.imageRequests.begin(); it != game.imageRequests.end();)
        it = left.count(it->second) ? game.imageRequests.erase(it) : std::next(it);
    const std::size_t bytes = atlas.textureBytes();
    const std::size_t count = freePage(game, atlas, page);
    atlas.releasePage(page);
    SDL_Log("Atlas: pagina %d esvaziada devolvida (%zu imagens, %.1f MB)", page, count,
            static_cast<double>(bytes - atlas.textureBytes()) / (1024.0 * 1024.0));
}

// Closes the page and asks again for its pictures seen lately: each keeps
// drawing from here until its new place is ready. The others are forgotten.
void moveOffPage(Game& game, TextureAtlas& atlas, int page, double seenBytes) {
    atlas.closePage(page);
    const double clock = game.gameTime;
    std::size_t moved = 0, forgotten = 0;
    for (auto& [key, e] : game.images) {
        if (e.state != 2 || atlas.pageOf(e.sprite.page) != page) continue;
        if (wanted(e, clock)) {
            const std::uint64_t id = game.assets->requestImage(imageRequestPath(key), key, false);
            game.imageRequests[id] = key;
            ++moved;
        } else {
            forget(e);
            ++forgotten;
        }
    }
    dropEmptyActorFrames(game);
    for (auto& [id, actor] : game.world->scenePlayers)
        if (actor.fairySprite && !actor.fairySprite->page) actor.fairySprite = nullptr;
    SDL_Log("Atlas: pagina %d com %.1f de %.1f MB vistos; %zu imagens postas de novo, %zu esquecidas", page,
            seenBytes / (1024.0 * 1024.0), static_cast<double>(atlas.textureBytes(page)) / (1024.0 * 1024.0), moved,
            forgotten);
}

// The closed page of the pictures' atlas is given back once its pictures
// moved; otherwise one page mostly holding pictures gone unseen has the few
// still seen moved off it, when the atlas has room for a page more.
void compactPictures(Game& game) {
    TextureAtlas* atlas = game.imageAtlas;
    if (!atlas || !game.assets) return;
    const std::unordered_set<std::string> inFlight = keysInFlight(game);
    for (int p = atlas->pageCount() - 1; p >= 0; --p)
        if (atlas->pageClosed(p)) {
            releaseClosedPage(game, *atlas, p, inFlight);
            return;
        }
    if (atlas->pageCount() >= atlas->pageLimit()) return;
    const int pages = atlas->pageCount();
    std::vector<double> seen(static_cast<std::size_t>(pages), 0.0), placed(seen);
    std::vector<int> tallest(static_cast<std::size_t>(pages), 0);
    for (const auto& [key, e] : game.images) {
        if (e.state != 2) continue;
        const int p = atlas->pageOf(e.sprite.page);
        if (p < 0 || p >= pages) continue;
        placed[static_cast<std::size_t>(p)] += bytesOf(e.sprite);
        if (!wanted(e, game.gameTime)) continue;
        seen[static_cast<std::size_t>(p)] += bytesOf(e.sprite);
        tallest[static_cast<std::size_t>(p)] = std::max(tallest[static_cast<std::size_t>(p)], e.sprite.height);
    }
    const double rowBytes = 4.0 * atlas->pageSize();
    int chosen = -1;
    for (int p = 0; p < pages; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        const double stored = static_cast<double>(atlas->textureBytes(p));
        // A page with nothing seen on it goes back whole (but the first, kept
        // for the scene's blocks) by the rule above.
        if (atlas->textureBytes(p) < kLeastMovedBytes || seen[i] <= 0.0 || seen[i] > kMoveShare * stored) continue;
        // The rows they would take, with room for the gaps of shelf packing
        // as this page's pictures left them, placed as the atlas places
        // them: below the last rows of the open pages in turn, the rest on
        // a page of their own, in storage that grows by doubling. The move
        // must give back at least a quarter of the page.
        const double reached = static_cast<double>(atlas->rowsReached(p)) * rowBytes;
        const double packing = std::clamp(reached > 0.0 ? placed[i] / reached : 0.0, kLeastPacking, 1.0);
        double rows = std::max(static_cast<double>(tallest[i] + 2), seen[i] / packing / rowBytes);
        double grown = 0.0;
        for (int q = 0; q < pages && rows > 0.0; ++q) {
            const double free = static_cast<double>(atlas->pageSize() - atlas->rowsReached(q));
            if (q == p || atlas->pageClosed(q) || free < static_cast<double>(tallest[i] + 2)) continue;
            const double taken = std::min(rows, free);
            grown += std::max(0.0, storedRows(atlas->rowsReached(q) + taken) * rowBytes -
                                       static_cast<double>(atlas->textureBytes(q)));
            rows -= taken;
        }
        if (rows > 0.0) grown += storedRows(rows) * rowBytes;
        if (stored - grown < stored / 4.0) continue;
        if (chosen < 0 || seen[i] < seen[static_cast<std::size_t>(chosen)]) chosen = p;
    }
    if (chosen >= 0) moveOffPage(game, *atlas, chosen, seen[static_cast<std::size_t>(chosen)]);
}

}  // namespace

void releaseIdleAtlasPages(Game& game) {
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
            if (atlas->pageClosed(p) || st.pinned[p] || st.lastSeen[p] > clock - kIdleSeconds) continue;
            const std::size_t bytes = atlas->textureBytes();
            const std::size_t count = freePage(game, *atlas, p);
            atlas->releasePage(p);
            SDL_Log("Atlas: pagina %d sem uso ha %.0f s devolvida (%zu imagens, %.1f MB)", p, kIdleSeconds, count,
                    static_cast<double>(bytes - atlas->textureBytes()) / (1024.0 * 1024.0));
        }
    }
    compactPictures(game);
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
