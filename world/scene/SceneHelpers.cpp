// Scene picking and the small helpers beside it.
#include "util/Format.h"
#include "world/scene/SceneHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Sprite.h"
#include "game/Game.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/WorldState.h"

namespace qz {

using json = nlohmann::json;

// Finds which character lies under a world point, and reads player stats and colours from loosely
// typed JSON. Picking relies on the records stored in actors and NPCs: pickActorAt turns each into
// a PickRecord, tests its visible box and, off mobile, the exact pixel, and lets PickBest keep the
// winner. Characters without a usable record are tested against fixed boxes around their position.
// The JSON readers return the caller's fallback when a value is absent or of an unsuitable type.
bool PickRecord::usable() const {
    return w > 0.0f && sprite && sprite->sourceWidth > 0 && sprite->sourceHeight > 0;
}

// The record points at the sprite inside the actor, so it must not outlive the actor. That pointer
// is not null even before a sprite is stored; the sizes tell whether the record is usable.
PickRecord pickRecordOf(const Actor& actor) {
    return {&actor.pickSprite, actor.pickX, actor.pickY, actor.pickW, actor.pickH, actor.pickLimitY};
}

PickRecord pickRecordOf(const Npc& npc) {
    return {&npc.pickSprite, npc.pickX, npc.pickY, npc.pickW, npc.pickH, npc.pickLimitY};
}

// Tests the trimmed picture, not the whole cell. With r.x 1000, r.w 200, sourceWidth 400, trimX
// 100 and width 120, the scale is 0.5 and the box runs from 1050 up to, but not including, 1110.
// limitY cuts the bottom before the margin is added.
bool boxContainsPoint(const PickRecord& r, float x, float y, float margin) {
    if (!r.usable()) return false;
    const Sprite& s = *r.sprite;
    const float sx = r.w / static_cast<float>(s.sourceWidth);
    const float left = static_cast<float>(s.trimX) * sx + r.x;
    const float right = left + static_cast<float>(s.width) * sx;
    const float sy = r.h / static_cast<float>(s.sourceHeight);
    const float top = static_cast<float>(s.trimY) * sy + r.y;
    const float bottom = std::min(top + static_cast<float>(s.height) * sy, r.limitY);
    return left - margin <= x && x < right + margin && top - margin <= y && y < bottom + margin;
}

bool spritePixelHit(const PickRecord& r, float x, float y) {
    // usable() checks the width but not the height, so the height is tested here before the
    // division for v.
    if (!r.usable() || !(y < r.limitY) || r.h == 0.0f) return false;
    const Sprite& s = *r.sprite;
    // Reverses the scaling of boxContainsPoint: with the numbers there, x 1060 becomes 60 * 400 /
    // 200 - 100 = pixel column 20.
    const float u = (x - r.x) * static_cast<float>(s.sourceWidth) / r.w - static_cast<float>(s.trimX);
    const float v = (y - r.y) * static_cast<float>(s.sourceHeight) / r.h - static_cast<float>(s.trimY);
    // Written so that a NaN fails every test.
    if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(s.width) && v < static_cast<float>(s.height))) return false;
    // Without a mask, the whole trimmed rectangle counts as solid.
    if (!s.mask) return true;
    return s.maskBit(static_cast<int>(u), static_cast<int>(v));
}

bool isPortalNpc(const Npc& npc) { return npc.resCode == "2060090000094"; }

namespace {

// The best candidate so far: higher priority wins, then the larger y
// (strictly, so the first of equals stays).
struct PickBest {
    // Below every real priority, so the first hit is taken whatever its y.
    int priority = -1;
    float depth = 0.0f;
    ScenePick pick;

    void offer(int p, float d, const ScenePick& candidate) {
        if (p > priority || (p == priority && d > depth)) priority = p, depth = d, pick = candidate;
    }
};

// Height counts only without a mount, so a raised rider ranks with the grounded characters unless
// isFlying is set.
bool airborne(const Actor& a) { return a.isFlying || (a.height > 0.5f && a.mountResCode.empty()); }

// The per-actor test: the pick record (box, then the pixel on a desktop),
// or a 60 x 122 box at the feet while the actor has none.
void considerActorHit(const Actor& actor, float x, float y, float margin, bool mobile, const ScenePick& candidate,
                      PickBest& best) {
    const PickRecord r = pickRecordOf(actor);
    bool hit;
    if (r.usable()) hit = boxContainsPoint(r, x, y, margin) && (mobile || spritePixelHit(r, x, y));
    else
        hit = std::fabs(x - actor.x) < 30.0f && actor.y - actor.height - 110.0f < y && y < actor.y + 12.0f;
    if (hit) best.offer(airborne(actor) ? 2 : 1, actor.y, candidate);
}

}  // namespace

// NPCs are offered first, then other players, then the player, so at equal priority and y an NPC
// wins. The pointers in the result refer to entries of the world's own collections. With no hit,
// the default pick is returned.
ScenePick pickActorAt(Game& game, float x, float y) {
    const bool mobile = game.mobile;
    const float margin = mobile ? 8.0f : 0.0f;
    PickBest best;
    for (auto& [id, npc] : game.world->sceneNpcs) {
        // Layer 3 NPCs can be picked only while the player is flying.
        if (npc.resCode.empty() || (npc.layer == 3 && !game.player.isFlying)) continue;
        bool hit;
        int priority;
        if (isPortalNpc(npc)) {
            if (npc.hitW > 0.0f)
                hit = npc.hitX <= x && x <= npc.hitX + npc.hitW && npc.hitY <= y && y <= npc.hitY + npc.hitH;
            else
                hit = std::fabs(x - npc.x) < 70.0f && std::fabs(y - npc.y) < 45.0f;
            // Lowest priority, so a character standing on a portal is picked instead of the
            // portal.
            priority = 0;
        } else {
            const PickRecord r = pickRecordOf(npc);
            if (r.usable()) hit = boxContainsPoint(r, x, y, margin) && (mobile || spritePixelHit(r, x, y));
            else hit = std::fabs(x - npc.x) < 38.0f && npc.y - 120.0f < y && y < npc.y + 26.0f;
            priority = npc.layer == 3 ? 2 : 1;
        }
        if (hit) best.offer(priority, npc.y, ScenePick{&npc, nullptr, false});
    }
    if (!game.prefEnabled("hideOtherPlayers"))
        for (auto& [id, actor] : game.world->scenePlayers)
            considerActorHit(actor, x, y, margin, mobile, ScenePick{nullptr, &actor, false}, best);
    // On mobile the player's own figure is not offered, so a tap on it reaches whatever lies
    // behind.
    if (!mobile) considerActorHit(game.player, x, y, margin, mobile, ScenePick{nullptr, nullptr, true}, best);
    return best.pick;
}

namespace {

// The first of `names` the player's properties hold, else the player record's.
const nlohmann::json* findStat(const Game& game, std::initializer_list<const char*> names) {
    // All names are tried in playerProps before playerData is looked at, so a later name in the
    // first beats an earlier name in the second.
    for (const nlohmann::json* source : {&game.playerProps, &game.playerData}) {
        if (!source->is_object()) continue;
        for (const char* name : names)
            if (const nlohmann::json* v = jsonFind(*source, name)) return v;
    }
    return nullptr;
}

}  // namespace

float statByNames(const Game& game, std::initializer_list<const char*> names, float fallback) {
    const nlohmann::json* v = findStat(game, names);
    if (!v) return fallback;
    if (v->is_number()) return jsonAsFloat(*v, fallback);
    if (v->is_string()) {
        // Text without a leading number reads as 0, not as the fallback; only infinite or NaN
        // results give the fallback.
        const double d = std::atof(jsonAsString(*v).c_str());
        return std::isfinite(d) ? jsonAsFloat(json(d), fallback) : fallback;
    }
    return fallback;
}

std::int64_t statCountByNames(const Game& game, std::initializer_list<const char*> names, std::int64_t fallback) {
    const nlohmann::json* v = findStat(game, names);
    if (!v || !(v->is_number() || v->is_string())) return fallback;
    // Integers skip the double below, which could not hold every value above 2^53 exactly.
    if (v->is_number_integer()) return jsonAsInt64(*v, fallback);
    // A decimal number or a numeric text through a double, not a float:
    // whole up to 2^53.
    return clampToInt<std::int64_t>(jsonAsDouble(*v, 0.0, kJsonDecimalText), fallback);
}

std::uint32_t jsonColorOr(const json& obj, const char* key, std::uint32_t fallback) {
    const json* v = jsonFind(obj, key);
    if (!v) return fallback;
    long long value = 0;
    if (v->is_string()) {
        const std::string& s = jsonAsString(*v);
        if (s.empty()) return fallback;
        // Hexadecimal needs a '#' or a lowercase "0x"; other text is read as decimal, so a bare
        // "ff8000" gives 0 and ends in the fallback.
        if (s[0] == '#') value = std::strtoll(s.c_str() + 1, nullptr, 16);
        else if (s.rfind("0x", 0) == 0) value = std::strtoll(s.c_str() + 2, nullptr, 16);
        else value = std::strtoll(s.c_str(), nullptr, 10);
    } else if (v->is_number()) {
        value = jsonAsInt64(*v, 0);
    } else {
        return fallback;
    }
    // Zero counts as no colour, so "#000000" also returns the fallback.
    if (value <= 0) return fallback;
    // Only the low 24 bits are a colour; what lies above them is dropped.
    const auto c = static_cast<std::uint32_t>(value & 0xffffff);
    // Swaps red and blue and makes the colour opaque: "#ff8000" becomes 0xff0080ff, with red in
    // the lowest byte.
    return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}

std::string rmlEscaped(const std::string& text) { return escapeRml(text); }

}  // namespace qz
