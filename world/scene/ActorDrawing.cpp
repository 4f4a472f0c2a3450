// Drawing one player character in the world view: companions, ground
// shadow, mount, flyer, wings, body or fashion frame, weapon and its glow,
// decoration effects, badges, image title, name plates and speech bubble.
// Two looks exist: the fashion look (a 232 x 232 frame of the dress) and the
// body look (frames of the class's body motion set, scaled by 1.1).
#include "world/scene/ActorDrawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/images/FashionFrames.h"
#include "hud/images/MotionFrames.h"
#include "util/Escape.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "hud/images/ActorHelpers.h"
#include "hud/images/BodyAnchors.h"
#include "hud/chat/SpeechBubbles.h"
#include "panels/appearance/DyePreview.h"
#include "panels/decorations/DecorationEffects.h"
#include "quests/sant/SantGear.h"
#include "world/scene/FrameSheets.h"
#include "world/scene/ActorLabels.h"
#include "world/scene/LabelStack.h"
#include "world/scene/AppearanceCodes.h"
#include "world/scene/Bundles.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr float kBodyScale = 1.1f;
constexpr float kFashionSize = 232.0f;
// Seconds after which a new dress is put on as soon as its current frame exists, even if the rest
// of its cycle isn't ready.
constexpr double kFashionSwapWait = 15.0;
// Seconds without a dress after which the last one shown is forgotten.
constexpr double kNoFashionForget = 3.0;
constexpr std::uint32_t kActorWhite = 0xffffffffu;
// Single bits flipped in an actor id to make separate keys for its wing halves and flyer layers.
constexpr std::uint64_t bit(int n) { return std::uint64_t{1} << n; }
// Sheet column per facing. Facings 5, 6 and 7 share the columns of 3, 2 and 1, and split wings are
// mirrored for them.
constexpr int kColumn[8] = {0, 1, 2, 3, 4, 3, 2, 1};
constexpr const char* kLightGlowWeapons[] = {"2070470000511", "2070470000521", "2070470000611", "2070470000621"};
constexpr int kStateIdle = 0;
constexpr int kStateWalk = 1;
constexpr const char* kLoadingEgg = "/assets/ui/loading/loading_egg.png";

// Reads a test value of the form text|RRGGBB. Hero|FF8000 gives the text Hero and the packed
// colour 0xff0080ff, with red in the lowest byte. Without a bar the whole value is the text, and a
// value that is present but empty still counts as set.
LabelHook readLabelHook(const EnvHook& env, std::uint32_t fallbackRgb) {
    LabelHook hook;
    const char* v = env.get();
    if (!v) return hook;
    hook.set = true;
    const std::string all = v;
    const std::size_t bar = all.find('|');
    hook.text = all.substr(0, bar);
    std::uint32_t rgb = fallbackRgb;
    if (bar != std::string::npos) {
        char* end = nullptr;
        const std::string hex = all.substr(bar + 1);
        const unsigned long parsed = std::strtoul(hex.c_str(), &end, 16);
        // The fallback colour stays when no hex digit was read or the number exceeds six digits'
        // worth.
        if (end != hex.c_str() && parsed <= 0xffffffUL) rgb = static_cast<std::uint32_t>(parsed);
    }
    hook.colour = ((rgb >> 16) & 0xffu) | (((rgb >> 8) & 0xffu) << 8) | ((rgb & 0xffu) << 16) | 0xff000000u;
    return hook;
}

// QZ_TEST_SELF_BODY "class:gender"; class 0 when unset or unreadable.
std::pair<int, int> testSelfBody() {
    // Parsed once per process; later changes to the hook have no effect.
    static const std::pair<int, int> body = [] {
        const char* v = testHooks().testSelfBody.get();
        int c = 0, g = 0;
        if (!v || std::sscanf(v, "%d:%d", &c, &g) != 2) return std::pair<int, int>{0, 0};
        return std::pair<int, int>{c, g};
    }();
    return body;
}

bool shadowDebug() {
    static const bool on = testHooks().shadowDebug.get() != nullptr;
    return on;
}

bool walkingOnFoot(const Actor& a) { return a.moving && !a.isFlying; }

// Requires the mount's sprite as well as its code, so a rider is drawn whole, not cut at the
// waist, until the mount can be seen.
bool isMounted(const Game& game, const Actor& a) {
    return !a.mountResCode.empty() && !a.inBattle && !a.dead && !game.battle->battleOpen &&
           !game.world->outlinePass && a.mountSprite;
}

// One frame lasts 0.09 s, and the id shifts the start so that a crowd doesn't move in step. Id 10
// at clock 1.0 with 8 frames gives 1.37 / 0.09 = 15, frame 7. The cap keeps the cast to an integer
// in range, and n must be positive.
int idleFrameIndex(std::int64_t id, double clock, int n) {
    const double t = (static_cast<double>(std::llabs(id % 997)) * 0.037 + std::max(clock, 0.0)) / 0.09;
    return static_cast<int>(static_cast<long long>(std::min(t, 1e15)) % n);
}

// Advances 24 frames per unit of walkTime: 0.5 with 8 frames gives 12, frame 4. Negative times
// count as 0.
int walkFrameIndex(double walkTime, int n) {
    return static_cast<int>(static_cast<long long>(std::clamp(walkTime * 24.0, 0.0, 1e15)) % n);
}

// The ready image of a key, looked up without requesting it.
const Sprite* readyImage(const Game& game, const std::string& key) {
    auto it = game.images.find(key);
    // State 2 marks a ready image; in any other state the caller gets null and picks its own
    // substitute.
    return it != game.images.end() && it->second.state == 2 ? &it->second.sprite : nullptr;
}

// The default body of the class and sex (the wing anchor's reference).
std::int64_t anchorBodyCode(const Actor& a) {
    const std::int64_t code = defaultBodyResCode(a.classId, a.gender);
    // Used when the class and sex have no default body, so the wings still get an anchor code.
    return code != 0 ? code : (a.gender == 1 ? 2050080000100LL : 2050070000100LL);
}

// Checked before a code is turned into a number: thirteen digits fit in 64 bits and leave nothing
// for the conversion to misread.
bool thirteenDigits(const std::string& s) {
    return s.size() == 13 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Clears the colour-filter suffix when the actor is done, on every exit.
struct SuffixScope {
    std::string& suffix;
    // The suffix is shared world state. Left set, it would put this actor's dye on the next actor
    // drawn.
    ~SuffixScope() { suffix.clear(); }
};

// The battle-state badge strip above an actor that fights.
void drawBattleBadge(Game& game, float x, float y) {
    const Sprite* strip = game.fetchImage("/assets/ui/battle_state_icon.png", false);
    // Game speed 1 gives a factor of 1.0 and speed 10 gives 1.5; an open battle multiplies that by
    // another 1.5.
    const double speed = (static_cast<double>(game.speed) - 1.0) / 9.0 * 0.5 + 1.0;
    const double factor = game.battle->battleOpen ? speed * 1.5 : speed;
    // Seven cells at 24 per second times the factor. At factor 1 and clock 0.5 that is 12, cell 5.
    const int cell = static_cast<int>(static_cast<long long>(std::clamp(factor * game.gameTime * 24.0, 0.0, 1e15)) % 7);
    drawSheetFrame(game, strip, 58, cell, x, y);
}

// Stacks the labels downwards from just below the actor's feet. The test titles apply when hooks
// is set, which the body look does and the fashion look doesn't.
void drawNamePlates(Game& game, const Actor& actor, bool isSelf, float x, bool hooks) {
    const LabelPlate plate(game, actorPlateKey(actor.id));
    float line = actor.y + 14.0f;
    if (game.prefEnabled("showFc")) {
        const std::int64_t value = isSelf ? combatPower(game) : actor.combatPower;
        // Without a positive value the badge is left out and takes up no line, so the labels below
        // move up.
        if (value > 0) {
            drawActorLabel(game, fcBadgeRml(value), "fc", x, line, kActorWhite, false, 1.0f);
            line += 17.0f;
        }
    }
    const LabelHook& title = fakeTitleHook();
    if (hooks && isSelf && title.set) {
        drawActorLabel(game, escapeRml(title.text), "title", x, line, title.colour, false, 1.0f);
        line += 14.0f;
    } else {
        drawTitleLabel(game, actor, x, line);
    }
    std::uint32_t colour = actor.nameColor;
    // The red mark overrides the colour graded by points.
    if (actor.pkRed) {
        colour = 0xff6b6bffu;
    } else if (actor.pkPoints >= 1) {
        // Lowers green in steps from orange towards red: 1 point gives FF8752 and 200 points give
        // FF0010. The cap at 200 matters, because one more step would borrow from the red byte.
        const std::uint32_t v = 0xFF8800u - static_cast<std::uint32_t>(std::min(actor.pkPoints, 200)) * 174u;
        colour = ((v >> 16) & 0xffu) | (((v >> 8) & 0xffu) << 8) | ((v & 0xffu) << 16) | 0xff000000u;
    }
    std::string markup;
    markup += vipIconRml(actor.memberType);
    markup += vipTagRml(actor.vipLevel);
    // The name is plain text and must be escaped, or markup characters in it would be read as
    // tags. The emblem is appended as ready markup.
    markup += escapeRml(actor.name);
    markup += actor.guildEmblemRml;
    drawActorLabel(game, markup, "name", x, line, colour, false, 1.0f);
    const LabelHook& subtitle = fakeSubtitleHook();
    if (hooks && isSelf && subtitle.set)
        drawActorLabel(game, escapeRml(subtitle.text), "subtitle", x, line + 16.0f, subtitle.colour, false, 1.0f);
    else
        drawSubtitleLabel(game, actor, x, line);
}

void drawWingLayer(Game& game, const Actor& actor, const Sprite* front, const Sprite* back, bool split, float fb) {
    if (!front && !back) return;
    const int f = actor.facing & 7;
    float ax = 0.0f, ay = 0.0f;
    // Adds the anchor of the class's default body for this facing and gait. An anchor of (178,
    // 275) puts the wings exactly at actor.x + 12 and fb; other values shift them by the
    // difference times 1.1.
    addBodyAnchor(anchorBodyCode(actor), f, walkingOnFoot(actor), ax, ay);
    // Split wings are mirrored here for facings 5 to 7 because their halves were fetched by
    // column; a single wing image was fetched by facing and isn't mirrored.
    drawWingSprite(game, front, back, split, actor.x + 12.0f + (ax - 178.0f) * kBodyScale,
                   fb + (ay - 275.0f) * kBodyScale, 396.0f, 418.0f, split && f > 4, kActorWhite, split ? f : kColumn[f],
                   actor.visibleWingResCode);
}

// The weapon frame of the body look; null when nothing is to be drawn.
const Sprite* weaponFrame(Game& game, const Actor& actor, const MotionSet& set, bool isSelf) {
    // Picks the weapon frame with the same state and facing as the body, requests the whole cycle,
    // and falls back to earlier frames so that the weapon doesn't flicker while images load.
    ActorDrawState& st = game.world->actorDraw;
    const int facing = actor.facing & 7;
    const std::string code = shownWeaponCode(game, actor, set, facing);
    if (code.empty()) return nullptr;
    const bool walking = walkingOnFoot(actor);
    const char* stateName = walking ? "walk" : "idle";
    const std::vector<std::string>& list = frameListOrFirst(set, walking ? kStateWalk : kStateIdle, facing);
    const int n = static_cast<int>(list.size());
    if (n == 0) return nullptr;
    const int index = walking ? walkFrameIndex(actor.walkTime, n) : idleFrameIndex(actor.id, game.gameTime, n);
    // Gives an empty string for a path without a slash followed later by .png; callers treat that
    // as no frame.
    auto frameUrl = [&](const std::string& path) -> std::string {
        const std::size_t slash = path.rfind('/');
        const std::size_t png = path.rfind(".png");
        if (slash == std::string::npos || png == std::string::npos || png <= slash) return {};
        return weaponBundleFrameUrl(set, code, stateName, facing, path);
    };
    const std::string wanted = frameUrl(list[static_cast<std::size_t>(index)]);
    if (wanted.empty()) return nullptr;
    // The whole cycle is requested on each draw, not just the wanted frame, so the following
    // frames can be ready when their turn comes.
    for (const std::string& path : list) {
        const std::string url = frameUrl(path);
        if (!url.empty()) game.fetchImage(url, isSelf);
    }
    {
        // Frames of the other state are warmed without refreshing use times.
        const std::vector<std::string>& other = frameListOrFirst(set, walking ? kStateIdle : kStateWalk, facing);
        const char* otherName = walking ? "idle" : "walk";
        for (const std::string& path : other) {
            if (path.size() <= 3 || path.find(".png") == std::string::npos) continue;
            game.fetchImage(weaponBundleFrameUrl(set, code, otherName, facing, path), false);
        }
    }
    const Sprite* sprite = readyImage(game, wanted);
    // Steps back through the cycle to the nearest ready frame, wrapping at the start. With 8
    // frames and index 1 it tries 0, then 7, down to 2; adding n before the second modulo keeps
    // the index from going negative.
    for (int back = 1; !sprite && back < n; ++back) {
        const std::string url = frameUrl(list[static_cast<std::size_t>(((index - back) % n + n) % n)]);
        if (!url.empty()) sprite = readyImage(game, url);
    }
    // The last frame found bridges the time when nothing in the cycle is ready. It is a bare
    // pointer into the images, so the forget and drop functions below must clear it when its image
    // goes.
    if (sprite) st.lastWeaponFrame[actor.id] = sprite;
    else {
        auto it = st.lastWeaponFrame.find(actor.id);
        if (it != st.lastWeaponFrame.end()) sprite = it->second;
    }
    return sprite;
}

// Runs once per motion set, not once per actor. The facing of the actor that triggers it is
// requested with the dye suffix and the other seven without, so the suffix has to be set before
// this call.
void prefetchBodySet(Game& game, const MotionSet& set, const Actor& actor) {
    if (set.prefetched) return;
    set.prefetched = true;
    const std::string& suffix = game.world->sheets.colorFilterSuffix;
    for (int state : {kStateIdle, kStateWalk})
        for (int f = 0; f < 8; ++f)
            for (const std::string& url : set.frames[static_cast<std::size_t>(state)][static_cast<std::size_t>(f)])
                game.fetchImage(f == (actor.facing & 7) ? url + suffix : url, false);
}

// The fashion look with frame p; the actor's labels and bubble included.
void drawFashionLook(Game& game, Actor& actor, bool isSelf, const Sprite* p) {
    const bool inBattle = game.battle->battleOpen;
    const float s = isSelf ? 10.0f : 0.0f;
    // Top of the dress frame, raised by the height above ground and by 10 more for the own player.
    // At y 500 on the ground this is 317.76 for others and 307.76 for the own player.
    const float t = actor.y - actor.height + 8.0f - s - 190.24f;
    // In the air the shadow shrinks to 82% of its width, and it is drawn fainter as well.
    const float k = actor.height <= 0.0f ? 1.0f : 0.82f;
    const float line = actor.y - actor.height + 8.0f;
    const float cx = actor.x + 12.0f;
    drawSoftShadow(game, cx, actor.y, 44.0f * k, 14.0f, actor.height > 0.0f ? 0.42f : 0.46f, p);
    drawBetaBadge(game, actor.activeTitleName, cx, actor.y);
    drawDecorationEffects(game, actor, true, line - s, -1e9f);
    drawMount(game, actor, false);
    drawFlyerLayer(game, actor, line, 1.16f, 0);
    drawWings(game, actor, line, 1.16f, 0);
    const bool mounted = isMounted(game, actor);
    const float left = cx - kFashionSize / 2.0f;
    // The pick record describes what is on screen for clicks. In battle it is left as it was.
    if (!inBattle) {
        actor.pickSprite = *p;
        actor.pickX = left, actor.pickY = t, actor.pickW = kFashionSize, actor.pickH = kFashionSize;
        // A rider is cut 136.88 below the frame's top, 59% of its size. The same limit goes into
        // the record, so the hidden legs can't be clicked; 1e9 stands for no limit.
        actor.pickLimitY = mounted ? t + 136.88f : 1e9f;
    }
    if (mounted)
        drawSpriteClipped(game, *p, left, t, kFashionSize, kFashionSize, false, kActorWhite, -1e9f, 1e9f, -1e9f,
                          t + 136.88f);
    else
        drawSprite(game, p, left, t, kFashionSize, kFashionSize, false, kActorWhite);
    // From here on the layers in front of the body are drawn. Wings, flyer and mount are each
    // called before and after the body, and the pass argument decides what appears.
    drawWings(game, actor, line, 1.16f, 1);
    drawFlyerLayer(game, actor, line, 1.16f, 1);
    drawMount(game, actor, true);
    // A panel shows the own player as a copy with another id; level-up effects are kept off it.
    const bool panelCopy = isSelf && actor.id != game.player.id;
    if (!panelCopy) game.drawLevelUpFx(actor.id, cx, actor.y, t, kFashionSize);
    if (actor.inBattle && !isSelf) drawBattleBadge(game, cx - 29.0f, t + 20.0f - 49.0f);
    const bool sized = p->sourceHeight >= 1;
    // Empty rows above the visible picture, scaled to the drawn size: trimY 50 in a source 250
    // high gives 46.4. The flag, title art and badge then sit on the visible head instead of the
    // frame's edge.
    const float trim = sized ? static_cast<float>(p->trimY) * kFashionSize / static_cast<float>(p->sourceHeight) : 20.0f;
    const float v = t + trim;
    drawTeamLeaderFlag(game, actor, cx, v - 26.0f - (actor.inBattle && !isSelf ? 30.0f : 0.0f));
    drawDecorationEffects(game, actor, false, line - s, sized ? v : -1e9f);
    drawTitleArt(game, actor, isSelf, cx, v);
    santGearBadge(game, actor, isSelf, cx, v);
    // Once the dress comes off, an old body frame must not stand in for the current one; the body
    // look starts with its own frame or the loading egg.
    game.world->actorDraw.lastBodyFrame.erase(actor.id);
    drawNamePlates(game, actor, isSelf, cx, false);
    drawActorBubble(game, actor, cx, t + 30.0f);
}

}  // namespace

const LabelHook& fakeTitleHook() {
    static const LabelHook hook = readLabelHook(testHooks().fakeTitle, 0xFFE063u);
    return hook;
}

const LabelHook& fakeSubtitleHook() {
    static const LabelHook hook = readLabelHook(testHooks().fakeSubtitle, 0xFF7DFFu);
    return hook;
}

// Returns a reference, so the hidden case needs a static empty string that outlives the call. The
// other result lives as long as the actor's own code.
const std::string& visibleFashion(const Game& game, const Actor& actor) {
    static const std::string kNone;
    return game.prefEnabled("showFashion") ? actor.dressResCode : kNone;
}

// Drops the sprite pointers kept between frames, for the player, the scene's players and the
// shared state. The fairy request flags are reset too, so its frames can be requested again.
void forgetActorFrames(Game& game) {
    ActorDrawState& st = game.world->actorDraw;
    st.lastBodyFrame.clear();
    st.lastWeaponFrame.clear();
    st.ownFairySprite = nullptr;
    st.ownFairyFramesRequested = false;
    auto forget = [](Actor& a) {
        a.mountSprite = a.petSprite = a.fairySprite = nullptr;
        a.fairyFramesRequested = false;
    };
    forget(game.player);
    for (auto& [id, actor] : game.world->scenePlayers) forget(actor);
}

void dropAllActorFrames(Game& game) { forgetActorFrames(game); }

void dropEmptyActorFrames(Game& game) {
    // Frames whose image was emptied by an atlas recycle: a pointer to an
    // empty sprite would draw nothing and keep a loading actor blank.
    auto emptied = [](const Sprite* s) { return s && !s->page; };
    ActorDrawState& st = game.world->actorDraw;
    for (auto* map : {&st.lastBodyFrame, &st.lastWeaponFrame})
        for (auto it = map->begin(); it != map->end();) it = emptied(it->second) ? map->erase(it) : std::next(it);
    if (emptied(st.ownFairySprite)) st.ownFairySprite = nullptr;
    auto drop = [&](Actor& a) {
        if (emptied(a.mountSprite)) a.mountSprite = nullptr;
        if (emptied(a.petSprite)) a.petSprite = nullptr;
        if (emptied(a.fairySprite)) a.fairySprite = nullptr;
    };
    drop(game.player);
    for (auto& [id, actor] : game.world->scenePlayers) drop(actor);
}

void drawTeamLeaderFlag(Game& game, const Actor& actor, float x, float y) {
    if (!actor.isPartyLeader || game.world->outlinePass) return;
    const Sprite* strip = game.fetchImage("/assets/ui/team_leader_flag.png", false);
    // Fifteen cells of 0.11 s make a loop of 1.65 s. At clock 2.0 this is step 18, cell 3.
    const int cell = static_cast<int>(static_cast<long long>(std::max(game.gameTime, 0.0) / 0.11) % 15);
    drawSheetFrame(game, strip, 28, cell, x - 14.0f, y);
}

// Wings of the fashion look, called once before the body with pass 0 and once after it with pass
// 1.
void drawWings(Game& game, const Actor& actor, float baseline, float scale, int pass) {
    if (actor.visibleWingResCode.empty()) return;
    const int f = actor.facing & 7;
    const bool behind = f == 0 || f == 1 || f == 7;
    // Facings 0, 1 and 7 show the wings behind the body and the others in front, so for a given
    // facing just one of the two passes draws.
    if ((pass == 0) != behind || !game.prefEnabled("showWings")) return;
    const auto id = static_cast<std::uint64_t>(actor.id);
    std::string frontCode, backCode;
    const bool split = wingBundleNames(actor.visibleWingResCode, frontCode, backCode);
    const Sprite* front = nullptr;
    const Sprite* back = nullptr;
    if (split) {
        // Keys with bits 59 and 58 flipped keep the two halves apart, and apart from the keys the
        // body look uses for the same actor.
        front = weaponBundleSprite(game, frontCode, kColumn[f], id ^ bit(59));
        back = weaponBundleSprite(game, backCode, kColumn[f], id ^ bit(58));
    } else {
        front = weaponBundleSprite(game, actor.visibleWingResCode, f, id ^ bit(59));
    }
    const std::string& fashion = visibleFashion(game, actor);
    std::int64_t anchor = anchorBodyCode(actor);
    // Most of the placement matches the body look, but a dress with anchors of its own replaces
    // the default body as reference. Other codes keep the default.
    if (thirteenDigits(fashion)) {
        const std::int64_t code = std::strtoll(fashion.c_str(), nullptr, 10);
        // A dress code with its own anchors is the wing's reference body.
        if (findBodyAnchors(code)) anchor = code;
    }
    float ax = 0.0f, ay = 0.0f;
    addBodyAnchor(anchor, f, walkingOnFoot(actor), ax, ay);
    drawWingSprite(game, front, back, split, actor.x + 12.0f + (ax - 178.0f) * scale, baseline + (ay - 275.0f) * scale,
                   360.0f * scale, 380.0f * scale, split && f >= 5, kActorWhite, split ? f : kColumn[f], actor.visibleWingResCode);
}

// The flyer has a sheet for each side of the body: pass 0 draws the rear one and pass 1 the front
// one.
void drawFlyerLayer(Game& game, const Actor& actor, float baseline, float scale, int pass) {
    const std::string& sheet = pass == 0 ? actor.flyerResCode : actor.flyerFrontResCode;
    // Nothing is drawn in battle, in the outline pass, for the dead or within half a unit of the
    // ground. An actor with a mount must actually be flying.
    if (sheet.empty() || game.world->outlinePass || actor.inBattle || actor.dead || game.battle->battleOpen ||
        actor.height <= 0.5f || (!actor.isFlying && !actor.mountResCode.empty()))
        return;
    const auto key = static_cast<std::uint64_t>(actor.id) ^ (pass == 0 ? bit(57) : bit(56));
    const Sprite* frame = flyingMountFrame(game, sheet, actor.facing & 7, actor.flyerFrames, actor.flyerFps, key);
    if (!frame) return;
    // Progress of the climb, capped at 1; a flyer without a lift height counts as fully up.
    const float e = actor.flyerLift > 0.0f ? std::min(actor.height / actor.flyerLift, 1.0f) : 1.0f;
    const float f = scale * actor.flyerScale;
    // The flyer fades in over the first third of the climb. With lift 90 and height 15, e is one
    // sixth and alpha is 127.
    const float alpha = std::clamp(std::min(3.0f * e, 1.0f), 0.0f, 1.0f) * 255.0f;
    drawSprite(game, frame, actor.x + 12.0f + (actor.flyerArtX - 178.0f) * f,
               baseline + (actor.flyerArtY - 275.0f) * f + scale * actor.flyerRiderY * e, 360.0f * f, 380.0f * f, false,
               0x00ffffffu | (static_cast<std::uint32_t>(alpha) << 24));
}

// Draws back to front, so the order of calls decides what covers what. After the pick record, dye
// and companions, a dress with a usable frame is drawn by drawFashionLook and the function ends;
// otherwise the body look follows.
void drawActor(Game& game, Actor& actor, bool isSelf) {
    ActorDrawState& st = game.world->actorDraw;
    const bool inBattle = game.battle->battleOpen;
    const bool outline = game.world->outlinePass;
    const double clock = game.gameTime;
    // 1. The pick record is rebuilt by this draw.
    if (!inBattle) {
        actor.pickSprite = Sprite{};
        actor.pickX = actor.pickY = actor.pickW = actor.pickH = 0.0f;
        actor.pickLimitY = 1e9f;
    }
    // 2. Test hook: the own actor as another class and sex, bare.
    if (isSelf) {
        const auto [c, g] = testSelfBody();
        // The copy drawn below fails this test, since its class and sex match and its codes are
        // empty. That ends the recursion after one level.
        if (c > 0 && (c != actor.classId || g != actor.gender || !actor.dressResCode.empty() ||
                      !actor.visibleWingResCode.empty() || !actor.weaponResCode.empty())) {
            Actor copy = actor;
            copy.classId = c;
            copy.gender = g;
            copy.dressResCode.clear();
            copy.visibleWingResCode.clear();
            copy.weaponResCode.clear();
            drawActor(game, copy, isSelf);
            return;
        }
    }
    // 3. Dye of the body or dress.
    SuffixScope suffixScope{game.world->sheets.colorFilterSuffix};
    const int hue = actor.dyeHue();
    // Set before motion sets and frames are looked up, because the suffix is part of the image
    // keys. Hue 120 gives #cf=d120. An actor over the budget is drawn undyed.
    if (hue > 0 && actorDyeInBudget(game, actor)) game.world->sheets.colorFilterSuffix = "#cf=d" + std::to_string(hue);
    // 4-6. Motion set and warm-ups.
    const MotionSet* set = bodyMotionFor(game, actor);
    if (set) prefetchBodySet(game, *set, actor);
    if (set && isSelf) prefetchOwnLook(game, *set);
    // Skipped in battle and in the outline pass. Actors that are neither the own player nor in the
    // scene's list aren't warmed.
    if (!inBattle && !outline) {
        if (isSelf) keepOwnFramesWarm(game, actor, set);
        else if (game.world->scenePlayers.count(actor.id)) warmWalkCycle(game, actor, set);
    }
    // 7. Companions behind the actor.
    if (!inBattle && !dyePreviewActive(game)) {
        drawPet(game, actor);
        drawFairy(game, actor, isSelf);
        drawSelfNucleus(game, actor, isSelf);
    }
    // 8. Fashion change-over.
    const bool fashionOn = game.prefEnabled("showFashion");
    // Notes when the dress came off. If it is missing from clock 10 on, the dress last shown is
    // forgotten after 13; a shorter gap keeps it, so it can still bridge a change to another
    // dress.
    if (actor.dressResCode.empty()) {
        auto since = st.noFashionSince.find(actor.id);
        if (since == st.noFashionSince.end()) st.noFashionSince[actor.id] = clock;
        else if (clock - since->second > kNoFashionForget) st.shownFashion.erase(actor.id);
    } else {
        st.noFashionSince.erase(actor.id);
    }
    // 9-10. Fashion look.
    if (!actor.dressResCode.empty() && fashionOn) {
        const Sprite* p = fashionSprite(game, actor);
        const Sprite* draw = nullptr;
        auto shown = st.shownFashion.find(actor.id);
        if (shown == st.shownFashion.end() || shown->second != actor.dressResCode) {
            auto pending = st.pendingFashion.find(actor.id);
            // The wait starts anew when the target dress changes and keeps running while it stays
            // the same.
            if (!st.fashionChangeStart.count(actor.id) || pending == st.pendingFashion.end() ||
                pending->second != actor.dressResCode)
                st.fashionChangeStart[actor.id] = clock;
            st.pendingFashion[actor.id] = actor.dressResCode;
            const double waited = clock - st.fashionChangeStart[actor.id];
            // The new dress takes over once its current frame exists and either its whole cycle is
            // ready or more than 15 s have passed. This avoids a walk with gaps without waiting
            // for ever on one slow image.
            if (p && (fashionCycleReady(game, actor) || waited > kFashionSwapWait)) {
                st.shownFashion[actor.id] = actor.dressResCode;
                st.fashionChangeStart.erase(actor.id);
                st.pendingFashion.erase(actor.id);
                draw = p;
            } else if (shown == st.shownFashion.end()) {
                if (p) {
                    st.shownFashion[actor.id] = actor.dressResCode;
                    draw = p;
                }
            } else {
                // Until the new dress is ready, the old one is drawn through a copy of the actor
                // that carries its code. If that has no frame either, the new dress's frame is
                // taken.
                Actor old = actor;
                old.dressResCode = shown->second;
                draw = fashionSprite(game, old);
                if (!draw) draw = p;
            }
        } else {
            draw = p;
        }
        // With no dress frame at all, control falls through to the body look, so the actor isn't
        // left invisible.
        if (draw) {
            drawFashionLook(game, actor, isSelf, draw);
            return;
        }
    }
    // 11. Body look.
    const float cx = actor.x + 12.0f;
    const float b = actor.y - actor.height + 3.96f;
    const Sprite* f = set ? actorMotionFrame(game, *set, actor) : nullptr;
    // A frame found now is remembered; if none is ready, the last one drawn stands in.
    if (f) st.lastBodyFrame[actor.id] = f;
    else if (auto it = st.lastBodyFrame.find(actor.id); it != st.lastBodyFrame.end()) f = it->second;
    // 12-14.
    const float k = actor.height <= 0.0f ? 1.0f : 0.82f;
    // The shadow (and the loading box, while there is no body frame) shares
    // the page of the body frame, of the loading egg that stands in for it,
    // or else of the pet drawn just before.
    const Sprite* shadowPage = f ? f : readyImage(game, kLoadingEgg);
    if (!shadowPage) shadowPage = actor.petSprite;
    drawSoftShadow(game, cx, actor.y, 44.0f * k, 14.0f, actor.height > 0.0f ? 0.42f : 0.46f, shadowPage);
    drawBetaBadge(game, actor.activeTitleName, cx, actor.y);
    drawMount(game, actor, false);
    // Moves the effects' base line from the real foot row to the set's nominal one. With footY 200
    // and realFootY 190 it lies 11 units below b.
    const float d = set ? b + (set->footY - set->realFootY) * kBodyScale : b;
    drawDecorationEffects(game, actor, true, d, -1e9f);
    if (shadowDebug() && !outline)
        drawSolidBeside(game, shadowPage, actor.x + 12.0f - 1.5f, actor.y - 1.5f, 3.0f, 3.0f, 0xff0000ffu);
    // 15. Wing sprites.
    const Sprite* wingFront = nullptr;
    const Sprite* wingBack = nullptr;
    bool split = false;
    if (set && !actor.visibleWingResCode.empty() && game.prefEnabled("showWings")) {
        std::string frontCode, backCode;
        const auto id = static_cast<std::uint64_t>(actor.id);
        split = wingBundleNames(actor.visibleWingResCode, frontCode, backCode);
        if (split) {
            const int column = kColumn[actor.facing & 7];
            // Here the plain id and the id with bit 62 flipped are the keys, different from those
            // in drawWings.
            wingFront = weaponBundleSprite(game, frontCode, column, id);
            wingBack = weaponBundleSprite(game, backCode, column, id ^ bit(62));
        } else {
            wingFront = weaponBundleSprite(game, actor.visibleWingResCode, actor.facing & 7, id);
        }
    }
    // 16-17. Flyer behind, wings behind for front facings.
    const float fb = set ? b + (set->footY - set->realFootY) * kBodyScale : actor.y - actor.height + 8.0f;
    drawFlyerLayer(game, actor, fb, kBodyScale, 0);
    const int facing = actor.facing & 7;
    const bool wingsBehind = facing == 0 || facing == 1 || facing == 7;
    if (wingsBehind) drawWingLayer(game, actor, wingFront, wingBack, split, fb);
    // 18. The body frame.
    const bool mounted = isMounted(game, actor);
    float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
    if (f && set) {
        // Places the scaled frame so that its column midX falls on actor.x + 12 and its row
        // realFootY on b, which keeps the feet in place whatever the frame size.
        bx = actor.x - set->midX * kBodyScale + 12.0f;
        by = b - set->realFootY * kBodyScale;
        bw = set->frameWidth * kBodyScale;
        bh = set->frameHeight * kBodyScale;
        // A mounted actor is cut at the waist unless its class has frames made for riding; those
        // are drawn whole.
        const bool cut = mounted && !hasMountedBodyFrames(game, actor);
        if (!inBattle) {
            actor.pickSprite = *f;
            actor.pickX = bx, actor.pickY = by, actor.pickW = bw, actor.pickH = bh;
            actor.pickLimitY = cut ? b - 50.6f : 1e9f;
        }
        if (cut)
            drawSpriteClipped(game, *f, bx, by, bw, bh, false, kActorWhite, -1e9f, 1e9f, -1e9f, b - 50.6f);
        else
            drawSprite(game, f, bx, by, bw, bh, false, kActorWhite);
        // 19-22. Weapon and its glow; a mounted actor carries none.
        if (actor.mountResCode.empty()) {
            if (const Sprite* weapon = weaponFrame(game, actor, *set, isSelf)) {
                if (isSelf) {
                    const bool light = std::any_of(std::begin(kLightGlowWeapons), std::end(kLightGlowWeapons),
                                                   [&](const char* c) { return actor.weaponResCode == c; });
                    // Drawn before the weapon so that the glow lies under it. Four weapon codes
                    // get it at 60% strength.
                    drawEquipGlow(game, weapon, bx, by, bw, bh, 2.0f, light ? 0.6f : 1.0f);
                }
                drawSprite(game, weapon, bx, by, bw, bh, false, kActorWhite);
            }
        }
    } else if (!f && !outline) {
        // 23. Placeholder while the body loads.
        const Sprite* egg = game.fetchImage(kLoadingEgg, false);
        if (egg) drawSprite(game, egg, cx - 19.0f, b - 50.0f, 38.0f, 48.0f, false, kActorWhite);
        else
            drawSolidBeside(game, shadowPage, actor.x - 12.0f, b - 60.0f, 24.0f, 56.0f, isSelf ? 0xc8ffdc5au : 0xc85ac8ffu);
    }
    // 24. Front layers.
    const bool hasTop = f && set && f->sourceHeight > 0;
    // Top of the visible picture inside the drawn box. Without a body frame it is far above the
    // screen, which leaves the decorations without an upper limit.
    const float v = hasTop ? by + static_cast<float>(f->trimY) * bh / static_cast<float>(f->sourceHeight) : -1e9f;
    drawDecorationEffects(game, actor, false, d, v);
    if (!wingsBehind) drawWingLayer(game, actor, wingFront, wingBack, split, fb);
    drawFlyerLayer(game, actor, fb, kBodyScale, 1);
    drawMount(game, actor, true);
    // 25. Level-up effect (not on panel copies).
    const bool panelCopy = isSelf && actor.id != game.player.id;
    if (!panelCopy) {
        // The effect covers the real body box when there is one, else an assumed box 220 high
        // around the actor's centre.
        if (set && f) game.drawLevelUpFx(actor.id, bx + bw / 2.0f, actor.y, by, bh);
        else game.drawLevelUpFx(actor.id, cx, actor.y, b - 180.4f, 220.0f);
    }
    // 26-27. Battle badge, leader flag, image title.
    if (set) {
        if (actor.inBattle && !isSelf) drawBattleBadge(game, cx - 29.0f, b - set->footY * kBodyScale - 21.0f);
        // Without a visible top, the flag, title art and badge use a point 110 above b.
        const float q = hasTop ? v : b - 110.0f;
        // Raised another 30 when the battle badge is shown, to make room for it.
        drawTeamLeaderFlag(game, actor, cx, q - 26.0f - (actor.inBattle && !isSelf ? 30.0f : 0.0f));
        drawTitleArt(game, actor, isSelf, cx, q);
        santGearBadge(game, actor, isSelf, cx, q);
    }
    // 28-29. Name plates and bubble.
    drawNamePlates(game, actor, isSelf, cx, true);
    drawActorBubble(game, actor, cx, b - 138.0f);
}

}  // namespace qz
