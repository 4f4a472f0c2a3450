// Dye budget, combat power and equipment glow.
#include "hud/images/ActorHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/WorldState.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

using json = nlohmann::json;

// The rebuild of the shared budget happens inside this query, so the first call after the half
// second pays for it and later calls only look ids up.
bool actorDyeInBudget(Game& game, const Actor& actor) {
    // Matching by address or by id lets a separate Actor object carrying the player's id pass as
    // well.
    if (&actor == &game.player || actor.id == game.player.id) return true;
    // These passes return before the cache is touched, so they neither use up nor refresh the
    // budget.
    if (game.world->outlinePass || game.battle->battleOpen) return true;
    ImageCacheState& cache = game.hud->images;
    if (game.gameTime - cache.dyeBudgetTime > 0.5) {
        cache.dyeBudgetTime = game.gameTime;
        std::vector<std::pair<float, std::int64_t>> dyed;
        for (const auto& [id, other] : game.world->scenePlayers)
            if (other.dyeHue() > 0)
                dyed.emplace_back(std::hypot(other.x - game.player.x, other.y - game.player.y), id);
        // Pairs compare by distance first and then by id, so players at equal distance are chosen
        // the same way at each rebuild.
        std::sort(dyed.begin(), dyed.end());
        cache.dyeBudget.clear();
        for (std::size_t i = 0; i < dyed.size() && i < 8; ++i) cache.dyeBudget.insert(dyed[i].second);
    }
    // The set can be half a second old: a player who comes nearer or is newly dyed waits for the
    // next rebuild. Ids outside scenePlayers fall through to true.
    if (cache.dyeBudget.count(actor.id)) return true;
    return game.world->scenePlayers.count(actor.id) == 0;
}

// A weighted sum. With attacks 100 and 50, defences 40 and 60, hp 1000, mp 200, hit 10, dodge 5,
// speed 100, critical 20 and level 10 it is 60 + 150 + 120 + 10 + 60 + 40 + 5 + 1000 = 1445.
std::int64_t combatPower(const Game& game) {
    auto stat = [&](std::initializer_list<const char*> names) { return statByNames(game, names, 0.0f); };
    const float af = stat({"AF", "attack", "finalAttack"});
    const float am = stat({"AM", "mAttack", "finalMAttack"});
    const float df = stat({"DF", "defence", "finalDefence"});
    const float dm = stat({"DM", "mDefence", "finalMDefence"});
    // Without this exit a player lacking all four stats would still score 100 per level.
    if (af + am + df + dm <= 0.0f) return 0;
    const float hp = stat({"hpMax", "maxHp", "mhp", "finalHp", "HP"});
    const float mp = stat({"mpMax", "maxMp", "mmp", "finalMp", "MP"});
    const float hit = stat({"Ace", "hit", "finalHit"});
    const float dodge = stat({"Eva", "dodge", "finalDodge"});
    const float speed = stat({"Vel", "speed", "finalSpeed"});
    const float critical = stat({"CH", "critical", "finalCritical"});
    const double total = static_cast<double>(df + dm) * 0.6 + static_cast<double>(af + am) +
                         static_cast<double>(hp) * 0.12 + static_cast<double>(mp) * 0.05 +
                         static_cast<double>(hit + dodge) * 4.0 + static_cast<double>(speed) * 0.4 +
                         static_cast<double>(critical) * 0.25 + static_cast<double>(game.playerLevel) * 100.0;
    // Stats from outside may be huge; the clamp keeps the rounding defined.
    return clampToInt<std::int64_t>(std::round(total));
}

bool equipGlowColor(const Game& game, std::uint8_t out[4]) {
    const json& equipment = game.characterState->equipment;
    const json& slots = jsonMember(equipment, "slots");
    if (!slots.is_array()) return false;
    const json* weapon = nullptr;
    // The first slot at position 3 wins; the default of -1 keeps a slot without a position from
    // matching.
    for (const json& slot : slots)
        if (slot.is_object() && jsonInt(slot, "position", -1) == 3) {
            weapon = &slot;
            break;
        }
    if (!weapon) return false;
    const json& element = jsonMember(equipment, "bodyElement");
    if (element.is_object()) {
        // The clamp keeps the index inside the seven rows below: 9 becomes 6, and a negative value
        // becomes 0, which means no element colour.
        const int e = std::clamp(jsonInt(element, "ee", 0), 0, 6);
        const json& ef = jsonMember(element, "ef");
        const bool enabled = (ef.is_boolean() && jsonAsBool(ef)) || (ef.is_number() && jsonAsDouble(ef) == 1.0);
        if (enabled && e > 0) {
            static constexpr std::uint8_t kElement[7][3] = {
                {0, 0, 0}, {255, 255, 255}, {20, 20, 24}, {243, 239, 36}, {124, 239, 40}, {37, 216, 242}, {255, 112, 102}};
            out[0] = kElement[e][0];
            out[1] = kElement[e][1];
            out[2] = kElement[e][2];
            out[3] = 255;
            return true;
        }
    }
    // Reached when no element colour applies. The larger value decides, so upgradeNum 4 with
    // starLevel 10 glows.
    const double level = std::max(jsonDouble(*weapon, "upgradeNum", 0.0), jsonDouble(*weapon, "starLevel", 0.0));
    if (level >= 10.0) {
        out[0] = 170;
        out[1] = 60;
        out[2] = 255;
        out[3] = 255;
        return true;
    }
    return false;
}

void easeActorLift(Actor& actor, double dt) {
    // Lifts come from the server: keep them finite and sane.
    auto lift = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 2000.0f) : 0.0f; };
    const float flyer = lift(actor.flyerLift);
    float target = 0.0f;
    // Flying takes precedence over riding.
    if (actor.isFlying) target = flyer;
    else if (!actor.mountResCode.empty() && !actor.inBattle) target = lift(actor.mountLift);
    // The flyer's lift sets the pace even when riding.
    const double rate = std::max(static_cast<double>(flyer), 105.0) / 1.9 * std::max(dt, 0.0);
    // With flyerLift 190 the pace is 190 / 1.9 = 100 units a second; a lift under 105 uses 105,
    // about 55 a second.
    const double gap = static_cast<double>(target) - static_cast<double>(actor.height);
    // Landing exactly on the target avoids swinging around it, and a height that is not finite is
    // reset here.
    if (!std::isfinite(gap) || std::fabs(gap) <= rate)
        actor.height = target;
    else
        actor.height += static_cast<float>(gap > 0.0 ? rate : -rate);
}

}  // namespace qz
