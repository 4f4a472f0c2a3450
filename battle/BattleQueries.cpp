// The battle picture: reading one fighter from the service's list, the small
// queries many battle screens share, and the two resets.
#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "character/JsonLookups.h"
#include "game/Game.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The first of `keys` the entry holds with a non-null value, read as a game
// number; `fallback` when none.
double firstNumber(const json& entry, std::initializer_list<const char*> keys, double fallback) {
    for (const char* key : keys) {
        // The first key present settles it, even with a zero: {"hp": 0, "curHp": 50} reads as 0.
        if (jsonHas(entry, key)) return jsonNumOr(entry, key, fallback);
    }
    return fallback;
}

// A number clamped into int range before the cast (values from outside can be anything).
int toInt(double value) {
    // NaN is the one value unequal to itself. It would pass through the clamp, and casting it to
    // int is undefined.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::int64_t toInt64(double value) {
    if (!(value == value)) return 0;
    // The limit sits a little below 2^63 (about 9.223e18), because the largest int64 has no exact
    // double and would round up out of range.
    return static_cast<std::int64_t>(std::clamp(value, -9.2e18, 9.2e18));
}

// A 64-bit id read exactly when it is an integer (doubles lose digits past 2^53).
std::int64_t idOf(const json& entry, const char* key) {
    const json* v = jsonFind(entry, key);
    // A missing or null id becomes 0, which callers treat as no id.
    if (!v || v->is_null()) return 0;
    if (v->is_number_integer()) return jsonAsInt64(*v);
    return toInt64(jsonAsNumber(*v, 0.0));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps past the inserted text, so a replacement that contains `from` isn't replaced
        // again. `from` must not be empty, or the search would match forever.
        at += to.size();
    }
}

constexpr std::size_t kMaxPetSkills = 8;

// Wraps plain ids as {"skillId": id} objects, so the result is a list of objects like the one
// taken from petSkillMeta. Ids of 0 or less are dropped, and the cap counts entries already in
// `out`.
void appendSkillIds(json& out, const json& list) {
    if (!list.is_array()) return;
    for (const json& v : list) {
        if (out.size() >= kMaxPetSkills) return;
        const std::int64_t id = v.is_number_integer() ? jsonAsInt64(v) : toInt64(jsonAsNumber(v, 0.0));
        if (id > 0) out.push_back(json{{"skillId", id}});
    }
}

}  // namespace

// The stage slot counts only when it lies on the same side as the position: position 12 with stage
// slot 14 gives 14, but with stage slot 3 it gives 12.
int Combatant::slot() const {
    const bool sameSide = (stageSlot < 10) == (position < 10);
    return sameSide ? stageSlot : position;
}

// Never rejects an entry: each missing field gets a default, so callers always receive a complete
// combatant.
Combatant Game::readCombatant(int position, const json& entry) {
    Combatant c;
    c.position = position;
    c.stageSlot = jsonHas(entry, "stageBid") ? toInt(jsonNumOr(entry, "stageBid", position)) : position;

    // The first non-null key decides, even if its value is 0, and cid is the last resort.
    c.id = jsonHas(entry, "id") ? idOf(entry, "id") : jsonHas(entry, "entityId") ? idOf(entry, "entityId")
                                                                                 : idOf(entry, "cid");
    c.cid = idOf(entry, "cid");
    c.type = toInt(jsonNumOr(entry, "type", 0));
    c.name = jsonText(entry, "name");
    replaceAll(c.name, "[DEV Sr.]", "[Dev]");
    c.koTheme = jsonText(entry, "koTheme");
    c.resCode = jsonText(entry, "resCode");
    if (c.resCode.empty()) c.resCode = jsonText(entry, "baseResCode");
    c.iconCode = jsonText(entry, "iconCode");
    c.catchable = jsonHas(entry, "catchable") ? toInt(jsonNumOr(entry, "catchable", -1)) : -1;
    c.classId = toInt(jsonNumOr(entry, "classId", 0));
    c.colorCode = toInt(jsonNumOr(entry, "colorCode", 0));
    c.brightCode = toInt(jsonNumOr(entry, "brightCode", 0));
    const double scale = jsonNumOr(entry, "scale", 1.0);
    c.scale = static_cast<float>(scale == scale ? std::clamp(scale, 0.5, 2.0) : 1.0);
    c.level = toInt(firstNumber(entry, {"level", "lv", "grade"}, 0));
    c.gender = toInt(jsonNumOr(entry, "gender", 0));
    // At least 1, so that the maximum can be divided by. An entry without current health counts as
    // full, and one without a maximum has 1.
    c.hpMax = std::max(1.0, firstNumber(entry, {"hpMax", "maxHp"}, 1.0));
    c.hp = firstNumber(entry, {"hp", "curHp", "currentHp"}, c.hpMax);
    c.mpMax = firstNumber(entry, {"mpMax", "maxMp"}, 0.0);
    c.mp = firstNumber(entry, {"mp", "curMp", "currentMp"}, 0.0);
    c.spMax = jsonNumOr(entry, "spMax", 0.0);
    c.sp = jsonNumOr(entry, "sp", 0.0);
    // Written as a negated comparison so that a NaN health also counts as dead.
    c.dead = jsonNumOr(entry, "isDead", 0.0) != 0.0 || !(c.hp > 0.0);
    c.vanished = jsonNumOr(entry, "vanished", 0.0) != 0.0;
    c.bossFlag = toInt(jsonNumOr(entry, "bossFlag", 0));
    c.pvpFoe = toInt(jsonNumOr(entry, "pvpFoe", 0));
    // Absent has to be -1, because battleNameColour takes 0 and up as a colour.
    c.c = jsonHas(entry, "c") ? toInt64(jsonNumOr(entry, "c", -1)) : -1;
    c.isPet = c.type == kCombatantPet || jsonNumOr(entry, "isPet", 0.0) != 0.0;
    c.quality = -1;
    for (const char* key : {"qualityCode", "qualityType", "qLevel", "quality", "q", "petQualityType"}) {
        if (!jsonHas(entry, key)) continue;
        c.quality = toInt(jsonNumOr(entry, key, -1));
        // A negative value doesn't end the search: {"qualityCode": -1, "quality": 3} gives 3.
        if (c.quality >= 0) break;
    }
    c.bossFormation = jsonNumOr(entry, "bossFormation", 0.0) == 1.0;
    c.frontLine = jsonHas(entry, "frontLine") ? toInt(jsonNumOr(entry, "frontLine", -1)) : -1;
    c.buffs = jsonHas(entry, "buffs") ? entry["buffs"] : json::array();

    c.petSkills = json::array();
    if (const json* meta = jsonFind(entry, "petSkillMeta"); meta && meta->is_array()) {
        for (const json& s : *meta) {
            // The cap counts kept skills, so the ones filtered out below don't use up places.
            if (c.petSkills.size() >= kMaxPetSkills) break;
            if (!s.is_object()) continue;
            if (jsonNumOr(s, "type", 0) == 11 || jsonNumOr(s, "kind", 0) == 2) continue;
            c.petSkills.push_back(s);
        }
    }
    // The plain id lists are fallbacks, tried in turn while nothing has been kept. They also step
    // in when the filter above removed every entry.
    if (c.petSkills.empty()) appendSkillIds(c.petSkills, jsonMember(entry, "petSkillList"));
    if (c.petSkills.empty()) appendSkillIds(c.petSkills, jsonMember(entry, "skills"));
    return c;
}

int Game::firstLivingOpponent() const {
    for (const auto& [position, c] : battle->combatants) {
        if (position >= 0 && position < 10 && !c.dead && !c.vanished) return position;
    }
    return -1;
}

// Finds a player by slot(), not by map position, and skips those with a negative frontLine. The
// pointer leads to the stored entry, so it must not outlive that entry.
Combatant* Game::combatantAt(bool ownSide, int slot) {
    for (auto& [position, c] : battle->combatants) {
        if ((position >= 10) != ownSide || position < 0 || position >= kBattlePositions) continue;
        if (c.type == kCombatantPlayer && c.frontLine >= 0 && c.slot() == slot) return &c;
    }
    return nullptr;
}

int Game::selfStageSlot() const {
    const auto it = battle->combatants.find(kOwnPosition);
    // A stage slot below 10 belongs to the other side and is ignored in favour of the own
    // position.
    if (it != battle->combatants.end() && it->second.stageSlot >= 10) return it->second.stageSlot;
    return kOwnPosition;
}

bool Game::selfDown() const {
    const auto it = battle->combatants.find(kOwnPosition);
    // No own entry counts as down, so callers need no separate test for it.
    return it == battle->combatants.end() || it->second.dead;
}

bool Game::petMustAct() const {
    const auto it = battle->combatants.find(kOwnPetPosition);
    if (it == battle->combatants.end() || it->second.dead || it->second.vanished) return false;
    // A negative mask sets no limit. Otherwise bit 2 stands for the pet: mask 3 asks it to act,
    // mask 1 doesn't.
    return battle->actorMask < 0 || (battle->actorMask & 2) != 0;
}

bool Game::battleBusy() const { return battle->battleOpen || battle->inBattle || battle->battlePhase == 5; }

bool Game::battleSlotHoverable(int position) const {
    const auto it = battle->combatants.find(position);
    if (it != battle->combatants.end()) return it->second.pvpFoe == 0;
    // A position without an entry can be hovered only on the own side.
    return position >= 10;
}

bool Game::pickTargetsAllies() const {
    const BattleMembers& b = *battle;
    if (b.choiceMode == 4) return true;
    // Only these two choices let targetsOwnSide decide; in the remaining modes the targets are
    // opponents.
    if (b.choiceMode == 3 || (b.petPhase && b.petSkillChosen)) return b.targetsOwnSide;
    return false;
}

bool Game::battleIntroPlaying() const {
    const double start = battle->introStartAt;
    // Negative starts are markers: -2 means the intro is playing without a running clock, and any
    // other negative means there is none.
    if (start == -2.0) return true;
    if (start < 0.0) return false;
    const int setting = std::clamp(speed, 1, 10);
    // Speed 1 gives factor 1.0 and speed 10 gives 1.5, times 1.5 again while the battle is open.
    // At 2.25 the intro ends after about 0.71 instead of 1.6.
    const double speedFactor = ((setting - 1) / 9.0 * 0.5 + 1.0) * (battle->battleOpen ? 1.5 : 1.0);
    return (gameTime - start) * speedFactor < 1.6;
}

// True only when attacker and target both stand in rear positions and the target is an opponent. A
// plain attack (skill below 1) or a skill of type 1 is then blocked, while a skill missing from
// the table is not.
bool Game::outOfReach(int attacker, int target, std::int64_t skillId) const {
    const std::vector<int>& rear = battle->rearPositions;
    if (target >= 10) return false;
    if (std::find(rear.begin(), rear.end(), target) == rear.end()) return false;
    if (std::find(rear.begin(), rear.end(), attacker) == rear.end()) return false;
    if (skillId < 1) return true;
    const auto it = battle->skillTable.find(skillId);
    return it != battle->skillTable.end() && it->second.type == 1;
}

void Game::resetBattle() {
    BattleMembers& b = *battle;
    // Resets only the BattleState part. Fields that BattleMembers adds keep their values, so each
    // one that belongs to a single battle needs its own line below.
    static_cast<BattleState&>(b) = BattleState{};
    b.cmdQueued = false;
    b.cmdSendAt = 0.0;
    b.battleEndAt = 0.0;
    b.cmdQueue = nullptr;
    b.playEndSent = false;
    b.turnKey.clear();
    b.autoDefendKey.clear();
    b.petSwapSeq = -1;
    b.cmdRetry = false;
    b.cmdRetryAwaitsPoll = false;
    // A resend left from an earlier battle must not stand in for this one's.
    b.cmdRetrySeq = -1;
    b.rearPositions.clear();
    b.pendingTapPos = -1;
    b.selfRowSwapped = false;
    b.swappedColumns.clear();
    clearBattlePick();
    // The round playback's per-battle state.
    clearSkillAtlas();
    clearSkillFxQueues();
    resetPlayback();
    clearBattleFx();
    b.specialFx.elfFx.clear();
    b.specialFx.elfBolts.clear();
    resetBattleOverlays();
    // No markup equals this, so the next frame rewrites the blocks.
    b.namesRmlCache = "\x01";
    b.floatsRmlCache = "\x01";
    b.topBuffsRmlCache = "\x01";
    b.battleDirty = true;
}

// Drops the half-made choice but leaves the queued and retried commands alone. resetBattle clears
// those itself.
void Game::clearBattlePick() {
    BattleMembers& b = *battle;
    b.choiceMode = 0;
    b.petMagicOpen = false;
    b.petSkillChosen = false;
    b.choiceItemId = 0;
    b.choiceSkillId = 0;
    // -1 because 0 is a real position.
    b.targetMarkPos = -1;
    b.petPhase = false;
    b.petAttackArmed = true;
    b.heldCommand = nullptr;
    b.battleDirty = true;
}

}  // namespace qz
