#pragma once
// The timing rules the effect drawer and the battle screen share: how long a
// running skill effect lasts, how the angel-faith caster turns between its two
// targets, and which aura a combatant's buffs name.
#include <nlohmann/json_fwd.hpp>

namespace qz {

struct SkillFx;

// Seconds a skill effect of `family` stays after its base time `duration`.
double skillFxTail(int family, double duration);
// True when a running skill effect is over at the game clock `now`.
bool isSkillFxExpired(const SkillFx& fx, double now);
// The horizontal facing factor of an angel-faith caster `elapsed` seconds
// into an effect of base time `duration`, from the foot x of the caster and
// of its two targets (1 normal, -1 turned, in between while turning).
float casterTurnAt(double duration, double elapsed, float casterX, float firstX, float secondX);
// The aura kind a buffs list names (1 shadow, 2 holy, 3 fire), 0 for none.
int auraKindOfBuffs(const nlohmann::json& buffs);

}  // namespace qz
