// The wing workshop's work slots: which item each slot takes, the lookups
// of items and slots, placement by double click and by the one placement
// road with each tab's rule, clicks on filled slots and the bounds of the
// luck counters.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

std::int64_t slotItemId(const json& item) { return jsonInt64(item, "id", 0, kJsonLoose); }
std::int64_t tidOf(const json& item) { return jsonInt64(item, "tid", 0, kJsonLoose); }
bool isMosaicKey(const std::string& key) { return key.size() > 1 && key[0] == 'm' && key != "mm"; }
// Holds a luck counter within 0 to hi: with hi 5, 7 becomes 5 and -2 becomes 0. It relies on hi
// not being negative, which both luck maxima ensure.
int clampZeroTo(int v, int hi) { return v > hi ? hi : v < 0 ? 0 : v; }

}  // namespace

bool isWing(const json& item) { return item.is_object() && item.contains("itemId"); }

// Type 1400 is left out, which keeps it out of fm, x1, x2 and the feather holes; slot xf tests for
// it by itself.
bool isFeather(const json& item) {
    if (!item.is_object() || isWing(item)) return false;
    const int type = jsonIntField(item, "type", 0);
    return type >= 1401 && type <= 1404;
}

double jsonNumByKey(const json& value, const std::string& key, double fallback) {
    // The reader gives the fallback for a text such as "NaN" or "inf": it is no count.
    return jsonDouble(jsonAsObject(value), key, fallback, kJsonDecimalText);
}

// The index is the tab number, and autoPlace tries the keys in this order, so moving a key can
// change which slot a double click fills. An unknown tab gets an empty list that lives as long as
// the program.
const std::vector<std::string>& WingFunc::tabSlotKeys(int t) {
    static const std::vector<std::vector<std::string>> keys = {
        {"jm", "j1", "j2", "j3", "j4"},
        {"pm", "pi"},
        {"bm", "bi"},
        {"hm", "hi"},
        {"sm", "si"},
        {"fm", "fl"},
        {"mm", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10"},
        {"x1", "x2", "xf", "xl"},
    };
    static const std::vector<std::string> none;
    return t >= 0 && t < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(t)] : none;
}

std::vector<json> WingFunc::listItems(const char* listName) const {
    std::vector<json> out;
    auto it = data.is_object() ? data.find(listName) : data.end();
    if (it == data.end() || !it->is_array()) return out;
    for (const json& entry : *it) {
        json item = jsonAsObject(entry);
        if (slotItemId(item) > 0) out.push_back(std::move(item));
    }
    return out;
}

json WingFunc::findItem(std::int64_t id) const {
    if (id <= 0 || !data.is_object()) return nullptr;
    // Walks the lists in place and copies only the match: the views look
    // items up many times per redraw.
    for (const char* list : {"wings", "featherBag", "matBag"}) {
        auto it = data.find(list);
        if (it == data.end() || !it->is_array()) continue;
        for (const json& entry : *it) {
            if (entry.is_object()) {
                if (slotItemId(entry) == id) return entry;
            } else if (entry.is_string()) {
                json item = jsonAsObject(entry);
                if (slotItemId(item) == id) return item;
            }
        }
    }
    return nullptr;
}

std::int64_t WingFunc::slotId(const std::string& key) const {
    auto it = slots.find(key);
    return it == slots.end() ? 0 : it->second;
}

// Gives null for an empty slot and also for one whose item has left the lists, so slotId can be
// positive while this is null.
json WingFunc::slotItem(const std::string& key) const {
    auto it = slots.find(key);
    return it == slots.end() ? json() : findItem(it->second);
}

json WingFunc::mosaicWing() const { return slotItem("mm"); }

// Holes count from 1 while feathersInfo counts from 0. An entry without a positive tid is an empty
// hole and gives null, like one past the list's end.
json WingFunc::mountedFeather(int n) const {
    if (n <= 0) return nullptr;
    const json wing = mosaicWing();
    const json list = jsonArrayOrEmpty(wing.is_object() ? jsonMember(wing, "feathersInfo") : json());
    if (list.size() < static_cast<std::size_t>(n)) return nullptr;
    json feather = jsonAsObject(list[static_cast<std::size_t>(n - 1)]);
    return tidOf(feather) > 0 ? feather : json();
}

// holeNum packs two counts in one number: the tens are the open odd holes, the units the open even
// ones. With 32, holes 1, 3, 5, 2 and 4 are open: hole 5 gives 3 <= 3, while hole 6 gives 3 <= 2
// and stays shut.
bool WingFunc::mosaicHoleOpen(int n) const {
    const json wing = mosaicWing();
    if (wing.is_null() || n <= 0) return false;
    const int holes = jsonIntField(wing, "holeNum", 0);
    return n % 2 == 1 ? (n + 1) / 2 <= holes / 10 : n / 2 <= holes % 10;
}

// The named slots must be tested before the general m rule at the end, which would otherwise read
// mm as hole 0 and refuse the wing.
bool WingFunc::slotAccepts(const std::string& key, const json& item) const {
    if (!item.is_object()) return false;
    auto tidIs = [&](const char* dataKey, std::int64_t fallback) {
        return tidOf(item) == jsonInt64(data, dataKey, fallback, kJsonLoose);
    };
    if ((!key.empty() && key[0] == 'j') || key == "pm" || key == "bm" || key == "hm" || key == "sm" || key == "mm")
        return isWing(item);
    if (key == "pi") return tidIs("prefixItem", 2937);
    if (key == "bi") return tidIs("bindItem", 2843);
    if (key == "hi") return tidIs("holeItem", 2907);
    if (key == "si") return tidIs("starItem", 2906);
    if (key == "fm" || key == "x1" || key == "x2") return isFeather(item);
    if (key == "fl") return tidIs("featherLucky", 3021);
    if (key == "xl") return tidIs("featherLucky2", 3017);
    if (key == "xf") return jsonIntField(item, "type", 0) == 1400;
    if (!key.empty() && key[0] == 'm') {
        const int n = std::atoi(key.c_str() + 1);
        return isFeather(item) && mosaicHoleOpen(n) && mountedFeather(n).is_null();
    }
    return false;
}

// Takes the first slot that accepts the item and stops there, even if putItem then refuses it.
// Tabs 0 and 6 have several like slots, so filled ones are passed over; on other tabs the new item
// replaces the old.
void WingFunc::autoPlace(std::int64_t id) {
    const json item = findItem(id);
    if (item.is_null()) return;
    const bool baseFeather = jsonIntField(item, "type", 0) == 1400;
    for (const std::string& key : tabSlotKeys(tab)) {
        if (tab == 7 && baseFeather && key != "xf") continue;
        if (!slotAccepts(key, item)) continue;
        if ((tab == 0 || tab == 6) && slotId(key) > 0) continue;
        putItem(key, id);
        return;
    }
}

// Outside delete mode a hole needs a double click, and delete mode ends after one removal. A
// feather already mounted is part of the wing's data and goes through delFeather; one merely
// placed is just taken out of its slot.
void WingFunc::slotAction(const std::string& key) {
    if (tab == 6 && isMosaicKey(key)) {
        if (!deleteMode && !isDoubleClick("s" + key)) return;
        deleteMode = false;
        const int n = std::atoi(key.c_str() + 1);
        if (!mountedFeather(n).is_null())
            delFeather(n);
        else
            slots.erase(key);
        dirty = true;
    } else if (tab == 7 && key == "xl") {
        slots.erase(key);
        mixLuck = clampZeroTo(mixLuck, mixLuckMax());
        dirty = true;
    }
}

void WingFunc::clearSlots() {
    slots.clear();
    deleteMode = false;
    if (tab == 7) formulaId = 0;
}

// A pair needs the same key twice in under 0.45 of game time. The key is cleared after a pair, so
// clicks at 10.0, 10.3 and 10.5 give one pair, and the third starts anew.
bool WingFunc::isDoubleClick(const std::string& key) {
    const double t = game ? game->gameTime : 0.0;
    bool pair = false;
    if (key == lastClickKey && t - lastClickTime < 0.45) {
        lastClickKey.clear();
        pair = true;
    } else {
        lastClickKey = key;
    }
    lastClickTime = t;
    return pair;
}

json WingFunc::currentFormula() const {
    auto it = data.is_object() ? data.find("mixFormulas") : data.end();
    if (it == data.end() || !it->is_array()) return nullptr;
    for (const json& entry : *it) {
        json formula = jsonAsObject(entry);
        if (!formula.empty() && jsonInt64(formula, "id", 0, kJsonLoose) == formulaId) return formula;
    }
    return nullptr;
}

// The count of luck items that brings the rate to 100: rate 65 with step 10 leaves 35, so 4. A
// stack of 3 in xl lowers that to 3, and a rate above 100 gives 0.
int WingFunc::mixLuckMax() const {
    const json formula = currentFormula();
    if (formula.is_null()) return 0;
    const int step = std::max(1, jsonIntField(data, "mixAdd", 10));
    const int need = std::max(0, clampToInt<int>(std::ceil((100.0 - jsonNumOr(formula, "rate", 0)) / step)));
    const json luck = slotItem("xl");
    if (luck.is_null()) return need;
    const int count = isWing(luck) ? 1 : std::max(1, jsonIntField(luck, "num", 1));
    return std::min(count, need);
}

int WingFunc::stackCount(const json& item) {
    if (!item.is_object()) return 0;
    if (isWing(item)) return 1;
    return std::max(1, jsonIntField(item, "num", 1));
}

int WingFunc::featherRate(const json& item) const {
    const std::string key = std::to_string(jsonInt64(item, "color", 0, kJsonLoose));
    return clampToInt<int>(jsonNumByKey(jsonMember(data, "featherUpRate"), key, 0));
}

// Works as mixLuckMax does, for the feather in fm: rate 40 and step 5 need 12, and a stack of 8 in
// fl caps it at 8. With fl empty the counter may run up to the full need.
int WingFunc::featherLuckMax() const {
    const json feather = slotItem("fm");
    if (feather.is_null()) return 0;
    int step = jsonIntField(data, "featherUpAdd", 5);
    if (step < 2) step = 1;
    const int need = clampToInt<int>(std::ceil((100.0 - featherRate(feather)) / step));
    const json luck = slotItem("fl");
    const int have = luck.is_null() ? need : stackCount(luck);
    return std::max(0, std::min(need, have));
}

// Writes the slot first and checks the tab's rule afterwards, because the luck maxima read the
// slots. A refused item is taken out again, and what the slot held before is not put back.
void WingFunc::putItem(const std::string& key, std::int64_t id) {
    const json item = findItem(id);
    if (!slotAccepts(key, item)) {
        if (isMosaicKey(key) && !mountedFeather(std::atoi(key.c_str() + 1)).is_null())
            say("A pena não pode ser substituída");
        return;
    }
    slots[key] = id;
    const std::string colour = std::to_string(jsonInt64(item, "color", 0, kJsonLoose));
    if (tab == 1 && key == "pm") {
        if (jsonNumByKey(jsonMember(data, "prefixNum"), colour, 0) <= 0) {
            say("Somente as asas roxas e laranja podem redefinir as propriedades");
            clearSlots();
        }
    } else if (tab == 2 && key == "bm") {
        if (jsonIntField(item, "color", 0) < jsonIntField(data, "bindMinColor", 2)) {
            say("Somente azul (inclusive) acima da qualidade das asas para modificar a ligação");
            clearSlots();
        }
    } else if (tab == 3 && key == "hm") {
        // This only informs: the wing stays in its slot.
        if (holeInfo(item).materialsNeeded < 1) say("O número de asas da qualidade atingiu o limite");
    } else if (tab == 5) {
        if (key == "fm") {
            const json rates = jsonAsObject(jsonMember(data, "featherUpRate"));
            if (jsonInt64(item, "next", 0, kJsonLoose) < 1 || !rates.contains(colour)) {
                say("As penas não podem ser atualizadas");
                slots.erase("fm");
            }
        }
        // Runs after the possible erase, so a refused feather leaves fm empty, the maximum 0 and
        // the counter back at 0.
        featherLuck = clampZeroTo(featherLuck, featherLuckMax());
    } else if (tab == 6 && key == "mm") {
        // Feathers waiting in the holes were accepted for the previous wing's open holes, so they
        // go when the wing changes.
        for (int n = 1; n <= 10; ++n) slots.erase("m" + std::to_string(n));
    } else if (tab == 6 && isMosaicKey(key)) {
        if (const std::string why = mosaicCheck(std::atoi(key.c_str() + 1), item); !why.empty()) {
            say(why);
            slots.erase(key);
        }
    } else if (tab == 7) {
        if (key == "xl") {
            mixLuck = clampZeroTo(mixLuck, mixLuckMax());
        } else if (key == "xf" || key == "x1" || key == "x2") {
            const json formula = currentFormula();
            std::int64_t wanted = 0;
            if (key == "xf") {
                wanted = jsonInt64(formula, "id", 0, kJsonLoose);
            } else {
                const json needs = jsonArrayOrEmpty(formula.is_object() ? jsonMember(formula, "needs") : json());
                const std::size_t i = key == "x1" ? 0 : 1;
                if (i < needs.size()) wanted = tidOf(jsonAsObject(needs[i]));
            }
            // wanted is 0 without a formula or when it lists too few needs, and then every item is
            // refused. Otherwise xf must match the formula's id, and x1 and x2 its first and
            // second need.
            if (wanted <= 0 || wanted != tidOf(item)) {
                say("Coloque as penas certas");
                slots.erase(key);
            }
        }
    }
    dirty = true;
}

}  // namespace qz
