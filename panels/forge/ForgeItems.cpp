// Where the Forge's candidates come from: the game's inventory document (and
// the forge data's materials when the bag is empty), derived afresh on every
// call; the bag fingerprint that tells the view the bag changed; and the
// picks that find a split or merged stack again.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz {

namespace {

using json = nlohmann::json;

// One lasting null value, so that functions returning a reference have something to refer to when
// there is no list.
const json& nullJson() {
    static const json value;
    return value;
}

// Both ends count as inside. An item with neither member reads as 0 and so falls outside the
// ranges used below.
bool itemTypeIn(const json& item, int low, int high) {
    const std::int64_t t = Forge::wholeNumber(Forge::readNum(item, {"itemType", "type"}, 0));
    return t >= low && t <= high;
}

// A member's game-data number; NaN when absent (or `item` is no object).
double memberNumber(const json& item, const char* key) {
    // NaN keeps an absent member apart from one that is really 0, which bagStamp needs to choose
    // its second member name.
    return jsonNumOr(item, key, std::numeric_limits<double>::quiet_NaN());
}

json filtered(const json& list, int low, int high) {
    json out = json::array();
    for (const json& item : list)
        if (itemTypeIn(item, low, high)) out.push_back(item);
    return out;
}

}  // namespace

// Refers straight into the game's inventory without copying, so the reference must not be kept
// across a change of it. Callers test is_array, because the result is null when there is no game
// or no item list.
const json& Forge::inventoryItems() const {
    if (!game || !game->inventory.is_object()) return nullJson();
    const json* items = jsonFind(game->inventory, "items");
    return items && items->is_array() ? *items : nullJson();
}

json Forge::bagItems() const {
    const json& items = inventoryItems();
    return items.is_array() ? items : json::array();
}

// Order counts, because the hash so far is multiplied by 31 at each item. A single unbound item
// with stack 2 and id 5 gives 2 * 7919 + 5 = 15843; once bound it gives 120572. Both a missing and
// an empty list give 0.
std::int64_t Forge::bagStamp() const {
    // Unsigned, so that the mixing wraps instead of overflowing.
    std::uint64_t hash = 0;
    const json& items = inventoryItems();
    if (!items.is_array()) return 0;
    for (const json& item : items) {
        // Runs every frame: reads the members in place. Binding is in it
        // because a piece that only becomes bound changes what the pet and
        // socket pages offer, and no other member moves with it.
        std::uint64_t stack = 0, iid = 0, bound = 0;
        if (item.is_object()) {
            const double s = memberNumber(item, "stackNum");
            double i = memberNumber(item, "instanceId");
            if (std::isnan(i)) i = memberNumber(item, "id");
            double b = memberNumber(item, "binded");
            if (std::isnan(b)) b = memberNumber(item, "bind");
            stack = static_cast<std::uint64_t>(wholeNumber(s));
            iid = static_cast<std::uint64_t>(wholeNumber(i));
            bound = wholeNumber(b) != 0 ? 1u : 0u;
        }
        hash = stack * 7919u + hash * 31u + iid + bound * 104729u;
    }
    return static_cast<std::int64_t>(hash);
}

// Adds up the matching stacks over the whole bag, whereas materialCount sees only what passes as a
// material. The sum is kept in 64 bits and limited to the int range at the end.
int Forge::bagCountOf(std::int64_t templateId) const {
    std::int64_t total = 0;
    const json& items = inventoryItems();
    if (!items.is_array()) return 0;
    for (const json& item : items)
        if (itemTemplateId(item) == templateId) total += itemStackCount(item);
    return static_cast<int>(std::clamp<std::int64_t>(total, 0, 2147483647));
}

json Forge::bagItemsWithIds(const std::vector<int>& ids) const {
    json out = json::array();
    const json& items = inventoryItems();
    if (!items.is_array()) return out;
    for (const json& item : items)
        if (std::find(ids.begin(), ids.end(), itemTemplateId(item)) != ids.end()) out.push_back(item);
    return out;
}

std::vector<Forge::EquipEntry> Forge::bagEquipment() const {
    std::vector<EquipEntry> out;
    const json& items = inventoryItems();
    if (!items.is_array()) return out;
    for (const json& item : items) {
        if (jsonStr(item, "templateType") != "18") continue;
        const std::int64_t kind = wholeNumber(jsonNumOr(item, "kind", 0));
        const bool equipKind = (kind >= 1 && kind <= 4) || kind == 11;
        const std::int64_t type = wholeNumber(readNum(item, {"type", "itemType"}, 0));
        // Either sign is enough: kind 11 passes with any type, and type 250 passes with any kind.
        // Kind 5 with type 500 is left out.
        if (!equipKind && !(type >= 100 && type <= 499)) continue;
        const std::int64_t iid = wholeNumber(readNum(item, {"instanceId", "id"}, 0));
        // Picks refer to a piece by its instance id, with 0 standing for no pick, so a piece
        // without a positive one could not be chosen.
        if (iid <= 0) continue;
        out.push_back({item, iid, 0, "bag", ""});
    }
    return out;
}

json Forge::materialItems() const {
    json own;
    return materialsView(own);
}

// While buildingView is set, the first call fills the memo and later ones reuse it, which spares
// filtering and sorting the bag again. At other times the list is built into own, so the caller
// must keep own alive as long as the reference.
const json& Forge::materialsView(json& own) const {
    if (buildingView) {
        if (!materialMemoMade) {
            materialMemo = freshMaterialItems();
            materialMemoMade = true;
        }
        return materialMemo;
    }
    own = freshMaterialItems();
    return own;
}

json Forge::freshMaterialItems() const {
    const json& items = inventoryItems();
    json out = json::array();
    // The forge data's list is used only when the bag has no items at all; a bag holding just
    // equipment gives an empty list.
    if (items.is_array() && !items.empty()) {
        for (const json& item : items) {
            if (!item.is_object() || jsonStr(item, "templateType") == "18") continue;
            const std::int64_t type = wholeNumber(readNum(item, {"itemType", "typeId"}, 0));
            const std::int64_t kind = wholeNumber(jsonNumOr(item, "kind", 0));
            const bool material = type == 503 || type == 508 || type == 551 || type == 552 ||
                                  (type >= 601 && type <= 605) || kind == 6 || kind == 14;
            if (!material) continue;
            const std::int64_t iid = wholeNumber(readNum(item, {"instanceId", "id"}, 0));
            const std::int64_t tid = wholeNumber(readNum(item, {"templateId", "itemId"}, 0));
            if (iid <= 0 || tid <= 0) continue;
            // The copy gets one set of member names and types, whatever names the item used, so
            // later readers such as materialCount can look up templateId and stackNum directly. A
            // colour of 9 becomes 6.
            json copy = item;
            copy["instanceId"] = iid;
            copy["templateId"] = tid;
            copy["color"] = std::clamp<std::int64_t>(wholeNumber(readNum(item, {"color", "colorCode", "quality"}, 0)), 0, 6);
            copy["stackNum"] = itemStackCount(item);
            copy["itemType"] = type;
            if (jsonStr(item, "name").empty()) copy["name"] = jsonStr(item, "itemName");
            out.push_back(std::move(copy));
        }
        std::sort(out.begin(), out.end(), materialOrder);
        return out;
    }
    // These entries are passed on unsorted and as they are, apart from needing a positive id.
    const json* materials = jsonFind(data, "materials");
    if (!materials || !materials->is_array()) return out;
    for (const json& item : *materials)
        if (wholeNumber(readNum(item, {"instanceId", "id"}, 0)) > 0) out.push_back(item);
    return out;
}

int Forge::materialCount(std::int64_t templateId) const {
    std::int64_t total = 0;
    json own;
    for (const json& item : materialsView(own))
        if (wholeNumber(jsonNumOr(item, "templateId", 0)) == templateId)
            total += std::max<std::int64_t>(0, wholeNumber(jsonNumOr(item, "stackNum", 0)));
    return static_cast<int>(std::min<std::int64_t>(total, 2147483647));
}

json Forge::sealMaterials() const { return filtered(materialItems(), 601, 605); }
json Forge::jewelItems() const { return filtered(materialItems(), 503, 503); }
// Type 600 is not among the types freshMaterialItems accepts from the bag, so a bag item of that
// type is here only through its kind, 6 or 14.
json Forge::synthMaterials() const { return filtered(materialItems(), 600, 605); }

// Looks for the picked instance first and, with reselect, then for the first stack of the same
// template and colour. If stack 41 was merged into stack 57 of the same kind, 57 becomes the pick.
// Returns a copy, or null when nothing matches.
json Forge::pickFrom(const json& list, bool reselect) {
    const json* found = nullptr;
    if (list.is_array()) {
        for (const json& item : list)
            if (pickedItem != 0 && wholeNumber(readNum(item, {"instanceId", "id"}, 0)) == pickedItem) {
                found = &item;
                break;
            }
        if (!found && reselect && pickedTemplate > 0)
            for (const json& item : list)
                if (wholeNumber(readNum(item, {"templateId", "itemId"}, 0)) == pickedTemplate &&
                    wholeNumber(jsonNumOr(item, "color", -1)) == pickedColor) {
                    found = &item;
                    break;
                }
    }
    if (!found) {
        pickedItem = 0;  // the template and colour stay, to find the stack again
        return nullptr;
    }
    // Refreshed on each success, so the next search starts from the stack found now.
    pickedItem = wholeNumber(readNum(*found, {"instanceId", "id"}, 0));
    pickedTemplate = wholeInt(readNum(*found, {"templateId", "itemId"}, 0));
    pickedColor = wholeInt(jsonNumOr(*found, "color", -1));
    return *found;
}

void Forge::pickSealStone(std::int64_t instanceId) {
    sealStone = instanceId;
    // Cleared before the search: if the id is not among the jewels, no older template is left for
    // currentSealStone to fall back on.
    sealStoneTemplate = 0;
    sealStoneColor = -1;
    for (const json& item : jewelItems())
        if (wholeNumber(readNum(item, {"instanceId", "id"}, 0)) == instanceId) {
            sealStoneTemplate = wholeInt(readNum(item, {"templateId", "itemId"}, 0));
            sealStoneColor = wholeInt(jsonNumOr(item, "color", -1));
            break;
        }
    dirty = true;
}

// Works like pickFrom with reselect on, but for the socket stone, and it updates sealStone as it
// goes.
std::int64_t Forge::currentSealStone() {
    const json jewels = jewelItems();
    std::int64_t found = 0;
    for (const json& item : jewels)
        if (sealStone != 0 && wholeNumber(readNum(item, {"instanceId", "id"}, 0)) == sealStone) found = sealStone;
    if (found == 0 && sealStoneTemplate > 0)
        for (const json& item : jewels)
            if (wholeNumber(readNum(item, {"templateId", "itemId"}, 0)) == sealStoneTemplate &&
                wholeNumber(jsonNumOr(item, "color", -1)) == sealStoneColor) {
                found = wholeNumber(readNum(item, {"instanceId", "id"}, 0));
                break;
            }
    // Becomes 0 when no stack matches; the template and colour are kept, so a matching stack that
    // turns up later is picked again.
    sealStone = found;
    return found;
}

}  // namespace qz
