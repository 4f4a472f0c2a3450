// Outfit frames. An outfit costs one burst of requests when first seen (two
// cycles of its facing urgently, the walk cycles of the other facings at
// normal priority); after that each frame only probes the cache, and
// fallbacks never add requests except for the outfit's still image.
#include "hud/images/FashionFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/images/ImageCache.h"
#include "hud/images/MotionFrames.h"
#include "world/WorldState.h"
#include "world/scene/FrameSheets.h"

namespace qz {

namespace {

constexpr int kWalkFrames = 15;
constexpr int kIdleFrames = 26;

bool fashionWalking(const Actor& a) { return a.moving && !a.isFlying; }

std::string cyclePrefix(const std::string& code, const char* motion, int facing) {
    return "/fashion-motions/" + code + "/" + motion + "/" + std::to_string(facing & 7) + "/";
}

}  // namespace

std::string fashionSkinUrl(const std::string& code) { return "/fashion-skins/" + code + kFashionVersion; }

bool fashionCycleReady(Game& game, const Actor& actor) {
    const bool walking = fashionWalking(actor);
    const std::string prefix = cyclePrefix(actor.dressResCode, walking ? "walk" : "idle", actor.facing);
    const std::string& suffix = game.world->sheets.colorFilterSuffix;
    const int count = walking ? kWalkFrames : kIdleFrames;
    for (int i = 0; i < count; ++i)
        if (!imageReady(game, prefix + std::to_string(i) + kFashionVersion + suffix)) return false;
    return true;
}

const Sprite* fashionSprite(Game& game, const Actor& actor) {
    const std::string& code = actor.dressResCode;
    if (code.empty()) return nullptr;
    ImageCacheState& cache = game.hud->images;
    const std::string& suffix = game.world->sheets.colorFilterSuffix;
    const bool own = &actor == &game.player || actor.id == game.player.id;
    const bool walking = fashionWalking(actor);
    const int facing = actor.facing & 7;
    const char* motion = walking ? "walk" : "idle";
    const int count = walking ? kWalkFrames : kIdleFrames;

    // 1. Frame index: 24 per second of walking, 10 per second standing with
    // a phase of the actor's own so crowds stay out of step.
    double phase = 0.0;
    if (walking) {
        phase = actor.walkTime * 24.0;
    } else {
        const double offset = static_cast<double>(std::llabs(actor.id % 997)) * 0.037;
        phase = (offset + game.gameTime) / 0.1;
    }
    const int index =
        std::isfinite(phase) ? static_cast<int>(static_cast<long long>(std::clamp(phase, 0.0, 1e15)) % count) : 0;
    const std::string prefix = cyclePrefix(code, motion, facing);

    // 2. First sight of the outfit (per dye, and once more for the own actor).
    const std::string outfit = code + suffix + (own ? "|eu" : "");
    if (cache.warmedOutfits.insert(outfit).second) {
        fashionFrameImage(game, actor, facing, motion, count);
        fashionFrameImage(game, actor, facing, walking ? "idle" : "walk", walking ? kIdleFrames : kWalkFrames);
        for (int k = 1; k < 8; ++k) {
            const int f = (facing + k) & 7;
            peekFashionFrame(game, actor, f, "walk", kWalkFrames);
            if (own) peekFashionFrame(game, actor, f, "idle", kIdleFrames);
        }
    }
    // 3. First sight of the cycle.
    if (cache.warmedCycles.insert(prefix + suffix).second) prefetchFashionFrame(game, actor, facing, motion, count);

    // 4-5. The wanted frame; the whole cycle hurried while it is missing.
    std::vector<std::string> cycle;
    cycle.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) cycle.push_back(prefix + std::to_string(i) + kFashionVersion);
    const std::string& wanted = cycle[static_cast<std::size_t>(index)];
    if ((own || (walking && suffix.empty())) && !imageReady(game, wanted + suffix))
        prefetchFrameList(game, cycle, suffix);

    std::string& last = cache.lastFashionFrame[actor.id];
    const std::string outfitPrefix = "/fashion-motions/" + code + "/";
    // 6. Dyed frames.
    if (!suffix.empty()) {
        if (const Sprite* s = animFrameImage(game, cycle, index, suffix)) {
            last = wanted + suffix;
            return s;
        }
        if (last.starts_with(outfitPrefix) && last.find(suffix) != std::string::npos &&
            (!walking || last.find("/walk/") != std::string::npos) && imageReady(game, last))
            return game.fetchImage(last, false);
    }
    // 7. Plain frame.
    if (const Sprite* s = game.fetchImage(wanted, false)) {
        last = wanted;
        return s;
    }
    // 8. Walking: a ready walk frame of the nearest facing, going back in the cycle.
    if (walking) {
        constexpr int kFacingOrder[8] = {0, 1, 7, 2, 6, 3, 5, 4};
        for (int offset : kFacingOrder) {
            const std::string walkPrefix = cyclePrefix(code, "walk", facing + offset);
            for (int b = 0; b < kWalkFrames; ++b) {
                const std::string key =
                    walkPrefix + std::to_string(((index - b) % kWalkFrames + kWalkFrames) % kWalkFrames) + kFashionVersion;
                if (imageReady(game, key)) return game.fetchImage(key, false);
            }
        }
    }
    // 9. The frame last shown of this outfit.
    if (last.starts_with(outfitPrefix))
        if (const Sprite* s = readySprite(game, last)) return s;
    // 10. An earlier frame of the current cycle.
    for (int b = 1; b < count; ++b)
        if (const Sprite* s = readySprite(game, cycle[static_cast<std::size_t>(((index - b) % count + count) % count)]))
            return s;
    // 11. The outfit's still image.
    return game.fetchImage(fashionSkinUrl(code), false);
}

}  // namespace qz
