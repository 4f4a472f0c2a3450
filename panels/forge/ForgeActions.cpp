// Every click of the Forge: one ordered chain of tests on the action name -
// the global acts, the tab switch and operation choice, the hand-over to the
// tabs' own handlers, the crafting choices, and the item picks.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "util/Json.h"

#include <algorithm>
#include <cstdlib>

namespace qz {

namespace {

using json = nlohmann::json;

// Seconds after a drag or list scroll during which clicks are ignored, and
// the longest gap between the two clicks of a side-list pick.
constexpr double kDragGuard = 0.25;
constexpr double kDoubleClick = 0.45;
constexpr double kPullWait = 6.0;

bool isListAct(const std::string& act) {
    return act == "aux" || act == "auxbag" || act == "auxeq" || act == "auxstar" || act == "auxpet" ||
           act == "auxcel" || act == "auxpull";
}

}  // namespace

void Forge::dropPick() {
    pickedItem = 0;
    pickedTemplate = 0;
    pickedColor = -1;
    prefixMats = {};
    prefixSlot = 0;
}

void Forge::keepSlotForClass() {
    std::string group;
    if (!findSlot(subSlot, &group)) return;
    for (const SlotGroup& g : slotGroups())
        if (g.key == group)
            for (const Slot& s : groupSlots(g))
                if (s.key == subSlot) return;
    subSlot.clear();
}

void Forge::action(const std::string& act, const std::string& id) {
    const double t = now();
    const int n = std::atoi(id.c_str());
    const std::int64_t v = std::atoll(id.c_str());
    if (t - dragEndAt < kDragGuard && act != "close" && act != "tab") return;
    if (act == "close") {
        open = false;  // the framework hides the panel
        return;
    }
    if (act == "bagpg") {
        const std::size_t bar = id.find('|');
        if (bar == std::string::npos) return;
        int& page = bagPage[id.substr(0, bar)];
        const long long sum = static_cast<long long>(page) + std::atoll(id.c_str() + bar + 1);
        page = sum < 1 ? 0 : static_cast<int>(std::min<long long>(sum, 2147483647));
        dirty = true;
        return;
    }
    if (isListAct(act) && !autoAux) {
        if (act == lastAuxAct && id == lastAuxId && t - lastAuxAt < kDoubleClick) {
            // A third click starts a new pair (a time of 0 would still pair
            // with it during the first half second of the run).
            lastAuxAct.clear();
            lastAuxId.clear();
        } else {
            lastAuxAct = act;
            lastAuxId = id;
            lastAuxAt = t;
            return;
        }
    }
    // The pet tab's acts mark the panel dirty themselves: a market offer,
    // a send or the element list changes nothing in the view.
    if (tab == 5 && petAction(act, id)) return;
    dirty = true;
    if (act == "tab") {
        if (n < 0 || n > 5) return;
        listScroll = 0;
        if (n != tab) dropPick();
        tab = n;
        checkSide(tab);
        if (tab == 5) sendRpc("initViewPetMngP", json::array({nullptr}));
        return;
    }
    if (act == "side" && tab != 0) {
        if (id != side) dropPick();
        side = id;
        listScroll = 0;
        return;
    }
    if (act == "auxpull") {
        pullTempBagItem(n);
        return;
    }
    if (tab == 1 && sockAction(act, id)) return;
    if (tab == 4 && celAction(act, id)) return;
    if (act == "classpick") {
        classPickOpen = !classPickOpen;
        return;
    }
    if (act == "classopt") {
        profession = n;
        classPickOpen = false;
        keepSlotForClass();
        recipeId = 0;
        recipeScroll = 0;
        matColor.clear();
        return;
    }
    classPickOpen = false;  // any other act that gets this far closes the chooser
    if (act == "side") {  // the crafting tree: open a group, or close the open one
        side = id == side ? std::string() : id;
        return;
    }
    if (act == "sub") {
        std::string group;
        if (findSlot(id, &group)) {
            side = group;
            subSlot = id;
        }
        recipeId = 0;
        recipeScroll = 0;
        matColor.clear();
        return;
    }
    if (act == "recipe") {
        if (v != recipeId) matColor.clear();
        recipeId = v;
        return;
    }
    if (act == "qty" || act == "gemqty") {
        int& qty = act == "qty" ? mixQty : gemQty;
        qty = std::clamp(qty + std::clamp(n, -10, 10), 2, 5);
        return;
    }
    if (act == "refresh") {
        reloadAll(true);
        return;
    }
    if (act == "cycle") {
        cycleColor(v);
        return;
    }
    if (act == "auto") {
        autoColors();
        return;
    }
    if (act == "craft") {
        startCraft();
        return;
    }
    if (act == "mixone" || act == "mixall") {
        startMix(act == "mixall");
        return;
    }
    if (act == "jewelone" || act == "jewelall") {
        startJewelUpgrade(act == "jewelall");
        return;
    }
    if (act == "aux") {
        if (tab == 1 && side == "gem") {
            pickSealStone(v);
            return;
        }
        if (tab == 1 && side == "prefix") {
            placePrefixMaterial(v);
            return;
        }
        if (tab == 1 && side == "upgrade") {
            const int slot = std::clamp(upgradeSlot, 0, 2);
            upgradeMats[static_cast<std::size_t>(slot)] = v;
            upgradePreview = nullptr;
            for (int i = slot + 1; i <= 2; ++i)
                if (upgradeMats[static_cast<std::size_t>(i)] == 0) {
                    upgradeSlot = i;
                    break;
                }
            return;
        }
        if (tab == 4) return;  // the celestial weapon takes its materials from the bag itself
        if (tab == 0 && pickRecipeMaterial(v)) return;
    }
    if (act == "aux" || act == "mat") pickedItem = v;
}

bool Forge::pickRecipeMaterial(std::int64_t v) {
    const json recipe = currentRecipe(slotRecipes());
    if (recipe.is_null()) return false;
    for (const json& item : materialItems()) {
        if (wholeNumber(jsonNumOr(item, "instanceId", 0)) != v) continue;
        const std::int64_t templ = wholeNumber(jsonNumOr(item, "templateId", 0));
        const int colour = wholeInt(jsonNumOr(item, "color", 0));
        for (const MaterialNeed& need : materialNeeds(recipe))
            if (need.templateId == templ) {
                // The stack's colour becomes the material's choice when one
                // stack of it covers the recipe's count.
                if (hasStack(templ, colour, need.required)) matColor[need.templateId] = colour;
                return true;
            }
        return false;
    }
    return false;
}

void Forge::placePrefixMaterial(std::int64_t v) {
    const json mats = sealMaterials();
    auto find = [&](std::int64_t iid) -> const json* {
        for (const json& m : mats)
            if (wholeNumber(readNum(m, {"instanceId", "id"}, 0)) == iid) return &m;
        return nullptr;
    };
    const json* item = find(v);
    if (!item) return;
    const std::int64_t templ = wholeNumber(readNum(*item, {"templateId", "itemId"}, 0));
    const int colour = wholeInt(jsonNumOr(*item, "color", -1));
    if (prefixNeeds.empty()) {
        say("Selecione um equipamento com receita de forja.");
        return;
    }
    if (colour < prefixMinColor) {
        say("Este prefixo pede materiais da cor do equipamento (ou acima).");
        return;
    }
    const std::size_t slots = std::min<std::size_t>(prefixNeeds.size(), prefixMats.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (prefixMats[i] == 0 || prefixMats[i] == v) continue;
        const json* other = find(prefixMats[i]);
        if (other && wholeInt(jsonNumOr(*other, "color", -1)) != colour) {
            say("Nao misture cores: os materiais precisam ser da mesma cor.");
            return;
        }
    }
    if (std::find(prefixMats.begin(), prefixMats.end(), v) != prefixMats.end()) {
        say("Esse material ja esta em outro slot.");
        return;
    }
    for (std::size_t i = 0; i < slots; ++i) {
        if (prefixMats[i] != 0 || prefixNeeds[i].templateId != templ) continue;
        prefixMats[i] = v;
        prefixSlot = static_cast<int>(i);
        for (std::size_t j = i + 1; j < slots; ++j)
            if (prefixMats[j] == 0) {
                prefixSlot = static_cast<int>(j);
                break;
            }
        return;
    }
    say("Esse material nao esta na receita deste equipamento (ou o slot ja esta cheio).");
}

void Forge::autoPickPulled() {
    if (pullAt < 0) return;
    if (now() - pullAt > kPullWait) {
        pullAt = -1;  // the pulled stack never arrived
        return;
    }
    if (bagCountOf(pullTemplate) <= pullHave) return;
    pullAt = -1;
    const json* best = nullptr;
    const json* bestAny = nullptr;
    const json& items = inventoryItems();
    if (items.is_array())
        for (const json& item : items) {
            if (itemTemplateId(item) != pullTemplate) continue;
            const int count = itemStackCount(item);
            if (!bestAny || count > itemStackCount(*bestAny)) bestAny = &item;
            if (wholeInt(readNum(item, {"color", "colorCode"}, 0)) == pullColor && (!best || count > itemStackCount(*best)))
                best = &item;
        }
    if (!best) best = bestAny;
    dirty = true;
    if (!best || tab == 5) return;
    const std::string iid = std::to_string(wholeNumber(readNum(*best, {"instanceId", "id"}, 0)));
    autoAux = true;
    action("aux", iid);
    autoAux = false;
}

}  // namespace qz
