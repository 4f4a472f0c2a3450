// The fixed tables of the Forge: the craftable equipment slots in their
// groups and the operation lists of the operation tabs, and the checks that
// keep the chosen group, slot and operation valid.
#include "panels/forge/Forge.h"

namespace qz {

const std::vector<Forge::SlotGroup>& Forge::slotGroups() {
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
    static const std::vector<Operation> none;
    switch (forTab) {
        case 1: return equipment;
        case 4: return celestial;
        case 5: return pet;
        default: return none;
    }
}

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

const Forge::Slot* Forge::checkCraftSelection() {
    bool isGroup = false;
    for (const SlotGroup& g : slotGroups()) isGroup = isGroup || g.key == side;
    if (!isGroup) side.clear();  // every group closed
    const Slot* slot = findSlot(subSlot);
    if (!slot) subSlot.clear();
    return slot;
}

}  // namespace qz
