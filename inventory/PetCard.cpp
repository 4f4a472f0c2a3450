// The pet card markup.
#include "inventory/PetCard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "inventory/PetReaders.h"
#include "inventory/Items.h"
#include "inventory/TextHelpers.h"
#include "panels/pets/PetRadar.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/scene/WorldBuffs.h"

namespace qz {

using json = nlohmann::json;

namespace {

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string fmt(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string textOf(const json& pet, KeyList keys) { return trimWhitespace(jsonAsText(petField(pet, keys))); }

// The first truthy member among the keys, in the pet and then its "property".
const json* firstTruthy(const json& pet, KeyList keys) {
    for (const json* where : {&pet, jsonFind(pet, "property")}) {
        if (!where || !where->is_object()) continue;
        for (std::string_view key : keys)
            if (jsonMemberTruthy(*where, std::string(key).c_str())) return jsonFind(*where, key);
    }
    return nullptr;
}

std::string cell(const char* cls, float left, float top, float width, const char* align, const std::string& text) {
    char head[200];
    std::snprintf(head, sizeof head, "<div class=\"%s\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp; text-align:%s;\">",
                  cls, static_cast<double>(left), static_cast<double>(top), static_cast<double>(width), align);
    return head + text + "</div>";
}

struct Attribute {
    const char* label;
    KeyList values;
    KeyList aptitudes;
};

}  // namespace

const char* petElementName(int element) {
    static const char* const kNames[] = {"Luz", "Escuridao", "Vento", "Terra", "Agua", "Fogo"};
    return element >= 1 && element <= 6 ? kNames[element - 1] : "Sem elemento";
}

std::string petEffectLine(const std::string& text, const std::string& prefix) {
    std::string joined;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            space = true;
            continue;
        }
        if (space && !joined.empty()) joined += ' ';
        space = false;
        joined += c;
    }
    if (joined.empty()) return {};
    const std::string lower = lowerAscii(joined);
    if (lower[0] == '0' || lower.find("null") != std::string::npos || endsWith(lower, "undefined") ||
        endsWith(lower, "-1"))
        return {};
    if (lower.rfind("efeito:", 0) == 0) {
        std::size_t at = 7;
        while (at < joined.size() && joined[at] == ' ') ++at;
        joined = joined.substr(at);
        if (joined.empty()) return {};
    }
    return prefix + joined;
}

std::string Game::petCardRml(const json& pet, bool& tall) {
    const bool monster = jsonFind(pet, "monsterCard") != nullptr;
    const PetQuality& quality = petQualityOf(pet);
    const json* creature = creatureRecord(pet);
    const bool tiger = isGoldenTigerPet(pet, creature ? *creature : json());

    // 1. Rows.
    std::vector<std::pair<std::string, std::string>> rows;
    const double level = std::max(petNumber(pet, {"level", "lev", "lv"}, 1.0), 1.0);
    const double loyalty = petNumber(pet, {"close", "loyalty", "friendship"}, 0.0);
    const json* hpNow = petField(pet, {"currentHp", "hpNow", "current_hp"});
    const json* hpMax = petField(pet, {"maxHp", "HP", "life", "finalHp", "hp"});
    std::string life;
    if (hpNow || hpMax) {
        const double m = jsonNumberValue(hpMax ? *hpMax : *hpNow, 0.0);
        const double c = jsonNumberValue(hpNow ? *hpNow : *hpMax, 0.0);
        life = m > 0 && c >= 0 && c != m ? numberFixed(c, 0) + "/" + numberFixed(m, 0) : numberFixed(m, 0);
    }
    const double points = petNumber(pet, {"attLastPoint", "lastPoint", "Pote", "potential"}, 0.0);
    const double element = petNumber(pet, {"element", "elementId", "petElement", "elementType"}, 0.0);
    const std::string elementName =
        petElementName(std::isfinite(element) ? static_cast<int>(std::clamp(element, -1.0, 99.0)) : 0);
    std::string className = textOf(pet, {"className", "classInfo"});
    if (className.empty() && creature)
        className = trimWhitespace(jsonAsText(petField(*creature, {"className", "classInfo"})));
    if (className.empty() || isPlaceholderText(className)) className = "Besta selvagem";
    if (monster) {
        rows = {{"Vida", life}, {"Elemento", elementName}};
    } else {
        rows = {{"Nivel", numberFixed(level, -1)},   {"Lealdade", numberFixed(loyalty, -1)},
                {"Vida", life},                       {"Pontos", numberFixed(points, -1)},
                {"Elemento", elementName},            {"Classe", className}};
    }

    std::string name = textOf(pet, {"petName", "name", "n"});
    if (name.empty()) name = trimWhitespace("Mascote " + jsonAsText(jsonFind(pet, "id")));
    std::string bind = "Fixado";
    if (const json* b = petField(pet, {"binded", "bound", "bind", "bindState"}))
        bind = jsonNumberValue(*b, 1.0) != 0.0 ? "Fixado" : "Desfixado";
    std::string guard = textOf(pet, {"guardName", "guardLabel", "guardTitle", "guardianName", "guardianTitle",
                                     "guardTypeName"});
    if (guard.empty() || isPlaceholderText(guard)) {
        const json* state = firstTruthy(pet, {"state", "active", "isActive"});
        guard = state && jsonNumberValue(*state, 0.0) > 0.0 ? "Guardiao-Destemido" : "Mascote comprado";
    }
    if (monster) guard = jsonAsText(jsonFind(pet, "where"));
    const double starValue = petNumber(pet, {"starLevel", "star", "starNum", "strengthenLevel", "upgradeNum"}, 0.0);
    const int stars = std::isfinite(starValue) ? static_cast<int>(std::clamp(std::round(starValue), 0.0, 12.0)) : 0;
    std::string catchRule = textOf(pet, {"catchableText", "catchableLabel"});
    if (catchRule.empty()) catchRule = "Nao permitido.";
    const std::string growth = numberFixed(
        petNumber(pet, {"qualityFinal", "qualityTotal", "growRateTotal", "growRate", "qualityBase"}, 0.0), 2);

    // 2. Skills.
    std::vector<SkillLine> skills;
    for (const char* key : {"skills", "skillList", "petSkillList", "exclusiveSkillList"})
        if (const json* list = jsonFind(pet, key); list && list->is_array())
            for (const json& s : *list) petCardAddSkill(skills, s);
    for (int j = 1; j <= 12; ++j)
        for (const char* stem : {"skill", "skillSlot", "petSkill", "p"}) {
            const json* v = jsonFind(pet, stem + std::to_string(j));
            if (v && !v->is_null()) petCardAddSkill(skills, *v);
        }
    if (skills.empty() && tiger)
        for (int id : {4042, 4045, 4048}) petCardAddSkill(skills, json(id));

    // 3. Effect lines.
    std::vector<std::string> lines;
    std::set<std::string> seen;
    auto addLine = [&](const std::string& text, const std::string& prefix) {
        std::string line = petEffectLine(text, prefix);
        if (line.empty() || !seen.insert(lowerAscii(line)).second) return;
        lines.push_back(std::move(line));
    };
    for (const char* key : {"effectText", "effect", "guardEffect", "currentEffect", "description", "desc", "info"})
        if (jsonMemberTruthy(pet, key)) addLine(jsonAsText(jsonFind(pet, key)), "");
    for (const char* key : {"effectList", "effects", "buffEffects", "guardEffects"}) {
        if (!jsonMemberTruthy(pet, key)) continue;
        if (const json* list = jsonFind(pet, key); list->is_array())
            for (const json& e : *list) {
                if (e.is_object()) {
                    for (const char* k : {"text", "name", "description", "info"})
                        if (jsonMemberTruthy(e, k)) {
                            addLine(jsonAsText(jsonFind(e, k)), "");
                            break;
                        }
                } else {
                    addLine(jsonAsText(&e), "");
                }
            }
        break;
    }
    for (const SkillLine& s : skills)
        if (!s.description.empty()) addLine(s.description, s.name + ": ");
    if (lines.empty() && tiger) lines.push_back("Sede de Sangue: recupera HP equivalente a 15% do dano causado.");
    if (lines.size() >= 3) lines.resize(2);
    tall = !lines.empty();

    // 4. Markup.
    const float h = tall ? kPetCardTall : kPetCardShort;
    const double r = quality.red, g = quality.green, b = quality.blue;
    std::string out = gradientBandsRml(0, 0, kPetCardWidth, h, {0.14 * r + 5.16, 0.14 * g + 12.04, 0.14 * b + 15.48, 1.0},
                                       {0.08 * r + 1.84, 0.08 * g + 7.36, 0.08 * b + 11.04, 1.0}, 24, "");
    char text[400];
    std::snprintf(text, sizeof text,
                  "<div style=\"left:0; top:0; width:306dp; height:%.0fdp; box-sizing:border-box; border:1dp %s;\"/>",
                  static_cast<double>(h), quality.colour);
    out += text;
    out += "<div class=\"pc-icon\">";
    if (const std::string icon = creatureIconUrl(pet); !icon.empty())
        out += "<div class=\"pc-icon-img\" style=\"decorator: image(" + escapeRml(icon + creatureColorFilter(pet)) +
               " scale-down center);\"/>";
    out += "</div>";
    const std::string label = monster ? "Monstro" : quality.label;
    std::snprintf(text, sizeof text,
                  "<div class=\"pc-name\" style=\"width:%.1fdp; color:%s; font-effect: glow(0dp 3dp 0dp 0dp %sb3), "
                  "shadow(0dp 1dp #000000);\">",
                  216.0 - 6.1 * static_cast<double>(std::string(quality.label).size()), quality.colour, quality.colour);
    out += text + escapeRml(name) + "</div><div class=\"pc-qual\">" + escapeRml(label) + "</div>";
    out += "<div class=\"pc-bind\">" + (monster ? std::string() : escapeRml(bind)) + "</div><div class=\"pc-guard\">" +
           escapeRml(guard) + "</div>";
    if (!monster)
        for (int i = 0; i < 12; ++i)
            out += std::string("<img class=\"pc-star") + (i < stars ? " f" : "") + "\" src=\"img/star.png\" style=\"left:" +
                   fmt("%.2f", 96.0 + 12.0 * i) + "dp;\"/>";
    int shown = 0;
    for (const auto& [rowLabel, value] : rows) {
        if (value.empty() || value == "0") continue;
        const std::string top = fmt("%.0f", 78.0 + 17.0 * shown++);
        out += "<div class=\"pc-ll\" style=\"top:" + top + "dp;\">" + rowLabel + "</div><div class=\"pc-lv\" style=\"top:" +
               top + "dp;\">" + escapeRml(value) + "</div>";
    }
    out += "<div id=\"ptip-body\"/>";
    out += "<div class=\"pc-catch\">" + escapeRml(catchRule) + "</div>";
    if (tall) {
        out += "<div class=\"pc-eff\"><div class=\"pc-eff-b\">Efeito</div>";
        for (const std::string& line : lines) out += "<div class=\"pc-eff-e\">" + escapeRml(line) + "</div>";
        out += "</div>";
    }
    out += "<div class=\"pc-grow\" style=\"top:" + fmt("%.0f", tall ? 273.0 : 226.0) + "dp;\">" +
           (monster ? std::string() : escapeRml(growth)) + "</div>";

    static const Attribute kAttributes[] = {
        {"Forca", {"attStrength", "strength", "For", "for"}, {"aptStrength", "aptFor", "baseAptStrength"}},
        {"Agilidade", {"attAgility", "agility", "Agi"}, {"aptAgility", "aptAgi", "baseAptAgility"}},
        {"Resist.", {"attStamina", "stamina", "Con"}, {"aptStamina", "aptCon", "baseAptStamina"}},
        {"Sabed.", {"attIntelligence", "intelligence", "Sab"}, {"aptIntelligence", "aptSab", "baseAptIntelligence"}},
        {"Espirito", {"attEnergy", "energy", "Esp"}, {"aptEnergy", "aptEsp", "baseAptEnergy"}},
    };
    const float tableTop = tall ? 284.0f : 240.0f;
    std::vector<double> aptitudes;
    for (int l = 0; l <= 5; ++l) {
        const float top = tableTop + 16.0f * static_cast<float>(l);
        if (l == 0) {
            out += cell("pc-th", 10, top, 68, "center", "Caracterist.");
            out += cell("pc-th", 78, top, 48, "center", "Pontos");
            out += cell("pc-th", 126, top, 66, "center", "Qualificacao");
        } else {
            const Attribute& a = kAttributes[l - 1];
            const std::string aptitude = numberFixed(petNumber(pet, a.aptitudes, 0.0), -1);
            aptitudes.push_back(std::strtod(aptitude.c_str(), nullptr));
            out += cell("pc-td l", 10, top, 68, "left", a.label);
            out += cell("pc-td", 78, top, 48, "right", numberFixed(petNumber(pet, a.values, 0.0), -1));
            out += cell("pc-td", 126, top, 66, "right", aptitude);
        }
        out += "<div class=\"pc-rule\" style=\"top:" + fmt("%.1f", static_cast<double>(top) + 15.0) + "dp;\"/>";
    }
    out += "<img class=\"pc-penta\" style=\"top:" + fmt("%.0f", tall ? 282.0 : 238.0) + "dp;\" src=\"" +
           escapeRml(aptitudes.size() == 5 ? petCardRadar(cacheDir, aptitudes.data()) : std::string()) + "\"/>";
    if (!monster) {
        const double tabTop = tall ? 392.0 : 350.0;
        for (int m = 0; m < 3; ++m) {
            const double left = 11.0 + 20.0 * m;
            out += m == 0 ? gradientBandsRml(left + 1, tabTop + 1, 15, 15, {246, 255, 255, 1}, {168, 215, 223, 1}, 5, "")
                          : gradientBandsRml(left + 1, tabTop + 1, 15, 15, {86, 103, 111, 0.9}, {16, 30, 38, 0.94}, 5, "");
            out += std::string("<div class=\"pc-tab") + (m == 0 ? " on" : "") + "\" style=\"left:" + fmt("%.0f", left) +
                   "dp; top:" + fmt("%.0f", tabTop) + "dp;\">" + std::to_string(m + 1) + "</div>";
        }
        if (skills.empty())
            out += "<div class=\"pc-nosk\" style=\"top:" + fmt("%.0f", tall ? 394.0 : 352.0) + "dp;\">Sem magias</div>";
    }
    const double skillTop = tall ? 382.0 : 340.0;
    for (std::size_t i = 0; i < skills.size() && i < 5; ++i) {
        const double left = 76.0 + 43.0 * static_cast<double>(i);
        out += gradientBandsRml(left + 1, skillTop + 1, 38, 42, {75, 46, 9, 0.92}, {18, 12, 4, 0.94}, 8, "");
        out += "<div class=\"pc-sk\" style=\"left:" + fmt("%.0f", left) + "dp; top:" + fmt("%.0f", skillTop) + "dp;\">";
        if (!skills[i].iconUrl.empty())
            out += "<div class=\"pc-sk-i\" style=\"decorator: image(" + escapeRml(skills[i].iconUrl) + " scale-down center);\"/>";
        else
            out += "<div class=\"pc-sk-n\">" + std::to_string(i + 1) + "</div>";
        out += "<div class=\"pc-sk-t\">" + escapeRml(skills[i].name) + "</div></div>";
    }
    return out;
}

}  // namespace qz
