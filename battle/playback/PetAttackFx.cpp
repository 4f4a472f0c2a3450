// The special pet's attacks: it is recognised by its resource code, the start
// of each of its attacks is found in the play list, its victims are gathered
// from the damage steps that follow, and the animations of the attack (at
// the pet, flying to the enemy, on every enemy hit) are created for the
// drawing to play.
#include "battle/playback/PetAttackFx.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {


// Both on the field and on different sides (0..9 against 10 and above).
bool opposite(int a, int b) { return a >= 0 && b >= 0 && (a < 10) != (b < 10); }

// A missing or non-numeric member gives -1, which matches no step kind and no combatant. Clamping
// comes before the cast, so a huge number cannot overflow the int.
int petStepInt(const nlohmann::json& step, const char* key) {
    return static_cast<int>(std::clamp(fxNumOr(step, key, -1.0), -1.0, 1.0e6));
}

// Forgets the attack but leaves running animations and the melee marks alone: what has started
// plays to its end.
void resetPending(SpecialFxState& sf) {
    sf.petAttacker = -1;
    sf.petContact = false;
    sf.petVictims.clear();
    sf.petDetectedAt = 0.0;
}

}  // namespace

// The attack code finds sheets by these exact names, and addPetFx ignores a name that is not
// found, so a renamed entry would silently lose its animation.
const PetFxSheet kPetFxSheets[kPetFxSheetCount] = {
    {"solo_contato/junto", 14, 200.0f, 225.0f},
    {"area_contato/atras", 20, 300.0f, 340.0f},
    {"area_contato/frente", 20, 300.0f, 340.0f},
    {"area_contato/no_alvo", 15, 160.0f, 220.0f},
    {"solo_distancia/1_lancamento", 8, 190.0f, 215.0f},
    {"solo_distancia/2_projetil", 8, 300.0f, 110.0f},
    {"solo_distancia/3_impacto", 16, 200.0f, 220.0f},
    {"area_distancia/atras", 34, 320.0f, 385.0f},
    {"area_distancia/frente", 34, 320.0f, 385.0f},
    {"area_distancia/no_alvo", 22, 160.0f, 340.0f},
};

// The pointer goes into the constant table, so a running animation can keep it without owning
// anything.
const PetFxSheet* petFxSheet(std::string_view name) {
    for (const PetFxSheet& sheet : kPetFxSheets)
        if (name == sheet.name) return &sheet;
    return nullptr;
}

double fxNumOr(const nlohmann::json& obj, std::string_view key, double fallback) {
    return jsonNumberOr(obj, key, fallback);
}

bool isMagicStep(const nlohmann::json& step) {
    const double bid = fxNumOr(step, "bid", -1.0);
    if (bid == 3.0 || bid == 7.0) return true;
    // A 10110 step counts only if it names a skill, has no positive petSwitch and has hasMagicStep
    // absent or zero. Otherwise a preparation followed by its own cast would count as two casts.
    if (bid != 10110.0) return false;
    const nlohmann::json& values = jsonMember(step, "sSObj");
    if (!values.is_object() || !(values.contains("skill") || values.contains("skillId"))) return false;
    return fxNumOr(values, "petSwitch", 0.0) <= 0.0 && fxNumOr(values, "hasMagicStep", 0.0) == 0.0;
}

bool isPetFxResource(const std::string& resCode) { return resCode == kPetFxResource; }

// Frame 3 of "solo_contato/junto" becomes "/pet-fx/2060100994101/solo_contato_m/junto/3.png?v=1".
std::string petFxFrameUrl(const PetFxSheet& sheet, int frame) {
    std::string name = sheet.name;
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos) name.insert(slash, "_m");
    return "/pet-fx/" + std::string(kPetFxResource) + "/" + name + "/" + std::to_string(frame) + ".png?v=1";
}

bool Game::isPetFxCombatant(int id) const {
    const auto it = battle->combatants.find(id);
    return it != battle->combatants.end() && it->second.isPet && isPetFxResource(it->second.resCode);
}

// The sign test matters: petAttacker is -1 when no attack is pending, and an id of -1 would
// otherwise match it.
bool Game::isPetFxAttacker(int id) const { return id >= 0 && id == battle->specialFx.petAttacker; }

// Least time a ranged cast holds its group, so that the projectile can arrive: 0.72 s at speed
// factor 1, and 0.37 s at factor 2, where the first term takes over. A melee pet needs no such
// wait.
double Game::petAttackStepDelay(const json& step) const {
    if (prefEnabled("noSkillFx")) return 0.0;
    const int sid = petStepInt(step, "sid");
    if (!isPetFxCombatant(sid) || battle->specialFx.petMelee.count(sid) || !isMagicStep(step)) return 0.0;
    const double f = animSpeedFactor(*this);
    return std::max(0.26 / f + 0.24, 0.72 / f);
}

// Leaves petPrefetched set, so clearing the animations does not repeat the warm-up.
void Game::clearBattleFx() {
    SpecialFxState& sf = battle->specialFx;
    sf.petFx.clear();
    sf.petMelee.clear();
    resetPending(sf);
}

// A negative delay skips the opening frames: -0.12 s at 24 frames per second starts on frame 2.
// The new entry goes last, which lets callers complete it through back().
void Game::addPetFx(const PetFxSheet* sheet, int layer, int actor, float dx, float dy, double delay, bool mirror) {
    if (!sheet) return;
    PetFx fx;
    fx.sheet = sheet;
    fx.layer = layer;
    fx.actor = actor;
    fx.dx = dx;
    fx.dy = dy;
    fx.start = gameTime + delay;
    fx.mirror = mirror;
    battle->specialFx.petFx.push_back(std::move(fx));
}

void Game::trackPetAttackFx(const json& step) {
    SpecialFxState& sf = battle->specialFx;
    // In damage steps (5 and 6) "sid" is the combatant hit and "tid" the attacker, the reverse of
    // a cast. That is why hits are handled before the test that "sid" is the pet.
    const int b = petStepInt(step, "bid"), s = petStepInt(step, "sid"), t = petStepInt(step, "tid");

    // 1. A hit of the pending attack lands on one of its victims.
    if ((b == 5 || b == 6) && opposite(s, t) && t == sf.petAttacker &&
        std::find(sf.petVictims.begin(), sf.petVictims.end(), s) != sf.petVictims.end()) {
        // Decided by the victims gathered at the start of the attack, not by hits so far, so the
        // first hit of an area attack already gets the area animation.
        const bool area = sf.petVictims.size() >= 2;
        if (sf.petContact && area) addPetFx(petFxSheet("area_contato/no_alvo"), 1, s, 0.0f, -75.0f, 0.0, false);
        else if (sf.petContact) addPetFx(petFxSheet("solo_contato/junto"), 1, s, 0.0f, -80.0f, -0.12, false);
        else if (area) addPetFx(petFxSheet("area_distancia/no_alvo"), 1, s, 0.0f, -75.0f, -0.1, false);
        else addPetFx(petFxSheet("solo_distancia/3_impacto"), 1, s, 0.0f, -78.0f, 0.0, false);
        if (testHooks().battleLog)
            SDL_Log("PETFX dano no alvo %d (%s, %s)", s, sf.petContact ? "contato" : "distancia",
                    area ? "area" : "solo");
    }

    // 2. Another combatant casting ends the pending attack.
    if (!isPetFxCombatant(s)) {
        // Only a cast ends the attack here. The victims' own damage steps also reach this line and
        // must leave it pending for the hits to come.
        if (isMagicStep(step) && sf.petAttacker >= 0 && s != sf.petAttacker) resetPending(sf);
        return;
    }

    // 3. The pet's own steps: plain attacks make it a melee fighter, a
    // withdrawal makes it ranged again.
    if ((b == 1 || b == 2 || b == 11600) && opposite(s, t)) {
        // The mark stays until a 10080 or 10100 step, so a later cast by this pet is treated as a
        // contact attack.
        sf.petMelee.insert(s);
    } else if (b == 10080 || b == 10100) {
        sf.petMelee.erase(s);
        if (s == sf.petAttacker) resetPending(sf);
        return;
    }
    if (!isMagicStep(step)) return;
    if (s == sf.petAttacker && gameTime - sf.petDetectedAt < 1.2) return;  // the same attack seen twice

    // 4. The victims: the damage steps from the group being played onward
    // whose attacker is the pet, until another caster's step.
    const bool contact = sf.petMelee.count(s) > 0;
    std::vector<int> victims;
    const json& groups = battle->playback.playList;
    if (groups.is_array()) {
        // The driver advances the cursor before playing a group, so the current one is at cursor -
        // 1: with playCursor 3 the scan starts at group 2.
        const std::size_t cursor = static_cast<std::size_t>(battle->playback.playCursor);
        bool done = false;
        for (std::size_t g = cursor > 0 ? cursor - 1 : 0; g < groups.size() && !done; ++g) {
            if (!groups[g].is_array()) continue;
            for (const json& other : groups[g]) {
                const int ob = petStepInt(other, "bid"), os = petStepInt(other, "sid"), ot = petStepInt(other, "tid");
                if ((ob == 5 || ob == 6) && ot == s && opposite(os, s)) {
                    // A victim hit several times is listed once; otherwise two hits on one enemy
                    // would pass for an area attack.
                    if (std::find(victims.begin(), victims.end(), os) == victims.end()) victims.push_back(os);
                } else if (isMagicStep(other) && (os != s || (&other != &step && !victims.empty()))) {
                    // Another caster ends the scan at once. A further cast by the pet ends it only
                    // after a victim has been found, so a preparation and the cast after it share
                    // the same victims.
                    done = true;
                    break;
                }
            }
        }
    }

    // 5. The attack and its animations at the pet.
    if (victims.empty()) {
        resetPending(sf);
        return;
    }
    // Stored for the damage steps played later, which choose their hit animation from this state.
    sf.petAttacker = s;
    sf.petContact = contact;
    sf.petVictims = victims;
    sf.petDetectedAt = gameTime;
    if (testHooks().battleLog)
        SDL_Log("PETFX ataque de %d: %s, %zu alvo(s)", s, contact ? "contato" : "distancia", victims.size());
    // A contact attack on a single enemy shows nothing at the pet; its only animation comes with
    // the hit.
    if (contact) {
        if (victims.size() >= 2) {
            addPetFx(petFxSheet("area_contato/atras"), 0, s, 0.0f, 0.0f, 0.0, false);
            addPetFx(petFxSheet("area_contato/frente"), 1, s, 0.0f, 0.0f, 0.0, false);
        }
        return;
    }
    if (victims.size() >= 2) {
        for (const auto& [name, layer] : {std::pair{"area_distancia/atras", 0}, std::pair{"area_distancia/frente", 1}}) {
            addPetFx(petFxSheet(name), layer, -1, 0.0f, 0.0f, 0.0, false);
            // The victims' average replaces the actor, which is why the entry was added with -1.
            // back() is the entry just added because both names are in the table.
            sf.petFx.back().targets = victims;
        }
        return;
    }
    const int v = victims.front();
    const auto pet = battle->combatants.find(s), victim = battle->combatants.find(v);
    if (pet == battle->combatants.end() || victim == battle->combatants.end()) return;
    float px = 0.0f, py = 0.0f, vx = 0.0f, vy = 0.0f;
    battleActorPos(pet->second, px, py);
    battleActorPos(victim->second, vx, vy);
    // The side is fixed here for the whole attack and is not worked out again if the combatants
    // move.
    const bool mirror = px > vx;
    addPetFx(petFxSheet("solo_distancia/1_lancamento"), 1, s, mirror ? -78.0f : 78.0f, -105.0f, 0.0, mirror);
    const double f = animSpeedFactor(*this);
    // The projectile leaves 0.26 s after the launch at speed factor 1.
    addPetFx(petFxSheet("solo_distancia/2_projetil"), 1, s, 0.0f, 0.0f, 0.26 / f, mirror);
    PetFx& bolt = sf.petFx.back();
    bolt.target = v;
    // At speed factor 1 the flight takes 0.36 s and ends at 0.62 s, within the 0.72 s of
    // petAttackStepDelay. At factor 2 the 0.22 s floor applies and it ends at 0.35 s, within 0.37
    // s.
    bolt.flight = std::max(0.62 / f - 0.26, 0.22);
}

}  // namespace qz
