// Frame lists, timed loops, body frames and the NPC/pet facing tables. All
// lookups go through the image cache; fallbacks only probe it, so a frame
// that is still loading never adds requests beyond the look-ahead.
#include "hud/images/MotionFrames.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/images/ImageCache.h"
#include "net/HttpClient.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/FrameSheets.h"

namespace qz {

namespace {

// The second modulo brings a negative index into range: wrap(-1, 8) goes -1, then 7, then 7. `n`
// must not be zero, so callers turn away an empty list first.
std::size_t wrap(std::int64_t index, std::size_t n) {
    const auto m = static_cast<std::int64_t>(n);
    return static_cast<std::size_t>(((index % m) + m) % m);
}

// Frame index of a clock value in frames per second, safe for any clock.
std::int64_t frameTick(double seconds) {
    // NaN would pass through the clamp, and casting it to an integer is undefined, so it counts as
    // tick 0. The clamp makes negative clocks 0 and keeps huge ones inside int64.
    if (!std::isfinite(seconds)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(seconds, 0.0, 1e15)));
}

// A flying actor that moves counts as not walking, so it gets the idle or mounted frames.
bool motionWalking(const Actor& a) { return a.moving && !a.isFlying; }

}  // namespace

const std::vector<std::string>& motionFrames(const MotionSet& set, int motion, int facing) {
    // An out-of-range motion takes the nearest state, and facings wrap by their low three bits: 8
    // becomes 0 and -1 becomes 7. The returned reference points into `set` and lives no longer
    // than it.
    return set.frames[static_cast<std::size_t>(std::clamp(motion, 0, MotionSet::kStates - 1))]
                     [static_cast<std::size_t>(facing & 7)];
}

const Sprite* animFrameImage(Game& game, const std::vector<std::string>& frames, std::int64_t index,
                             const std::string& suffix) {
    const std::size_t n = frames.size();
    if (n == 0 || suffix.empty()) return nullptr;
    const std::size_t i = wrap(index, n);
    {
        // The hold covers only this block. It must end before the lookup of the wanted frame
        // below, which is to count as a use.
        CacheTouchHold prefetch(game);
        // The limit of `n` keeps a short list from asking for a frame twice. With 24 frames and i
        // = 20 the requests run 20 to 23, then 0 to 5.
        for (std::size_t k = 0; k < std::min<std::size_t>(n, 10); ++k) game.fetchImage(frames[(i + k) % n] + suffix, false);
    }
    if (const Sprite* s = game.fetchImage(frames[i] + suffix, false)) return s;
    for (std::size_t b = 1; b < n; ++b)
        if (const Sprite* s = readySprite(game, frames[(i + n - b) % n] + suffix)) return s;
    return nullptr;
}

std::string flyerFrameUrl(const std::string& flyerCode, int facing, int frame) {
    return "/weapon-bundles/" + flyerCode + "/idle/" + std::to_string(facing) + "/" + std::to_string(frame) +
           ".png?flyer=1&av=1&frameWidth=360&frameHeight=380&midX=178&footY=275";
}

const Sprite* flyingMountFrame(Game& game, const std::string& flyerCode, int facing, int frames, float fps,
                               std::uint64_t loopKey) {
    if (flyerCode.empty()) return nullptr;
    // A frame count of zero or less becomes 1, which keeps the modulo below defined.
    const int count = frames > 1 ? frames : 1;
    // At 10 fps and 2.35 s the tick is 23, which in a loop of 8 is frame 7.
    const int f = static_cast<int>(frameTick(static_cast<double>(fps) * game.gameTime) % count);
    const Sprite* wanted = nullptr;
    // Every frame of the loop is requested on each call, not just the current one, so the rest
    // load before their turn.
    for (int k = 0; k < count; ++k) {
        const Sprite* s = game.fetchImage(flyerFrameUrl(flyerCode, facing, k), false);
        if (k == f) wanted = s;
    }
    // The map keeps URLs, not sprite pointers, so a remembered frame is looked up again and
    // skipped if it is no longer ready.
    std::unordered_map<std::uint64_t, std::string>& last = game.hud->images.lastLoopFrame;
    if (wanted) {
        last[loopKey] = flyerFrameUrl(flyerCode, facing, f);
        return wanted;
    }
    if (const auto it = last.find(loopKey); it != last.end())
        if (const Sprite* s = readySprite(game, it->second)) return s;
    for (int k = 0; k < count; ++k)
        if (const Sprite* s = readySprite(game, flyerFrameUrl(flyerCode, facing, k))) return s;
    return nullptr;
}

bool hasMountedBodyFrames(const Game& game, const Actor& actor) {
    if (actor.mountResCode.empty() || motionWalking(actor) || actor.inBattle || actor.dead) return false;
    if (!visibleFashion(game, actor).empty()) return false;
    const MotionSet* set = bodyMotionFor(game, actor);
    // Unlike the lists in actorMotionFrame, this has no fallback to facing 0: the actor's own
    // facing must have mounted frames.
    return set && !motionFrames(*set, kMotionMountIdle, actor.facing).empty();
}

const Sprite* actorMotionFrame(Game& game, const MotionSet& set, const Actor& actor) {
    const int f = actor.facing & 7;
    const bool walking = motionWalking(actor);
    const std::string& suffix = game.world->sheets.colorFilterSuffix;

    // A dead actor holds the last death frame. If that image is not there yet, control falls
    // through to the ordinary cycles below.
    if (actor.dead) {
        const std::vector<std::string>* death = &motionFrames(set, kMotionDeath, f);
        if (death->empty()) death = &motionFrames(set, kMotionDeath, 0);
        if (!death->empty())
            if (const Sprite* s = game.fetchImage(death->back(), false)) return s;
    }

    const int motion = walking ? kMotionWalk : kMotionIdle;
    const std::vector<std::string>* list = &motionFrames(set, motion, f);
    if (list->empty()) list = &motionFrames(set, motion, 0);
    // Mounted frames replace the idle list only when this facing has some; otherwise the rider
    // keeps the plain idle.
    if (!walking && !actor.mountResCode.empty() && !actor.inBattle) {
        const std::vector<std::string>& mounted = motionFrames(set, kMotionMountIdle, f);
        if (!mounted.empty()) list = &mounted;
    }
    const std::vector<std::string>& frames = *list;
    const std::size_t n = frames.size();
    if (n == 0) return nullptr;

    std::int64_t e = 0;
    if (walking) {
        e = frameTick(actor.walkTime * 24.0);
    } else {
        // The id shifts the idle clock so that actors do not move in step. Id 100 gives 3.7 s, or
        // 41 ticks of 0.09 s at game time 0, which is frame 1 of 8. Taking the remainder first
        // keeps llabs away from the most negative value.
        const double phase = static_cast<double>(std::llabs(actor.id % 997)) * 0.037;
        e = frameTick((phase + game.gameTime) / 0.09);
    }
    const std::size_t index = wrap(e, n);

    // The id test also matches a copy of the player, not just the player object itself.
    const bool own = &actor == &game.player || actor.id == game.player.id;
    if ((own || (walking && suffix.empty())) && !imageReady(game, frames[index] + suffix))
        prefetchFrameList(game, frames, suffix);
    // Suffixed frames come first; if none is ready, the plain frames below stand in.
    if (!suffix.empty())
        if (const Sprite* s = animFrameImage(game, frames, static_cast<std::int64_t>(index), suffix)) return s;

    const Sprite* wanted = nullptr;
    for (std::size_t k = 0; k < n; ++k) {
        const Sprite* s = game.fetchImage(frames[k], false);
        if (k == index) wanted = s;
    }
    if (wanted) return wanted;
    for (std::size_t b = 1; b < n; ++b)
        if (const Sprite* s = readySprite(game, frames[(index + n - b) % n])) return s;
    // With no walk frame ready, the first idle frame of this facing is probed, without requesting
    // it.
    if (walking) {
        const std::vector<std::string>& idle = motionFrames(set, kMotionIdle, f);
        if (!idle.empty()) return readySprite(game, idle.front());
    }
    return nullptr;
}

void fetchNpcPetMotions(std::shared_ptr<ThreadShared> shared, std::string serverUrl, std::string id) {
    if (!shared) return;
    const std::string path = "/npc-pet-motions/" + id + ".json?v=npc-hd-v35";
    const HttpResponse response = httpGet(serverUrl, path, 30);
    std::string why;
    const nlohmann::json body = jsonParse(response.body, &why);
    // One mask per motion, with bit f set for facing f. The order walk, run, idle must match the
    // MotionFacingMasks initialiser below.
    int masks[3] = {0, 0, 0};
    if (body.is_object()) {
        constexpr const char* kNames[3] = {"walk", "run", "idle"};
        for (int m = 0; m < 3; ++m) {
            const nlohmann::json& list = jsonMember(body, kNames[m]);
            if (!list.is_array()) continue;
            for (const nlohmann::json& v : list) {
                if (!v.is_number()) continue;
                const double d = jsonAsDouble(v, std::nan(""));
                if (!std::isfinite(d)) continue;
                // Only the low three bits count; the clamp keeps the cast defined.
                masks[m] |= 1 << (static_cast<int>(std::clamp(d, -1e9, 1e9)) & 7);
            }
        }
    } else if (!response.body.empty()) {
        SDL_Log("[cena] direcoes de %s recusadas: %s", id.c_str(), why.empty() ? "nao e um objeto" : why.c_str());
    }
    // Locked only after the request and the parsing, so a slow reply never holds up other users of
    // the table.
    std::lock_guard<std::mutex> lock(shared->motionMutex);
    // An entry exists only if some motion has a facing. An empty or refused reply leaves all masks
    // at zero and so removes an earlier entry.
    if (masks[0] != 0 || masks[1] != 0 || masks[2] != 0)
        shared->motionCounts[id] = MotionFacingMasks{masks[0], masks[1], masks[2]};
    else
        shared->motionCounts.erase(id);
}

}  // namespace qz
