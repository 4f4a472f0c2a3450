/*
 * Builds the URLs of fashion, wing and weapon frames and asks for the images ahead of or during
 * drawing. A URL plus the filter suffix is the cache key, so a lookup finds an image only if it
 * forms the same string as the request. The warm-ups branch on an entry's state: no entry or 0 is
 * requested, 1 is promoted or left alone, 2 is skipped or kept by renewing its last-use time.
 * Throttle clocks, the pinned look and the one-time flag are shared through the world's
 * FrameSheetState and follow game time.
 */
#include "world/scene/FrameSheets.h"

#include <cstdio>
#include <string>

#include "assets/AssetLoader.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/AppearanceCodes.h"
#include "world/scene/Bundles.h"

namespace qz {

namespace {

// Indices of the motion set's states.
enum MotionState : int { kIdle = 0, kWalk, kRun, kAttack, kHurt, kDefend, kDeath, kSkill };

// Indexed by MotionState, so the order must match the enum; the names also go into the weapon
// frame URLs.
constexpr const char* kStateNames[] = {"idle", "walk", "run", "attack", "hurt", "defend", "death", "skill"};

// Frame count of one fashion state, found by name. The table's order differs from MotionState, so
// it must not be indexed with that enum.
struct FashionState {
    const char* name;
    int frames;
};
constexpr FashionState kFashionStates[] = {{"idle", 26}, {"walk", 15}, {"attack", 9}, {"hurt", 6},
                                           {"defend", 6}, {"death", 1}, {"skill", 11}, {"run", 7}};

// The battle states warmed ahead, in request order.
constexpr MotionState kBattleStates[] = {kAttack, kHurt, kDefend, kDeath, kSkill, kRun};

// Exclusive bound: stepping by 2 from 0 gives 44 frames for each bundle and facing.
constexpr int kWingFrameSpan = 88;  // idle frames 0, 2, ..., 86

// The mask wraps the facing into 0 to 7, so 8 becomes 0 and -1 becomes 7. The state is not checked
// and must be a MotionState value. The reference points into the set.
const std::vector<std::string>& facingFrames(const MotionSet& set, int state, int facing) {
    return set.frames[static_cast<std::size_t>(state)][static_cast<std::size_t>(facing & 7)];
}

// True when nothing has been requested under this key or its entry is back at state 0; a queued
// image does not count as missing.
bool isMissing(Game& game, const std::string& key) {
    const SpriteEntry* e = findImageEntry(game, key);
    return !e || e->state == 0;
}

bool fashionShown(Game& game, const Actor& actor) {
    return !actor.dressResCode.empty() && game.prefEnabled("showFashion");
}

}  // namespace

// The result can still be empty when facing 0 has no frames either, so callers must cope with an
// empty list.
const std::vector<std::string>& frameListOrFirst(const MotionSet& set, int state, int facing) {
    const auto& list = facingFrames(set, state, facing);
    return list.empty() ? facingFrames(set, state, 0) : list;
}

// The version constant already starts with ".png", so no extension is added here. Dress "d",
// "walk", facing 3, frame 0 gives "/fashion-motions/d/walk/3/0.png?v=fashion-run-walkcycle-v11".
// The facing is written as passed, without a mask.
std::string fashionFrameUrl(const std::string& dress, const std::string& state, int facing, int frame) {
    return "/fashion-motions/" + dress + "/" + state + "/" + std::to_string(facing) + "/" + std::to_string(frame) +
           kFashionVersion;
}

// The query is part of the cache key too: changing any parameter turns every wing frame into a new
// image.
std::string wingIdleFrameUrl(const std::string& bundle, int facing, int frame) {
    return "/weapon-bundles/" + bundle + "/idle/" + std::to_string(facing) + "/" + std::to_string(frame) +
           ".png?wingRenderer=legacy&av=25&pasteShiftX=80&pasteShiftY=124&frameWidth=360&frameHeight=380&midX=178"
           "&footY=275";
}

// The 0 for an unknown name makes the callers' loops request nothing.
int fashionFrameCount(const std::string& state) {
    for (const FashionState& s : kFashionStates)
        if (state == s.name) return s.frames;
    return 0;
}

void fashionFrameImage(Game& game, const Actor& actor, int facing, const std::string& state, int count) {
    const std::string& suffix = game.world->sheets.colorFilterSuffix;
    for (int i = 0; i < count; ++i) game.fetchImage(fashionFrameUrl(actor.dressResCode, state, facing, i) + suffix, true);
}

// The hold lives until the loop ends and so covers every request. Without the suffix these are the
// undyed frames, which have other keys than a dyed actor's.
void peekFashionFrame(Game& game, const Actor& actor, int facing, const std::string& state, int count) {
    CacheTouchHold hold(game);
    for (int i = 0; i < count; ++i) game.fetchImage(fashionFrameUrl(actor.dressResCode, state, facing, i), false);
}

void prefetchFashionFrame(Game& game, const Actor& actor, int facing, const std::string& state, int count) {
    const std::string suffix = game.world->sheets.colorFilterSuffix;
    for (int i = 0; i < count; ++i) {
        const std::string key = fashionFrameUrl(actor.dressResCode, state, facing, i) + suffix;
        if (!imageReady(game, key)) hurryImage(game, key);
    }
}

// Only state 1 is promoted. Anything else goes through an urgent fetch, which also covers a key
// that has no entry yet.
void hurryImage(Game& game, const std::string& key) {
    const SpriteEntry* e = findImageEntry(game, key);
    if (!e || e->state != 1) {
        game.fetchImage(key, true);
        return;
    }
    if (game.assets) game.assets->promotePath(imageRequestPath(key));
}

void prefetchFrameList(Game& game, const std::vector<std::string>& urls, const std::string& suffix) {
    if (urls.empty()) return;
    FrameSheetState& sheets = game.world->sheets;
    // Bounds the map. Clearing forgets all refresh times, which at worst lets each list refresh
    // once early. It has to come before the reference below is taken, because clearing would leave
    // that dangling.
    if (sheets.frameListThrottle.size() > 4096) sheets.frameListThrottle.clear();
    // Only the first URL identifies the list, so two lists that start with the same frame and
    // suffix share one throttle.
    double& last = sheets.frameListThrottle[urls.front() + suffix];
    // A new entry starts at 0.0, and the first test lets it through even while the clock is below
    // 0.25. After a refresh at 10.0, a call at 10.1 returns and one at 10.3 runs.
    if (last > 0.0 && game.gameTime - last < 0.25) return;
    last = game.gameTime;
    std::vector<std::string> promotions;
    for (const std::string& url : urls) {
        const std::string key = url + suffix;
        const SpriteEntry* e = findImageEntry(game, key);
        const int state = e ? e->state : 0;
        if (state == 2) continue;
        if (state == 1)
            promotions.push_back(imageRequestPath(key));
        else
            game.fetchImage(key, true);
    }
    // Queued frames are gathered and promoted in one call instead of one call per frame.
    if (!promotions.empty() && game.assets) game.assets->promote(promotions);
}

// Warms the walk frames of another player, at most every 0.5 s per actor and for a limited number
// of actors at a time. The walkWarmTimes entries serve as the slots.
void warmWalkCycle(Game& game, const Actor& actor, const MotionSet* set) {
    FrameSheetState& sheets = game.world->sheets;
    const double clock = game.gameTime;
    if (const auto it = sheets.walkWarmTimes.find(actor.id); it != sheets.walkWarmTimes.end()) {
        if (clock - it->second < 0.5) return;
    } else {
        // A new actor first frees the slots not renewed for over 2 s, then needs one of 4 on
        // mobile or 10 elsewhere. With four fresh entries on mobile a fifth actor is turned away
        // and tries again on its next call. Actors already holding a slot skip this check.
        std::erase_if(sheets.walkWarmTimes, [clock](const auto& entry) { return clock - entry.second > 2.0; });
        if (sheets.walkWarmTimes.size() >= (game.mobile ? 4u : 10u)) return;
    }
    sheets.walkWarmTimes[actor.id] = clock;

    std::vector<std::string> urls;
    if (fashionShown(game, actor)) {
        for (int i = 0; i < fashionFrameCount("walk"); ++i)
            urls.push_back(fashionFrameUrl(actor.dressResCode, "walk", actor.facing & 7, i));
    } else if (set) {
        urls = facingFrames(*set, kWalk, actor.facing);
    }
    // Ready frames get their last-use time set by hand, missing ones a normal request, and queued
    // ones are left as they are.
    CacheTouchHold hold(game);
    for (const std::string& url : urls) {
        SpriteEntry* e = findImageEntry(game, url);
        if (e && e->state == 2)
            e->lastUsed = clock;
        else if (!e || e->state == 0)
            game.fetchImage(url, false);
    }
}

// Runs at most every 0.5 s: pins the own look again when it has changed, renews the pinned frames,
// then requests missing walk frames while the actor is not walking.
void keepOwnFramesWarm(Game& game, const Actor& actor, const MotionSet* set) {
    FrameSheetState& sheets = game.world->sheets;
    const double clock = game.gameTime;
    if (sheets.ownWarmTime > 0.0 && clock - sheets.ownWarmTime < 0.5) return;
    sheets.ownWarmTime = clock;

    const std::string fashion = fashionShown(game, actor) ? actor.dressResCode : std::string();
    const std::string& suffix = sheets.colorFilterSuffix;
    const int facing = actor.facing & 7;
    char identity[32];
    std::snprintf(identity, sizeof identity, "%p", static_cast<const void*>(set));
    // Anything that alters the wanted frames belongs in this key. The facing is included because
    // idle frames are pinned for the current facing only; the set is told apart by its address.
    const std::string key = std::string(identity) + "|" + fashion + "|" + suffix + "|" + std::to_string(actor.facing);
    if (key != sheets.ownWarmKey) {
        sheets.ownWarmKey = key;
        // Dropping the old pins first keeps frames of a former look from staying protected.
        game.hud->images.protectedKeys.clear();
        auto pin = [&](const std::string& url) { addFrameUrl(game, url); };
        if (!fashion.empty()) {
            // Idle is pinned for one facing and walk for all eight, so turning while walking needs
            // no new pins. A fashion look comes to 26 + 8 * 15 = 146 frames.
            for (int i = 0; i < fashionFrameCount("idle"); ++i) pin(fashionFrameUrl(fashion, "idle", facing, i));
            for (int f = 0; f < 8; ++f)
                for (int i = 0; i < fashionFrameCount("walk"); ++i) pin(fashionFrameUrl(fashion, "walk", f, i));
        } else if (set) {
            for (const std::string& url : facingFrames(*set, kIdle, facing)) pin(url);
            for (int f = 0; f < 8; ++f)
                for (const std::string& url : facingFrames(*set, kWalk, f)) pin(url);
        }
    }
    // Done on every pass, even with an unchanged look, so the pinned frames that are ready keep a
    // recent last-use time.
    for (const std::string& pinned : game.hud->images.protectedKeys)
        if (SpriteEntry* e = findImageEntry(game, pinned); e && e->state == 2) e->lastUsed = clock;

    // Walking on the ground and battles end here; standing or flying goes on to request the
    // current facing's walk row.
    if ((actor.moving && !actor.isFlying) || actor.inBattle) return;
    std::vector<std::string> row;
    if (!fashion.empty()) {
        for (int i = 0; i < fashionFrameCount("walk"); ++i) row.push_back(fashionFrameUrl(fashion, "walk", facing, i));
    } else if (set) {
        row = frameListOrFirst(*set, kWalk, facing);
    }
    for (const std::string& url : row) {
        const std::string k = url + suffix;
        if (isMissing(game, k)) game.fetchImage(k, false);
    }
}

void prefetchOwnLook(Game& game, const MotionSet& set) {
    FrameSheetState& sheets = game.world->sheets;
    // Set before any request. The function does not test the flag itself, so the caller has to.
    sheets.ownLookPrefetched = true;
    CacheTouchHold hold(game);
    const Actor& own = game.player;
    const std::string fashion = visibleFashion(game, own);
    // Battle frames for facings 5 and 1. The weapon is passed empty because prefetchMotionSet asks
    // for the weapon frames below.
    prefetchFashionFrames(game, set, 5, fashion, std::string());
    prefetchFashionFrames(game, set, 1, fashion, std::string());
    if (!own.weaponResCode.empty()) prefetchMotionSet(game, set, own.weaponResCode);
    if (own.visibleWingResCode.empty()) return;
    std::vector<std::string> bundles;
    std::string first, second;
    if (wingBundleNames(own.visibleWingResCode, first, second))
        bundles = {first, second};
    else
        bundles = {own.visibleWingResCode};
    // A wing split into two bundles is requested for facings 0 to 4, a single one for all eight: 2
    // * 5 * 44 = 440 or 8 * 44 = 352 requests.
    const int lastFacing = bundles.size() == 2 ? 4 : 7;
    for (const std::string& bundle : bundles)
        for (int f = 0; f <= lastFacing; ++f)
            for (int frame = 0; frame < kWingFrameSpan; frame += 2) game.fetchImage(wingIdleFrameUrl(bundle, f, frame), false);
}

void prefetchFashionFrames(Game& game, const MotionSet& set, int facing, const std::string& fashion,
                           const std::string& weapon) {
    CacheTouchHold hold(game);
    for (MotionState s : kBattleStates) {
        // Weapon frames go along with these three states only; death, skill and run request the
        // body alone.
        const bool withWeapon = !weapon.empty() && (s == kAttack || s == kHurt || s == kDefend);
        for (const std::string& url : frameListOrFirst(set, s, facing)) {
            game.fetchImage(url, false);
            // The weapon URL is derived from the body frame's URL, so the last slash must come
            // before ".png", as in ".../5/3.png". Other shapes get no weapon request.
            const std::size_t slash = url.rfind('/'), png = url.rfind(".png");
            if (withWeapon && slash != std::string::npos && png != std::string::npos && slash < png)
                game.fetchImage(weaponBundleFrameUrl(set, weapon, kStateNames[s], facing, url), false);
        }
    }
    if (fashion.empty()) return;
    for (MotionState s : kBattleStates) {
        const std::string state = kStateNames[s];
        for (int i = 0; i < fashionFrameCount(state); ++i) game.fetchImage(fashionFrameUrl(fashion, state, facing, i), false);
    }
}

// Hands weapon frames straight to the asset loader instead of the image cache, which is why it
// needs the loader to exist.
void prefetchMotionSet(Game& game, const MotionSet& set, const std::string& weapon) {
    if (weapon.empty() || !game.assets) return;
    auto warm = [&](MotionState s, int facing) {
        for (const std::string& url : frameListOrFirst(set, s, facing))
            if (url.find(".png") != std::string::npos)
                game.assets->prefetch(weaponBundleFrameUrl(set, weapon, kStateNames[s], facing, url));
    };
    // Idle and walk can face any way, so all eight facings are warmed; the battle states get only
    // facings 1 and 5, and death is left out.
    for (MotionState s : {kIdle, kWalk})
        for (int f = 0; f < 8; ++f) warm(s, f);
    for (MotionState s : {kAttack, kHurt, kDefend, kSkill, kRun})
        for (int f : {1, 5}) warm(s, f);
}

}  // namespace qz
