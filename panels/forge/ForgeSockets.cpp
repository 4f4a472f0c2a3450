// The clicks of the equipment operations tab: the picks of the equipment,
// material, hole and gem of an operation, the steppers, the two pick lists
// and the calls that go out straight from a click (gems, seal refining, the
// upgrade preview and star fortification). The worn equipment and the seal
// data readers the pages share live here too.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <limits>
#include <set>

namespace qz {

namespace {

using json = nlohmann::json;

// An id of the markup as a number: a text that is no number reads as 0, and
// one beyond the range is held to it (a click id comes from markup built out
// of service data, so it may be anything).
std::int64_t idWide(const std::string& id) {
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(v);
}

int idInt(const std::string& id) {
    // Narrows by clamping, not by a bare cast, which could turn a large id into an unrelated
    // number: "3000000000" becomes 2147483647 here.
    const std::int64_t v = idWide(id);
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Adds a signed step from the markup to a value and holds the result in low..high. The sum is made
// in 64 bits because the step may be as large as an int can be, and adding that in int could
// overflow. With value 5, step "+1" and bounds 2 and 5 the result stays 5.
int stepClamped(int value, const std::string& step, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + idInt(step), low, high));
}

// Takes "name", then "itemName", then the caller's fallback, so a row of a pick list is not left
// blank when the item data has neither field.
std::string itemLabel(const json& item, const std::string& fallback) {
    std::string name = jsonStr(item, "name");
    if (name.empty()) name = jsonStr(item, "itemName");
    return name.empty() ? fallback : name;
}

bool isBound(const json& item) { return Forge::readNum(item, {"binded"}, 0) != 0; }

// The operations for which a click on a bag item is accepted as it is. "open" is left out on
// purpose: sockAction handles it apart, since it also demands that the item is bound.
const std::set<std::string>& bagPickSides() {
    static const std::set<std::string> kSides = {"signature", "upgrade", "element", "soul", "bind", "prefix",
                                                 "enchant", "enchantColor", "remove", "gem"};
    return kSides;
}

}  // namespace

// Builds the list of worn items from the player's equipment data, sorted by slot. Missing or
// misshapen data gives an empty list, so callers need no checks of their own.
std::vector<Forge::EquipEntry> Forge::equippedItems() const {
    std::vector<EquipEntry> out;
    // Static, so that the reference below has something lasting to refer to when there is no game.
    // An empty object has no "slots" and ends in the early return.
    static const json kNoEquipment = json::object();
    const json& equipment = game ? playerEquipment(*game) : kNoEquipment;
    if (!equipment.is_object() || !equipment.contains("slots") || !equipment["slots"].is_array()) return out;
    for (const json& item : equipment["slots"]) {
        int slot = 0;
        // The slot number may stand under any of four names. The first one above zero wins:
        // "position" 0 with "pos" 7 gives slot 7.
        for (const char* key : {"position", "pos", "acceptPos", "slotPosition"}) {
            const int v = wholeInt(readNum(item, {key}, 0));
            if (v > 0) {
                slot = v;
                break;
            }
        }
        // Only slots 1 to 12 count as worn. An item without a usable number still has slot 0 here
        // and is dropped, as is one whose first positive number is above 12; the other names are
        // not tried again for it.
        if (slot < 1 || slot > 12) continue;
        out.push_back({item, itemInstanceId(item), slot, "equipped", ""});
    }
    // The stable sort keeps items that compare equal in the order of the data, so the list does
    // not reshuffle between two calls on the same data.
    std::stable_sort(out.begin(), out.end(), slotOrder);
    return out;
}

// Reads the seal of one equipment slot out of sealData, which is keyed by the slot number as text
// and filled by sockRpc. Before any data has come, or for an unknown slot, the result has no
// values and level 1.
Forge::SealSlot Forge::sealSlotInfo(int slotId) const {
    SealSlot info;
    const json entry = sealData.is_object() ? jsonAsObject(jsonMember(sealData, std::to_string(slotId))) : json::object();
    const json values = jsonAsObject(jsonMember(entry, "data"));
    // The holes are the fields s1 to s10 and the first missing or null one ends the list. A zero
    // is a value like any other and is kept: s1 = 0, s2 = 55 and s4 = 9 give the two values 0 and
    // 55, since s3 is missing.
    for (int n = 1; n <= 10; ++n) {
        auto it = values.find("s" + std::to_string(n));
        if (it == values.end() || it->is_null()) break;
        info.values.push_back(wholeInt(readNum(values, {("s" + std::to_string(n)).c_str()}, 0)));
    }
    // A level below 1 is raised to 1, so the level 5 test for refining in sockAction works on a
    // plain positive number.
    info.level = std::max(1, wholeInt(readNum(entry, {"lvl"}, 1)));
    return info;
}

// The items that can take stars: worn ones first, then those of the bag. An instance id found in
// both is listed once, from the worn side, and items without a positive id are left out because
// fortify names its item by that id alone.
std::vector<Forge::EquipEntry> Forge::starCandidates() const {
    std::vector<EquipEntry> out;
    std::set<std::int64_t> seen;
    auto take = [&](const json& item, std::int64_t iid) {
        if (iid > 0 && seen.insert(iid).second) out.push_back({item, iid, 0, "star", ""});
    };
    for (const EquipEntry& e : equippedItems()) take(e.item, itemInstanceId(e.item));
    for (const EquipEntry& e : bagEquipment()) take(e.item, e.instanceId);
    return out;
}

// Counts the star stones over all stacks of the bag. A stack whose count reads below 1 still
// counts as one stone. The sum is kept in 64 bits and cut to the int range at the end, so that
// many large stacks cannot wrap to a negative count.
int Forge::starStoneCount() const {
    std::int64_t total = 0;
    for (const json& item : jsonArrayOrEmpty(bagItemsWithIds({5}))) total += std::max(1, itemStackCount(item));
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

// Offers the equipment for the current operation. Dismantling lists only the bag, opening a hole
// lists worn items and the bound ones of the bag, and every other case, "sealpick" included, lists
// only worn items.
void Forge::equipmentPickList(const std::string& act) {
    const bool removeList = act == "sockpick" && side == "remove";
    const bool openList = act == "sockpick" && side == "open";
    std::vector<std::pair<std::string, std::string>> options;
    // Runs parallel to options: the key at index i tells what the row at index i stands for.
    // Whoever adds a row must add its key too, or the picks shift to the wrong item.
    std::vector<std::string> keys;
    auto addBag = [&](const EquipEntry& e, const char* detail) {
        options.emplace_back(itemLabel(e.item, "Item " + std::to_string(e.instanceId)), detail);
        keys.push_back("bag:" + std::to_string(e.instanceId));
    };
    if (removeList) {
        for (const EquipEntry& e : bagEquipment()) addBag(e, "Bolsa");
    } else {
        for (const EquipEntry& e : equippedItems()) {
            const std::string slot = std::to_string(e.slotId);
            options.emplace_back(itemLabel(e.item, "Posicao " + slot), "Equipado (pos " + slot + ")");
            keys.push_back("eq:" + slot);
        }
        if (openList)
            for (const EquipEntry& e : bagEquipment())
                if (isBound(e.item)) addBag(e, "Bolsa (Fixado)");
    }
    if (options.empty()) {
        say(removeList ? "Nenhum equipamento na bolsa para desmontar."
            : openList ? "Nenhum equipamento equipado nem item Fixado na bolsa."
                       : "Equipe um item para usar esta funcao.");
        return;
    }
    const char* text = removeList ? "Selecione o equipamento da bolsa para desmontar:"
                       : openList ? "Selecione o equipamento (equipado ou Fixado da bolsa):"
                                  : "Selecione o equipamento equipado:";
    // The callback holds its own copy of the keys, because the local list is gone by the time the
    // player chooses. Each key carries an id and not a place in the bag, so "bag:812" still means
    // instance 812 if the bag has changed meanwhile.
    pickList("Escolher equipamento", text, options, [this, keys](int i) {
        // An index outside the list leaves the earlier choice as it was.
        if (i < 0 || i >= static_cast<int>(keys.size())) return;
        const std::string& key = keys[static_cast<std::size_t>(i)];
        if (key.size() >= 4 && key.compare(0, 4, "bag:") == 0) {
            // Exactly one of auxInstanceId and auxSlotId is set by a pick and the other is zeroed.
            // The calls depend on this: a stale slot beside a new instance id would name two items
            // at once. "bag:812" gives instance 812 and slot 0, "eq:7" gives slot 7 and instance
            // 0.
            auxInstanceId = idWide(key.substr(4));
            auxSlotId = 0;
        } else {
            auxSlotId = idInt(key.substr(3));
            auxInstanceId = 0;
        }
        dirty = true;
    });
}

void Forge::materialPickList() {
    const json mats = sealMaterials();
    if (!mats.is_array() || mats.empty()) {
        say("Nenhum material disponivel na bolsa (itemType 601-605).");
        return;
    }
    std::vector<std::pair<std::string, std::string>> options;
    // The instance ids in row order, copied into the callback in the same way as the keys of the
    // equipment list.
    std::vector<std::int64_t> ids;
    for (const json& m : mats) {
        options.emplace_back(itemLabel(m, "Material"), "x" + std::to_string(itemStackCount(m)));
        ids.push_back(itemInstanceId(m));
    }
    pickList("Escolher material", "Selecione o material para colocar no slot:", options, [this, ids](int i) {
        if (i < 0 || i >= static_cast<int>(ids.size())) return;
        pickedItem = ids[static_cast<std::size_t>(i)];
        dirty = true;
    });
}

// Sends one star attempt, or an automatic run up to a target when act is "fortifyauto". Item and
// stone count are checked first, and a failed check says why and sends nothing.
void Forge::fortify(const std::string& act) {
    // The remembered pick is looked up again in the current candidates, since the item may have
    // left the bag after it was clicked. If it is not found, item stays 0 and the player is asked
    // to choose.
    std::int64_t item = 0;
    for (const EquipEntry& e : starCandidates())
        if (e.instanceId == auxStarItem) item = auxStarItem;
    if (item <= 0) {
        say("Escolha um equipamento na bolsa (direita) para adicionar estrela.");
        return;
    }
    // The number of stones to spend is held to 2..5, the same range as the stepper. With starQty 3
    // and two stones in the bag, the check below stops and the message asks for 3.
    const int need = std::clamp(starQty, 2, 5);
    const bool automatic = act == "fortifyauto";
    if (starStoneCount() < need) {
        say(std::string(automatic ? "Voce precisa de pelo menos " : "Voce precisa de ") + std::to_string(need) +
            " Pedras de Estrela.");
        return;
    }
    // The manual call has three arguments. The automatic one gets the target star as a fourth,
    // held between 1 and the item's maximum.
    json args = json::array({nullptr, item, need});
    // The page offers targets up to the item's own maximum (12 at least).
    if (automatic) args.push_back(std::clamp(starTarget, 1, starTargetMax()));
    sendRpc("forgeFortify", std::move(args));
    // sockRpc reads this when the reply comes, to word the result for a single try or for an
    // automatic run. Both use the same method name, so the reply alone would not tell them apart.
    lastOpKey = act;
}

// The table of seal operations, built once and handed out by reference. Operations are told apart
// by key, because five of them share the title "Modif.". The third field is the verb: sockGo acts
// directly on "bore" and "resolve", and goes by the key where it is empty.
const std::vector<Forge::SealOp>& Forge::sealOps() {
    static const std::vector<SealOp> kOps = {
        {"open", "Abrir", "bore", false, {{"Equipamento", "", 1}, {"Diamante de metal", "", 1}}},
        {"upgrade", "Aprimorar", "", true,
         {{"Equipamento", "(vinculado roxo ou superior)", 2}, {"Requerido", "", 3},
          {"Colocar material", "(Classe 4 ou superior)", 3}}},
        {"signature", "Modif.", "", false,
         {{"Equipamento", "(vinculado roxo ou superior)", 1}, {"Requerido", "", 1},
          {"Colocar material", "(Classe 4 ou superior)", 1}}},
        {"element", "Modif.", "", false,
         {{"Equipamento", "(Requer um equipamento vinculado)", 1}, {"Requerido", "", 1},
          {"Colocar material", "(Requer classificacao 5 ou superior)", 1}}},
        {"soul", "Modif.", "", false,
         {{"Equipamento", "(vinculado roxo ou superior)", 1}, {"Requerido", "", 1}, {"Colocar pedra de alma", "", 1}}},
        {"bind", "Modif.", "", false,
         {{"Equipamento", "(Requer um equipamento vinculado)", 1}, {"Requerido", "", 1},
          {"Colocar material", "(Requer classificacao 5 ou superior)", 1}}},
        {"remove", "Desmontar", "resolve", false, {{"Equipamento", "(da bolsa)", 1}, {"Materiais devolvidos", "", 3}}},
        {"prefix", "Modif.", "", true,
         {{"Equipamento", "(azul, roxo ou laranja)", 1}, {"Requerido", "", 3},
          {"Colocar material", "(uma cor acima do equip ou mais)", 3}}},
        {"enchant", "Encantamento", "", false,
         {{"Equipamento para encantar", "(Fixo, nível 50+, Laranja Excelente)", 1}, {"Poeira infinita", "", 1}}},
        {"enchantColor", "Modificar", "", false, {{"Equipamento encantado", "", 1}, {"Poeira mágica", "", 1}}},
    };
    return kOps;
}

// The pointer refers into the static table, so it stays valid for the whole run and the caller
// must not free it. It is null for a key that is not in the table, such as "gem".
const Forge::SealOp* Forge::findSealOp(const std::string& key) {
    for (const SealOp& op : sealOps())
        if (op.key == key) return &op;
    return nullptr;
}

// Narrower than the table: "open" and "remove" are listed in sealOps but give false here.
bool Forge::isSealOp(const std::string& key) {
    static const std::set<std::string> kSeal = {"upgrade", "signature", "element", "soul",
                                                "bind",    "prefix",    "enchant", "enchantColor"};
    return kSeal.count(key) > 0;
}

// Elements are numbered from 1: 1 gives "Luz" and 6 gives "Fogo". Any other number gives null,
// which must be tested before it goes into a std::string.
const char* Forge::elementName(int element) {
    static const char* const kNames[6] = {"Luz", "Escuridao", "Vento", "Terra", "Agua", "Fogo"};
    return element >= 1 && element <= 6 ? kNames[element - 1] : nullptr;
}

// Runs the operation of the current side. The two verbs are handled first, the rest by key. Each
// branch checks its own picks and tells the player what is missing instead of sending. The order
// of the arguments differs from method to method, so it must not be copied from one branch to
// another.
void Forge::sockGo() {
    const SealOp* op = findSealOp(side);
    const bool noEquipment = auxSlotId < 1 && auxInstanceId < 1;
    // An item of the bag is named by its instance id and then goes out with slot 0; a worn one
    // goes by its slot. Bag item 812 gives slot 0 and instance 812, worn slot 7 gives slot 7 and
    // instance 0.
    const std::int64_t slotArg = auxInstanceId > 0 ? 0 : auxSlotId;
    if (op && op->verb == "resolve") {
        // Only an item of the bag can be dismantled, so a worn slot does not count as a choice
        // here.
        if (auxInstanceId <= 0) {
            say("Coloque um equipamento da bolsa para desmontar (clique ou arraste).");
            return;
        }
        // Copied so that the callback below works on this id even if auxInstanceId changes while
        // the question is open.
        const std::int64_t iid = auxInstanceId;
        std::string name = "este equipamento";
        for (const EquipEntry& e : bagEquipment())
            if (e.instanceId == iid) {
                name = itemLabel(e.item, name);
                break;
            }
        // The question keeps the item it was asked for, whatever is picked later.
        confirmBox("Desmontar Equipamento",
                   "Desmontar " + name +
                       "?\nEle sera DESTRUIDO e voce recebe metade dos materiais da receita.\nGemas engastadas nele "
                       "serao perdidas.",
                   "Desmontar",
                   [this, iid](bool yes) {
                       if (!yes) return;
                       // Noted only after a yes: the reply handler compares it with the current
                       // pick to see whether that item is the one that was destroyed.
                       sealReqInstance = iid;
                       sendRpc("equResolve", json::array({nullptr, iid}));
                   });
        return;
    }
    if (op && op->verb == "bore") {
        if (noEquipment)
            say("Selecione um equipamento (equipado ou Fixado na bolsa).");
        else
            sendRpc("equipPunchHole", json::array({nullptr, auxSlotId, auxInstanceId}));
        return;
    }
    const std::string key = op ? op->key : side;
    // Notes which item a roll is made for. The commit that may follow uses these two fields and
    // not the current picks, so choosing other equipment while the question is open does not move
    // the result to it.
    auto request = [&] {
        sealReqSlot = static_cast<int>(slotArg);
        sealReqInstance = auxInstanceId;
    };
    if (key == "upgrade") {
        // A material id below 1 is an empty place, and all three must be filled. In this call the
        // instance id comes last, after the materials.
        if (noEquipment)
            say("Selecione um equipamento (na bolsa ou equipado).");
        else if (std::any_of(upgradeMats.begin(), upgradeMats.end(), [](std::int64_t m) { return m < 1; }))
            say("Coloque os 3 materiais nos slots de material.");
        else
            sendRpc("equipUpgrade", json::array({nullptr, auxSlotId, upgradeMats[0], upgradeMats[1], upgradeMats[2],
                                                 auxInstanceId}));
    } else if (key == "signature") {
        if (noEquipment)
            say("Selecione um equipamento (equipado ou na bolsa).");
        else if (pickedItem == 0)
            say("Selecione um material na bolsa auxiliar.");
        else
            sendRpc("stoneSealModifySignature", json::array({nullptr, slotArg, pickedItem, auxInstanceId}));
    } else if (key == "element") {
        if (noEquipment) {
            say("Selecione um equipamento (equipado ou na bolsa).");
        } else if (pickedItem == 0) {
            say("Selecione um material Laranja (Classe 5+) na bolsa auxiliar.");
        } else {
            // Finds the item only to show its present element in the later question. The bag is
            // searched first if an instance id is set, then the worn items. A bag item that is not
            // found has slot 0, which no worn item has, so item stays null and the text stays
            // "Nenhum".
            json item;
            if (auxInstanceId > 0)
                for (const EquipEntry& e : bagEquipment())
                    if (e.instanceId == auxInstanceId) {
                        item = e.item;
                        break;
                    }
            if (item.is_null())
                for (const EquipEntry& e : equippedItems())
                    if (e.slotId == auxSlotId) {
                        item = e.item;
                        break;
                    }
            sealPrevText = "Nenhum";
            if (!item.is_null()) {
                // The name given by the data wins over the one worked out from the element number.
                // With neither, "Nenhum" stays.
                const std::string named = jsonStr(item, "elementName");
                const char* byNumber = elementName(wholeInt(readNum(item, {"element", "elementId"}, 0)));
                if (!named.empty())
                    sealPrevText = named;
                else if (byNumber)
                    sealPrevText = byNumber;
            }
            request();
            // Here the material stands before the instance id; the bind call below has them the
            // other way round.
            sendRpc("stoneSealModifyElement", json::array({nullptr, sealReqSlot, pickedItem, sealReqInstance}));
        }
    } else if (key == "soul") {
        if (noEquipment) {
            say("Selecione um equipamento vinculado roxo ou superior.");
        } else if (pickedItem == 0) {
            say("Selecione uma Pedra de Alma na bolsa auxiliar.");
        } else {
            // Only a placeholder: the reply to the roll replaces it when it names the current
            // soul.
            sealPrevText = "Nenhuma";
            request();
            sendRpc("stoneSealModifySoul", json::array({nullptr, sealReqSlot, sealReqInstance, soulMode}));
        }
    } else if (key == "bind") {
        if (noEquipment) {
            say("Selecione um equipamento vinculado (roxo ou superior).");
        } else if (pickedItem == 0) {
            say("Selecione o material requerido (Classe 5 ou superior) na bolsa auxiliar.");
        } else {
            request();
            sendRpc("stoneSealModifyBind", json::array({nullptr, sealReqSlot, sealReqInstance, pickedItem}));
        }
    } else if (key == "prefix") {
        request();
        if (noEquipment) {
            say("Selecione um equipamento (roxo ou superior).");
            return;
        }
        if (prefixNeeds.empty()) {
            say("Este equipamento nao tem receita de forja.");
            return;
        }
        json mats = json::array();
        // Only as many places are checked as the recipe has needs. With two needs and the picks
        // 31, 32 and 0, the empty third place does not matter and the array sent is [31, 32].
        for (std::size_t i = 0; i < prefixNeeds.size() && i < prefixMats.size(); ++i) {
            if (prefixMats[i] <= 0) {
                say("Coloque todos os materiais da receita nos slots.");
                return;
            }
            mats.push_back(prefixMats[i]);
        }
        sendRpc("stoneSealModifyPrefix", json::array({nullptr, sealReqSlot, std::move(mats), sealReqInstance}));
    } else if (key == "enchantColor") {
        request();
        if (noEquipment) {
            say("Selecione um equipamento Encantado (equipado ou Fixado na bolsa).");
            return;
        }
        std::vector<std::pair<std::string, std::string>> options;
        // The rows follow the element numbers from 1 to 6, so elementName cannot give null here
        // and row i stands for element i + 1: row 2 is element 3, "Vento".
        for (int e = 1; e <= 6; ++e) options.emplace_back(elementName(e), "");
        pickList("Modificar Elemento Encantado", "Escolha o novo elemento (consome 1 Poeira Magica + prata):", options,
                 [this](int i) {
                     if (i < 0 || i >= 6) return;
                     // Kept for the reply, which shows this number if the service sends neither a
                     // message nor an element name.
                     sealReqValue = i + 1;
                     sendRpc("equipRestrain", json::array({nullptr, sealReqSlot, i + 1, sealReqInstance}));
                 },
                 "Aplicar");
    } else if (key == "enchant") {
        request();
        if (noEquipment)
            say("Selecione um equipamento Laranja Excelente (equipado ou Fixado na bolsa).");
        else
            sendRpc("equipSublime", json::array({nullptr, sealReqSlot, 0, false, sealReqInstance}));
    } else {
        // Reached by a side that has no branch above. If it is not in the table either, op is null
        // and the bare key stands in for the title.
        say("A operacao \"" + (op ? op->title : key) +
            "\" de engastes ainda nao esta disponivel neste servidor (suporte pendente).");
    }
}

// Handles one click of the tab and returns whether the act is known here; false leaves it to the
// caller. Branches that only change a choice run on to the end, where the page is marked for
// redrawing. Those that send, open a list or refuse return early.
bool Forge::sockAction(const std::string& act, const std::string& id) {
    // The slot and instance arguments of a method that takes the picked item.
    const std::int64_t slotArg = auxInstanceId > 0 ? 0 : auxSlotId;
    const bool noEquipment = auxSlotId < 1 && auxInstanceId < 1;
    if (act == "soulmode") {
        // There are two modes, and whatever is not 2 counts as 1.
        soulMode = idInt(id) == 2 ? 2 : 1;
    } else if (act == "auxeq") {
        if (side == "remove") {
            say("Desequipe o item para desmontar (so equipamento da bolsa).");
            return true;
        }
        const int slot = idInt(id);
        // An id that is zero, negative or no number is swallowed without a message and the old
        // choice stays.
        if (slot <= 0) return true;
        auxSlotId = slot;
        auxInstanceId = 0;
    } else if (act == "auxbag") {
        const std::int64_t iid = idWide(id);
        // Opening a hole takes an item only if it is still found in the bag and is bound. An id
        // that is no longer there leaves bound false and gets the same message.
        if (side == "open" && iid > 0) {
            bool bound = false;
            for (const EquipEntry& e : bagEquipment())
                if (e.instanceId == iid) {
                    bound = isBound(e.item);
                    break;
                }
            if (!bound) {
                say("Este item precisa estar Fixado para abrir engaste.");
                return true;
            }
        } else if (!(bagPickSides().count(side) && iid > 0)) {
            say("Equipe o item primeiro para realizar o engaste.");
            return true;
        }
        auxInstanceId = iid;
        auxSlotId = 0;
    } else if (act == "auxstar") {
        auxStarItem = idWide(id);
    } else if (act == "upgslot") {
        // The three places are numbered from 0, and the clamp keeps a stray id within them: 7
        // becomes 2.
        upgradeSlot = std::clamp(idInt(id), 0, 2);
    } else if (act == "prefslot") {
        prefixSlot = std::clamp(idInt(id), 0, 2);
    } else if (act == "starqty") {
        // For the steppers the id is a signed step and not an identity. At 2 stones a step of "-1"
        // stays at 2.
        starQty = stepClamped(starQty, id, 2, 5);
    } else if (act == "startarget") {
        starTarget = stepClamped(starTarget, id, 1, starTargetMax());
    } else if (act == "sealhole") {
        // Taken as it comes. The calls that set or remove a gem refuse a hole below 1, so 0 means
        // that none is chosen.
        sealHole = idInt(id);
    } else if (act == "sealgem") {
        pickSealStone(idWide(id));
        return true;
    } else if (act == "openbag") {
        openWindow("bag");
        return true;
    } else if (act == "sealrefine") {
        // A seal at level 5 or above is not refined further, and the click is then ignored without
        // a message.
        if (auxSlotId != 0 && sealSlotInfo(auxSlotId).level >= 5) return true;
        // Refining goes by the worn slot. An item picked from the bag has slot 0 and so gets the
        // request to choose equipment.
        if (auxSlotId <= 0)
            say("Escolha um equipamento.");
        else
            sendRpc("stoneSealSuccinct", json::array({nullptr, auxSlotId, 3, auxInstanceId}));
        return true;
    } else if (act == "sealset") {
        // Checked in the order equipment, hole, gem, so the player is told of the first missing
        // step only.
        if (noEquipment)
            say("Escolha um equipamento.");
        else if (sealHole <= 0)
            say("Selecione um furo na grade.");
        else if (currentSealStone() <= 0)
            say("Selecione uma gema na mochila.");
        else
            sendRpc("equipJewelSet", json::array({nullptr, slotArg, sealHole, sealStone, auxInstanceId}));
        return true;
    } else if (act == "sealrm") {
        if (noEquipment || sealHole < 1)
            say("Selecione um furo com gema.");
        else
            sendRpc("equipJewelRemove", json::array({nullptr, slotArg, sealHole, auxInstanceId}));
        return true;
    } else if (act == "sealpick" || act == "sockpick") {
        equipmentPickList(act);
        return true;
    } else if (act == "sockmat") {
        materialPickList();
        return true;
    } else if (act == "sockgo") {
        sockGo();
        return true;
    } else if (act == "upgpreview") {
        // The preview needs the same three materials as the upgrade itself. Its last two arguments
        // are instance and then slot, while equipUpgrade has the slot near the front and the
        // instance at the end.
        if (std::any_of(upgradeMats.begin(), upgradeMats.end(), [](std::int64_t m) { return m < 1; }))
            say("Coloque os 3 materiais para ver a previa das chances.");
        else
            sendRpc("getEnhancePreview", json::array({nullptr, upgradeMats[0], upgradeMats[1], upgradeMats[2],
                                                      auxInstanceId, auxSlotId}));
        return true;
    } else if (act == "fortify" || act == "fortifyauto") {
        fortify(act);
        return true;
    } else {
        return false;
    }
    dirty = true;
    return true;
}

void Forge::reloadAfterSeal() {
    reloadAll(false);
    askSealData();
}

// Takes the reply to a call and returns true if it was dealt with here, false if the method is not
// one of this tab. The seal changes of element, soul, bind and prefix come in two replies: a
// Modify reply opens a question, and a yes sends the matching Commit, whose reply tells the
// outcome and reloads.
bool Forge::sockRpc(const std::string& method, bool ok, const json& result) {
    // A reply without "flag" counts as accepted if the call itself went through; only an explicit
    // false refuses it.
    const bool refused = !ok || !jsonBool(result, "flag", true);
    const std::string msg = jsonStr(result, "message");
    // The service's own message goes before the built-in text wherever this is used.
    auto msgOr = [&](const std::string& text) { return msg.empty() ? text : msg; };
    // A number of the reply as it came, for the commit that sends it back.
    auto rawNumber = [&](const char* key) {
        // Hands back the JSON number itself, so a whole number stays whole and a fraction is not
        // rounded on its way back to the service. A missing or non-numeric field gives 0.
        const json* v = result.is_object() ? jsonFind(result, key) : nullptr;
        return v && v->is_number() ? *v : json(0);
    };
    // The two-step seal results: the roll spent the material; the player
    // keeps it by the commit or drops it with a message and a reload.
    auto offer = [this](const std::string& title, const std::string& text, std::function<void()> commit,
                        const std::string& dropped) {
        confirmBox(
            title, text, "Aplicar",
            [this, commit = std::move(commit), dropped](bool yes) {
                // A yes does not reload here, since the reply to the commit does. A no must reload
                // itself, because no further reply will come and the bag has already changed by
                // the spent material.
                if (yes) {
                    commit();
                    return;
                }
                say(dropped);
                reloadAll(false);
                askSealData();
            },
            false, "Cancelar");
    };
    // Other windows send some of these (the bag dismantles, the hard-stone
    // seal window takes all stones out); their replies are theirs to tell.
    static const std::set<std::string> kOwnOnly = {
        "equResolve",          "equipPunchHole",         "equipUpgrade",           "stoneSealModifySignature",
        "stoneSealModifyElement", "stoneSealModifySoul", "stoneSealModifyBind",    "stoneSealModifyPrefix",
        "stoneSealCommitElement", "stoneSealCommitSoul", "stoneSealCommitBind",    "stoneSealCommitPrefix",
        "equipRestrain",       "equipSublime"};
    // Returns true although nothing was done: the reply is known, and passing it on as unknown
    // would be wrong. Methods outside this set, such as the gem and star calls, are handled below
    // whoever sent them.
    if (!replyIsOwn && kOwnOnly.count(method)) return true;
    if (!replyIsOwn && method == "stoneSealRemoveAllStone") {
        // The seals changed all the same: the pages show the new holes.
        if (!refused && result.is_object() && result.contains("data")) {
            sealData = jsonAsObject(result["data"]);
            dirty = true;
        }
        return true;
    }
    if (method == "stoneSealGetData") {
        // A failed request keeps the seal data the pages show; a first one
        // that fails leaves an empty document so that nothing asks again.
        sealDataPending = false;
        // A reply that went through replaces the data even if it carries none. On failure existing
        // data stays, and only a value that is not an object yet becomes an empty one.
        if (ok)
            sealData = jsonAsObject(result.is_object() ? jsonMember(result, "data") : json());
        else if (!sealData.is_object())
            sealData = json::object();
        dirty = true;
        return true;
    }
    if (method == "equipPunchHole" || method == "stoneSealRemoveAllStone") {
        if (refused) {
            say(msgOr("Operacao de engaste falhou."));
            return true;
        }
        // The reply carries the new seal data, so it is taken over directly and the branch needs
        // no askSealData.
        sealData = jsonAsObject(result.is_object() ? jsonMember(result, "data") : json());
        say(method == "equipPunchHole" ? "Engaste perfurado com sucesso!" : "Equipamento desmontado.");
        reloadAll(false);
        dirty = true;
        return true;
    }
    if (method == "equResolve") {
        if (refused) {
            say(msgOr("Nao foi possivel desmontar o equipamento."));
            return true;
        }
        say(msgOr("Equipamento desmontado."));
        // Cleared only if the destroyed item is still the chosen one. If 812 was dismantled and
        // 900 has been picked since, 900 stays chosen.
        if (sealReqInstance == auxInstanceId) auxInstanceId = 0;  // the item is gone
        reloadAll(false);
        askSealData();
        dirty = true;
        return true;
    }
    if (method == "stoneSealSuccinct" || method == "equipJewelSet" || method == "equipJewelRemove") {
        // Success has no message of its own; the reload shows it. The data is asked for again
        // after a refusal too, so the page falls back to what the service holds.
        if (refused) say(msgOr("Operacao de engaste falhou."));
        askSealData();
        reloadAll(false);
        return true;
    }
    if (method == "equipUpgrade") {
        if (refused) {
            say(msgOr("Falha ao aprimorar equipamento."));
            return true;
        }
        // The three materials are spent, so the places are emptied and the preview worked out from
        // them is dropped. Keeping the old ids would let the next click send items that no longer
        // exist.
        upgradeMats = {};
        upgradeSlot = 0;
        upgradePreview = nullptr;
        say(msgOr("Aprimoramento realizado com sucesso!"));
        reloadAll(false);
        askSealData();
        return true;
    }
    if (method == "getEnhancePreview") {
        if (refused) {
            say(msgOr("Nao foi possivel calcular a previa."));
            return true;
        }
        // Forced to an object first, because the two assignments by key below would throw on a
        // JSON array or plain value.
        upgradePreview = jsonAsObject(result.is_object() ? jsonMember(result, "colorPerList") : json());
        upgradePreview["legendaryChance"] = jsonNumOr(result, "legendaryChance", 0);
        upgradePreview["message"] = msg;
        dirty = true;
        return true;
    }
    if (method == "stoneSealModifySignature") {
        if (refused) {
            say(msgOr("Falha ao modificar assinatura."));
            return true;
        }
        say("Mudança de coleção com sucesso!");
        reloadAll(false);
        askSealData();
        return true;
    }
    if (method == "stoneSealModifyElement") {
        if (refused) {
            say(msgOr("Falha ao sortear elemento."));
            return true;
        }
        const int element = wholeInt(jsonNumOr(result, "element", 0));
        std::string name = jsonStr(result, "elementName");
        // The name falls back from the service's text to the numbered element and then to a
        // general phrase, so the question has something to show even for a number outside 1 to 6.
        if (name.empty()) name = elementName(element) ? elementName(element) : "novo elemento";
        offer("Modificar Elemento",
              "Elemento atual: " + sealPrevText + "\nNovo elemento: " + name +
                  "\n\nDeseja aplicar o novo elemento?\n(O material ja foi consumido.)",
              [this, element, name] {
                  // sealPrevText held the old element for the question and now takes the new one,
                  // which the reply to the commit shows. From "Vento" to "Fogo", the question
                  // names both and the final message says "Fogo".
                  sealPrevText = name;
                  sendRpc("stoneSealCommitElement", json::array({nullptr, sealReqSlot, element, sealReqInstance}));
              },
              "Elemento descartado. O material foi consumido.");
        return true;
    }
    if (method == "stoneSealCommitElement") {
        say(refused ? msgOr("Falha ao aplicar elemento.") : "Mudança elemental com sucesso! " + sealPrevText);
        reloadAll(false);
        askSealData();
        return true;
    }
    if (method == "stoneSealModifySoul") {
        if (refused) {
            say(msgOr("Falha ao sortear alma."));
            return true;
        }
        const std::string current = jsonStr(result, "currentLabel");
        if (!current.empty()) sealPrevText = current;
        const int type = wholeInt(jsonNumOr(result, "soulPropType", 0));
        std::string label = jsonStr(result, "soulPropLabel");
        // With "partial" set there is nothing left to accept, so this path tells the result and
        // reloads without a question or a commit.
        if (jsonBoolStrict(result, "partial")) {
            // Already applied by the service: only the outcome is told.
            if (label.empty()) label = "Prop " + std::to_string(type);
            const double before = jsonNumOr(result, "oldPropNum", 0), after = jsonNumOr(result, "soulPropNum", 0),
                         rolled = jsonNumOr(result, "rolledPropNum", 0);
            // Up if the stored value grew, down if it did not and the roll was below the old
            // value, a dash otherwise. Old 10 and new 12 give up; old 10, new 10 and roll 8 give
            // down; a roll of 10 gives the dash.
            const char* mark = after > before ? "↑" : before > rolled ? "↓" : "-";
            say("Alma modificada com sucesso para: " + label + " " + fmtNumber(before) + "% → " + fmtNumber(after) +
                "% " + mark);
            reloadAfterSeal();
            return true;
        }
        // Kept in its original JSON form for the commit; only the label below turns it into text.
        const json value = rawNumber("soulPropNum");
        if (label.empty()) {
            // Used only when the service sends no label. A type outside the map is shown by its
            // number, so 30 begins with "Prop 30 +".
            static const std::map<int, const char*> kSoulLabels = {{6, "Def.Fis%"},   {7, "Def.Mag%"},  {13, "Critico%"},
                                                                   {14, "Ignorar%"},  {24, "HP Max%"},  {28, "Red.Dano%"},
                                                                   {29, "Resi.Defy%"}};
            auto it = kSoulLabels.find(type);
            label = (it != kSoulLabels.end() ? std::string(it->second) : "Prop " + std::to_string(type)) + " +" +
                    fmtNumber(jsonAsDouble(value)) + "%";
        }
        offer("Modificar Alma",
              "Alma atual: " + sealPrevText + "\nNova alma: " + label +
                  "\n\nDeseja aplicar a nova alma?\n(A Pedra de Alma e prata ja foram consumidos.)",
              [this, type, value, label] {
                  sealPrevText = label;
                  sendRpc("stoneSealCommitSoul", json::array({nullptr, sealReqSlot, type, value, sealReqInstance}));
              },
              "Alma descartada. A Pedra de Alma e prata foram consumidos.");
        return true;
    }
    if (method == "stoneSealCommitSoul") {
        say(refused ? msgOr("Falha ao aplicar alma.") : "Alma modificada com sucesso para: " + sealPrevText);
        reloadAfterSeal();
        return true;
    }
    if (method == "stoneSealModifyBind") {
        if (refused) {
            say(msgOr("Falha ao sortear atributos vinculados."));
            return true;
        }
        const json first = rawNumber("bindMainPropNum1"), second = rawNumber("bindMainPropNum2");
        std::string label = jsonStr(result, "bindLabel1");
        const std::string label2 = jsonStr(result, "bindLabel2");
        // Joins the labels with a bar only if both are there: "A" and "B" give "A | B", a lone
        // second one gives "B", and none gives "Nenhum".
        if (!label2.empty()) label += (label.empty() ? "" : " | ") + label2;
        if (label.empty()) label = "Nenhum";
        offer("Modificar Atributos Vinculados",
              "Novos atributos vinculados:\n" + label +
                  "\n\nDeseja aplicar?\n(A Pedra de Alma e prata ja foram consumidos.)",
              [this, first, second, label] {
                  sealPrevText = label;
                  sendRpc("stoneSealCommitBind", json::array({nullptr, sealReqSlot, first, second, sealReqInstance}));
              },
              "Descartado. A Pedra de Alma e prata foram consumidos.");
        return true;
    }
    if (method == "stoneSealCommitBind") {
        say(refused ? msgOr("Falha ao aplicar atributos vinculados.")
                    : "Atributos vinculados aplicados: " + sealPrevText + "!");
        reloadAfterSeal();
        return true;
    }
    if (method == "stoneSealModifyPrefix") {
        if (refused) {
            say(msgOr("Falha ao sortear o prefixo."));
            return true;
        }
        // Emptied at the roll and not at the commit, because the material is used up whether or
        // not the player takes the new prefix.
        prefixMats = {};
        prefixSlot = 0;
        std::string label = jsonStr(result, "prefixLabel");
        if (label.empty()) label = "Prefixo " + fmtNumber(jsonNumOr(result, "newPrefix", 0));
        const std::string up =
            jsonYes(result, "colorUp") ? "Qualidade sobe para " + jsonStr(result, "colorLabel") + "!\n" : "";
        offer("Modificar Prefixo",
              up + "Novo prefixo sorteado:\n" + label +
                  "\n\nDeseja aplicar?\n(O material e a prata ja foram consumidos.)",
              [this, label] {
                  sealPrevText = label;
                  // Unlike the element, soul and bind commits, this one sends back no rolled
                  // value, only which item it is for.
                  sendRpc("stoneSealCommitPrefix", json::array({nullptr, sealReqSlot, sealReqInstance}));
              },
              "Descartado. O material e a prata foram consumidos.");
        dirty = true;
        return true;
    }
    if (method == "stoneSealCommitPrefix") {
        say(refused ? msgOr("Falha ao aplicar o prefixo.") : "Prefixo modificado com sucesso!");
        // Reloads after a refused commit as well, since the roll before it has already spent
        // material.
        reloadAfterSeal();
        return true;
    }
    if (method == "equipRestrain") {
        if (refused) {
            say(msgOr("Falha ao modificar o elemento encantado."));
            return true;
        }
        std::string name = jsonStr(result, "elementName");
        // Without a name the number chosen in the list is shown, so element 3 reads "Elemento
        // alterado para 3!".
        if (name.empty()) name = std::to_string(sealReqValue);
        say(msgOr("Elemento alterado para " + name + "!"));
        reloadAfterSeal();
        return true;
    }
    if (method == "equipSublime") {
        if (refused) {
            say(msgOr("Falha ao encantar o equipamento."));
            return true;
        }
        say(msgOr("Equipamento encantado! Nivel " + fmtNumber(jsonNumOr(result, "sid", 0)) + "."));
        reloadAfterSeal();
        return true;
    }
    if (method == "forgeFortify") {
        // Only a failed call is a refusal here: "flag" false is a try that failed.
        const std::string level = fmtNumber(jsonNumOr(result, "starLevel", 0));
        // The order of these tests matters: a call that failed comes first, then the automatic
        // run, which reports the level reached whatever "flag" says, and only then the single try,
        // split by "flag" into success and failure.
        if (!ok) {
            say(msgOr("Nao foi possivel adicionar a estrela (sem resposta do servidor)."));
        } else if (lastOpKey == "fortifyauto") {
            say(msg.empty() ? "AUTO: " + level + "★" : msg);
        } else if (jsonYes(result, "flag")) {
            std::string name = jsonStr(result, "name");
            if (name.empty()) name = "Equipamento";
            say(msg.empty() ? name + " agora possui " + level + " estrela(s)." : msg);
        } else {
            say(msgOr("A estrela falhou e a Pedra de Estrela foi consumida."));
        }
        // Needed after every outcome, because a try that fails has still consumed stones.
        reloadAll(false);
        return true;
    }
    return false;
}

}  // namespace qz
