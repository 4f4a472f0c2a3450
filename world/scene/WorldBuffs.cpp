// The right click on a world buff of the HUD, the two ways of confirming a
// package choice, and the helpers of the pet card and item tooltip.
#include "game/Game.h"
#include "game/StartState.h"
#include "world/scene/WorldBuffs.h"
#include "inventory/InventoryState.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "battle/BattleState.h"
#include "world/World.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Adds skills to a pet card, passes a right click on a HUD buff on to its removal prompt, and
// holds small parsing and layout helpers. For a skill, petCardAddSkill reads an id out of loosely
// shaped JSON, then fills name, icon and description from the JSON itself, then the battle skill
// table, then the built-in rows below. The text helpers treat an empty string as "not given",
// which is what lets the next source step in. The click handler depends on the interface's current
// hover element, so it acts on what the pointer is over at that moment.
struct BuiltInSkill {
    std::int64_t id;
    const char* name;
    const char* iconCode;
    const char* description;
};

// Pet skills the player's skill table may not carry.
constexpr BuiltInSkill kBuiltInSkills[] = {
    {4042, "Sede de Sangue", "4140200000055", "Efeito: recupera HP equivalente a 15% do dano causado."},
    {4043, "Sede de Sangue", "4140200000055", "Efeito: recupera HP equivalente a 22,5% do dano causado."},
    {4044, "Sede de Sangue", "4140200000055", "Efeito: recupera HP equivalente a 30% do dano causado."},
    {4045, "Rugido", "4140200100112", "Efeito: atinge ate 10 alvos e aplica rugido por 5 turnos."},
    {4046, "Rugido", "4140200100112", "Efeito: atinge ate 10 alvos e aplica rugido por 5 turnos."},
    {4047, "Rugido", "4140200100112", "Efeito: atinge ate 10 alvos e aplica rugido por 5 turnos."},
    {4048, "Ataque Celere", "4140200100280", "Efeito: ataque rapido contra 1 alvo."},
    {4056, "Ataque Celere", "4140200100280", "Efeito: ataque rapido contra 1 alvo."},
    {4057, "Ataque Celere", "4140200100280", "Efeito: ataque rapido contra 1 alvo."},
    {6929, "Corpo do porco dourado", "4140200100299", "Passiva: aumenta o HP maximo do mascote em 15%."},
    {6930, "Corpo do porco dourado", "4140200100299", "Passiva: aumenta o HP maximo do mascote em 25%."},
    {6932, "Ciclo da vida", "4140200000100", "Passiva: regenera 5% do HP maximo por turno."},
    {6933, "Ciclo da vida", "4140200000100", "Passiva: regenera 8% do HP maximo por turno."},
    {6934, "Ciclo da vida", "4140200000100", "Passiva: regenera 10% do HP maximo por turno."},
    {6935, "Pânico", "4140200100411", "Dano magico com 40% de chance de atordoar por 1 turno."},
    {6936, "Pânico", "4140200100411", "Dano magico com 55% de chance de atordoar por 1 turno."},
    {6937, "Pânico", "4140200100411", "Dano magico com 70% de chance de atordoar por 2 turnos."},
    {45511, "Ataque Rapido", "4140200100174", "Ataque fisico rapido em 1 alvo."},
    {45512, "Ataque Rapido", "4140200100174", "Ataque fisico rapido em 1 alvo (nivel 2)."},
    {45513, "Ataque Rapido", "4140200100174", "Ataque fisico rapido em 1 alvo (nivel 3)."},
    {45521, "Sede de Sangue", "4140200000073", "Dano + recupera 15% do dano causado."},
    {45522, "Sede de Sangue", "4140200000073", "Dano + recupera 20% do dano causado."},
    {45523, "Sede de Sangue", "4140200000073", "Dano + recupera 25% do dano causado."},
    {45531, "Danca do Touro Dourado", "4030200170071", "Atinge o alvo 2 vezes (45% do dano por golpe)."},
    {45532, "Danca do Touro Dourado", "4030200170071", "Atinge o alvo 2 vezes (50% do dano por golpe)."},
    {45533, "Danca do Touro Dourado", "4030200170071", "Atinge o alvo 3 vezes (55% do dano por golpe)."},
    {72540, "Conhecimento Supremo", "4140200100250",
     "Vincula 4 aliados: compartilham dano e curam 15% HP/turno por 2 rodadas."},
    {72541, "Quebra da Ilusao", "4140200000026", "Buff: +15% de defesa e remove 1 debuff por turno (2 rodadas)."},
    {72542, "Protecao da Sorte", "4140200100171", "Passiva: +20% HP maximo e +18% velocidade."},
    {72543, "Ventos da Recuperacao", "4140200000090", "Revive 1 aliado com 30% do HP."},
    {6978, "Nove Fases do Dragao", "4140200100534", "Buff: aumenta o ataque dos aliados por 3 rodadas."},
    {6981, "Poder do Dragao", "4140200100535", "Passiva do Poder do Dragao."},
    {6969, "Sopro da Destruicao", "4140200100536", "Dano magico em area (ate 3 inimigos)."},
};

// Returns null for an unknown id. The pointer leads into the constant table, so it stays valid for
// the whole run and must not be freed.
const BuiltInSkill* builtInSkill(std::int64_t id) {
    const BuiltInSkill* found = nullptr;
    for (const BuiltInSkill& s : kBuiltInSkills)
        if (s.id == id) found = &s;  // the last row with the id
    return found;
}

// The display text of one member: strings unchanged, booleans and numbers
// written out, anything else (or a missing member) empty.
std::string memberText(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::string();
    if (it->is_string()) return jsonAsString(*it);
    if (it->is_boolean()) return jsonAsBool(*it) ? "true" : "false";
    if (it->is_number()) return numberText(jsonAsDouble(*it));
    return std::string();
}

// Key order is priority order. An empty string counts as missing, so {"name": "", "n": "Rugido"}
// gives "Rugido", while a false boolean gives the text "false" and ends the search.
std::string firstText(const nlohmann::json& obj, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        std::string t = memberText(obj, k);
        if (!t.empty()) return t;
    }
    return std::string();
}

std::string trimmed(const std::string& text) {
    const char* const ws = " \t\r\n";
    const std::size_t a = text.find_first_not_of(ws);
    // Text made only of blanks has to leave here: substr with npos as its start would throw. Past
    // this point a non-blank character exists, so the second search always finds one.
    if (a == std::string::npos) return std::string();
    const std::size_t b = text.find_last_not_of(ws);
    return text.substr(a, b - a + 1);
}

std::int64_t truncatedId(double v) {
    // The negated range test also sends NaN to 0. The bounds lie just inside the 64-bit range,
    // because casting a double outside it is undefined; 7.9 becomes 7.
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    return static_cast<std::int64_t>(v);
}

}  // namespace

double jsonNumberValue(const nlohmann::json& value, double fallback) {
    if (value.is_boolean()) return jsonAsBool(value) ? 1.0 : 0.0;
    if (value.is_number()) return jsonAsDouble(value, fallback);
    if (!value.is_string()) return fallback;
    const std::string& s = jsonAsString(value);
    // Without this test an empty string would parse as 0: strtod consumes nothing, and its end
    // pointer then equals the end of the text.
    if (s.empty()) return fallback;
    // strtod sets errno on a range error but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole string must be consumed: "12" gives 12, "12abc" and "12 " give the fallback.
    // Leading blanks pass, since strtod skips them; "inf" and "nan" parse but are refused here.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return fallback;
    return v;
}

std::vector<StatLine>::iterator keepMonsterCardStats(std::vector<StatLine>::iterator first,
                                                     std::vector<StatLine>::iterator last) {
    // Labels are compared exactly, case included. Ataque, Elemento, Vida becomes Elemento, Vida,
    // Ataque with the returned iterator at Ataque; nothing is removed from the range here.
    return std::stable_partition(first, last,
                                 [](const StatLine& l) { return l.first == "Vida" || l.first == "Elemento"; });
}

std::string levelTicks(double level) {
    // Any non-finite level, infinity included, counts as 1 before the clamp. So 3.9 gives III, 0
    // and -2 give I, and 12 gives nine ticks.
    double n = std::isfinite(level) ? std::trunc(level) : 1.0;
    n = std::clamp(n, 1.0, 9.0);
    return std::string(static_cast<std::size_t>(n), 'I');
}

bool insideCentredWindow(float x, float y, float w, float h, float windowWidth, float windowHeight,
                         Rml::ElementDocument* window) {
    const WindowOffset d = windowDragOffset(window);
    // The window's centre is the screen centre plus the drag offset, and its edges count as
    // inside. With w = 800, a window 200 wide and a drag of 50, x from 350 to 550 passes.
    return std::fabs(x - w / 2.0f - d.x) <= windowWidth / 2.0f && std::fabs(y - h / 2.0f - d.y) <= windowHeight / 2.0f;
}

bool Game::worldBuffClick(int phase) {
    if (phase != 0 || mobile || start->lastMouseButton != SDL_BUTTON_RIGHT || screenState != kScreenMap) return false;
    if (!hudDoc || !ui || !ui->isDocumentVisible(hudDoc)) return false;
    // The pointer may rest on an icon or text inside the buff, so the walk climbs the parents
    // until one carries the class "wb".
    for (Rml::Element* e = ui->hoverElement(); e; e = e->GetParentNode()) {
        if (!e->IsClassSet("wb")) continue;
        // An element without data-id passes an empty string on, and the click is still reported as
        // handled.
        askRemoveWorldBuff(*this, e->GetAttribute("data-id", std::string()));
        return true;
    }
    return false;
}

void Game::petCardAddSkill(std::vector<SkillLine>& lines, const json& value) {
    // A full card drops further skills silently; lines already in it are never replaced.
    if (lines.size() >= kPetCardSkillLimit) return;
    // The value may be a bare number or string instead of an object. An empty object then stands
    // in, so the member lookups below find nothing and the texts come from the tables.
    const json a = value.is_object() ? value : json::object();
    double idValue = 0.0;
    for (const char* k : {"skillId", "sid", "id", "skill", "value"}) {
        auto it = a.find(k);
        const double v = it == a.end() ? 0.0 : jsonNumberValue(*it, 0.0);
        // Zero means "no id under this key", and so does text that is not a number: {"skillId": 0,
        // "id": "4045"} moves on and yields 4045.
        if (v != 0.0) {
            idValue = v;
            break;
        }
    }
    // Reads a bare value such as 4045 or "4045". An object that had no usable key gives 0 again
    // and is dropped by the id test below.
    if (idValue == 0.0) idValue = jsonNumberValue(value, 0.0);
    const std::int64_t id = truncatedId(idValue);
    if (id <= 0) return;
    // The first line with an id wins; a later duplicate adds nothing, even if its texts are
    // fuller.
    for (const SkillLine& l : lines)
        if (l.id == id) return;

    const auto known = battle->skillTable.find(id);
    const SkillInfo* def = known == battle->skillTable.end() ? nullptr : &known->second;
    const BuiltInSkill* row = builtInSkill(id);

    SkillLine line;
    line.id = id;
    std::string name = firstText(a, {"name", "n", "skillName"});
    if (name.empty() && def) name = def->name;
    if (name.empty() && row) name = row->name;
    if (name.empty()) name = "Magia " + std::to_string(id);
    line.name = trimmed(name);

    line.iconUrl = firstText(a, {"iconUrl", "iconPath", "assetUrl"});
    std::string iconCode = firstText(a, {"iconCode", "icon"});
    if (iconCode.empty() && def) iconCode = def->iconCode;
    if (iconCode.empty() && row) iconCode = row->iconCode;
    // A ready URL beats any icon code. The code is turned into a path only when no URL was given,
    // and with neither the URL stays empty.
    if (line.iconUrl.empty() && !iconCode.empty()) line.iconUrl = iconPath(iconCode);

    std::string description = firstText(a, {"description", "desc", "info", "effect"});
    if (description.empty() && def) description = def->description;
    if (description.empty() && row) description = row->description;
    line.description = trimmed(description);
    lines.push_back(std::move(line));
}

}  // namespace qz
