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
    const std::int64_t v = idWide(id);
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int stepClamped(int value, const std::string& step, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + idInt(step), low, high));
}

std::string itemLabel(const json& item, const std::string& fallback) {
    std::string name = jsonStr(item, "name");
    if (name.empty()) name = jsonStr(item, "itemName");
    return name.empty() ? fallback : name;
}

bool isBound(const json& item) { return Forge::readNum(item, {"binded"}, 0) != 0; }

const std::set<std::string>& bagPickSides() {
    static const std::set<std::string> kSides = {"signature", "upgrade", "element", "soul", "bind", "prefix",
                                                 "enchant", "enchantColor", "remove", "gem"};
    return kSides;
}

}  // namespace

std::vector<Forge::EquipEntry> Forge::equippedItems() const {
    std::vector<EquipEntry> out;
    static const json kNoEquipment = json::object();
    const json& equipment = game ? playerEquipment(*game) : kNoEquipment;
    if (!equipment.is_object() || !equipment.contains("slots") || !equipment["slots"].is_array()) return out;
    for (const json& item : equipment["slots"]) {
        int slot = 0;
        for (const char* key : {"position", "pos", "acceptPos", "slotPosition"}) {
            const int v = wholeInt(readNum(item, {key}, 0));
            if (v > 0) {
                slot = v;
                break;
            }
        }
        if (slot < 1 || slot > 12) continue;
        out.push_back({item, itemInstanceId(item), slot, "equipped", ""});
    }
    std::stable_sort(out.begin(), out.end(), slotOrder);
    return out;
}

Forge::SealSlot Forge::sealSlotInfo(int slotId) const {
    SealSlot info;
    const json entry = sealData.is_object() ? jsonAsObject(sealData.value(std::to_string(slotId), json())) : json::object();
    const json values = jsonAsObject(entry.value("data", json()));
    for (int n = 1; n <= 10; ++n) {
        auto it = values.find("s" + std::to_string(n));
        if (it == values.end() || it->is_null()) break;
        info.values.push_back(wholeInt(readNum(values, {("s" + std::to_string(n)).c_str()}, 0)));
    }
    info.level = std::max(1, wholeInt(readNum(entry, {"lvl"}, 1)));
    return info;
}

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

int Forge::starStoneCount() const {
    std::int64_t total = 0;
    for (const json& item : jsonArrayOrEmpty(bagItemsWithIds({5}))) total += std::max(1, itemStackCount(item));
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

void Forge::equipmentPickList(const std::string& act) {
    const bool removeList = act == "sockpick" && side == "remove";
    const bool openList = act == "sockpick" && side == "open";
    std::vector<std::pair<std::string, std::string>> options;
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
    pickList("Escolher equipamento", text, options, [this, keys](int i) {
        if (i < 0 || i >= static_cast<int>(keys.size())) return;
        const std::string& key = keys[static_cast<std::size_t>(i)];
        if (key.size() >= 4 && key.compare(0, 4, "bag:") == 0) {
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

void Forge::fortify(const std::string& act) {
    std::int64_t item = 0;
    for (const EquipEntry& e : starCandidates())
        if (e.instanceId == auxStarItem) item = auxStarItem;
    if (item <= 0) {
        say("Escolha um equipamento na bolsa (direita) para adicionar estrela.");
        return;
    }
    const int need = std::clamp(starQty, 2, 5);
    const bool automatic = act == "fortifyauto";
    if (starStoneCount() < need) {
        say(std::string(automatic ? "Voce precisa de pelo menos " : "Voce precisa de ") + std::to_string(need) +
            " Pedras de Estrela.");
        return;
    }
    json args = json::array({nullptr, item, need});
    if (automatic) args.push_back(std::clamp(starTarget, 1, 12));
    sendRpc("forgeFortify", std::move(args));
    lastOpKey = act;
}

bool Forge::sockAction(const std::string& act, const std::string& id) {
    // The slot and instance arguments of a method that takes the picked item.
    const std::int64_t slotArg = auxInstanceId > 0 ? 0 : auxSlotId;
    const bool noEquipment = auxSlotId < 1 && auxInstanceId < 1;
    if (act == "soulmode") {
        soulMode = idInt(id) == 2 ? 2 : 1;
    } else if (act == "auxeq") {
        if (side == "remove") {
            say("Desequipe o item para desmontar (so equipamento da bolsa).");
            return true;
        }
        const int slot = idInt(id);
        if (slot <= 0) return true;
        auxSlotId = slot;
        auxInstanceId = 0;
    } else if (act == "auxbag") {
        const std::int64_t iid = idWide(id);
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
        upgradeSlot = std::clamp(idInt(id), 0, 2);
    } else if (act == "prefslot") {
        prefixSlot = std::clamp(idInt(id), 0, 2);
    } else if (act == "starqty") {
        starQty = stepClamped(starQty, id, 2, 5);
    } else if (act == "startarget") {
        starTarget = stepClamped(starTarget, id, 1, 12);
    } else if (act == "sealhole") {
        sealHole = idInt(id);
    } else if (act == "sealgem") {
        pickSealStone(idWide(id));
        return true;
    } else if (act == "openbag") {
        openWindow("bag");
        return true;
    } else if (act == "sealrefine") {
        if (auxSlotId != 0 && sealSlotInfo(auxSlotId).level >= 5) return true;
        if (auxSlotId <= 0)
            say("Escolha um equipamento.");
        else
            sendRpc("stoneSealSuccinct", json::array({nullptr, auxSlotId, 3, auxInstanceId}));
        return true;
    } else if (act == "sealset") {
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
    } else if (act == "upgpreview") {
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

bool Forge::sockRpc(const std::string& method, bool ok, const json& result) {
    const bool refused = !ok || (result.is_object() && result.contains("flag") && result["flag"].is_boolean() &&
                                 !result["flag"].get<bool>());
    const std::string msg = jsonStr(result, "message");
    auto msgOr = [&](const char* text) { return msg.empty() ? std::string(text) : msg; };
    if (method == "stoneSealGetData") {
        // A failed request keeps the seal data the pages show; a first one
        // that fails leaves an empty document so that nothing asks again.
        sealDataPending = false;
        if (ok)
            sealData = jsonAsObject(result.is_object() ? result.value("data", json()) : json());
        else if (!sealData.is_object())
            sealData = json::object();
        dirty = true;
        return true;
    }
    if (method == "stoneSealSuccinct" || method == "equipJewelSet" || method == "equipJewelRemove") {
        if (refused) say(msgOr("Operacao de engaste falhou."));
        askSealData();
        reloadAll(false);
        return true;
    }
    if (method == "getEnhancePreview") {
        if (refused) {
            say(msgOr("Nao foi possivel calcular a previa."));
            return true;
        }
        upgradePreview = jsonAsObject(result.is_object() ? result.value("colorPerList", json()) : json());
        upgradePreview["legendaryChance"] = jsonNumOr(result, "legendaryChance", 0);
        upgradePreview["message"] = msg;
        dirty = true;
        return true;
    }
    if (method == "forgeFortify") {
        // Only a failed call is a refusal here: "flag" false is a try that failed.
        const std::string level = fmtNumber(jsonNumOr(result, "starLevel", 0));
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
        reloadAll(false);
        return true;
    }
    return false;
}

}  // namespace qz
