// The pet equipment tab's rules and clicks: which items are pet equipment
// (in the bag or carried by a pet), the item placed for each operation, what
// every operation takes and when its button may be pressed, and the acts of
// the tab's controls.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qz {

namespace {

using json = nlohmann::json;

// One material the market sells for an operation of the tab.
struct PetOffer {
    // Matched against the panel's current side. Rows that share a key are numbered from 0 in table
    // order, and that number is the id a "petshop" click carries.
    const char* key;
    int templateId;
    const char* name;
    const char* iconCode;
    // The price and the kind are not used in this file's rules; they are handed on to
    // marketBuyOpen as they stand.
    double price;
    int kind;
};

// The order of rows with the same key is part of the contract: on "pet-color", id 0 opens template
// 3526 and id 1 opens 3532. A row put between them would shift the later ids. The sides
// "pet-sublime" and "pet-contain" have no row, and petAction answers for them with a message.
const PetOffer kPetOffers[] = {
    {"pet-star", 2086, "Pedra das estrelas", "4030200100014", 2, 0},
    {"pet-equip", 3527, "Espirito de pecas", "4030200180046", 100, 3},
    {"pet-color", 3526, "Lingjia esmagada (ate roxo)", "4030200180047", 50, 2},
    {"pet-color", 3532, "Espirito da alma (roxo->laranja)", "4030200180047", 150, 3},
    {"pet-bind", 3874, "Esparramado aromatico", "4030200180046", 15, 0},
    {"pet-reset", 4219, "Ling um yuan de cristal", "4030200180151", 10, 2},
};

// At this star level the star button is disabled. The target's upper limit of 10 in petAction is
// written out separately and has to follow a change here.
constexpr int kPetStarMax = 10;
constexpr int kSublimeMax = 50;
// Shared by "pet-bind", which only shows the amount, and "pet-reset", which also requires the
// player to have it.
constexpr std::int64_t kResetSilver = 30000;
constexpr std::int64_t kContainSilver = 5;

// Tells a missing key from a stored 0, which the number readers with a fallback cannot do. A key
// holding null counts as present.
bool has(const json& item, const char* key) { return item.is_object() && item.contains(key); }

// A click's id as a decimal 64-bit integer (sign and leading digits; 0 otherwise).
std::int64_t idNumber(const std::string& id) { return std::strtoll(id.c_str(), nullptr, 10); }

// value + step held to [low, high], without overflowing on a huge step.
int stepClamp(int value, std::int64_t step, int low, int high) {
    // The step is held to 1000 either way before adding, so a huge id cannot overflow the sum: 3
    // plus a step of 9e18 becomes 1003 and then ends at the high limit.
    const std::int64_t sum = static_cast<std::int64_t>(value) + std::clamp<std::int64_t>(step, -1000, 1000);
    return static_cast<int>(std::clamp<std::int64_t>(sum, low, high));
}

}  // namespace

// Adds a bag item if any one of three signs marks it as pet equipment: a position from 50 to 57, a
// type from 900 to 907, or kind 9 together with template type "18". Anything else is left out
// silently.
void Forge::addBagPetEquip(const json& item, std::vector<EquipEntry>& list, std::set<std::int64_t>& seen) {
    if (!item.is_object()) return;
    const std::int64_t position = wholeNumber(readNum(item, {"position", "pos"}, 0));
    const std::int64_t type = wholeNumber(readNum(item, {"type", "itemType"}, 0));
    const bool kind = wholeNumber(jsonNumOr(item, "kind", 0)) == 9 && jsonText(item, "templateType") == "18";
    if (!(position >= 50 && position <= 57) && !(type >= 900 && type <= 907) && !kind) return;
    const std::int64_t iid = wholeNumber(readNum(item, {"instanceId", "id"}, 0));
    // The insert both tests for a duplicate and marks the id as seen. It runs only for a positive
    // id, so items without an id never enter the set.
    if (iid <= 0 || !seen.insert(iid).second) return;
    list.push_back({item, iid, 0, "petequip", "bag"});
}

// Collects the bag first and then the gear on the pets, with one set of seen ids for both. An
// instance that appears in both places is therefore listed once, with the state "bag".
std::vector<Forge::EquipEntry> Forge::petEquipList() const {
    std::vector<EquipEntry> out;
    std::set<std::int64_t> seen;
    if (!game) return out;
    if (game->inventory.is_object())
        for (const char* key : {"items", "petItems"}) {
            const json* items = jsonFind(game->inventory, key);
            if (items && items->is_array())
                for (const json& item : *items) addBagPetEquip(item, out, seen);
        }
    const json& pets = playerPetList(*game);
    if (!pets.is_array()) return out;
    for (const json& pet : pets) {
        if (!pet.is_object()) continue;
        // The equipment maps may sit on the pet itself or inside its "data" object, so both are
        // searched with the same keys.
        std::vector<const json*> containers{&pet};
        if (pet.contains("data")) containers.push_back(&pet["data"]);
        for (const json* box : containers) {
            if (!box->is_object()) continue;
            for (const char* key : {"petEquips", "petEquipments", "petEquipMap", "equips", "equipments"}) {
                const json* members = jsonFind(*box, key);
                if (!members || !members->is_object()) continue;  // a list is not walked
                for (const auto& [name, value] : members->items()) {
                    (void)name;
                    const json s = jsonAsObject(value);
                    // The item's fields may be wrapped: "payload" is preferred, then "data", and
                    // without either the record itself is the item.
                    json c = s.contains("payload") ? jsonAsObject(s["payload"])
                             : s.contains("data")  ? jsonAsObject(s["data"])
                                                   : s;
                    std::int64_t iid = 0;
                    // The first key present decides, even if its value is unusable: a record with
                    // id 0 is skipped although its payload may carry id 77. The outer record is
                    // asked before the payload.
                    if (has(s, "instance_id")) iid = wholeNumber(jsonNumOr(s, "instance_id", 0));
                    else if (has(s, "instanceId")) iid = wholeNumber(jsonNumOr(s, "instanceId", 0));
                    else if (has(s, "id")) iid = wholeNumber(jsonNumOr(s, "id", 0));
                    else if (has(c, "id")) iid = wholeNumber(jsonNumOr(c, "id", 0));
                    else if (has(c, "instanceId")) iid = wholeNumber(jsonNumOr(c, "instanceId", 0));
                    if (iid <= 0) continue;
                    // Writes the id and type back in one form, so later readers find them
                    // whichever key the record used; the item link, for instance, looks for
                    // "instanceId".
                    c["id"] = iid;
                    c["instanceId"] = iid;
                    c["templateType"] = "18";
                    if (!seen.insert(iid).second) continue;
                    out.push_back({std::move(c), iid, 0, "petequip", "equipped"});
                }
            }
        }
    }
    return out;
}

// Returns a reference so that clicks can change the pick of the current side in place. Reset,
// sublime and contain each keep their own pick, while star, equip, color and bind share petPick,
// so an item placed for one of those four stays placed for the others.
std::int64_t& Forge::petPickRef() {
    if (side == "pet-reset") return petResetPick;
    if (side == "pet-sublime") return petSublimePick;
    if (side == "pet-contain") return petContainPick;
    return petPick;
}

// Finds the picked item in the given list and reads the values petRule needs. If the item is no
// longer in the list, placed stays false and the other values keep their defaults; the pick itself
// is not cleared.
Forge::PetPlaced Forge::petPlaced(const std::vector<EquipEntry>& list) {
    PetPlaced p;
    const std::int64_t pick = petPickRef();
    if (pick <= 0) return p;
    for (const EquipEntry& e : list)
        if (e.instanceId == pick) {
            p.entry = e;
            p.placed = true;
            break;
        }
    if (!p.placed) return p;
    const json& item = p.entry.item;
    const bool equipped = p.entry.state == "equipped";
    // Gear worn by a pet counts even without a kind. A bag item listed only for its position, with
    // a kind other than 9, is still placed, but isPet is false and petRule then disables every
    // button.
    p.isPet = wholeNumber(jsonNumOr(item, "kind", 0)) == 9 || equipped;
    // Worn gear counts as bound whatever its fields say. For bag items both the number 1 and a yes
    // value under "binded" are accepted.
    p.bound = equipped || wholeNumber(readNum(item, {"binded", "bind"}, 0)) == 1 || jsonYes(item, "binded");
    p.colour = wholeInt(readNum(item, {"color", "colour"}, 0));
    p.position = wholeInt(readNum(item, {"position", "pos"}, 0));
    p.level = wholeInt(readNum(item, {"reqLevel", "needLevel"}, 0));
    return p;
}

// The last two of the eight pet positions; their items need more material in most operations.
bool Forge::isUpperPetSlot(const json& item) {
    const std::int64_t position = wholeNumber(readNum(item, {"position", "pos"}, 0));
    return position == 56 || position == 57;
}

// The silver price is ten times the square of the required level: level 60 costs 36000.
std::int64_t Forge::petOpCost(const json& item) {
    // Held so that the square cannot overflow; no level comes near it.
    const std::int64_t n = std::clamp<std::int64_t>(wholeNumber(readNum(item, {"reqLevel", "needLevel"}, 0)),
                                                    -900000000, 900000000);
    // At the limit of 900000000 the result is 8.1e18, still below the 64-bit maximum of about
    // 9.22e18.
    return n * n * 10;
}

// The list is recognised by its bars at both ends, as in "|1|2|". The length is tested first
// because front and back must not be called on an empty text, and it keeps a single "|" from
// counting as both ends.
bool Forge::hasClassList(const json& item) {
    const std::string ids = jsonText(item, "reqClassId");
    return ids.size() >= 2 && ids.front() == '|' && ids.back() == '|';
}

// The amount is a slot factor times a colour factor. An upper-slot item of colour 2 without a
// class list needs 2 x 4 = 8 of template 2334; one of colour 3 with a class list needs 4 x 8 = 32
// of template 2335. A count of 0 means the item has no colour step to take.
Forge::PetColorNeed Forge::petColorNeed(const json& item) {
    PetColorNeed need{{2334}, 0, "Lingjia esmagada"};
    if (!item.is_object() || wholeNumber(jsonNumOr(item, "kind", 0)) != 9) return need;
    const int c = std::max(0, wholeInt(readNum(item, {"color", "colour"}, 0)));
    // Must come before the table lookup, which has entries for colours 0 to 3 only; the max above
    // keeps out negative colours.
    if (c >= 4) return need;
    const int m = !isUpperPetSlot(item) ? 1 : hasClassList(item) ? 4 : 2;
    static constexpr int kDoubling[] = {1, 2, 4, 8};
    need.count = m * kDoubling[c];
    if (c == 3) {
        need.templateIds = {2335};
        need.name = "Espírito da alma";
    }
    return need;
}

// Returns the value of the last row whose key is not above the level, so the rows must be in
// ascending order. Below the first key the fallback is returned.
int Forge::petLevelTable(const std::vector<std::pair<int, int>>& table, int level, int fallback) {
    int value = fallback;
    for (const auto& [key, v] : table)
        if (key <= level) value = v;
    return value;
}

// Level 75 falls in the row for 60 and gives 10; level 30 is below the table and gives 5.
int Forge::petBaseItems(int level) {
    static const std::vector<std::pair<int, int>> t = {{40, 5},   {60, 10},  {80, 15}, {100, 20},
                                                        {120, 25}, {140, 50}, {160, 50}};
    return petLevelTable(t, level, 5);
}

// Works in the same steps: level 79 still gives 1, and level 100 gives 4.
int Forge::petBindItems(int level) {
    static const std::vector<std::pair<int, int>> t = {{40, 1}, {80, 2}, {100, 4}, {120, 8}, {140, 16}, {160, 24}};
    return petLevelTable(t, level, 1);
}

// Without a game, an inventory or currencies the answer is 0, which disables the operations that
// require silver.
double Forge::playerMoney() const {
    if (!game || !game->inventory.is_object()) return 0;
    const json* currencies = jsonFind(game->inventory, "currencies");
    return currencies ? jsonNumOr(jsonAsObject(*currencies), "money", 0) : 0;
}

// The return value says whether the item states its stars at all, while star is set in either
// case. This lets petRule tell an unknown level from level 0.
bool Forge::petStarValue(const json& item, int& star) {
    star = 0;
    if (!has(item, "starLevel") && !has(item, "star")) return false;
    star = wholeInt(readNum(item, {"starLevel", "star"}, 0));
    return true;
}

// The table gives the percentage for five stones, and fewer stones give a proportional share: at 6
// stars the rate is 50, so three stones give 30. Out-of-range stars and stones are held to 0 to 9
// and 2 to 5.
int Forge::petStarChance(int star, int stones) {
    static constexpr int kRates[] = {100, 100, 90, 80, 70, 60, 50, 30, 30, 30};
    const int rate = kRates[std::clamp(star, 0, 9)];
    return static_cast<int>(std::lround(rate * std::clamp(stones, 2, 5) / 5.0));
}

int Forge::petColorChance(const PetPlaced& p) {
    if (!p.isPet) return 0;
    const json& item = p.entry.item;
    // An item that names no colour is treated like colour 0 and gets the same 80 percent.
    if (!has(item, "color") && !has(item, "colour")) return 80;
    if (p.colour > 3) return 0;  // already orange
    static constexpr int kRates[] = {80, 50, 30, 20};
    // The check above has ruled out colours over 3, so only a negative one could still miss the
    // table; it gives 0.
    return p.colour >= 0 ? kRates[p.colour] : 0;
}

// Numbers outside 1 to 6 give the dash at index 0, so an unset element can be passed in directly.
const char* Forge::petElementName(int element) {
    static const char* const kNames[] = {"—", "Luz", "Escuridão", "Vento", "Terra", "Água", "Fogo"};
    return element >= 1 && element <= 6 ? kNames[element] : kNames[0];
}

// Indexed by the same element numbers as petElementName, so both tables must keep the same order.
const char* Forge::petElementColour(int element) {
    static const char* const kColours[] = {"#ffffff", "#FFCC00", "#FF9900", "#FF66CC", "#00FF00", "#3399CC", "#33FF66"};
    return element >= 1 && element <= 6 ? kColours[element] : kColours[0];
}

// Works out, for one operation, the material to show, how much is needed and held, the silver, and
// whether the button is enabled. It expects p from petPlaced for the same side. A key that matches
// no earlier branch is handled as "pet-contain".
Forge::PetRule Forge::petRule(const std::string& key, const PetPlaced& p) const {
    PetRule r;
    const json& item = p.entry.item;
    const double money = playerMoney();
    const std::int64_t cost = p.placed ? petOpCost(item) : 0;
    const bool upper = p.placed && isUpperPetSlot(item);
    const bool classes = p.placed && hasClassList(item);
    if (key == "pet-star") {
        int star = 0;
        // petStarValue fills star before the comparison reads it. An item without star data is not
        // held to be at the maximum.
        const bool atMax = petStarValue(item, star) && star >= kPetStarMax;
        r.templateId = 5;
        r.need = 1;
        r.held = bagCountOf(5);
        // The need and held counts are for display here; the button depends only on the item being
        // pet equipment below the star limit.
        r.enabled = p.isPet && !atMax;
    } else if (key == "pet-equip") {
        const int base = petBaseItems(p.level);
        r.templateId = 2333;
        // Upper slots need half as much again, or double with a class list. At level 80 the base
        // is 15, so the three cases are 15, 23 (22.5 rounded up) and 30.
        r.need = !upper ? base : classes ? base * 2 : static_cast<int>(std::lround(base * 1.5));
        r.held = bagCountOf(2333);
        r.silver = p.isPet ? cost : 0;
        const bool next = has(item, "nextEquTid") || has(item, "nextEquTemplateId");
        // Only a next template that is present and not positive marks the last tier; when the
        // field is missing, the button is left to the other conditions.
        const bool lastTier = p.isPet && next && readNum(item, {"nextEquTid", "nextEquTemplateId"}, 0) <= 0;
        r.enabled = p.isPet && p.bound && !lastTier && r.held >= r.need && money >= static_cast<double>(r.silver);
    } else if (key == "pet-color") {
        const PetColorNeed need = petColorNeed(item);
        r.templateId = need.templateIds.empty() ? 0 : need.templateIds.front();
        r.need = need.count;
        // Sums all templates that may serve, although only the first one is shown as the material.
        for (int t : need.templateIds) r.held += bagCountOf(t);
        r.silver = cost;
        const bool atMax = p.placed && (has(item, "color") || has(item, "colour")) && p.colour > 3;
        // The floor of 1 matters for worn gear whose kind is not 9: petColorNeed gives it a need
        // of 0, which would otherwise be met with nothing in the bag.
        r.enabled = p.isPet && p.bound && !atMax && r.held >= std::max(r.need, 1) && money >= static_cast<double>(cost);
    } else if (key == "pet-bind") {
        const int base = petBindItems(p.level);
        r.templateId = 2809;
        // A lower slot takes the base, an upper one double, and an upper one with a class list
        // four times it: at level 100 that is 4, 8 or 16.
        r.need = !upper ? base : classes ? base * 4 : base * 2;
        r.held = bagCountOf(2809);
        r.silver = kResetSilver;  // shown, not required
        r.enabled = p.isPet && p.bound && r.held >= r.need;
    } else if (key == "pet-reset") {
        r.templateId = 3491;
        r.need = !upper ? 1 : classes ? 4 : 2;
        // Colour 4 and above multiplies the need by four, so an upper-slot item with a class list
        // goes from 4 to 16.
        if (p.colour >= 4) r.need *= 4;
        r.held = bagCountOf(3491);
        r.silver = kResetSilver;
        r.enabled = p.isPet && p.bound && p.colour >= 3 && r.held >= r.need && money >= static_cast<double>(kResetSilver);
    } else if (key == "pet-sublime") {
        r.templateId = 4841;
        // A missing or smaller "dustNeed" is raised to 1, so the button cannot be enabled without
        // any material.
        r.need = std::max(1, wholeInt(jsonNumOr(jsonObjectAt(item, "sublimeView"), "dustNeed", 1)));
        r.held = bagCountOf(4841);
        const int level = wholeInt(readNum(item, {"sublimeId", "sublime"}, 0));
        r.enabled = p.isPet && p.bound && p.colour >= 3 && level < kSublimeMax && r.held >= r.need;
    } else {
        r.templateId = 4842;
        r.need = 1;
        r.held = bagCountOf(4842);
        r.silver = kContainSilver;
        // The sublimation level and the present element restrict the choice only if the item
        // carries a sublimation field; without one, both tests are skipped.
        const bool subKey = p.placed && (has(item, "sublimeId") || has(item, "sublime"));
        const int level = wholeInt(readNum(item, {"sublimeId", "sublime"}, 0));
        const int current = wholeInt(readNum(item, {"sublimeElement", "element"}, 0));
        // An element must be chosen, and it must differ from the one the item already has: with
        // element 3 on the item, choosing 3 disables the button.
        const bool valid = petElement >= 1 && petElement <= 6 && !(subKey && current > 0 && current == petElement);
        r.enabled = p.isPet && !(subKey && level < 1) && valid && r.held >= 1 &&
                    money >= static_cast<double>(kContainSilver);
    }
    return r;
}

// Handles one click and returns true when the act belongs to this tab, even if the click changed
// nothing; false means the act is not one of its own.
bool Forge::petAction(const std::string& act, const std::string& id) {
    const std::int64_t n = idNumber(id);
    if (act == "auxpet") {
        std::int64_t& pick = petPickRef();
        // A click on the item already placed takes it out again; any other item replaces it.
        if (n > 0) pick = pick == n ? 0 : n;
        dirty = true;
        return true;
    }
    if (act == "petclear") {
        petPickRef() = 0;
        dirty = true;
        return true;
    }
    if (act == "petcombo") {
        // The element the item now has is looked up so that it can be left out of the choices. If
        // nothing is picked it stays 0 and all six are offered.
        int current = 0;
        if (petContainPick > 0)
            for (const EquipEntry& e : petEquipList())
                if (e.instanceId == petContainPick) {
                    current = wholeInt(readNum(e.item, {"sublimeElement", "element"}, 0));
                    break;
                }
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<int> numbers;
        // The two lists are filled side by side, because the picker answers with a row and not
        // with an element: with element 2 left out, row 1 stands for element 3.
        for (int e = 1; e <= 6; ++e)
            if (e != current) {
                pairs.emplace_back(petElementName(e), "");
                numbers.push_back(e);
            }
        pickList("Seleção de Elemento", "", pairs,
                 [this, numbers](int index) {
                     // The lambda holds its own copy of the numbers, as the local list ends with
                     // this call. A row outside the list leaves the choice as it was.
                     if (index < 0 || index >= static_cast<int>(numbers.size())) return;
                     petElement = numbers[static_cast<std::size_t>(index)];
                     dirty = true;
                 },
                 "OK");
        return true;
    }
    if (act == "petelem") {
        if (n >= 1 && n <= 6) petElement = static_cast<int>(n);
        dirty = true;
        return true;
    }
    if (act == "pstarqty") {
        // The id is a signed step and not the new amount: from 4 stones, a step of 3 stops at 5.
        petStarQty = stepClamp(petStarQty, n, 2, 5);
        dirty = true;
        return true;
    }
    if (act == "pstartarget") {
        petStarTarget = stepClamp(petStarTarget, n, 1, 10);
        dirty = true;
        return true;
    }
    if (act == "petshop") {
        std::int64_t index = 0;
        for (const PetOffer& o : kPetOffers) {
            if (side != o.key) continue;
            // Rows of other sides are skipped before the counter moves, so n counts within the
            // current side alone.
            if (index++ != n) continue;
            if (game) game->marketBuyOpen(o.templateId, o.name, o.iconCode, o.price, 0, o.kind);
            return true;
        }
        // Reached when no row matches the id. Two sides have no offers and get a message; the
        // others open the market's pet tab.
        if (side == "pet-sublime" || side == "pet-contain")
            say("Este material e obtido em eventos.");
        else if (game)
            game->openMarketTab("pet");
        return true;
    }
    if (act == "pstarone" || act == "pstarall" || act == "petgo") {
        // All these requests act on the pick of the current side, so without one the player is
        // asked to choose an item and nothing is sent.
        const std::int64_t p = petPickRef();
        if (p <= 0) {
            say("Escolha um equipamento de mascote.");
            return true;
        }
        // Held to the same ranges as the step buttons, so a value set in some other way still goes
        // out within 2 to 5 and 1 to 10.
        const int q = std::clamp(petStarQty, 2, 5);
        const int t = std::clamp(petStarTarget, 1, 10);
        if (act == "pstarone") {
            sendRpc("starOne", json::array({q, p, nullptr}));
        } else if (act == "pstarall") {
            sendRpc("starAll", json::array({q, p, t, nullptr}));
        } else if (side == "pet-equip") {
            sendRpc("petEquLevelUp", json::array({p, nullptr}));
        } else if (side == "pet-color") {
            sendRpc("petEquModColor", json::array({p, nullptr}));
        } else if (side == "pet-bind") {
            sendRpc("petEquModBind", json::array({p, nullptr}));
        } else if (side == "pet-reset") {
            sendRpc("petEquModPre", json::array({p, nullptr}));
        } else if (side == "pet-sublime") {
            sendRpc("sublimePetEquip", json::array({p, nullptr, false}));
        } else if (side == "pet-contain") {
            // Containment also needs an element; without a valid one a message is shown instead of
            // sending the request.
            if (petElement < 1 || petElement > 6)
                say("Escolha o elemento de contenção (1-6).");
            else
                sendRpc("restrainPetEquip", json::array({p, nullptr, petElement, false}));
        }
        return true;
    }
    return false;
}

namespace {

// A server number rounded to the nearest integer, held far inside the range.
long long roundedWhole(const json& obj, const char* key) {
    const double v = jsonNumOr(obj, key, 0);
    if (std::isnan(v)) return 0;
    // Clamped before rounding because llround has no defined result for a value that does not fit.
    // A half rounds away from zero, so 2.5 becomes 3.
    return std::llround(std::clamp(v, -1e15, 1e15));
}

// Green for a rise, red for a fall, and the caller's own colour when nothing changed.
const char* changeColour(long long oldValue, long long newValue, const char* same) {
    return newValue > oldValue ? "#3ad24a" : newValue < oldValue ? "#ff6b6b" : same;
}

}  // namespace

// The label is escaped because it comes from the server's answer and goes into markup. A change
// from 10 to 12 reads "+10%", an arrow, then "+12%" in green.
std::string Forge::bindChangeLine(const std::string& label, long long oldValue, long long newValue) {
    return escRml(label) + ": +" + std::to_string(oldValue) +
           "%  <img src=\"web/fg-g-arrow.png\" style=\"width:13dp; height:8dp; image-color:#dbf5f3;\"/>  <span style=\"color:" +
           changeColour(oldValue, newValue, "inherit") + "; font-weight:bold;\">+" + std::to_string(newValue) + "%</span><br/>";
}

// Shows the name with the old value and again with the new one. An old 5 and a new 3 put the 3 in
// red; equal values keep the cyan of the old one.
std::string Forge::attrChangeLine(const json& value) {
    const json entry = jsonAsObject(value);
    const long long o = roundedWhole(entry, "old"), n = roundedWhole(entry, "new");
    const std::string unit = jsonYes(entry, "percent") ? "%" : "";
    const std::string name = escRml(jsonStr(entry, "label"));
    return name + ": <span style=\"color:#00FFFF;\">" + std::to_string(o) + unit + "</span> → " + name +
           ": <span style=\"color:" + changeColour(o, n, "#00FFFF") + "; font-weight:bold;\">" + std::to_string(n) + unit +
           "</span><br/>";
}

// Handles the answers to the requests sent by petAction and by the two confirm boxes. It returns
// false only for methods outside its list; an answer to another window's call counts as handled
// but has no effect here.
bool Forge::petRpc(const std::string& method, bool ok, const json& result) {
    static const std::set<std::string> kMethods = {"petEquLevelUp",  "petEquModColor",    "sublimePetEquip",
                                                   "restrainPetEquip", "starOne",         "starAll",
                                                   "petEquModBind",  "surepetEquModBind", "petEquModPre",
                                                   "surePetEquModPre"};
    if (!kMethods.count(method)) return false;
    // Only the answers to this panel's own calls: another window's reply
    // must not toast twice or reload here.
    if (!replyIsOwn) return true;
    const json doc = jsonAsObject(result);
    // Both the call and its "flag" must succeed; an answer without a flag is judged by the call
    // alone.
    const bool success = ok && jsonBool(doc, "flag", true);
    std::string server = jsonStr(doc, "msg");
    if (server.empty()) server = jsonStr(doc, "message");
    auto sayIf = [this](const std::string& text) {
        if (!text.empty()) say(text);
    };
    if (method == "petEquLevelUp" || method == "petEquModColor" || method == "sublimePetEquip" ||
        method == "restrainPetEquip") {
        std::string text = server;
        // Upgrade and colour change have their own words for a silent server. Sublimation and
        // containment have none, so without a server text they only reload.
        if (text.empty() && method == "petEquLevelUp")
            text = success ? "Aprimoramento realizado com sucesso!" : "Falha no aprimoramento";
        if (text.empty() && method == "petEquModColor")
            text = success ? "Mudança de cor realizada com sucesso" : "Falha ao mudar a cor";
        sayIf(text);
        reloadAll(false);
        return true;
    }
    if (method == "starOne" || method == "starAll") {
        if (success) {
            std::int64_t stars = wholeNumber(readNum(doc, {"starNum", "star"}, 0));
            // If the answer names no star level, the target now set in the panel is announced
            // instead.
            if (stars < 1) stars = petStarTarget;
            say("Aprimoramento com sucesso para " + std::to_string(stars) + " estrelas!");
        } else {
            say(server.empty() ? "Falha no aprimoramento de estrelas!" : server);
        }
        reloadAll(false);
        return true;
    }
    // The first of two steps: this answer carries a preview, and the confirm box then sends the
    // player's decision as a second request, 1 to apply and -1 to refuse.
    if (method == "petEquModBind") {
        if (!success) {
            say(server.empty() ? "Por favor, coloque os equipamentos e materiais corretos!" : server);
            return true;
        }
        std::string lines;
        const std::string label1 = jsonStr(doc, "mp1Label"), label2 = jsonStr(doc, "mp2Label");
        // The old and new percentages are shown only for attributes the answer labels; with
        // neither labelled, the box shows a dash.
        if (!label1.empty()) lines += bindChangeLine(label1, roundedWhole(doc, "b1"), roundedWhole(doc, "b11"));
        if (!label2.empty()) lines += bindChangeLine(label2, roundedWhole(doc, "b2"), roundedWhole(doc, "b12"));
        confirmBox("Modificar vínculo",
                   "Vínculo (% nos atributos principais):<br/>" + (lines.empty() ? std::string("—<br/>") : lines) +
                       "Deseja aplicar? (O material já foi consumido.)",
                   "Aplicar",
                   [this](bool yes) {
                       // Must be set before the request goes out, since the code that handles its
                       // answer reads lastOpKey to learn whether the change was applied or
                       // refused.
                       lastOpKey = yes ? "bind1" : "bind0";
                       sendRpc("surepetEquModBind", json::array({yes ? 1 : -1}));
                   },
                   true, "Não aplicar");
        return true;
    }
    // Works in the same two steps as the bind change, with "reset1" and "reset0" as the marks for
    // the decision.
    if (method == "petEquModPre") {
        if (!success) {
            say(server.empty() ? "Falha ao sortear o novo atributo." : server);
            return true;
        }
        std::string attrs, binds;
        for (const json& e : jsonArrayOrEmpty(jsonMember(doc, "resetAtributos"))) attrs += attrChangeLine(e);
        for (const json& e : jsonArrayOrEmpty(jsonMember(doc, "resetLigacao"))) binds += attrChangeLine(e);
        std::string text = "<span style=\"font-weight:bold;\">Alterar os resultados da pequena propriedade:</span><br/>" + attrs;
        // The heading for the bound attributes is added only when there are such lines, so it
        // never stands over an empty list.
        if (!binds.empty()) text += "<span style=\"color:#FF11CC;\">Atributo de ligação:</span><br/>" + binds;
        confirmBox("Alterar os resultados da pequena propriedade:", text, "Aplicar",
                   [this](bool yes) {
                       lastOpKey = yes ? "reset1" : "reset0";
                       sendRpc("surePetEquModPre", json::array({yes ? 1 : -1}));
                   },
                   true, "não aplicado");
        return true;
    }
    // The answers to the two questions: only an applied change is announced.
    const bool bind = method == "surepetEquModBind";
    // After a refusal the key ends in 0, so no message appears, but the lists are still reloaded
    // below.
    if (lastOpKey == (bind ? "bind1" : "reset1")) {
        if (bind)
            say(!server.empty() ? server
                : success       ? "Modificação de Atributos Vinculados com sucesso:"
                                : "Por favor, coloque os equipamentos e materiais corretos!");
        else
            say(!server.empty() ? server : success ? "Redefinição de propriedade com sucesso" : "Falha ao aplicar.");
    }
    reloadAll(false);
    return true;
}

}  // namespace qz
