// The fixed tables of the Forge: the craftable equipment slots in their
// groups and the operation lists of the operation tabs, and the checks that
// keep the chosen group, slot and operation valid.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <cmath>

namespace qz {

const std::vector<Forge::SlotGroup>& Forge::slotGroups() {
    // Built once and never changed, so the pointers findSlot gives out stay valid. The order
    // matters: it is the order of the rows in the tree, and groupSlots takes the first match in
    // it. The numbers are compared with the recipes' "type".
    static const std::vector<SlotGroup> groups = {
        {"primary",
         "Mão primária",
         {{"primary-100", 100, "Martelo"},
          {"primary-101", 101, "Cajado"},
          {"primary-102", 102, "Arma de Laser"},
          {"primary-103", 103, "Espada"},
          {"primary-104", 104, "Pequeno violino"},
          {"primary-105", 105, "Morcego"},
          {"primary-106", 106, "Arco"},
          {"primary-107", 107, "Foice"}}},
        {"secondary",
         "Mão secundária",
         {{"secondary-200", 200, "Escudo"},
          {"secondary-201", 201, "Livros"},
          {"secondary-202", 202, "Bracelete de Energia"},
          {"secondary-203", 203, "Adaga"},
          {"secondary-204", 204, "Arco"},
          {"secondary-205", 205, "Luvas de baseball"},
          {"secondary-206", 206, "Aljava"},
          {"secondary-207", 207, "Talismã"}}},
        {"armor",
         "Armadura",
         {{"armor-300", 300, "Capacete"},
          {"armor-301", 301, "Pano"},
          {"armor-302", 302, "Calças"},
          {"armor-303", 303, "Cinto"},
          {"armor-304", 304, "Sapatos"},
          {"armor-305", 305, "Ombreira"}}},
        {"accessory",
         "Acessórios",
         {{"accessory-400", 400, "Colar"},
          {"accessory-401", 401, "Anel"},
          {"accessory-402", 402, "Acessório 1"},
          {"accessory-403", 403, "Acessório 2"},
          {"accessory-1100", 1100, "Asas/Moda"}}},
    };
    return groups;
}

// Searches by key and not by name, as names repeat: "Arco" stands in both hands' groups. When
// nothing matches it returns null and leaves the group string untouched; callers that do not need
// the group pass null.
const Forge::Slot* Forge::findSlot(const std::string& key, std::string* group) {
    for (const SlotGroup& g : slotGroups())
        for (const Slot& s : g.slots)
            if (s.key == key) {
                if (group) *group = g.key;
                return &s;
            }
    return nullptr;
}

const std::vector<Forge::Operation>& Forge::operationsOf(int forTab) {
    // The first entry of each list is the one checkSide falls back to. The last field marks the
    // titles isTallTitle reports as tall.
    static const std::vector<Operation> equipment = {
        {"open", "Abrir engastes no equipamento", false},
        {"upgrade", "Aprimorar equipamento", true},
        {"signature", "Modificar assinatura", false},
        {"element", "Modificar elemento", false},
        {"soul", "Modificar alma", false},
        {"bind", "Modificar vínculo", false},
        {"remove", "Desmontar Equipamento", false},
        {"prefix", "Modificar prefixo", false},
        {"star", "Adicionar Estrelas", false},
        {"gem", "Encaixar gemas", false},
        {"enchant", "Encantamento de Equipamentos", false},
        {"enchantColor", "Modificar Contenção", true},
    };
    static const std::vector<Operation> celestial = {
        {"weapon", "Aprimorar Arma Celestial", true},
        {"dismantle", "Desmontar Arma Celestial", true},
        {"repair", "Reparar a Arma Celestial", false},
        {"practice", "Prática de lavagem com artefatos", true},
        {"reset", "Redefinir habilidade", true},
        {"transfer", "Transferência de Atributos", true},
        {"attribute", "Reset do atributo", true},
        {"advanced", "Artefato Avançado", true},
    };
    static const std::vector<Operation> pet = {
        {"pet-star", "Aprimorar estrelas dos equipamentos do mascote", true},
        {"pet-equip", "Aprimorar Equipamento do Mascote", false},
        {"pet-color", "Modificar a cor", false},
        {"pet-bind", "Modificar vínculo", false},
        {"pet-reset", "reset de atributo", false},
        {"pet-sublime", "Encantar Mascote", true},
        {"pet-contain", "Modificar contenção", false},
    };
    // Tabs without operations get a reference to this empty list, so callers need no null check.
    static const std::vector<Operation> none;
    switch (forTab) {
        case 1: return equipment;
        case 4: return celestial;
        case 5: return pet;
        default: return none;
    }
}

// Keeps the chosen operation if the tab has it and otherwise takes the first of the list: with
// "gem" chosen, tab 5 changes it to "pet-star". A tab without operations leaves the choice as it
// is.
void Forge::checkSide(int forTab) {
    if (forTab == 0) {
        checkCraftSelection();
        return;
    }
    const std::vector<Operation>& ops = operationsOf(forTab);
    if (ops.empty()) return;
    for (const Operation& op : ops)
        if (op.key == side) return;
    side = ops.front().key;
}

// Validates the open group and the chosen slot separately. An empty group is a valid state, and
// the slot survives it, so closing the groups does not lose the choice. Returns the slot, or null
// when none is chosen.
const Forge::Slot* Forge::checkCraftSelection() {
    bool isGroup = false;
    for (const SlotGroup& g : slotGroups()) isGroup = isGroup || g.key == side;
    if (!isGroup) side.clear();  // every group closed
    const Slot* slot = findSlot(subSlot);
    if (!slot) subSlot.clear();
    return slot;
}

// Matches the whole name exactly, so a name changed in slotGroups must be changed here too, or it
// falls back to a single line. The returned text contains markup and must not be escaped.
const std::string* Forge::twoLineName(const std::string& name) {
    static const std::vector<std::pair<std::string, std::string>> forms = {
        {"Mão primária", "Mão<br/>primária"},
        {"Mão secundária", "Mão<br/>secundária"},
        {"Arma de Laser", "Arma de<br/>Laser"},
        {"Pequeno violino", "Pequeno<br/>violino"},
        {"Bracelete de Energia", "Bracelete<br/>de Energia"},
        {"Luvas de baseball", "Luvas de<br/>baseball"},
    };
    for (const auto& [plain, twoLines] : forms)
        if (plain == name) return &twoLines;
    return nullptr;
}

bool Forge::hasTwoLineName(const std::string& name) { return twoLineName(name) != nullptr; }

bool Forge::isTallTitle(const std::string& title) const {
    // Tabs without a list of their own look in the pet tab's.
    for (const Operation& op : operationsOf(tab == 1 || tab == 4 ? tab : 5))
        if (op.tall && op.title == title) return true;
    return false;
}

bool Forge::recipeAllowsClass(const nlohmann::json& recipe, int classId) {
    // No class chosen means no restriction. With a class, a recipe lacking the list of class ids
    // is refused, not allowed to everyone.
    if (classId <= 0) return true;
    const nlohmann::json* ids = jsonFind(recipe, "reqClassIds");
    if (!ids || !ids->is_array()) return false;
    for (const nlohmann::json& v : *ids)
        if (v.is_number() && wholeNumber(jsonAsDouble(v)) == classId) return true;
    return false;
}

bool Forge::hasRecipeOfType(int type, int classId) const {
    const nlohmann::json* recipes = jsonFind(data, "recipes");
    if (!recipes || !recipes->is_array()) return false;
    for (const nlohmann::json& r : *recipes)
        if (r.is_object() && jsonFind(r, "type") && wholeNumber(jsonNumOr(r, "type", 0)) == type &&
            recipeAllowsClass(r, classId))
            return true;
    return false;
}

// Returns a copy, so do not keep pointers into it; findSlot gives lasting ones. If a class has
// recipes for types 101 and 103, the primary hand shows only "Cajado", which comes first in the
// table.
std::vector<Forge::Slot> Forge::groupSlots(const SlotGroup& group) const {
    if (profession > 0 && (group.key == "primary" || group.key == "secondary")) {
        // One weapon per hand for a class: the first of the hand it can craft.
        for (const Slot& s : group.slots)
            if (hasRecipeOfType(s.type, profession)) return {s};
        // An empty result makes groupShown hide the whole group.
        return {};
    }
    return group.slots;
}

bool Forge::groupShown(const SlotGroup& group) const {
    if (profession <= 0) return true;
    if (group.key == "primary" || group.key == "secondary") return !groupSlots(group).empty();
    return true;
}

std::string Forge::slotLabel(float x, float y, float w, float rowHeight, const std::string& name) {
    const std::string* two = twoLineName(name);
    // One or two lines of 11.1, centred in the row: a row of 28.4 leaves 3.1 above a two-line
    // name, a row of 20.5 leaves 4.7 above a single one.
    const float blockH = two ? 22.2f : 11.1f;
    return "<div class=\"tx\" style=\"" + plainBoxStyle(x, y + (rowHeight - blockH) / 2, w, blockH) +
           " line-height:11.10dp; font-size:9.92dp; color:#ffe9a6; font-weight:bold; white-space:nowrap;" +
           textShadow(1) + "\">" + (two ? *two : escRml(name)) + "</div>";
}

// Lays the rows out from top to bottom, with y carrying the position from each row to the next. As
// side holds one key, at most one group is open and lists its slots below it.
std::string Forge::craftingTree() const {
    std::string m;
    float y = 64.7f;
    for (const SlotGroup& g : slotGroups()) {
        if (!groupShown(g)) continue;
        const bool isOpen = g.key == side;
        const bool two = hasTwoLineName(g.name);
        const float h = two ? 28.4f : 20.5f;
        m += fgImgBox(std::string("tree-") + (two ? "p2-" : "p1-") + (isOpen ? "open" : "closed"), 14.9f, y, 95.7f, h, "");
        m += slotLabel(49.6f, y, 57.3f, h, g.name);
        m += hitButton(14.9f, y, 95.7f, h, "side", g.key, 1);
        // Each row moves y on by its own height plus a gap of 1.9. The two-line first group puts
        // the next row at 64.7 + 28.4 + 1.9 = 95.0. This must happen before a closed group is
        // skipped, or the next one would cover it.
        y += h + 1.9f;
        if (!isOpen) continue;
        for (const Slot& s : groupSlots(g)) {
            const bool sTwo = hasTwoLineName(s.name);
            const float sh = sTwo ? 28.4f : 19.8f;
            m += fgImgBox(std::string("tree-") + (sTwo ? "c2-" : "c1-") + (s.key == subSlot ? "on" : "off"), 14.9f, y,
                          95.7f, sh, "");
            m += slotLabel(47.8f, y, 59.2f, sh, s.name);
            m += hitButton(14.9f, y, 95.7f, sh, "sub", s.key, 1);
            y += sh + 1.9f;
        }
    }
    return m;
}

}  // namespace qz
