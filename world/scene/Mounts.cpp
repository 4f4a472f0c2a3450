// Mounts and the direction sets of NPC motion images. The content server
// publishes, per resource code, which directions each motion (walk, run,
// idle) has images for; a missing direction is drawn as the mirror image of
// direction (8 - d) mod 8. The sets are fetched once per code by a detached
// thread into the table shared with the game.
#include "world/scene/ActorDrawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "game/Game.h"
#include "hud/images/MotionFrames.h"
#include "net/HttpClient.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "battle/BattleState.h"

namespace qz {

namespace {

struct MotionRow {
    const char* name;
    int frames;
    double secondsPerFrame;
};
constexpr MotionRow kMotions[3] = {{"walk", 15, 0.066}, {"run", 8, 0.07}, {"idle", 26, 0.1}};
constexpr int kMirror[8] = {0, 7, 6, 5, 4, 3, 2, 1};
constexpr MotionMasks kMountDefaults{0, 0, 123};

int facingDistance(int a, int b) {
    const int d = ((a - b) % 8 + 8) % 8;
    return std::min(d, 8 - d);
}

int motionIndex(int motion) { return std::clamp(motion, 0, 2); }

}  // namespace

const char* motionName(int motion) { return kMotions[motionIndex(motion)].name; }
int motionFrames(int motion) { return kMotions[motionIndex(motion)].frames; }
double motionSecondsPerFrame(int motion) { return kMotions[motionIndex(motion)].secondsPerFrame; }

MotionMasks lookupMotionDirections(Game& game, const std::string& code, const MotionMasks& defaults) {
    if (!game.threadShared) return defaults;
    std::lock_guard<std::mutex> lock(game.threadShared->motionMutex);
    auto it = game.threadShared->motionCounts.find(code);
    if (it == game.threadShared->motionCounts.end()) {
        // A code whose last fetch came back empty (missing on the server, a
        // bad reply) is asked again only after a wait that doubles each time,
        // from 2 s up to a minute: not once per frame.
        auto& [notBefore, wait] = game.world->actorDraw.directionRetry[code];
        if (game.gameTime < notBefore) return defaults;
        wait = wait <= 0.0 ? 2.0 : std::min(wait * 2.0, 60.0);
        notBefore = game.gameTime + wait;
        // The pending marker goes in before the thread starts, so that one
        // fetch per code is in flight.
        game.threadShared->motionCounts[code] = MotionFacingMasks{-1, 0, 0};
        try {
            std::thread(fetchNpcPetMotions, game.threadShared, game.serverUrl, code).detach();
        } catch (const std::exception& e) {
            game.threadShared->motionCounts.erase(code);
            SDL_Log("[cena] direcoes de %s: thread nao iniciou: %s", code.c_str(), e.what());
        }
        return defaults;
    }
    if (it->second.walk == -1) return defaults;
    return MotionMasks{it->second.walk, it->second.run, it->second.idle};
}

MotionChoice chooseMotion(const MotionMasks& masks, int facing, bool moving, bool runAllowed) {
    const int f = facing & 7;
    int order[3] = {2, -1, -1};
    if (moving) {
        order[0] = 0;
        order[1] = runAllowed ? 1 : 2;
        order[2] = runAllowed ? 2 : -1;
    }
    for (int motion : order) {
        if (motion < 0) continue;
        const int mask = motion == 0 ? masks.walk : motion == 1 ? masks.run : masks.idle;
        if (mask == 0) continue;
        MotionChoice best;
        best.motion = motion;
        int bestScore = 1 << 30;
        for (int d = 0; d < 8; ++d) {
            if (!(mask & (1 << d))) continue;
            const int direct = 2 * facingDistance(f, d);
            if (direct < bestScore) bestScore = direct, best.direction = d, best.mirror = false;
            if (kMirror[d] != d) {
                const int mirrored = 2 * facingDistance(f, kMirror[d]) + 1;
                if (mirrored < bestScore) bestScore = mirrored, best.direction = d, best.mirror = true;
            }
        }
        return best;
    }
    return MotionChoice{};
}

void drawMount(Game& game, Actor& actor, bool measureOnly) {
    if (actor.mountResCode.empty() || game.world->outlinePass || actor.inBattle || actor.dead ||
        game.battle->battleOpen)
        return;
    const MotionMasks masks = lookupMotionDirections(game, actor.mountResCode, kMountDefaults);
    const MotionChoice choice = chooseMotion(masks, actor.facing, actor.moving, true);
    const std::string base = "/npc-motions/" + actor.mountResCode + "/" + motionName(choice.motion) + "/" +
                             std::to_string(choice.direction) + "/";
    const long long tick = static_cast<long long>(std::max(game.gameTime, 0.0) / motionSecondsPerFrame(choice.motion));
    const int frame = static_cast<int>(tick % motionFrames(choice.motion));
    const Sprite* k = game.fetchImage(base + std::to_string(frame) + ".png", false);
    if (!k) k = game.fetchImage(base + "0.png", false);
    if (!k) {
        k = actor.mountSprite;
        if (!k) return;
    } else {
        actor.mountSprite = k;
    }
    const Sprite* ref = game.fetchImage(base + "0.png", false);
    if (!ref || ref->width < 1) ref = k;
    const float srcW = ref->sourceWidth < 2 ? 1.0f : static_cast<float>(ref->sourceWidth);
    const float scale = 220.0f / srcW;
    const float u = choice.mirror ? static_cast<float>(ref->sourceWidth - ref->width - ref->trimX)
                                  : static_cast<float>(ref->trimX);
    const float seat = hasMountedBodyFrames(game, actor) ? 26.0f : 46.0f;
    const float lift =
        std::clamp(static_cast<float>(ref->height) * scale * 0.62f - seat * 1.1f, 0.0f, 90.0f);
    actor.mountLift = lift;
    if (measureOnly) return;
    drawSprite(game, k, actor.x + 12.0f - (u * scale + static_cast<float>(ref->width) * scale * 0.5f),
               actor.y - std::max(actor.height - lift, 0.0f) -
                   (static_cast<float>(ref->height) * scale + static_cast<float>(ref->trimY) * scale),
               220.0f, 220.0f, choice.mirror, 0xffffffffu);
}

}  // namespace qz
