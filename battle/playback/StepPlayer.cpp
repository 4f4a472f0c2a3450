// The round step player: one step of a round turned into what the player
// sees and hears for it: motions, texts, queued effects, chain labels,
// bullet trails, captures, pet switches, buff icons and the markers the
// overlays read.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/playback/FairyMagic.h"
#include "battle/playback/PlaybackReaders.h"
#include "battle/playback/SkillFxTables.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/settings/Settings.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Plays one step of a battle round on the shared playback state and the per-position actor states.
// The entry method first validates the step and applies the combatant state it carries, then
// handles chain labels, trails and attacker bookkeeping, and after that branches on the step kind.
// Casting and row swaps go to two helpers, and some branches look ahead in the play list to decide
// what to show now. Steps depend on earlier ones: a cast remembers its skill per caster, later
// hits read it to choose their effect, and the caster's return step forgets it. Buff icons and pet
// speech come last, so a step that returns early shows neither.
constexpr int kChatSystem = 7;

// N milliseconds shortened by the speed factor, never below F milliseconds.
double scaled(double n, double floorMs, double s) { return std::max(std::round(n / s), floorMs) / 1000.0; }

// A position read from a step: -1 when absent or out of range.
int stepPosition(const nlohmann::json& obj, const char* key) {
    const double v = battleNum(obj, key, -1.0);
    // The range test comes before the cast, so a huge number never reaches int, and a fraction
    // loses its decimals: 3.7 gives position 3.
    return v >= 0.0 && v < kBattlePositions ? static_cast<int>(v) : -1;
}

// An int read from a step value, saturated.
int intOf(const nlohmann::json& obj, const char* key, double fallback) {
    // Clamping happens on the double because converting an out-of-range double to int is undefined
    // behaviour.
    return static_cast<int>(std::clamp(std::trunc(battleNum(obj, key, fallback)), -2.0e9, 2.0e9));
}

// Step kinds that count as an actor making a move: the approaches 1, 2 and 11600, the strike 3 and
// the cast 7. Both the actor count and the knock-out look-ahead rely on this set.
bool strikingKind(int bid) { return bid == 1 || bid == 2 || bid == 3 || bid == 7 || bid == 11600; }

// A string member, or a number member as its decimal text; empty otherwise.
std::string textOrNumber(const nlohmann::json& obj, const char* key) {
    const nlohmann::json& v = jsonMember(obj, key);
    if (v.is_string()) return jsonAsString(v);
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    if (v.is_number_float()) {
        const double d = jsonAsDouble(v);
        // A whole number stored as a float must not keep its decimal point: 1204.0 gives "1204",
        // while dump would give "1204.0". The limit keeps the conversion to long long in range.
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return std::to_string(static_cast<long long>(d));
        return v.dump();
    }
    return {};
}

}  // namespace

// Walks the rest of the round from the first step of the group being played.
template <typename Visit>
static void scanRestOfRound(const PlaybackState& p, Visit visit) {
    // The cursor already points past the group being played, hence the minus one. The walk starts
    // at the beginning of that group, so the visitor also meets the current step and those before
    // it in the group. The visitor returns false to stop the walk.
    const std::size_t first = p.playCursor > 0 ? static_cast<std::size_t>(p.playCursor - 1) : 0;
    for (std::size_t g = first; g < p.playList.size(); ++g) {
        const nlohmann::json& group = p.playList[g];
        if (!group.is_array()) continue;
        for (const nlohmann::json& step : group)
            if (!visit(step)) return;
    }
}

namespace {

// Casting (kinds 7 and 10110): the caster's motion, the fairy magic, the
// screen effect, projectiles, the cast effect, the skill caption and a pet
// switching out or in.
void playCast(Game& game, int bid, int sid, int tid, const nlohmann::json& values) {
    BattleMembers& b = *game.battle;
    PlaybackState& p = b.playback;
    const double now = game.gameTime;
    const double s = animSpeedFactor(game);
    const bool noFx = game.prefEnabled("noSkillFx");
    const int ownSkill = stepSkillId(values);
    const bool petAttacker = game.isPetFxAttacker(sid);

    // A kind 7 step plays the cast motion by default. A kind 10110 step plays it only when no
    // magic step is announced, its skill has no sheet effect, and the scan finds no strike or cast
    // by the same actor, since such a step sets a motion of its own.
    bool motion = bid == 7;
    if (bid == 10110 && battleNum(values, "hasMagicStep", 0.0) == 0.0 && !hasSkillSheetFx(ownSkill)) {
        motion = true;
        scanRestOfRound(p, [&](const nlohmann::json& later) {
            const int kind = intOf(later, "bid", -1.0);
            if ((kind == 3 || kind == 7) && stepPosition(later, "sid") == sid) {
                motion = false;
                return false;
            }
            return true;
        });
    }
    ElfShot shot;
    const bool fairy = game.elfShotFor(sid, values, shot);
    // The preparing step looks ahead for the caster's kind 7 step, so the fairy effect can be
    // preloaded with that step's target and values. If none is found, the preload gets target -1
    // and null values. The pointer refers into the play list, so it is only good while that list
    // stays unchanged.
    if (bid == 10110 && fairy) {
        int castTarget = -1;
        const nlohmann::json* castValues = nullptr;
        scanRestOfRound(p, [&](const nlohmann::json& later) {
            const nlohmann::json* v = jsonFind(later, "sSObj");
            if (intOf(later, "bid", -1.0) == 7 && stepPosition(later, "sid") == sid && v && v->is_object()) {
                castTarget = intOf(later, "tid", -1.0);
                castValues = v;
                return false;
            }
            return true;
        });
        game.preloadElfSkillFx(shot, sid, castTarget, castValues);
        motion = false;
    }
    // A pet with its own attack effects gets motion 6 even when the rules above cleared the flag.
    if (petAttacker || motion) game.setBattleMotion(sid, 6, -1);

    // A step without a skill id falls back to the skill remembered for this caster. The stored
    // value is 64 bits wide, so it is clamped before it is narrowed to int.
    auto skillOf = [&] {
        if (ownSkill != 0) return ownSkill;
        const auto it = p.casterSkill.find(sid);
        return it == p.casterSkill.end() ? 0 : static_cast<int>(std::clamp<std::int64_t>(it->second, -2000000000, 2000000000));
    };
    // A fairy cast replaces the usual presentation: this branch queues no screen effect,
    // projectile or cast effect itself, but it still records the skill for the hits that follow.
    if (bid == 7 && fairy) {
        const int skill = skillOf();
        if (skill > 0) {
            p.casterSkill[sid] = skill;
            game.playSkillSfx(skill);
        }
        game.startElfSkillFx(sid, tid, values, shot, game.battleActorState(sid));
    } else if (bid == 7) {
        const int skill = skillOf();
        if (!petAttacker) game.queueScreenFx(skill);
        const int bullet = intOf(values, "bulletEffId", 0.0);
        if (bullet > 0 && !petAttacker) {
            const nlohmann::json& targets = jsonMember(values, "bulletTargets");
            // A non-empty target list takes precedence over the step's single target, even if none
            // of its entries is usable. Entries outside the board and the caster's own position
            // are skipped.
            if (targets.is_array() && !targets.empty()) {
                for (const nlohmann::json& t : targets) {
                    const double to = jsonNumber(t, -1.0);
                    if (to >= 0.0 && to < kBattlePositions && static_cast<int>(to) != sid)
                        game.queueProjectileFx(sid, static_cast<int>(to), bullet);
                }
            } else if (tid >= 0 && tid != sid) {
                game.queueProjectileFx(sid, tid, bullet);
            }
        }
        if (skill > 0) {
            // Hit steps that carry no skill id look this entry up through their attacker's
            // position, so it has to be stored before they play.
            p.casterSkill[sid] = skill;
            const int cast = skillCastFx(skill);
            if (cast != 0 && !petAttacker && !noFx) game.queueSkillFx(sid, cast, 0);
        }
        // Ranged casts end up in motion 2, replacing motion 6 set earlier in this function, so
        // this has to stay after that call.
        if (bullet > 0 || isRangedCastSkill(skill)) game.setBattleMotion(sid, 2, -1);
    }
    // Stored here too, so that a following kind 7 step without an id can find the skill of its
    // preparing step.
    if (bid == 10110 && ownSkill > 0) p.casterSkill[sid] = ownSkill;

    const std::string caption = jsonString(values, "skill");
    // The same caption is not restarted within 1.2 seconds, which keeps a prepare step and its
    // cast from showing it twice. A different caption replaces the current one at once.
    if (!caption.empty() && (caption != p.skillCaption || now - p.skillCaptionTime >= 1.2)) {
        p.skillCaption = caption;
        p.skillCaptionTime = now;
    }

    // From here on only pet switches matter; they arrive on kind 10110 steps, and tid is the
    // position whose pet changes.
    if (bid != 10110 || battleNum(values, "petSwitch", 0.0) <= 0.0 || tid < 0) return;
    const auto slot = b.combatants.find(tid);
    if (slot == b.combatants.end()) return;
    const std::string phase = jsonString(values, "psPhase");
    const int effect = intOf(values, "psEff", 0.0);
    if (effect > 0) game.queueSkillFx(tid, effect, 0);
    if (phase == "out") {
        BattleActorState& st = game.battleActorState(tid);
        // Starting from the current opacity avoids a jump when the actor is already partly faded.
        st.fadeFrom = st.opacity;
        st.fadeTo = 0.0f;
        st.fadeStart = now;
        st.fadeDuration = scaled(680.0, 120.0, s);
    } else if (phase == "in") {
        Combatant& c = slot->second;
        // The incoming pet reuses the existing combatant entry. An empty or missing text leaves
        // the old field as it was.
        const std::pair<const char*, std::string*> texts[] = {
            {"psInRes", &c.resCode}, {"psInName", &c.name}, {"psInIcon", &c.iconCode}};
        for (const auto& [key, field] : texts) {
            const std::string text = textOrNumber(values, key);
            if (!text.empty()) *field = text;
        }
        // The maximum is kept at 1 or more, so that a ratio of hp to it never divides by zero.
        if (jsonHas(values, "psHpMax")) c.hpMax = std::max(battleNum(values, "psHpMax", 1.0), 1.0);
        if (jsonHas(values, "psHp")) c.hp = battleNum(values, "psHp", 0.0);
        if (jsonHas(values, "psInQuality")) c.quality = intOf(values, "psInQuality", -1.0);
        // The remembered pet id is used once and then zeroed, so a later switch does not pick it
        // up again.
        if (b.lastSwapPetId > 0) {
            c.id = b.lastSwapPetId;
            b.lastSwapPetId = 0;
        }
        // Computed after the new hp is stored; otherwise the pet would inherit the alive or dead
        // flag of the one that left.
        c.dead = c.hp <= 0.0;
        c.petSkills = nlohmann::json::array();
        BattleActorState& st = game.battleActorState(tid);
        // The full reset drops the slides, fades and death flag of the previous pet. It must come
        // before the fade-in fields, which it would otherwise wipe.
        st = BattleActorState{};
        st.opacity = 0.0f;
        st.fadeFrom = 0.0f;
        st.fadeTo = 1.0f;
        st.fadeStart = now;
        st.fadeDuration = scaled(740.0, 120.0, s);
    }
}

// Swaps the front and back row of one column (or the own character and its pet).
void swapPositions(Game& game, int sid, int tid) {
    BattleMembers& b = *game.battle;
    const double s = animSpeedFactor(game);
    if (sid < 0 || tid < 0) return;
    const int low = std::min(sid, tid), high = std::max(sid, tid);
    const bool ownPair = low == kOwnPosition && high == kOwnPetPosition;
    // Except for the own pair, both positions must be on the same side and exactly five apart: 2
    // with 7 or 12 with 17 pass, while 7 with 12 is refused because the sides differ.
    if (!ownPair && ((low > 9) != (high > 9) || high - low != 5)) return;
    const auto lowIt = b.combatants.find(low), highIt = b.combatants.find(high);
    if (lowIt == b.combatants.end() || highIt == b.combatants.end()) return;
    int column = -1;
    if (!ownPair) {
        const int slot = game.combatantSlot(lowIt->second);
        // A column can only be swapped when a player character on that side holds the same slot.
        const bool owner = std::any_of(b.combatants.begin(), b.combatants.end(), [&](const auto& entry) {
            return (entry.first > 9) == (low > 9) && entry.second.type == kCombatantPlayer &&
                   game.combatantSlot(entry.second) == slot;
        });
        if (!owner) return;
        // The offset keeps the two sides apart in one set: slot 3 is key 3 on the side of
        // positions 0 to 9 and 103 on the other.
        column = slot + (low > 9 ? 100 : 0);
    }
    float oldX[2], oldY[2], newX[2], newY[2];
    const Combatant* pair[2] = {&lowIt->second, &highIt->second};
    // The places must be read before the swap flag changes and again after it, because the
    // difference between the two readings is the distance to animate.
    for (int i = 0; i < 2; ++i) game.battleSlotPercent(*pair[i], oldX[i], oldY[i]);
    // The flag is a toggle: erase reports whether the column was swapped, and only if it was not
    // is it inserted. A second swap of the same column therefore restores the original rows.
    if (ownPair)
        b.selfRowSwapped = !b.selfRowSwapped;
    else if (!b.swappedColumns.erase(column))
        b.swappedColumns.insert(column);
    for (int i = 0; i < 2; ++i) game.battleSlotPercent(*pair[i], newX[i], newY[i]);
    const double t = scaled(520.0, 120.0, s);
    for (int i = 0; i < 2; ++i) {
        const int pos = pair[i]->position;
        BattleActorState& st = game.battleActorState(pos);
        // The layout already puts the actor at its new place, so an offset of old minus new shows
        // it at the old one, and sliding that offset to zero carries it over. Going from x 30 to x
        // 42 starts at offset -12, while the facing uses the movement itself, +12.
        st.slideToX = oldX[i] - newX[i];
        st.slideToY = oldY[i] - newY[i];
        st.slideDuration = 0.0;
        game.slideBattleActor(pos, 0.0f, 0.0f, t, 1);
        game.setBattleMotion(pos, 1, facingFromVector(newX[i] - oldX[i], newY[i] - oldY[i])).runBackAt =
            game.gameTime + t;
    }
}

}  // namespace

// Plays one step of the round. The order of the sections matters: state and effects come first,
// then the label and attacker bookkeeping that the kind branches read, and the pending buffs last.
void Game::playBattleStep(const json& step) {
    BattleMembers& b = *battle;
    PlaybackState& p = b.playback;
    const double now = gameTime;

    // 1-3.
    if (battleNum(step, "end", 0.0) != 0.0) return;
    const int bid = intOf(step, "bid", -1.0);
    const int rawSid = intOf(step, "sid", -1.0);
    const int rawTid = intOf(step, "tid", -1.0);
    if (testHooks().battleLog) SDL_Log("PASSO b=%d sid=%d tid=%d t=%.3f", bid, rawSid, rawTid, now);
    const json* found = jsonFind(step, "sSObj");
    // A missing or non-object member becomes an empty object, so the lookups below simply yield
    // their fallbacks.
    const json values = found && found->is_object() ? *found : json::object();
    const int sid = stepPosition(step, "sid");
    // A step for a position nobody holds is dropped. Only malformed steps are logged, so a
    // well-formed step for an absent combatant disappears silently.
    if (sid < 0 || !b.combatants.count(sid)) {
        if (!step.is_object() || bid < 0) SDL_Log("[batalha] passo invalido ignorado: %.120s", step.dump().c_str());
        return;
    }
    const int tid = stepPosition(step, "tid");
    // Receivers that take this value get the raw target number when it is not a board position, so
    // they cannot assume it is in range.
    const int tidOrNone = tid >= 0 ? tid : rawTid;

    // 4-8.
    const bool ownSide = sid > 9;
    const double s = animSpeedFactor(*this);
    const bool noFx = prefEnabled("noSkillFx");
    applyCombatantState(sid, values);
    if (!noFx) trackPetAttackFx(step);
    startStepSkillFx(bid, sid, tidOrNone, step, values);
    // Checked again because the calls above run between the first check and the uses of the entry
    // below.
    if (!b.combatants.count(sid)) return;
    battleActorState(sid);

    // 9-10.
    const int skillId = stepSkillId(values);
    const json& status = jsonMember(values, "status");
    // Critical when flagged directly, or when the step's status text has a size of 45 or more.
    const bool crit = battleNum(values, "cri", 0.0) != 0.0 || (status.is_object() && battleNum(status, "size", 0.0) >= 45.0);
    float ownX = 0.0f, ownY = 0.0f, targetX = 0.0f, targetY = 0.0f;
    const auto own = b.combatants.find(sid);
    if (own == b.combatants.end()) return;
    battleSlotPercent(own->second, ownX, ownY);
    const auto target = tid >= 0 ? b.combatants.find(tid) : b.combatants.end();
    const bool hasTarget = target != b.combatants.end();
    if (hasTarget) battleSlotPercent(target->second, targetX, targetY);
    auto casterSkillOf = [&](int pos) -> int {
        const auto it = p.casterSkill.find(pos);
        return it == p.casterSkill.end() ? 0 : static_cast<int>(std::clamp<std::int64_t>(it->second, -2000000000, 2000000000));
    };

    // 11-12. Chain label.
    const std::string chainName = jsonString(values, "chainName");
    if (!chainName.empty()) {
        BattleChain chain;
        chain.name = chainName;
        chain.icon = jsonString(values, "chainIcon");
        if (chain.icon.empty()) {
            const double own = battleNum(values, "skillId", 0.0);
            // The raw id may exceed int, since the skill table is searched with a 64-bit key.
            // Below 1, the id found by stepSkillId serves instead, so a step with only baseSkillId
            // 310 still looks up key 310.
            const std::int64_t key = own < 1.0 ? skillId : static_cast<std::int64_t>(std::min(own, 9.0e18));
            const auto skill = b.skillTable.find(key);
            if (skill != b.skillTable.end()) chain.icon = skill->second.iconCode;
        }
        chain.desc = jsonString(values, "chainDesc");
        chain.element = intOf(values, "chainElement", 0.0);
        chain.stacks = std::max(intOf(values, "chainStacks", 1.0), 1);
        chain.start = now;
        // Labels of elements 1 and 2 last 9 seconds; others get half an hour, which in practice
        // leaves them up until a chainBreak step or a newer label for the same position.
        chain.duration = chain.element == 1 || chain.element == 2 ? 9.0 : 1800.0;
        p.battleChains[sid] = std::move(chain);
    }
    // Runs after the label is stored, so a step with both a name and a break leaves no label.
    if (battleNum(values, "chainBreak", 0.0) > 0.0) p.battleChains.erase(sid);

    // 13. Bullet trail.
    if (jsonFind(values, "bulletElement") && tid >= 0 && tid != sid && !noFx)
        b.skillFx.bulletTrails.push_back({sid, tid, intOf(values, "bulletElement", 0.0), now});

    // 14. Failed flight.
    if (battleNum(values, "fleeFail", 0.0) != 0.0) {
        // The run heads towards the actor's own side of the field, with mirrored signs for the two
        // sides. This branch returns at its end, so the highlight, kind handling, buffs and speech
        // below are skipped for a failed flight.
        const float dx = ownSide ? 12.0f : -12.0f, dy = ownSide ? 5.0f : -5.0f;
        slideBattleActor(sid, dx, dy, scaled(420.0, 120.0, s), 1);
        BattleActorState& st = setBattleMotion(sid, 1, facingFromVector(dx, dy));
        st.fleeDirX = dx;
        st.fleeDirY = dy;
        st.fleeTimer = now;
        st.fleePhase = 1;
        addBattleStatusText(sid, values, bid);
        return;
    }

    // 15. Active-actor highlight.
    const bool approach = bid == 1 || bid == 2 || bid == 11600;
    // An approach highlights its actor only when it heads for the opposing side; strikes and casts
    // do so whatever their target.
    if (bid == 3 || bid == 7 || (approach && tid >= 0 && tid != sid && (tid > 9) != ownSide)) {
        // An end at or after the start means the highlight was closed. The -10.0 written below
        // marks it as open, so further steps of the same actor keep the original start time
        // instead of restarting it.
        if (sid != p.activeActorPos || p.activeActorEnd >= p.activeActorStart) {
            p.activeActorPos = sid;
            p.activeActorStart = now;
            p.activeActorEnd = -10.0;
        }
    } else if ((bid == 10080 || bid == 10100) && sid == p.activeActorPos) {
        p.activeActorEnd = now;
    }

    // 16. First actor and hit totals.
    if (strikingKind(bid)) {
        // The count goes from 0 (nobody yet) to 1 (a single actor) to 2 (more than one). A
        // knock-out also sets it to 2.
        if (p.actorCountState == 0) {
            p.actorCountState = 1;
            p.firstActorPos = sid;
        } else if (p.actorCountState == 1 && sid != p.firstActorPos) {
            p.actorCountState = 2;
        }
        // Totals belong to one attacker at a time: they are cleared when another actor strikes or
        // casts, not when it merely approaches.
        if ((bid == 3 || bid == 7) && sid != p.hitTotalAttacker) {
            p.hitTotals.clear();
            p.hitTotalAttacker = sid;
        }
    }

    // The one-hit knock-out marker only looks at the first round of a fight.
    const bool koWatch = b.battleSeq <= 1 && !b.spectating;
    // Sets koFired, which the callers test first so that the marker appears only once.
    auto fireKo = [&](int killer) {
        p.koTime = now;
        p.actorCountState = 2;
        p.koFired = true;
        p.koKiller = killer;
    };
    // Only the defeat of a player character or a flagged boss counts for the knock-out marker.
    auto bigFoe = [&](int pos) {
        const auto it = b.combatants.find(pos);
        return it != b.combatants.end() && (it->second.type == kCombatantPlayer || it->second.bossFlag == 1);
    };
    // Shared by the death kinds 4, 10120 and 10160. The fade is given a wait of 650 ms at normal
    // speed, never under 80 ms.
    auto deathHandling = [&] {
        BattleActorState& st = setBattleMotion(sid, 5, -1);
        st.dead = true;
        st.fadeBase = now;
        st.fadeWait = scaled(650.0, 80.0, s);
    };

    // 17. The step kind's own handling.
    switch (bid) {
        case 0: {
            double buff = battleNum(values, "buffId", 0.0);
            // The object test also guards the indexing: values is const, and reading a missing key
            // with the brackets of a const json is undefined behaviour.
            if (buff <= 0.0 && jsonMember(values, "buffAdd").is_object())
                buff = battleNum(values["buffAdd"], "id", 0.0);
            int motion = 0;
            if (battleNum(values, "selfBuff", 0.0) != 0.0) {
                int effect = intOf(values, "selfBuffEff", 10013.0);
                if (effect < 1) effect = 10013;
                if (!noFx) queueSkillFx(sid, effect, 0);
            } else if (buff > 0.0 && !jsonHas(values, "rHp") && battleNum(values, "selfCost", 0.0) == 0.0) {
                motion = 3;
            }
            setBattleMotion(sid, motion, -1);
            if (skillId > 0 && battleNum(values, "lifeSteal", 0.0) == 0.0 && battleNum(values, "selfCost", 0.0) == 0.0)
                queueBuffFx(sid, skillId, jsonHas(values, "rHp") ? "heal" : "buff", false, intOf(values, "element", 0.0));
            addBattleStatusText(sid, values, bid);
            break;
        }
        case 1:
        case 2:
        case 11600: {
            if (!hasTarget) break;
            // The actor stops short of the target by covering only part of the distance. From x 20
            // to x 70, factor 0.92 gives an offset of 46, so it halts at x 66; kind 2 would stop
            // at x 55.
            const float factor = bid == 2 ? 0.7f : (jsonString(step, "qilinFx") == "perto" ? 0.97f : 0.92f);
            float cx = 0.0f, cy = 0.0f;
            // The current offset is read before the new slide replaces it, as it is needed to
            // measure how far is left to go.
            battleSlideOffset(battleActorState(sid), cx, cy);
            const float nx = (targetX - ownX) * factor, ny = (targetY - ownY) * factor;
            // Times are for speed 1 and have an 80 ms floor: at speed 2 the usual 320 becomes 160,
            // while a short hop of 120 would be 60 and is held at 80.
            const double t = battleNum(values, "shortHop", 0.0) != 0.0 ? 120.0 : (bid == 2 ? 390.0 : 320.0);
            slideBattleActor(sid, nx, ny, scaled(t, 80.0, s), 0);
            // The running motion is used only when more than 10 units remain, counting both axes.
            // Moving the offset from (40, 0) to (46, 4) adds up to exactly 10 and keeps motion 0.
            setBattleMotion(sid, std::fabs(nx - cx) + std::fabs(ny - cy) > 10.0f ? 1 : 0, -1);
            if (!isPetFxCombatant(sid) && !noFx && fxLevel >= 1) {
                const int cast = skillCastFx(skillId != 0 ? skillId : casterSkillOf(sid));
                if (cast != 0) queueSkillFx(sid, cast, 0);
            }
            break;
        }
        case 3: {
            BattleActorState& st = setBattleMotion(sid, 2, -1);
            if (battleNum(values, "counter", 0.0) > 0.0) pushBattleText(sid, 4, "CONTRA!", "", 0);
            if (const auto hit = b.combatants.find(sid); hit != b.combatants.end()) {
                const Combatant& c = hit->second;
                // The plain hit sound is for blows without a skill id, struck by pets or by
                // combatants that are not players.
                if (skillId < 1 && (c.isPet || c.type != kCombatantPlayer)) playHitSfx(c.isPet, c.bossFlag == 1);
            }
            st.pulseStart = now;
            break;
        }
        case 4:
        case 10120: {
            // Fallback for deaths that the look-ahead in the hit branch did not claim: at most one
            // recorded hit, and the last attacker on the other side.
            if (koWatch && !p.koFired) {
                const auto hits = p.koHitCount.find(sid);
                const auto last = p.lastAttacker.find(sid);
                const bool fewHits = hits == p.koHitCount.end() || hits->second <= 1;
                if (fewHits && bigFoe(sid) && last != p.lastAttacker.end() && last->second >= 0 &&
                    (last->second > 9) != ownSide)
                    fireKo(last->second);
            }
            deathHandling();
            break;
        }
        case 5:
        case 6: {
            if (bid == 5) {
                // In a hit step sid is the one being hit and tid the attacker. The death step
                // reads this entry to name the killer.
                if (tid >= 0 && tid != sid) p.lastAttacker[sid] = tid;
                if (koWatch) {
                    // The old count is taken before the increment, so only the first hit on a
                    // victim can start the look-ahead.
                    const int before = p.koHitCount[sid]++;
                    if (before == 0 && !p.koFired && tid >= 0 && (tid > 9) != ownSide && bigFoe(sid)) {
                        // Shows the marker at the hit itself instead of waiting for the death
                        // step. If 14 hits 3 and a death of 3 follows, it fires now; if 12 makes a
                        // move before that death, the scan stops, because the kill may no longer
                        // be due to this hit.
                        scanRestOfRound(p, [&](const json& later) {
                            const int kind = intOf(later, "bid", -1.0);
                            const int who = stepPosition(later, "sid");
                            if ((kind == 4 || kind == 10120) && who == sid) {
                                fireKo(tid);
                                return false;
                            }
                            return !(strikingKind(kind) && who != tid);
                        });
                    }
                }
            }
            BattleActorState& st = setBattleMotion(sid, bid == 5 ? 3 : 4, -1);
            // Falls back to the skill the attacker cast earlier, so each hit of a multi-target
            // cast finds its effect without repeating the id.
            const int effect = skillId != 0 ? skillId : casterSkillOf(tid);
            // Hits by a pet that has its own attack effects skip the generic ones; steps that
            // restore hp keep them.
            if (!(isPetFxAttacker(tid) && !jsonHas(values, "rHp"))) {
                queueBuffFx(sid, effect, bid == 6 && jsonHas(values, "rHp") ? "heal" : "hit", crit,
                            intOf(values, "element", 0.0));
                if (crit && (effect < 1 || !noFx)) queueSkillFx(sid, skillCritFx(effect), 0);
            }
            // The last argument, 2 or 3, matches the shield block and defence modes of
            // SkillFxAnchor.
            if (battleNum(values, "shieldBlockEff", 0.0) > 0.0) queueSkillFx(sid, intOf(values, "shieldBlockEff", 0.0), 2);
            if (battleNum(values, "defendEff", 0.0) > 0.0) queueSkillFx(sid, intOf(values, "defendEff", 0.0), 3);
            if (bid == 5) st.hitFlashEnd = now + scaled(460.0, 80.0, s);
            addBattleStatusText(sid, values, bid);
            addHitTotalTexts(sid, tidOrNone, values);
            break;
        }
        case 7:
        case 10110:
            playCast(*this, bid, sid, tidOrNone, values);
            break;
        case 10080:
        case 10100: {
            // The action is over; without this a later step lacking an id would reuse the old
            // skill.
            p.casterSkill.erase(sid);
            float x = 0.0f, y = 0.0f;
            battleSlideOffset(battleActorState(sid), x, y);
            // Only kind 10080 runs home, and only if the actor is displaced. The run ends together
            // with the slide: 0.34 seconds from now at speed 1. Otherwise the actor just returns
            // to motion 0.
            if (bid == 10080 && std::fabs(x) + std::fabs(y) > 0.01f) {
                const double t = scaled(340.0, 120.0, s);
                slideBattleActor(sid, 0.0f, 0.0f, t, 1);
                setBattleMotion(sid, 1, facingFromVector(-x, -y)).runBackAt = now + t;
            } else {
                setBattleMotion(sid, 0, -1);
            }
            break;
        }
        case 10130:
        case 10170: {
            // Kind 10130 moves 12 units and fades to half within 0.2 seconds; kind 10170 moves 26
            // and vanishes over 1.2. The slide follows the speed factor, but these fade times do
            // not.
            const float reach = bid == 10130 ? 12.0f : 26.0f;
            const float dx = ownSide ? reach : -reach, dy = ownSide ? 5.0f : -5.0f;
            slideBattleActor(sid, dx, dy, scaled(1500.0, 80.0, s), 1);
            BattleActorState& st = setBattleMotion(sid, 1, facingFromVector(dx, dy));
            st.fadeFrom = st.opacity;
            st.fadeStart = now;
            st.fadeTo = bid == 10130 ? 0.5f : 0.0f;
            st.fadeDuration = bid == 10130 ? 0.2 : 1.2;
            break;
        }
        case 10140: {
            BattleActorState& st = battleActorState(sid);
            st.stepOutStart = now;
            // The hop leads away from the target by 16 percent of the distance: own x 70 and
            // target x 20 give +8. Without a target the actor stays in place.
            st.hopX = hasTarget ? (ownX - targetX) * 0.16f : 0.0f;
            st.hopY = hasTarget ? (ownY - targetY) * 0.16f : 0.0f;
            st.stepOutTime = scaled(170.0, 80.0, s);
            st.stepBackTime = scaled(180.0, 80.0, s);
            queueSkillFx(sid, 10002, 0);
            addBattleStatusText(sid, values, bid);
            break;
        }
        case 10160: {
            BattleActorState& st = battleActorState(sid);
            // Taking the minimum can only shorten the glow; one that has already ended is not
            // revived.
            st.glowEnd = std::min(st.glowEnd, now + 0.2);
            deathHandling();
            break;
        }
        case 10500: {
            if (!jsonFind(values, "captureRatio")) break;
            const int caught = hasTarget && tid != sid ? tid : sid;
            // The ratio is cut to a whole number and bounded before the conversion to long long,
            // so 42.9 is shown as 42%.
            const double ratio = std::clamp(std::trunc(battleNum(values, "captureRatio", 0.0)), -1.0e9, 1.0e9);
            const json shown = {{"status", {{"text", "Capturando... " + std::to_string(static_cast<long long>(ratio)) + "%"}}}};
            addBattleStatusText(caught, shown, bid);
            if (caught != sid) {
                setBattleMotion(sid, 2, -1).pulseStart = now;
                BattleActorState& st = battleActorState(caught);
                st.glowStart = now;
                // At speed 1 the glow lasts 0.76 + 0.9 = 1.66 seconds; only the first part shrinks
                // at higher speeds.
                st.glowEnd = now + scaled(760.0, 120.0, s) + 0.9;
                st.defendAt = now + scaled(260.0, 80.0, s);
            }
            break;
        }
        case 14000:
            swapPositions(*this, sid, tid);
            break;
        default: {
            // Kinds without a branch of their own do nothing here unless they report a failed
            // capture.
            if (battleNum(values, "catchFailed", 0.0) == 0.0) break;
            BattleActorState& st = battleActorState(sid);
            st.glowEnd = std::min(st.glowEnd, now + 0.25);
            // Cancels the defending moment that the capture step scheduled.
            st.defendAt = -1.0;
            addBattleStatusText(sid, values, bid);
            if (jsonFind(values, "captureRatio")) {
                const double ratio = std::clamp(std::round(battleNum(values, "captureRatio", 0.0)), -1.0e9, 1.0e9);
                addChatLine(kChatSystem, "Sistema",
                            "Captura falhou! Sua chance era de " + std::to_string(static_cast<long long>(ratio)) + "%.",
                            0, 0);
            }
            break;
        }
    }

    // 18. Buffs of the step, for combatants whose new buff list waits.
    const auto self = b.combatants.find(sid);
    if (self != b.combatants.end() && self->second.buffsPending) {
        const bool hasBuff = jsonFind(values, "buffId") || jsonFind(values, "buffAdd");
        if (hasBuff) {
            double buff = battleNum(values, "buffId", 0.0);
            if (buff <= 0.0 && jsonMember(values, "buffAdd").is_object())
                buff = battleNum(values["buffAdd"], "id", 0.0);
            // Records which buff this step reveals and when; an id of 0 means the step has buff
            // data but no usable id.
            p.pendingBuffShows.push_back({sid, buff, now});
            if (testHooks().battleLog) {
                const auto started = std::count_if(b.skillFx.standing.begin(), b.skillFx.standing.end(),
                                                   [&](const SheetFx& fx) { return fx.position == sid && fx.start == now; });
                SDL_Log("BUFF passo bid=%d buff=%.0f t=%.3f fx=%d", sid, buff, now, static_cast<int>(started));
            }
            std::string warm;
            const json& incoming = self->second.pendingBuffs;
            if (incoming.is_array()) {
                for (const json& entry : incoming) {
                    // With a known id only that buff's icon is included; with id 0 every pending
                    // icon is.
                    if (buff > 0.0 && battleNum(entry, "buffId", 0.0) != buff) continue;
                    const std::string path = iconPath(textOrNumber(entry, "iconCode"));
                    if (!path.empty()) warm += "<img src=\"" + escapeRml(path) + "\"/>";
                }
            }
            // The element is written only when there is at least one icon, so an empty result
            // leaves its earlier content alone.
            if (!warm.empty() && b.battleDoc) setRmlById(b.battleDoc, "buffwarm", warm);
        } else if ((bid == 5 || bid == 6) && skillId > 0) {
            // The value -2.0 marks a hit or kind 6 step that names no buff but has a skill id of
            // its own, keeping it distinct from real ids and from 0.
            p.pendingBuffShows.push_back({sid, -2.0, now});
        }
    }

    // 19. Pet speech.
    const json& speech = jsonMember(values, "petSpeech");
    // There is one speech slot for the whole battle, so a newer line replaces the previous one
    // even if another pet spoke it.
    if (speech.is_string()) {
        p.petSpeechPos = sid;
        p.petSpeechText = jsonAsString(speech);
        p.petSpeechTime = now;
    }
}

}  // namespace qz
