// Scripted skill effects: which families a played step starts, on whom and
// for how long, the cap of six running effects, the aura timetable of the
// angel's faith and the screenshot schedule of the effect test hook.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The word of each family for the screenshot hook and the multiples of the
// duration at which its shots are taken (0 ends a row).
struct FamilyShots {
    const char* word;
    double at[3];
};

constexpr FamilyShots kFamilyShots[20] = {
    {"solo", {0.6, 0.97, 1.25}},       {"onda", {0.6, 0.97, 1.25}},      {"rei", {0.6, 0.97, 1.25}},
    {"rugido", {0.6, 0.97, 1.25}},     {"contra", {0.6, 0.97, 1.25}},    {"batimento", {0.6, 0.97, 1.25}},
    {"fases", {1.9, 3.0, 4.2}},        {"sopro", {1.0, 1.25, 1.75}},     {"fantasmas", {0.6, 0.97, 1.25}},
    {"espirito", {0.6, 0.97, 1.25}},   {"seguido", {0.6, 0.97, 1.25}},   {"dissuasao", {1.1, 1.6, 2.4}},
    {"caca", {1.4, 2.0, 2.8}},         {"basalto", {0.6, 1.3, 2.3}},     {"veneno", {1.2, 1.6, 0.0}},
    {"protecao", {1.6, 2.45, 3.55}},   {"dardo", {0.55, 0.7, 0.95}},     {"laminas", {0.55, 0.85, 1.05}},
    {"passo", {0.5, 0.75, 1.1}},       {"dardo", {0.6, 0.97, 1.25}},
};

constexpr int kMaxSkillShots = 12;

// A word of the object: a string member, else the empty string.
std::string word(const json& obj, const char* key) { return jsonString(obj, key); }

// A count or flag: JSON numbers only, truncated toward zero.
int count(const json& obj, const char* key, int fallback) { return jsonInt(obj, key, fallback, kJsonNumbersOnly); }

// An id member: a number, or a string's leading decimal integer; else -1.
int idMember(const json& obj, const char* key) {
    const json* v = jsonFind(obj, key);
    if (!v || !(v->is_number() || v->is_string())) return -1;
    return jsonAsInt(*v, -1, kJsonIntegerText);
}

// A target list ("...Alvos"): numbers and strings give ids, ids below 0 are
// dropped, and so is the caster when asked; duplicates stay.
std::vector<int> targetList(const json& obj, const char* key, int skip = -1) {
    std::vector<int> out;
    const json* list = jsonFind(obj, key);
    if (!list || !list->is_array()) return out;
    for (const json& v : *list) {
        if (!v.is_number() && !v.is_string()) continue;
        const int id = jsonAsInt(v, -1, kJsonIntegerText);
        if (id < 0 || (skip >= 0 && id == skip)) continue;
        out.push_back(id);
    }
    return out;
}

}  // namespace

void Game::startSkillFx(int family, int caster, const std::vector<int>& targets, bool flag, double durationMs) {
    if (prefEnabled("noSkillFx") || targets.empty()) return;
    SkillFxState& st = battle->skillFx;
    const double base = durationMs > 0.0 ? durationMs : (family == 1 ? 380.0 : 360.0);
    const double speed = std::max(static_cast<double>(animSpeedFactor(*this)), 0.01);
    SkillFx fx;
    fx.family = family;
    fx.caster = caster;
    fx.targets = targets;
    fx.start = gameTime;
    fx.duration = std::max(std::round(base / speed) / 1000.0, 0.16);
    fx.flag = flag;
    const char* shotBase = testHooks().wkShot.get();
    if (shotBase && family >= 0 && family < 20) {
        for (double k : kFamilyShots[family].at) {
            if (k <= 0.0 || st.wkShotCount >= kMaxSkillShots) continue;
            st.wkShots.emplace_back(fx.start + k * fx.duration, std::string(shotBase) + kFamilyShots[family].word +
                                                                   std::to_string(st.wkShotCount) + ".bmp");
            ++st.wkShotCount;
        }
    }
    st.running.push_back(std::move(fx));
    if (st.running.size() > SkillFxState::kMaxRunning) st.running.erase(st.running.begin());
}

void Game::startStepSkillFx(int bid, int caster, int target, const json& step, const json& values) {
    if (bid != 3 && bid != 7) return;
    std::vector<SkillFx>& running = battle->skillFx.running;
    const bool validTarget = target >= 0 && target != caster;
    const std::vector<int> single{target};
    // Starts one family and answers the record it added, or null when none was
    // added (effects off, no targets). When the list was full the oldest went
    // and the new record is the last one, started now.
    const auto start = [&](int family, const std::vector<int>& targets, bool flag, double ms) -> SkillFx* {
        const std::size_t before = running.size();
        startSkillFx(family, caster, targets, flag, ms);
        if (running.empty()) return nullptr;
        SkillFx& last = running.back();
        if (running.size() > before || (last.family == family && last.start == gameTime)) return &last;
        return nullptr;
    };

    // 1. The monkey's solo strike stands alone.
    if (bid == 3 && word(step, "wukongFx") == "solo") {
        if (validTarget) start(0, single, false, -1.0);
        return;
    }
    // 2. Wave.
    if (bid == 7 && word(values, "wukongFx") == "onda") start(1, targetList(values, "wukongAlvos", caster), false, -1.0);
    // 3. Tiger and rabbit on the cast.
    if (bid == 7) {
        if (word(values, "tigreFx") == "rei" && validTarget) start(2, single, false, 380.0);
        if (word(values, "coelhaFx") == "batimento" && validTarget) start(5, single, false, 380.0);
    }
    // 4. Tiger and rabbit on the hit.
    if (bid == 3) {
        const std::string tiger = word(step, "tigreFx");
        if (tiger == "rei" && validTarget)
            start(2, single, false, -1.0);
        else if (tiger == "rugido")
            start(3, targetList(step, "tigreAlvos", caster), false, -1.0);
        else if (word(values, "tigreFx") == "contra" && validTarget)
            start(4, single, count(values, "tigreBloqueou", 0) > 0, -1.0);
        if (word(step, "coelhaFx") == "batimento" && validTarget)
            if (SkillFx* fx = start(5, single, false, 360.0)) fx->extra = std::max(count(step, "coelhaSeguido", 1), 1);
    }
    // 5. Jade.
    if (bid == 3 && word(step, "jadeFx") == "fases") {
        std::vector<int> targets = targetList(step, "jadeAlvos");
        targets.push_back(caster);
        start(6, targets, false, 360.0);
    }
    if (bid == 7 && word(values, "jadeFx") == "sopro") start(7, targetList(values, "jadeAlvos"), false, 380.0);
    // 6. Amethyst.
    if (bid == 3) {
        const std::string amethyst = word(step, "ametistaFx");
        const int family = amethyst == "dissuasao" ? 11 : amethyst == "caca" ? 12 : amethyst == "basalto" ? 13 : -1;
        if (family >= 0) {
            std::vector<int> targets = targetList(step, "ametistaAlvos");
            if (family == 13 && target >= 0) {
                targets.erase(std::remove(targets.begin(), targets.end(), target), targets.end());
                targets.insert(targets.begin(), target);
            }
            // Without a list the hunt aims at the caster, the others at the step's
            // target; a step without a target then has nobody to aim at.
            if (targets.empty() && (family == 12 || target >= 0)) targets.push_back(family == 12 ? caster : target);
            start(family, targets, false, 360.0);
        }
    }
    // 7. Pineapple.
    if (bid == 3) {
        const std::string pineapple = word(step, "abacaxiFx");
        if (pineapple == "veneno" || pineapple == "protecao") {
            std::vector<int> targets = targetList(step, "abacaxiAlvos");
            if (targets.empty()) targets.push_back(target >= 0 ? target : caster);
            start(pineapple == "veneno" ? 14 : 15, targets, false, 360.0);
        }
    }
    // 8. Darts and the dog on the cast.
    if (bid == 7) {
        if (word(values, "relutanteFx") == "dardo") {
            std::vector<int> targets = targetList(values, "relutanteAlvos", caster);
            if (targets.empty() && validTarget) targets.push_back(target);
            start(16, targets, false, 380.0);
        }
        const std::string dog = word(values, "caoFx");
        if (dog == "laminas" || dog == "passo") {
            std::vector<int> targets = targetList(values, "caoAlvos", caster);
            if (targets.empty() && validTarget) targets.push_back(target);
            if (!targets.empty()) start(dog == "laminas" ? 17 : 18, targets, false, 380.0);
        }
    }
    // 9. Darts on the hit.
    if (bid == 3 && word(step, "relutanteFx") == "dardo") {
        std::vector<int> targets = targetList(step, "relutanteAlvos", caster);
        if (targets.empty() && validTarget) targets.push_back(target);
        if (SkillFx* fx = start(16, targets, false, 360.0)) fx->extra = std::max(count(step, "relutanteSeguido", 1), 1);
    }
    // 10. Angel's faith: the enemy struck, the ally helped, and their auras.
    if (bid == 3 && count(step, "anjoFe", 0) > 0) {
        int enemy = idMember(step, "anjoFeInimigo");
        if (enemy < 0) enemy = target;
        const int ally = idMember(step, "anjoFeAliado");
        const bool failed = idMember(step, "anjoFeFalhou") > 0;
        const bool fire = idMember(step, "anjoFeFogo") > 0;
        if (enemy >= 0) {
            std::vector<int> targets{enemy};
            if (ally >= 0) targets.push_back(ally);
            if (SkillFx* fx = start(19, targets, failed, 360.0)) {
                fx->extra = fire ? 1 : 0;
                if (!failed) {
                    const double s = fx->start, d = fx->duration, u = d / 0.36;
                    auto& marks = battle->skillFx.auraMarks;
                    marks[enemy] = AuraMark{1, s + d + 0.10 * u, s + d + 0.80 * u};
                    if (ally >= 0) marks[ally] = AuraMark{fire ? 3 : 2, s + d + 1.24 * u, s + d + 1.84 * u};
                }
            }
        }
    }
    // 11. Qilin.
    if (bid == 3 && validTarget) {
        const std::string qilin = word(step, "qilinFx");
        const int family = qilin == "fantasmas" ? 8 : qilin == "espirito" ? 9 : qilin == "seguido" ? 10 : -1;
        if (family >= 0)
            if (SkillFx* fx = start(family, single, false, 360.0); fx && family == 10)
                fx->extra = count(step, "qilinGolpe", 0);
    }
}

}  // namespace qz
