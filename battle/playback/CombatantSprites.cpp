// The body frame of every combatant and the wings and weapon of player
// characters. Bodies come from the own player's fashion sheets, the body
// motion lists of a player character or the motion sheets of monsters and
// pets; the chooser picks the frame from the motion and the clock, asks for
// the frames needed soon, shows the nearest earlier frame already loaded
// while the wanted one loads, ends one-shot motions and records the frame
// path and anchors that the weapon and the effects follow.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "battle/playback/CombatantSprites.h"
#include "battle/playback/FairyMagic.h"
#include "game/Actor.h"
#include "game/Game.h"
#include "hud/images/FashionFrames.h"
#include "hud/images/ImageCache.h"
#include "hud/images/MotionFrames.h"
#include "hud/settings/Settings.h"
#include "panels/pets/PetLookup.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/AppearanceCodes.h"
#include "world/scene/Bundles.h"

namespace qz {

namespace {

constexpr const char* kFashionQuery = ".png?v=fashion-run-walkcycle-v11";
constexpr const char* kNpcQuery = ".png?v=npc-hd-v42";
// Must equal battleMotionFrames(0): the idle motion and the idle fallback share st.idleKeys, and a
// different count would make sheetKeys rebuild the list at each switch between them.
constexpr int kNpcIdleFrames = 26;
constexpr double kTau = 6.283185307179586;

// The motion lists of a body motion set that hold each battle motion.
constexpr int kBodyList[kBattleMotionCount] = {kMotionIdle,  kMotionRun,   kMotionAttack, kMotionHurt,
                                               kMotionDefend, kMotionDeath, kMotionSkill};

// floor(x / step) as a frame counter, never negative and never overflowing.
long long frameCount(double x, double step) {
    // Written as a negation so that a NaN step also gives 0.
    if (!(step > 0.0)) return 0;
    return static_cast<long long>(std::clamp(std::floor(x / step), 0.0, 1.0e12));
}

// The second modulo brings negative counters into range: -1 with 7 frames gives 6. lookBack relies
// on this when it steps below frame 0.
int wrap(long long k, int n) { return n > 0 ? static_cast<int>(((k % n) + n) % n) : 0; }

// The frame a one-shot motion shows, and whether it is over (death never is).
int oneShotFrame(int motion, double e, double T, int n, double minimum, bool& ended) {
    // The minimum keeps short motions on screen. Six frames of 0.108 s end after 0.648 s, but six
    // of 0.042 s would take only 0.252 s and are held until a minimum of 0.36 s.
    ended = motion != 5 && e > std::max(static_cast<double>(n) * T, minimum);
    // The last frame is held until the motion is over. n must be at least 1, or the index would be
    // negative.
    return static_cast<int>(std::min<long long>(frameCount(e, T), n - 1));
}

// The frame of a running (looping) or one-shot motion. A one-shot motion
// that has played its frames ends here: the state goes back to idle.
int motionFrame(BattleActorState& st, int motion, double now, double T, int n, double minimum, bool& ended) {
    // Only the state is reset at the end; the caller's own copy of the motion still names the old
    // one, and the returned frame belongs to that old motion. Callers that want idle at once must
    // test ended.
    const double e = now - st.motionStart;
    ended = false;
    // A run loops and never ends here, whatever its age.
    if (motion == 1) return wrap(frameCount(e, T), n);
    const int k = oneShotFrame(motion, e, T, n, minimum, ended);
    if (ended) {
        st.motion = 0;
        st.motionStart = now;
    }
    return k;
}

// The first ready frame looking back from k (exclusive), n - 1 tries, by
// find-only probes: loading frames are never requested here.
const Sprite* lookBack(Game& game, int k, const std::vector<std::string>& keys) {
    // The search wraps round the sheet: from frame 1 of 4 it tries 0, 3 and 2.
    const int n = static_cast<int>(keys.size());
    for (int back = 1; back < n; ++back)
        if (const Sprite* s = readySprite(game, keys[static_cast<std::size_t>(wrap(static_cast<long long>(k) - back, n))]))
            return s;
    return nullptr;
}

// Which kind of sheet a key cache holds.
constexpr int kSheetNpc = 0;
constexpr int kSheetFashion = 1;
constexpr int kSheetList = 2;

// The n frame keys of an NPC or fashion sheet, rebuilt only when the sheet
// differs from the one the cache holds.
const std::vector<std::string>& sheetKeys(BattleFrameKeys& cache, int source, const std::string& stem,
                                          const char* motion, int facing, int n, const std::string& suffix) {
    // The frame count is part of the match, so every index below n is valid in the returned list.
    // The reference points into the cache and its contents change when another sheet is asked for.
    if (cache.source == source && cache.facing == facing && cache.keys.size() == static_cast<std::size_t>(n) &&
        cache.motion == motion && cache.stem == stem && cache.suffix == suffix)
        return cache.keys;
    cache.source = source;
    cache.stem = stem;
    cache.motion = motion;
    cache.facing = facing;
    cache.suffix = suffix;
    // A key reads like "/npc-motions/" + stem + "/run/4/0.png?v=npc-hd-v42", with the colour
    // suffix after the query. The frame number has to stay right before ".png".
    const std::string base = std::string(source == kSheetNpc ? "/npc-motions/" : "/fashion-motions/") + stem + "/" +
                             motion + "/" + std::to_string(facing) + "/";
    const char* query = source == kSheetNpc ? kNpcQuery : kFashionQuery;
    cache.keys.clear();
    cache.keys.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) cache.keys.push_back(base + std::to_string(i) + query + suffix);
    return cache.keys;
}

// The keys of a body motion list with the colour suffix: the list itself
// without one, else copies kept while they still match the list.
const std::vector<std::string>& listKeys(BattleFrameKeys& cache, const std::vector<std::string>& list,
                                         const std::string& suffix) {
    // The returned reference may be the caller's own list, so it lives only as long as that list
    // does.
    if (suffix.empty()) return list;
    bool same = cache.source == kSheetList && cache.keys.size() == list.size();
    for (std::size_t i = 0; same && i < list.size(); ++i) {
        const std::string& key = cache.keys[i];
        // The length is compared first, which keeps the offset of the suffix comparison inside the
        // key.
        same = key.size() == list[i].size() + suffix.size() && key.compare(0, list[i].size(), list[i]) == 0 &&
               key.compare(list[i].size(), std::string::npos, suffix) == 0;
    }
    if (same) return cache.keys;
    // Marking the source as a list keeps sheetKeys from taking these keys for one of its own
    // sheets when both use the same cache.
    cache.source = kSheetList;
    cache.stem.clear();
    cache.motion.clear();
    cache.facing = -1;
    cache.suffix = suffix;
    cache.keys.clear();
    cache.keys.reserve(list.size());
    for (const std::string& path : list) cache.keys.push_back(path + suffix);
    return cache.keys;
}

// Whether the prefetch key is resource + "|" + facing.
bool prefetchKeyIs(const std::string& key, const std::string& resCode, int facing) {
    // The length test comes first in the chain, so the separator is read only when the key is long
    // enough to hold it.
    const std::string tail = std::to_string(facing);
    return key.size() == resCode.size() + 1 + tail.size() && key.compare(0, resCode.size(), resCode) == 0 &&
           key[resCode.size()] == '|' && key.compare(resCode.size() + 1, std::string::npos, tail) == 0;
}

}  // namespace

// Indexed by BattleActorState::motion. The names are also folder names in the image paths, and
// their order must match battleMotionFrames and kBodyList; a motion out of range counts as idle.
const char* battleMotionName(int motion) {
    static constexpr const char* kNames[kBattleMotionCount] = {"idle", "run", "attack", "hurt",
                                                               "defend", "death", "skill"};
    return motion >= 0 && motion < kBattleMotionCount ? kNames[motion] : "idle";
}

// Frames per NPC or fashion sheet. Body motion lists do not use these counts but bring their own
// length.
int battleMotionFrames(int motion) {
    static constexpr int kFrames[kBattleMotionCount] = {26, 7, 9, 6, 6, 1, 11};
    return motion >= 0 && motion < kBattleMotionCount ? kFrames[motion] : 26;
}

std::string battleColourSuffix(Game& game, const Combatant& c) {
    const bool isPlayer = c.type == kCombatantPlayer;
    if (isPlayer) {
        // An own id of 0 means none is known; without that test, combatants with id 0 would pass
        // for the own player. Other players get no dye suffix.
        const bool own = game.player.id != 0 && (c.id == game.player.id || c.cid == game.player.id);
        const int dye = game.player.dyeHue();
        return own && dye > 0 ? "#cf=d" + std::to_string(dye) : std::string();
    }
    if (c.isPet) {
        // Only pets at positions from 10 up are looked up, first by id and then by cid; one that
        // is not found, or has no dye, keeps its plain colours.
        if (c.position < 10) return {};
        const nlohmann::json* pet = findPet(game, c.id);
        if (!pet) pet = findPet(game, c.cid);
        const long long hue = pet ? clampToInt<long long>(jsonNumberOr(*pet, "dyeHue", 0.0)) : 0;
        return hue > 0 ? "#cf=d" + std::to_string(hue) : std::string();
    }
    // The hue shift goes through whole radians, as the recolouring expects it.
    const double radians = std::trunc(std::clamp(static_cast<double>(c.colorCode), -180.0, 180.0) * kTau / 360.0);
    // The hue is written in thousandths of a degree. A colorCode of 90 is 1.57 radians, cut to 1,
    // and gives 57296; codes from -57 to 57 are cut to 0 and shift nothing.
    const long long h = std::llround(radians * 360.0 / kTau * 1000.0);
    const int b = c.brightCode;
    // Without a hue shift, brightness 0 and 100 both mean unchanged and give no suffix, so the
    // frame keeps its plain key.
    if (h != 0 || (b > 0 && b != 100)) return "#cf=h" + std::to_string(h) + ",b" + std::to_string(b);
    return {};
}

std::string weaponFrameUrl(const std::string& weaponCode, const std::string& motionName, int facing,
                           const std::string& framePath, float midX, float footY) {
    // The weapon takes its frame number from the body's file name: a path ending in "/3.png" gives
    // name "3", so both show the same step of the motion. A path without a slash before ".png"
    // gives an empty result, which the caller must check.
    const std::size_t slash = framePath.rfind('/');
    const std::size_t png = framePath.find(".png");
    if (slash == std::string::npos || png == std::string::npos || slash > png) return {};
    const std::string name = framePath.substr(slash + 1, png - slash - 1);
    return "/weapon-bundles/" + weaponCode + "/" + motionName + "/" + std::to_string(facing) + "/" + name +
           ".png?weaponRenderer=4&weaponFrame=" + name + "&frameWidth=200&frameHeight=200&midX=" +
           std::to_string(clampToInt<long long>(midX)) + "&footY=" + std::to_string(clampToInt<long long>(footY)) +
           "&av=13";
}

// Chooses the frame and also advances the state: one-shot motions end here, and the facing, frame
// path, motion name and anchors that drawBattleWeapon reads are recorded here. It must therefore
// run before the weapon is drawn. A null result means that no usable frame is ready yet.
const Sprite* Game::battleActorSprite(const Combatant& c, BattleActorState& st, bool isPlayer) {
    const double now = gameTime;
    const int pos = c.position;
    const std::string suffix = battleColourSuffix(*this, c);
    // A knocked-out ally lies down at once.
    if (pos >= 10 && c.dead && st.motion != 5) {
        st.motion = 5;
        // Dating the start back 10 s puts the clock past the death frames, so the last one shows
        // at once instead of the fall being played.
        st.motionStart = now - 10.0;
    }
    const double s = animSpeedFactor(*this), f = battleSpeedFactor(*this);
    // Shortest time a one-shot motion stays on screen, 0.36 s at animation speed factor 1.
    const double U = 0.36 / s;

    if (isPlayer) {
        int m = std::clamp(st.motion, 0, kBattleMotionCount - 1);
        const double e = now - st.motionStart;
        // Attack and skill frames run about three times faster than the rest: 43 ms against 126 ms
        // with both factors at 1. The second value is a lower limit tied to battle speed; at
        // animation factor 2 and battle factor 1 it raises 22 ms to 28 ms.
        const double T = (m == 2 || m == 6) ? std::max(std::round(43.0 / s), 28.0 / f) / 1000.0
                                            : std::max(std::round(126.0 / s), 84.0 / f) / 1000.0;
        const int facing = st.facingOverride >= 0 ? st.facingOverride : (pos >= 10 ? 5 : 1);
        const bool own = player.id != 0 && (c.id == player.id || c.cid == player.id);
        Actor body;
        body.id = c.id;
        // The own player's class and gender come from the live player, those of others from the
        // combatant record.
        body.classId = own ? player.classId : c.classId;
        body.gender = own ? player.gender : c.gender;
        const std::string& fashion = visibleFashion(*this, player);
        st.fashionDrawn = own && !fashion.empty();
        st.facing = facing;

        if (st.fashionDrawn) {
            body = player;
            body.facing = facing;
            body.moving = m == 1;
            // Together with fashionDrawn, the empty path keeps drawBattleWeapon from drawing a
            // separate weapon over the fashion sheet.
            st.framePath.clear();
            if (m == 0) return fashionSprite(*this, body);
            const int n = battleMotionFrames(m);
            bool ended = false;
            const int k = motionFrame(st, m, now, T, n, U, ended);
            // The state is already idle here, so the last motion frame is dropped for the idle
            // sprite.
            if (ended) return fashionSprite(*this, body);
            const std::vector<std::string>& keys =
                sheetKeys(st.bodyKeys, kSheetFashion, fashion, battleMotionName(m), facing, n, suffix);
            // The whole sheet is asked for, not just frame k, so later frames can load while the
            // first ones play.
            for (const std::string& key : keys) fetchImage(key, false);
            if (const Sprite* sp = fetchImage(keys[static_cast<std::size_t>(k)], false)) return sp;
            if (const Sprite* sp = lookBack(*this, k, keys)) return sp;
            return fashionSprite(*this, body);
        }

        const MotionSet* set = bodyMotionFor(*this, body);
        if (!set) return nullptr;
        const std::vector<std::string>* list = &motionFrames(*set, kBodyList[m], facing);
        // Fallback order: the motion at this facing, the motion at facing 0, idle at this facing,
        // idle at facing 0. Only when all four are empty is there nothing to show.
        if (list->empty()) list = &motionFrames(*set, kBodyList[m], 0);
        const char* name = battleMotionName(m);
        // Tells that idle frames are shown although m may still be another motion; the end of that
        // motion must then be handled apart from the frame choice.
        bool idleList = m == 0;
        if (list->empty()) {
            list = &motionFrames(*set, kMotionIdle, facing);
            if (list->empty()) list = &motionFrames(*set, kMotionIdle, 0);
            name = "idle";
            idleList = true;
        }
        if (list->empty()) return nullptr;
        const int n = static_cast<int>(list->size());
        int k = 0;
        bool heldCastFrame = false;
        // More than 8 frames are required because the held frame 7 records the path of frame 8
        // below.
        if (isElfCasting(st) && n > 8) {
            k = elfCastFrame(st, e, T, n);
            heldCastFrame = k == 7;
            // castHold counts from the motion start; the cast goes back to idle 0.46 s after it
            // has passed.
            if (e > st.castHold + 0.46) {
                st.motion = 0;
                st.motionStart = now;
                st.castStart = -1.0;
            }
        } else if (m == 0 || idleList) {
            // Idle runs on the game clock rather than the motion start, so returning to idle does
            // not restart the cycle at frame 0.
            k = wrap(frameCount(now, T), n);
            // A one-shot motion shown with idle frames still ends on time.
            bool ended = false;
            // The returned frame is ignored; the call is made only to reset the state. A run is
            // left out because it has no end.
            if (m >= 2) motionFrame(st, m, now, T, n, U, ended);
        } else {
            bool ended = false;
            k = motionFrame(st, m, now, T, n, U, ended);
        }
        const std::vector<std::string>& keys = listKeys(st.bodyKeys, *list, suffix);
        for (const std::string& key : keys) fetchImage(key, false);
        // While the body holds frame 7, the recorded path is that of frame 8, so the weapon is
        // drawn from frame 8.
        const std::size_t recorded = heldCastFrame && n > 8 ? 8 : static_cast<std::size_t>(k);
        // Taken from the plain list, without the colour suffix, whichever frame ends up being
        // shown while images load.
        st.framePath = (*list)[recorded];
        st.motionName = name;
        st.midX = set->midX;
        st.footY = set->footY;
        st.pivotY = set->realFootY;
        if (const Sprite* sp = fetchImage(keys[static_cast<std::size_t>(k)], false)) return sp;
        if (const Sprite* sp = lookBack(*this, k, keys)) return sp;
        // lookBack has already been through the idle frames in this case, so a second idle search
        // could find nothing new.
        if (idleList) return nullptr;
        const std::vector<std::string>* idle = &motionFrames(*set, kMotionIdle, facing);
        if (idle->empty()) idle = &motionFrames(*set, kMotionIdle, 0);
        if (idle->empty()) return nullptr;
        const int in = static_cast<int>(idle->size());
        const int j = wrap(frameCount(now, std::max(0.126 / s, 0.084)), in);
        const std::vector<std::string>& idleKeys = listKeys(st.idleKeys, *idle, suffix);
        if (const Sprite* sp = fetchImage(idleKeys[static_cast<std::size_t>(j)], false)) return sp;
        return lookBack(*this, j, idleKeys);
    }

    // Monsters and pets: the NPC motion sheets.
    if (c.resCode.empty()) return nullptr;
    int m = std::clamp(st.motion, 0, kBattleMotionCount - 1);
    const int idleFacing = requestIdleFacing(c.resCode, pos >= 10);
    // Attack, hurt, defend, death and skill use one facing per side, 4 for positions from 10 up
    // and 0 below; idle and run use the idle facing. A facing asked with the motion overrides
    // both.
    const int sideFacing = pos >= 10 ? 4 : 0;
    // Seconds per frame. All motions but idle have a lower limit that shrinks as battle speed
    // grows; idle follows the animation factor alone.
    auto timeOf = [&](int motion) {
        switch (motion) {
            case 0: return 0.168 / s;
            case 1: return std::max(0.132 / s, 0.07 / f);
            case 2:
            case 6: return std::max(0.042 / s, 0.028 / f);
            case 5: return std::max(0.12 / s, 0.06 / f);
            default: return std::max(0.108 / s, 0.06 / f);
        }
    };
    // Shifts the idle cycle by position so that the figures do not move in step: position 10 is
    // 0.53 s ahead, about three idle frames at factor 1.
    const double phase = pos * 0.053;
    int facing = st.facingOverride >= 0 ? st.facingOverride : (m <= 1 ? idleFacing : sideFacing);
    int n = battleMotionFrames(m);
    int k = 0;
    if (m == 0) {
        k = wrap(frameCount(phase + now, timeOf(0)), n);
    } else {
        bool ended = false;
        k = motionFrame(st, m, now, timeOf(m), n, U, ended);
        // motionFrame resets only the state, so the local motion, count and facing have to follow.
        // Otherwise the ended motion would be shown for one more draw.
        if (ended) {
            m = 0;
            n = kNpcIdleFrames;
            facing = idleFacing;
            k = 0;
        }
    }
    if (!prefetchKeyIs(st.npcPrefetchKey, c.resCode, idleFacing)) {
        // Stored before the requests, so they go out once per resource and facing and not at every
        // draw. They cover 40 frames: 7 of the run, then 9, 6, 6, 1 and 11 of motions 2 to 6.
        st.npcPrefetchKey = c.resCode + "|" + std::to_string(idleFacing);
        const std::string base = "/npc-motions/" + c.resCode + "/";
        auto frameUrl = [&](const char* motion, int dir, int i) {
            return base + motion + "/" + std::to_string(dir) + "/" + std::to_string(i) + kNpcQuery + suffix;
        };
        CacheTouchHold hold(*this);
        for (int i = 0; i < battleMotionFrames(1); ++i) fetchImage(frameUrl("run", idleFacing, i), false);
        for (int motion : {2, 3, 4, 5, 6})
            for (int i = 0; i < battleMotionFrames(motion); ++i)
                fetchImage(frameUrl(battleMotionName(motion), sideFacing, i), false);
    }
    // The idle sheet keeps its own keys, so that motions coming and going
    // do not rebuild them.
    BattleFrameKeys& sheet = m == 0 && facing == idleFacing ? st.idleKeys : st.bodyKeys;
    const std::vector<std::string>& keys = sheetKeys(sheet, kSheetNpc, c.resCode, battleMotionName(m), facing, n, suffix);
    // Idle and death request only the frame due now: death has a single one, and the 26 idle
    // frames load as the cycle reaches them.
    if (m != 0 && m != 5)
        for (const std::string& key : keys) fetchImage(key, false);
    if (const Sprite* sp = fetchImage(keys[static_cast<std::size_t>(k)], false)) return sp;
    if (const Sprite* sp = lookBack(*this, k, keys)) return sp;
    if (m == 0) return nullptr;
    // Uses the same phase and pace as the idle motion above, so the figure does not jump when it
    // changes from this fallback to real idle.
    const int j = wrap(frameCount(phase + now, 0.168 / s), kNpcIdleFrames);
    const std::vector<std::string>& idleKeys =
        sheetKeys(st.idleKeys, kSheetNpc, c.resCode, "idle", idleFacing, kNpcIdleFrames, suffix);
    if (const Sprite* sp = fetchImage(idleKeys[static_cast<std::size_t>(j)], false)) return sp;
    return lookBack(*this, j, idleKeys);
}

// Meant to be called twice per figure, with frontPass false and true, around the drawing of the
// body. Wings go into one of the two passes by facing, the weapon only into the front one; a
// knocked-out player shows neither.
void Game::drawBattleWeapon(const Combatant& c, BattleActorState& st, float x, float y, float size, bool frontPass) {
    if (c.type != kCombatantPlayer || c.dead || st.motion == 5) return;
    const bool own = player.id != 0 && (c.id == player.id || c.cid == player.id);
    const Actor* actor = nullptr;
    if (own) {
        actor = &player;
    } else if (world) {
        // Other players are looked up in the scene by id, or by cid when the id is 0; one who is
        // not there gets no wings or weapon.
        const auto it = world->scenePlayers.find(c.id != 0 ? c.id : c.cid);
        if (it != world->scenePlayers.end()) actor = &it->second;
    }
    if (!actor) return;
    // Positions and sizes come in dp and are multiplied by this ratio for drawing; without a ui it
    // is 1.
    const float p = ui ? ui->dpRatio() : 1.0f;
    const int G = ((st.facing % 8) + 8) % 8;

    // Wings: behind the body for the facings that turn their back to us.
    const std::string& wing = actor->visibleWingResCode;
    const bool backFacing = G == 0 || G == 1 || G == 7;
    // Facings 0, 1 and 7 draw the wings in the front pass and all others in the back pass, so they
    // appear exactly once.
    if (!wing.empty() && backFacing != frontPass) {
        float ox = 0.0f, oy = 0.0f;
        const Sprite* second = nullptr;
        const Sprite* mainSheet = battleWingSprites(*this, wing, static_cast<unsigned>(G),
                                               static_cast<std::uint64_t>(actor->id), ox, oy, actor->classId,
                                               actor->gender, &second);
        if (mainSheet || second) {
            std::string first, other;
            const bool paired = wingBundleNames(wing, first, other);
            // Unpaired wings have sheets for facings 0 to 4 only; 5, 6 and 7 map to 3, 2 and 1.
            // Paired wings keep their own facing.
            static constexpr int kSheetFacing[8] = {0, 1, 2, 3, 4, 3, 2, 1};
            // Wing offsets are in pixels of a 200 pixel body frame. At size 100 the factor is 0.5
            // and the wings are drawn 180 by 190 dp.
            const float k = size / 200.0f;
            drawWingSprite(*this, mainSheet, second, paired, ((st.midX - 178.0f + ox) * k + x) * p,
                           ((st.footY - 275.0f + oy) * k + y) * p, k * 360.0f * p, k * 380.0f * p,
                           paired && G >= 5, 0xffffffffu, paired ? G : kSheetFacing[G], wing);
        }
    }

    // The weapon frame that matches the body frame, in the front pass.
    if (!frontPass || actor->weaponResCode.empty() || st.fashionDrawn || st.framePath.empty()) return;
    const std::string url = weaponFrameUrl(actor->weaponResCode, st.motionName, G, st.framePath, st.midX, st.footY);
    if (url.empty()) return;
    SpecialFxState& sf = battle->specialFx;
    const Sprite* sprite = fetchImage(url, false);
    if (sprite) {
        // Remembers the last weapon frame that was ready at this position. While a new one loads,
        // that one is drawn instead, so the weapon does not flicker; the lookup below is find-only
        // and requests nothing.
        sf.battleWeaponUrls[c.position] = url;
    } else {
        const auto last = sf.battleWeaponUrls.find(c.position);
        if (last != sf.battleWeaponUrls.end()) sprite = readySprite(*this, last->second);
    }
    if (!sprite) return;
    // Only the own player's weapon glows, and the glow is drawn first so that it lies under the
    // weapon.
    if (own)
        drawEquipGlow(*this, sprite, x * p, y * p, size * p, size * p, 1.6f * p,
                      weaponGlowStrength(actor->weaponResCode, st.motionName));
    drawSprite(*this, sprite, x * p, y * p, size * p, size * p, false, 0xffffffffu);
}

}  // namespace qz
