// The ten stone-seal pages of the equipment tab (open, upgrade, signature,
// element, soul, bind, remove, prefix, enchant and its colour): one frame of
// 34 dp cells - the equipment slot, what the operation requires and the
// material slots - with fixed captions, the button that starts the
// operation and the side lists; what each cell holds depends on the
// operation and on the picked equipment.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qz {

namespace {

using json = nlohmann::json;

// Both warnings lay the same marking over a material slot; GradeLow also adds a short text under
// the cell. WrongMaterial is set on the upgrade and prefix pages, GradeLow on signature, element
// and bind.
enum class Warn { None, WrongMaterial, GradeLow };
// Only Slot cells get a click area and a drop target. Need and Preview share one drawing path,
// which shows the item with a name and, where the row allows it, a label below.
enum class CellKind { Slot, Need, Preview };

// One cell as data: sealOpPage first fills all rows, then turns them into markup in a single loop.
// A cell that is left untouched stays a Need cell with a null item. For a Slot cell, act and id go
// unchanged to the hit button and decide what sort of drop it accepts.
struct SealCell {
    CellKind kind = CellKind::Need;
    json item;
    std::string name;
    std::string label;
    std::string labelColour;
    float opacity = 0.72f;
    std::string act, id;
    bool empty = true;
    Warn warn = Warn::None;
};

struct Kind {
    int type;
    const char* name;
    const char* icon;
};
// The types are the values that materialTypeOf returns, so both must change together. The name and
// icon are shown when the equipment asks for a kind of material rather than one exact template.
constexpr Kind kKinds[] = {{601, "Metal", "4030200010001"},
                           {602, "Madeira", "4030200020001"},
                           {603, "Jade", "4030200030001"},
                           {604, "Pano", "4030200040001"},
                           {605, "Pele de couro", "4030200050001"}};
constexpr const char* kGrades[5] = {"Branco", "Verde", "Azul", "Roxo", "Laranja"};
// Indexed by the number of holes already made: each grade serves two holes. With 5 holes the sixth
// needs grade 2, which kGrades names Azul.
constexpr int kStoneGrade[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};

const char* soulStoneName(int id) {
    switch (id) {
        case 1659: return "Pedra Espiritual Basica";
        case 1660: return "Pedra Espiritual Intermediaria";
        case 1661: return "Pedra Espiritual Avancada";
        default: return "Pedra Espiritual Especial";
    }
}

// Green when the bag holds enough for the operation, red when it does not.
const char* countColour(bool enough) { return enough ? "#1aff1a" : "#ff2020"; }

std::string haveText(std::int64_t count) { return " (tem " + std::to_string(count) + ")"; }

// Builds the few fields a requirement cell is drawn from. It carries neither a template nor an
// instance id, so it must not be used where items are matched.
json needItem(const std::string& name, const std::string& icon, int colour) {
    return json{{"name", name}, {"iconCode", icon}, {"color", colour}};
}

// A null item makes the cell empty, but its name and label are still drawn; that is how a cell
// tells the player to pick equipment first. An empty label draws nothing, and an empty colour
// falls back to the default label colour.
SealCell need(json item, std::string name, std::string label = {}, std::string colour = {}) {
    SealCell c;
    c.item = std::move(item);
    c.empty = c.item.is_null();
    c.name = std::move(name);
    c.label = std::move(label);
    c.labelColour = std::move(colour);
    return c;
}

// A cell the player can fill. A null item gives the empty picture, yet act still makes it
// clickable, so an empty slot can be used to choose something.
SealCell slot(json item, std::string act, std::string id) {
    SealCell c;
    c.kind = CellKind::Slot;
    c.item = std::move(item);
    c.empty = c.item.is_null();
    c.opacity = 1;
    c.act = std::move(act);
    c.id = std::move(id);
    return c;
}

struct Caption {
    float x, y;
    const char* text;
};

}  // namespace

float Forge::helpBoxHeight(const std::string& key) {
    if (key == "upgrade" || key == "prefix") return 68.2f;
    if (key == "enchant") return 83.7f;
    return 70.8f;
}

// Positions are relative to the work area; sealOpPage adds 110 and 65 to them. Row 0 is the
// equipment, row 1 the requirement, row 2 the material slots. Stacked cells are 35 apart: on the
// upgrade page cell 2 of row 1 lies at 153 + 70 = 223. The clamps keep a stray index inside the
// tables.
std::pair<float, float> Forge::sealCellPos(const std::string& key, int row, int cell) {
    const float c = static_cast<float>(cell);
    if (key == "open") return row == 0 ? std::pair{50.0f, 190.0f} : std::pair{279.0f, 190.0f};
    if (key == "upgrade") {
        if (row == 0) return cell == 0 ? std::pair{52.0f, 154.0f} : std::pair{51.0f, 224.0f};
        return {row == 1 ? 167.0f : 279.0f, 153 + 35 * c};
    }
    if (key == "remove") {
        if (row == 0) return {50, 196};
        static constexpr float kY[3] = {156, 196, 235};
        return {279, kY[std::clamp(cell, 0, 2)]};
    }
    if (key == "prefix") {
        if (row == 0) return {52, 190};
        return {row == 1 ? 167.0f : 279.0f, 155 + 35 * c};
    }
    if (key == "enchant") return row == 0 ? std::pair{120.0f, 117.0f} : std::pair{213.0f, 117.0f};
    if (key == "enchantColor") return row == 0 ? std::pair{120.0f, 137.0f} : std::pair{213.0f, 137.0f};
    static constexpr float kX[3] = {52, 167, 279};
    return {kX[std::clamp(row, 0, 2)], 202};
}

// Finds which of the five material kinds an equipment takes. The first required item decides; only
// if it is not in the table do kind 2 or an item type from 200 to 299 give 603. A result of 0
// means the kind is unknown, and typedMaterials then filters nothing.
int Forge::materialTypeOf(const json& item) {
    if (item.is_null()) return 0;
    switch (wholeInt(readNum(item, {"requireItem1"}, 0))) {
        case 7: case 24: return 601;
        case 18: case 21: return 602;
        case 22: case 23: return 603;
        case 25: case 26: return 604;
        case 27: case 28: return 605;
        default: break;
    }
    if (wholeInt(readNum(item, {"kind"}, 0)) == 2) return 603;
    const int type = wholeInt(readNum(item, {"itemType", "type"}, 0));
    return type >= 200 && type <= 299 ? 603 : 0;
}

// Looks only at the worn slot, not at an item picked from the bag. Without a picked slot, or when
// nothing is worn there, the result is 0.
int Forge::pickedMaterialType() const {
    if (auxSlotId <= 0) return 0;
    for (const EquipEntry& e : equippedItems())
        if (e.slotId == auxSlotId) return materialTypeOf(e.item);
    return 0;
}

// Type 0 lets every seal material through, so the list is full until a worn piece with a known
// kind is picked.
json Forge::typedMaterials() const {
    const int type = pickedMaterialType();
    json out = json::array();
    for (const json& m : jsonArrayOrEmpty(sealMaterials()))
        if (type == 0 || wholeInt(readNum(m, {"itemType", "type"}, 0)) == type) out.push_back(m);
    return out;
}

// For a worn piece the hole list in sealData takes precedence over the item's own holeNum. A bag
// item has no entry by slot, so fromBag must be true for it, or the holes of another piece could
// be counted.
int Forge::holeCount(const json& item, int slotId, bool fromBag) const {
    if (!fromBag && slotId > 0 && sealData.is_object() && sealData.contains(std::to_string(slotId)))
        return static_cast<int>(sealHoleGems(slotId).size());
    return wholeInt(readNum(item, {"holeNum"}, 0));
}

// Accepts a null item, which callers pass when the bag has no dust; the fixed name then keeps the
// cell readable.
std::string Forge::dustName(const std::string& key, const json& item) {
    std::string name;
    if (!item.is_null()) {
        name = jsonStr(item, "name");
        if (name.empty()) name = jsonStr(item, "itemName");
    }
    if (name.empty()) name = key == "enchant" ? "Poeira infinita" : "Pó mágico";
    return name;
}

// The same template is used for the requirement cell and for the side list, so both show the same
// dust.
int Forge::dustTemplate(const std::string& key) { return key == "enchant" ? 4841 : 4842; }

// Star and gem have pages of their own. Every other side, even an unknown one, goes to sealOpPage,
// which falls back to the first operation.
std::string Forge::sealTabView() {
    if (side == "star") return starTabView();
    if (side == "gem") return gemSocketView();
    return sealOpPage();
}

// Works in a fixed order: resolve the equipment and its recipe, choose the material candidates,
// fill the cells, then write the markup, the button and the side lists. Drawing also changes
// state: prefixMinColor and prefixNeeds are recomputed here and a drop target is added for each
// active slot.
std::string Forge::sealOpPage() {
    const SealOp* op = findSealOp(side);
    if (!op) op = &sealOps().front();
    const std::string& key = op->key;

    // The picked equipment: a bag item, else (never for remove) the worn slot.
    json equip;
    // A bag pick wins over a worn one. If its instance is no longer in the bag, fromBag stays
    // false and the worn slot is used instead, except on the remove page.
    bool fromBag = false;
    const std::vector<EquipEntry> bag = bagEquipment();
    if (auxInstanceId > 0)
        for (const EquipEntry& e : bag)
            if (e.instanceId == auxInstanceId) {
                equip = e.item;
                fromBag = true;
                break;
            }
    // Zero means that no worn slot takes part. The remove page always gets zero, so only a bag
    // item can enable its button further down.
    const int pickedSlot = fromBag || key == "remove" ? 0 : auxSlotId;
    if (!fromBag && key != "remove")
        for (const EquipEntry& e : equippedItems())
            if (e.slotId == pickedSlot) {
                equip = e.item;
                break;
            }
    const bool has = !equip.is_null();

    const json recipes = jsonArrayOrEmpty(jsonMember(data, "recipes"));
    // Returns a copy of the recipe, or null json when the template has none; the callers test for
    // null before they read it.
    auto recipeFor = [&](std::int64_t templateId) {
        for (const json& r : recipes)
            if (wholeNumber(readNum(r, {"id", "templateId"}, 0)) == templateId) return r;
        return json();
    };
    const json recipe = has ? recipeFor(itemTemplateId(equip)) : json();
    json nextRecipe;
    std::vector<MaterialNeed> upgradeNeeds, returned;
    if (key == "upgrade" && has && !recipe.is_null()) {
        // An upgrade is paid with the materials of the next piece's recipe, not of the current
        // one. Without a next template, or without a recipe for it, nextRecipe stays null and the
        // need list empty.
        const std::int64_t next = wholeNumber(readNum(recipe, {"nextEquTid"}, 0));
        if (next > 0) nextRecipe = recipeFor(next);
        if (!nextRecipe.is_null()) upgradeNeeds = materialNeeds(nextRecipe);
    }
    if (key == "remove" && has && !recipe.is_null()) returned = materialNeeds(recipe);

    // The material candidates and the placed material.
    json candidates = typedMaterials();
    int requiredTemplate = 0;
    // Which requireItem field names the exact material: signature reads requireItem3, element
    // requireItem1 and bind requireItem2. Index 0 means the page has no such field and keeps the
    // candidates filtered by kind.
    const int index = key == "signature" ? 3 : key == "element" ? 1 : key == "bind" ? 2 : 0;
    if (index > 0 && has) {
        const int req = wholeInt(readNum(equip, {("requireItem" + std::to_string(index)).c_str()}, 0));
        // An exact template replaces the filter by kind altogether, and the search then covers
        // materialItems instead of sealMaterials. Nothing in the bag gives an empty list, not a
        // return to the wider one.
        if (req >= 1) {
            requiredTemplate = req;
            candidates = json::array();
            for (const json& m : jsonArrayOrEmpty(materialItems()))
                if (itemTemplateId(m) == req) candidates.push_back(m);
        }
    }
    if (key == "soul") candidates = jsonArrayOrEmpty(bagItemsWithIds({1659, 1660, 1661, 1662}));
    // Must stay after the exact template and soul branches, since the pick is made from the final
    // candidate list.
    const json placed = pickFrom(candidates, true);
    const int equipColour = has ? wholeInt(readNum(equip, {"color"}, 0)) : 0;
    // Prefix materials must be one colour above the equipment: colour 3 asks for at least 4.
    // Equipment outside colours 2 to 4 gives -1, which switches the colour test off.
    prefixMinColor = key == "prefix" && has && equipColour >= 2 && equipColour <= 4 ? equipColour + 1 : -1;
    prefixNeeds.clear();
    if (key == "prefix" && has && !recipe.is_null()) {
        prefixNeeds = materialNeeds(recipe);
        // The page has three requirement cells and three slots, so further needs are cut before
        // the list is used as an index or for the side groups.
        if (prefixNeeds.size() > 3) prefixNeeds.resize(3);
    }
    const json sealMats = jsonArrayOrEmpty(sealMaterials());
    // Finds a placed material again by its instance id. When the id is unset or the stack has left
    // the bag, the null result draws the slot as empty.
    auto sealMaterial = [&](std::int64_t iid) {
        if (iid > 0)
            for (const json& m : sealMats)
                if (itemInstanceId(m) == iid) return m;
        return json();
    };
    // Adds up the stack sizes, not the entries: stacks of 3 and 5 count as 8.
    auto countOf = [&](const json& items) {
        std::int64_t n = 0;
        for (const json& it : items) n += itemStackCount(it);
        return n;
    };

    // The cells, row by row.
    std::vector<std::vector<SealCell>> rows(op->rows.size());
    // At least one cell per row keeps the first cell of a row valid to write. The branches below
    // also write fixed indices, so the operation table must give upgrade, prefix and remove three
    // cells in the rows that loop to 3, and upgrade two in row 0.
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].resize(static_cast<std::size_t>(std::max(1, op->rows[r].cells)));
    rows[0][0] = slot(has ? equip : json(), "sockpick", "");
    if (key == "open") {
        if (!has) {
            rows[1][0] = need(json(), "", "Escolha o equipamento");
        } else {
            const int n = holeCount(equip, pickedSlot, fromBag);
            // Ten holes is the limit and is tested before the grade lookup, whose table ends at
            // nine. The clamp after it also covers a negative count.
            if (n >= 10) {
                rows[1][0] = need(json(), "", "Furos no maximo");
            } else {
                const int grade = kStoneGrade[std::clamp(n, 0, 9)];
                json stones = json::array();
                // A stone without a colour reads as -1 and matches no grade, so it cannot pass for
                // a white one.
                for (const json& s : jsonArrayOrEmpty(bagItemsWithIds({16})))
                    if (wholeInt(readNum(s, {"color"}, -1)) == grade) stones.push_back(s);
                const std::int64_t count = countOf(stones);
                // With no matching stone in the bag the cell still shows which one is needed,
                // built from fixed fields; otherwise the first stack is shown.
                json item = stones.empty() ? json{{"name", "Diamante de metal"}, {"iconCode", "4030200030003"},
                                                  {"color", grade}, {"templateId", 16}}
                                           : stones[0];
                rows[1][0] = need(std::move(item), kGrades[grade],
                                  std::string("Diamante ") + kGrades[grade] + " x1" + haveText(count),
                                  countColour(count >= 1));
            }
        }
    } else if (key == "upgrade") {
        const std::string nextName = nextRecipe.is_null() ? "" : jsonStr(nextRecipe, "name");
        SealCell preview = need(nextRecipe.is_null() ? json() : json{{"name", nextName}, {"iconCode", jsonStr(nextRecipe, "iconCode")}},
                                nextName, nextName.empty() ? "Nivel maximo" : nextName);
        preview.kind = CellKind::Preview;
        rows[0][1] = preview;
        // The requirement and the slot beside it belong together by index. A slot warns only if
        // its row has a need with a real template id and the placed item has another. An upgrade
        // need gets no label, because rows of three cells do not draw one.
        for (std::size_t i = 0; i < 3; ++i) {
            if (i < upgradeNeeds.size())
                rows[1][i] = need(needItem(upgradeNeeds[i].name, upgradeNeeds[i].iconCode, 0), upgradeNeeds[i].name);
            SealCell s = slot(sealMaterial(upgradeMats[i]), "upgslot", std::to_string(i));
            if (!s.empty && i < upgradeNeeds.size() && upgradeNeeds[i].templateId >= 1 &&
                itemTemplateId(s.item) != upgradeNeeds[i].templateId)
                s.warn = Warn::WrongMaterial;
            rows[2][i] = s;
        }
        if (upgradeNeeds.empty())
            rows[1][0].name = !has ? "Selecione equip." : nextRecipe.is_null() ? "Sem nivel seguinte" : "";
    } else if (key == "signature" || key == "element" || key == "bind") {
        // The name of the exact material is looked up in the template table, then taken from a bag
        // stack, and at last written as Item with its number. The table entry is a copy, so
        // filling in the name here does not alter data.
        if (requiredTemplate > 0) {
            json mt = jsonAsObject(jsonMember(jsonObjectAt(data, "materialTemplates"), std::to_string(requiredTemplate)));
            std::int64_t total = 0;
            for (const json& m : jsonArrayOrEmpty(materialItems()))
                if (itemTemplateId(m) == requiredTemplate) {
                    total += itemStackCount(m);
                    if (jsonStr(mt, "name").empty()) {
                        mt["name"] = jsonStr(m, "name");
                        mt["iconCode"] = jsonStr(m, "iconCode");
                    }
                }
            std::string name = jsonStr(mt, "name");
            if (name.empty()) name = "Item " + std::to_string(requiredTemplate);
            rows[1][0] = need(needItem(name, jsonStr(mt, "iconCode"), 0), name, name + " x1" + haveText(total),
                              countColour(total >= 1));
        } else {
            // No exact template is known, so the cell names the kind and the lowest class. With
            // kind 0 the loop finds nothing and the cell stays empty.
            const int t = has ? materialTypeOf(equip) : 0;
            for (const Kind& k : kKinds)
                if (k.type == t)
                    rows[1][0] = need(needItem(k.name, k.icon, 0), k.name,
                                      std::string(k.name) + (key == "element" ? " Cl.5+" : " Cl.4+"));
        }
        SealCell s = slot(placed, "sockmat", "");
        // Classes count from one and colours from zero: class 4 is colour 3, class 5 is colour 4.
        // A material of colour 3 is therefore accepted for signature and bind but marked for
        // element. An unknown colour is -1 and gives no warning.
        const int colour = s.empty ? -1 : wholeInt(readNum(s.item, {"color"}, -1));
        if (!s.empty && colour >= 0 && colour < (key == "element" ? 4 : 3)) s.warn = Warn::GradeLow;
        rows[2][0] = s;
    } else if (key == "soul") {
        int stone = 1661;
        // The level chooses the stone first: up to 60, 80 and 100 give 1659, 1660 and 1661,
        // anything higher 1662, so level 75 needs 1660. Only equipment without a level falls back
        // to its colour.
        const int level = has ? wholeInt(readNum(equip, {"reqLevel", "needLevel"}, 0)) : 0;
        if (has && level >= 1) {
            stone = level <= 60 ? 1659 : level <= 80 ? 1660 : level <= 100 ? 1661 : 1662;
        } else {
            const int c = has ? equipColour : 0;
            stone = c <= 1 && c >= 0 ? 1659 : c == 2 ? 1660 : c == 3 ? 1661 : c == 4 ? 1662 : 1661;
        }
        std::int64_t count = 0;
        for (const json& s : jsonArrayOrEmpty(bagItemsWithIds({1659, 1660, 1661, 1662})))
            if (itemTemplateId(s) == stone) count += itemStackCount(s);
        // The soul mode is also the number of stones: mode 2 shows x2 and turns green from two
        // stones on. The colour follows from the id, so 1659 becomes 1 and 1662 becomes 4.
        if (has)
            rows[1][0] = need(json{{"name", soulStoneName(stone)},
                                   {"iconCode", stone == 1662 ? "4030200170087" : "4030200170086"},
                                   {"templateId", stone},
                                   {"color", stone - 1658}},
                              soulStoneName(stone),
                              std::string(soulStoneName(stone)) + " x" + std::to_string(soulMode) + haveText(count),
                              countColour(count >= soulMode));
        else
            rows[1][0] = need(json(), soulStoneName(stone), "Escolha o equip.");
        rows[2][0] = slot(placed, "sockmat", "");
    } else if (key == "remove") {
        // The materials are drawn in the colour of the dismantled equipment. The bound of 3 is the
        // number of cells in the row.
        for (std::size_t i = 0; i < 3 && i < returned.size(); ++i)
            rows[1][i] = need(needItem(returned[i].name, returned[i].iconCode, equipColour), returned[i].name);
        if (returned.empty()) rows[1][0].name = has ? "Sem receita de forja" : "Coloque o equipamento";
    } else if (key == "prefix") {
        for (std::size_t i = 0; i < 3; ++i) {
            // An unused slot gets a null item and no action, so it is neither clickable nor a drop
            // target. Its being empty also stops the test below from reading prefixNeeds past its
            // end.
            const bool used = i < prefixNeeds.size();
            if (used)
                rows[1][i] = need(needItem(prefixNeeds[i].name, prefixNeeds[i].iconCode, prefixMinColor), prefixNeeds[i].name);
            SealCell s = slot(used ? sealMaterial(prefixMats[i]) : json(), used ? "prefslot" : "", std::to_string(i));
            // The template must match and the colour must reach the minimum: for equipment of
            // colour 3 a material of colour 3 is marked, one of colour 4 is not.
            if (!s.empty && (itemTemplateId(s.item) != prefixNeeds[i].templateId ||
                             wholeInt(readNum(s.item, {"color"}, -1)) < prefixMinColor))
                s.warn = Warn::WrongMaterial;
            rows[2][i] = s;
        }
        if (prefixNeeds.empty()) rows[1][0].name = has ? "Sem receita de forja" : "Selecione equip.";
    } else {  // enchant, enchantColor
        const int dust = dustTemplate(key);
        const json dusts = jsonArrayOrEmpty(bagItemsWithIds({dust}));
        const std::int64_t count = countOf(dusts);
        // The name comes from the first dust stack if there is one, so the label agrees with the
        // item drawn.
        const std::string name = dustName(key, dusts.empty() ? json() : dusts[0]);
        json item = dusts.empty()
                        ? json{{"name", name}, {"iconCode", "4030200150004"}, {"color", 0}, {"templateId", dust}}
                        : dusts[0];
        rows[1][0] = need(std::move(item), name, name + haveText(count), countColour(count >= 1));
    }

    std::string m = workAreaClip();
    m += helpBox("skdb-" + key, key, 126, 66.3f, 350.7f, helpBoxHeight(key));
    // Captions and notes of the page.
    std::vector<Caption> notes, captions;
    if (key == "open") {
        captions = {{177, 217, "Equipamento para perfurar"}, {408, 217, "O diamante correspondente"}};
    } else if (key == "upgrade") {
        notes = {{122, 176, "(vinculado roxo ou superior)"}, {361, 176, "(Classe 4 ou superior)"}};
        captions = {{177, 195, "Equipamento para ser aprimorado"}, {303, 199, "Requerido"},
                    {410, 199, "Colocar materiais"}, {177, 260, "Aprimorar equipamento"}};
    } else if (key == "remove") {
        captions = {{177, 224, "Equipamento para ser desmontado"}, {403, 195, "Materiais desmontados"}};
    } else if (key == "prefix") {
        notes = {{122, 178, "(vinculado roxo ou superior)"}, {361, 178, "(Requer classificação 5 ou superior)"}};
        captions = {{177, 229, "Equipamento para ser aprimorado"}, {296, 199, "Requerido"},
                    {410, 199, "Colocar materiais"}};
    } else if (key == "enchant") {
        captions = {{247, 160, "Equipamento para encantar"}, {340, 160, "Poeira infinita"}};
    } else if (key == "enchantColor") {
        captions = {{247, 180, "para ser modificado"}, {340, 180, "Poeira mágica"}};
    } else {
        if (key == "signature")
            notes = {{122, 203, "(vinculado roxo ou superior)"}, {361, 203, "(Classe 4 ou superior)"}};
        else if (key == "soul")
            notes = {{120, 203, "(Requer equipamentos vinculados roxos excelentes)"},
                     {365, 203, "(Pedra de Alma correspondente)"}};
        else
            notes = {{120, 203, "(Requer um equipamento vinculado)"}, {365, 203, "(Requer classificação 5 ou superior)"}};
        captions = {{177, 233, "Equipamento para ser modificado"}, {299, 238, "Requerido"},
                    {414, 238, "Colocar materiais"}};
    }
    for (const Caption& n : notes) m += infoText(n.x, n.y, 125, n.text, "left");
    for (const Caption& c : captions) m += centerLabel(c.x, c.y, 100, c.text, "#ffe9a6");

    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const SealCell& c = rows[r][i];
            const auto [cx, cy] = sealCellPos(key, static_cast<int>(r), static_cast<int>(i));
            // These final coordinates serve the picture, the click area and the drop target alike.
            // Row 0 of the open page, at 50 and 190, ends up at 160 and 255.
            const float x = cx + 110, y = cy + 65;
            if (c.kind == CellKind::Slot) {
                m += c.empty ? fgImgBox("sk-pick-empty", x, y, 34, 34, "") : slotCell("sk-pick-base", c.item, x, y, 1, "");
                if (c.warn != Warn::None) m += "<div class=\"warn\" style=\"" + boxStyle(x, y, 34, 34, 1) + "\"></div>";
                if (c.warn == Warn::GradeLow)
                    m += textDiv(x - 25, y + 35, 84, 7, 5.58f, "#ff9940", "< Classe 4", "center", false, 1, false, "");
                // Added after the picture and the warning, so that the click area lies on top of
                // both.
                m += hitButton(x, y, 34, 34, c.act, c.id, 1);
                // The action decides what may be dropped. Numbered slots pass their action and
                // index on, for example upgslot:1, while the single material slot has an empty
                // target id. A slot without an action registers nothing.
                if (c.act == "sockpick")
                    dropTargets.push_back({"eq", "", x, y, 34, 34});
                else if (c.act == "upgslot" || c.act == "prefslot")
                    dropTargets.push_back({"mat", c.act + ":" + c.id, x, y, 34, 34});
                else if (c.act == "sockmat")
                    dropTargets.push_back({"mat", "", x, y, 34, 34});
                continue;
            }
            m += slotCell("sk-req-base", c.item, x, y, 0.72f, c.name);
            // The label starts 36 below the top of the cell. In a row of three the next cell
            // begins at 35, so a label there would cover it.
            if (!c.label.empty() && rows[r].size() <= 2) {
                // Wrapped as drawn: bold, and raised to the panel's smallest size.
                const float w = key == "soul" ? 70.0f : 104.0f;
                // The box is centred on the middle of the 34 dp cell. wrapText measures plain
                // letters, so the width is divided by the bold factor to make the lines break
                // where the bold text needs it.
                m += textLines(x + 17 - w / 2, y + 36, w, 10, 12, c.labelColour.empty() ? "#e6fffb" : c.labelColour,
                               wrapText(c.label, w / kBoldWidth, std::max(7.44f, kMinFontDp)), "center", true,
                               " font-effect: outline(0.7dp #000000);");
            }
        }

    if (op->showsCost) {
        const bool up = key == "upgrade";
        // Two lines when one does not hold it as drawn (bold, raised to the
        // smallest size): the second in the room above the buttons, clear
        // of the cells over the first.
        const float drawn = std::max(8.06f, kMinFontDp);
        const std::vector<std::string> lines = wrapText("você precisa de moedas: --", 120 / kBoldWidth, drawn);
        m += textLines(up ? 235.0f : 212.0f, up ? 323.0f : 327.0f, 120, 10, 13, "#ffe79c", lines, "left", true,
                       textShadow(1));
    }
    if (key == "enchant")
        m += textLines(170, 247, 250, 10, 14, "#ffff00",
                       {"Condições para encantar o equipamento:", "1.Equipamento Fixo", "2.Equipamento de nível >=50",
                        "3.Qualidade Excelente Laranja"},
                       "left", true, textShadow(1));
    if (key == "upgrade" && upgradePreview.is_object()) {
        static constexpr const char* kPillColour[6] = {"#1aff1a", "#1f6bff", "#c03bff", "#ff6a00", "#ff2020", "#f4f7ff"};
        static constexpr const char* kPillName[6] = {"Verde", "Azul", "Roxo", "Laranja", "Vermelho", "Divino"};
        const double legendary = jsonNumOr(upgradePreview, "legendaryChance", 0);
        struct Pill {
            std::string text;
            int quality;
            float w;
        };
        std::vector<Pill> pills;
        float total = 0;
        for (int i = 1; i <= 6; ++i) {
            const double p = jsonNumOr(upgradePreview, "makePer" + std::to_string(i), 0);
            // Written as a negation so that a value that is not a number is skipped too, along
            // with chances under 0.1.
            if (!(p >= 0.1)) continue;
            char pct[48];
            std::snprintf(pct, sizeof pct, ": %.1f%%", p);
            // The legendary mark goes to the quality whose chance equals legendaryChance exactly;
            // a legendary chance of 0 marks none.
            std::string text = std::string(kPillName[i - 1]) + (legendary > 0 && legendary == p ? " Lendario" : "") + pct;
            const float w = textWidth(text, 6.82f) + 7;
            total += w;
            pills.push_back({std::move(text), i, w});
        }
        // Centres the row of pills on 295 with gaps of 3. Widths of 40 and 50 make 93 in total and
        // start at 248.5. The empty test matters because size is unsigned and 0 - 1 would wrap to
        // a huge number.
        float x = 295 - (total + 3 * static_cast<float>(pills.empty() ? 0 : pills.size() - 1)) / 2;
        for (const Pill& p : pills) {
            m += "<div class=\"pill\" style=\"" + boxStyle(x, 335, p.w, 11, 1) + "\"></div>";
            m += textDiv(x, 335, p.w, 11, 6.82f, kPillColour[p.quality - 1], p.text, "center", true, 1, false, "");
            x += p.w + 3;
        }
    }
    if (key == "soul")
        for (int mode = 1; mode <= 2; ++mode) {
            const float y = mode == 1 ? 307.0f : 327.0f;
            // The two rows act as radio buttons: the chosen one has its dot filled, and a click
            // sends the mode number that the stone count above is based on.
            const bool on = mode == soulMode;
            m += "<div class=\"qb\" style=\"" + boxStyle(134, y + 1.5f, 7, 7, 1) + " border-color:#e3c46a; border-radius:3.5dp;" +
                 (on ? " background-color:#ffe28a;" : "") + "\"></div>";
            m += textDiv(144, y, 110, 10, 8.06f, on ? "#ffe28a" : "#cfe0f0",
                         mode == 1 ? "Modificação Completa" : "Modificação Parcial", "left", true, 1, false,
                         textShadow(1).c_str());
            m += hitButton(132, y - 1, 110, 12, "soulmode", std::to_string(mode), 1);
        }
    // Closes the work area; the button and the side lists are appended outside it.
    m += "</div></div>";

    // The button, by the operation's word.
    std::string word = "modif";
    // The word selects the button picture and goes by the operation's title, not its key. Renaming
    // a title in the operation table without a change here falls back to the modif picture and its
    // width.
    float width = 40.9f;
    if (op->title == "Abrir") word = "abrir";
    else if (op->title == "Aprimorar") word = "aprimorar", width = 45.6f;
    else if (op->title == "Desmontar") word = "desmontar", width = 48.5f;
    else if (op->title == "Encantamento") word = "encantar", width = 41.5f;
    // The button is drawn off while neither a bag item nor a worn slot is picked; materials play
    // no part in it. The open page is exempt.
    const bool off = pickedSlot == 0 && !fromBag && key != "open";
    const float bx = 294 - width / 2;
    m += fgImgBox("btn-" + word + (off ? "-off" : "-on"), bx, 351, width, 26, "");
    if (key == "upgrade") {
        m += hitButton(bx, 351, width, 26, "sockgo", "", 1);
        m += fgImgBox("btn-previa-on", bx + width + 8, 351, 40.9f, 26, "");
        m += hitButton(bx + width + 8, 351, 40.9f, 26, "upgpreview", "", 1);
    } else {
        m += hitButton(bx, 351, width, 26, off ? "" : "sockgo", "", 1);
    }

    // The side lists.
    std::vector<EquipEntry> entries;
    // Only bag pieces of kind 1 to 4 are offered.
    for (const EquipEntry& e : bag) {
        const int kind = wholeInt(readNum(e.item, {"kind"}, 0));
        if (kind >= 1 && kind <= 4) entries.push_back(e);
    }
    // The upgrade page lists all seal materials, while signature, element, bind and prefix use the
    // candidates narrowed above. Remove takes no material and leaves the array empty.
    json materials = json::array();
    if (key == "open")
        materials = jsonArrayOrEmpty(bagItemsWithIds({16}));
    else if (key == "enchant" || key == "enchantColor")
        materials = jsonArrayOrEmpty(bagItemsWithIds({dustTemplate(key)}));
    else if (key == "upgrade")
        materials = sealMats;
    else if (key == "soul")
        materials = jsonArrayOrEmpty(bagItemsWithIds({1659, 1660, 1661, 1662}));
    else if (key != "remove")
        materials = candidates;
    // One group for each prefix need, holding the stacks of that template that reach the minimum
    // colour. A minimum of -1 accepts every colour.
    std::vector<std::pair<std::string, json>> extra;
    if (key == "prefix")
        for (const MaterialNeed& n : prefixNeeds) {
            json list = json::array();
            for (const json& s : sealMats)
                if (wholeNumber(readNum(s, {"templateId", "itemId"}, 0)) == n.templateId &&
                    (prefixMinColor < 0 || wholeInt(readNum(s, {"color"}, -1)) >= prefixMinColor))
                    list.push_back(s);
            extra.emplace_back(n.name, std::move(list));
        }
    m += auxListView(entries, materials, extra);
    return m;
}

}  // namespace qz
