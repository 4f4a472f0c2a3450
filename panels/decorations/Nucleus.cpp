// The nucleus panel's state, clicks, results and pushes.
#include "panels/decorations/Nucleus.h"

#include <algorithm>
#include <cstdlib>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Seconds after the end of a drag during which action drops clicks, so that letting go of a
// dragged list does not also press what lies under the pointer.
constexpr double kNucleusDragClickGuard = 0.12;
// The longest time, in seconds, between two taps on the same scroll card that count as a double
// tap.
constexpr double kDoubleTap = 0.45;
// Gives the order in which categories are listed. It shares its index with kCategoryTitles, so an
// entry added to one needs its partner in the other.
const char* const kCategoryOrder[4] = {"solar", "aura-farmer", "reaper", "music"};
const char* const kCategoryTitles[4] = {"Nucleo Solar", "Nucleo Farmador de Aura", "Nucleo Ceifeiro",
                                         "Nucleo Musical"};

// The elements of a container: an array's in order, an object's values.
std::vector<const json*> nucleusElements(const json& list) {
    // The pointers refer to the elements of the given list, which has to outlive them. A value
    // that is neither array nor object yields an empty result.
    std::vector<const json*> out;
    if (list.is_array() || list.is_object())
        for (const json& e : list) out.push_back(&e);
    return out;
}

// The first equipped core, else the first owned, else the first.
const json* preferred(const std::vector<const json*>& list) {
    for (const json* c : list)
        if (nucleusFlag(*c, "equipped")) return c;
    for (const json* c : list)
        if (nucleusOwned(*c)) return c;
    return list.empty() ? nullptr : list.front();
}

// The sample fortification and scrolls a test run (QZ_FAKE_SCROLLS) shows
// in place of the service's.
json sampleFort() {
    return {{"grade", 12},  {"maxGrade", 50}, {"pts", 1450},        {"prevPts", 1200}, {"nextPts", 1700},
            {"bonus", 60},  {"perGrade", 5},  {"costIntensive", 10}, {"costAdvanced", 200}};
}

json sampleScrolls() {
    auto scroll = [](const char* key, const char* name, const char* shortText, int price, bool owned, bool on) {
        return json{{"key", key},     {"name", name},   {"short", shortText},
                    {"description", std::string(name) + ": efeito no início de cada batalha."},
                    {"price", price}, {"icon", key},    {"owned", owned},    {"on", on}};
    };
    return {{"scrolls", json::array({scroll("cleanse", "Purificação", "Remove um efeito negativo", 0, true, true),
                                     scroll("matk", "Fúria Arcana", "Ataque mágico +8%", 120, true, false),
                                     scroll("patk", "Fúria Brutal", "Ataque físico +8%", 120, false, false),
                                     scroll("speed", "Vento Veloz", "Velocidade +10", 80, false, false)})}};
}

}  // namespace

// The order of the rows matters: the alias table in nucleusAttribute refers to them by index, and
// row 0 is the fallback for unknown text.
const NucleusAttribute nucleusAttributes[6] = {
    {"agility", "AGI", "Agilidade", 1},         {"strength", "STR", "Forca", 2},  {"intelligence", "INT", "Inteligencia", 3},
    {"vitality", "VIT", "Vitalidade", 4},       {"wisdom", "SAB", "Sabedoria", 5}, {"black", "PRETA", "Preta", 6},
};

bool nucleusFlag(const json& object, const char* key) { return jsonFlag(object, key); }

// A core marked active counts as owned even when its owned flag is missing.
bool nucleusOwned(const json& core) { return nucleusFlag(core, "owned") || nucleusFlag(core, "active"); }

int nucleusCoreId(const json& core) {
    // An id field that is present is used even if its value is no use; nid is not tried then. A
    // result of 0 makes loadPanelData drop the core.
    return jsonHas(core, "id") ? jsonIntField(core, "id", 0) : jsonIntField(core, "nid", 0);
}

std::string nucleusCategoryOf(const json& core) {
    std::string key = jsonStr(core, "categoryKey");
    if (key.empty()) key = jsonStr(core, "familyKey");
    return key.empty() ? "solar" : key;
}

std::string nucleusAttributeKeyOf(const json& core) {
    // Earlier names win, so a locked attribute overrides the others. The result is also what run
    // sends to the service.
    for (const char* k : {"lockedAttributeKey", "elementKey", "attributeKey", "attributeCode"})
        if (std::string v = jsonStr(core, k); !v.empty()) return v;
    return "agility";
}

const NucleusAttribute& nucleusAttribute(const std::string& text) {
    for (const NucleusAttribute& a : nucleusAttributes)
        if (text == a.key || text == a.code) return a;
    // Tried after the keys and codes, and compared exactly, case included: "wis" and "SABEDORIA"
    // both lead to row 4.
    static const std::pair<const char*, int> kAliases[] = {{"agi", 0}, {"str", 1}, {"int", 2},       {"vit", 3},
                                                           {"wis", 4}, {"SABEDORIA", 4}, {"blk", 5}, {"BLACK", 5}};
    for (const auto& [alias, row] : kAliases)
        if (text == alias) return nucleusAttributes[row];
    return nucleusAttributes[0];
}

const char* nucleusCategoryTitle(const std::string& key) {
    for (int i = 0; i < 4; ++i)
        if (key == kCategoryOrder[i]) return kCategoryTitles[i];
    return nullptr;
}

NucleusButton nucleusButtonFor(const json& core) {
    if (nucleusOwned(core)) return nucleusFlag(core, "equipped") ? NucleusButton{"remove", "Remover"} : NucleusButton{"equip", "Ativar"};
    return {"buy", "Comprar"};
}

const char* nucleusScrollColor(const std::string& key) {
    if (key == "cleanse") return "#33b8ff";
    if (key == "matk") return "#c060ff";
    if (key == "patk") return "#ff4a30";
    return "#3fdc6e";
}

// Without a game the clock stands at 0. The starting value of -10 for dragEndedAt and
// lastScrollTapAt keeps a click at time 0 from looking like the end of a drag or a second tap.
double Nucleus::now() const { return game ? game->gameTime : 0.0; }

// The pointer leads into cores and becomes invalid when loadPanelData refills that vector. Copy
// the core if it is needed beyond that.
const json* Nucleus::findCore(int id) const {
    for (const json& c : cores)
        if (nucleusCoreId(c) == id) return &c;
    return nullptr;
}

const json* Nucleus::findScroll(const std::string& key) const {
    for (const json& s : scrolls)
        if (jsonStr(s, "key") == key) return &s;
    return nullptr;
}

std::vector<const json*> Nucleus::coresInCategory(const std::string& key) const {
    std::vector<const json*> out;
    for (const json& c : cores)
        if (nucleusCategoryOf(c) == key) out.push_back(&c);
    return out;
}

// Known categories that have a core come first, in their fixed order. Keys outside that order
// follow as the cores bring them up, once each.
std::vector<std::string> Nucleus::categoryKeys() const {
    std::vector<std::string> out;
    for (const char* key : kCategoryOrder)
        if (!coresInCategory(key).empty()) out.push_back(key);
    for (const json& c : cores)
        if (std::string key = nucleusCategoryOf(c); std::find(out.begin(), out.end(), key) == out.end())
            out.push_back(key);
    return out;
}

// Takes in a full panel document and replaces the cores with it. A document without items or list
// is ignored, leaving the cores, the selection and the dirty flag as they were.
void Nucleus::loadPanelData(const json& doc) {
    json d = unwrapResultCopy(doc);
    if (!d.is_object() || (!d.contains("items") && !d.contains("list"))) return;
    data = std::move(d);
    cores.clear();
    // The cores are copied out of data. Those without a positive id are left out, since 0 is the
    // value of selectedId before anything is selected.
    for (const json* e : nucleusElements(data.contains("items") ? data["items"] : data["list"]))
        if (e->is_object() && nucleusCoreId(*e) > 0) cores.push_back(*e);
    // Sorting by id gives a steady display order and makes the last fallback in preferred the
    // lowest id. It has to come before ensureSelection, which relies on that order.
    std::sort(cores.begin(), cores.end(), [](const json& a, const json& b) { return nucleusCoreId(a) < nucleusCoreId(b); });
    ensureSelection();
    dirty = true;
}

// Keeps the selected core if it still exists and lets the category follow it. Otherwise it chooses
// from the current category first and then from all cores, so the player stays in the same section
// where possible. With no cores at all the old selection remains, and findCore returns null for
// it.
void Nucleus::ensureSelection() {
    if (const json* c = findCore(selectedId)) {
        category = nucleusCategoryOf(*c);
        return;
    }
    const json* chosen = preferred(coresInCategory(category));
    if (!chosen) {
        std::vector<const json*> all;
        for (const json& c : cores) all.push_back(&c);
        chosen = preferred(all);
    }
    if (chosen) {
        selectedId = nucleusCoreId(*chosen);
        category = nucleusCategoryOf(*chosen);
    }
}

// Replaces the scroll list, skipping entries without a key, as clicks find a scroll by that key. A
// document without a scrolls array changes nothing.
void Nucleus::loadScrolls(const json& doc) {
    const json& d = unwrapResult(doc);
    if (!d.is_object() || !jsonMember(d, "scrolls").is_array()) return;
    scrolls.clear();
    for (const json& s : d["scrolls"])
        if (s.is_object() && !jsonStr(s, "key").empty()) scrolls.push_back(s);
    // An existing selection is kept even when the new list no longer holds it; findScroll then
    // returns null and scrollDo does nothing.
    if (selectedScroll.empty() && !scrolls.empty()) selectedScroll = jsonStr(scrolls.front(), "key");
    dirty = true;
}

// Starts at the menu and asks for the three documents at once. The panel goes on showing what it
// already holds until rpc receives the answers.
void Nucleus::opened() {
    view = 0;
    for (const char* method : {"initNucleusPanel", "initNucleusScrolls", "initNucleusFort"})
        sendRpc(method, json::array({nullptr}));
    selectedAt = now();
    if (testHooks().fakeScrolls) {
        // Put in place after the requests are sent, so a later successful answer still replaces
        // the sample.
        fort = sampleFort();
        loadScrolls(sampleScrolls());
    }
}

// Sends the call for one button of a core. Any op other than "remove" and "buy" equips, and a
// purchase with a price goes through the gold confirmation first.
void Nucleus::run(const json& core, const std::string& op) {
    const std::string method = op == "remove" ? "equipOffNucleus" : op == "buy" ? "buyNucleus" : "equipNucleus";
    json args = json::array({nullptr, std::to_string(nucleusCoreId(core)), nucleusAttributeKeyOf(core)});
    const double price = jsonNumOr(core, "price", 0);
    if (op == "buy" && price > 0) {
        // The method and arguments are captured by value because the confirmation can outlast this
        // call; the panel itself is captured by pointer and must still exist then.
        goldConfirm(price, [this, method, args] { sendRpc(method, args); });
        return;
    }
    sendRpc(method, std::move(args));
}

void Nucleus::scrollDo(const std::string& key) {
    const json* s = findScroll(key);
    if (!s) return;
    const bool owned = nucleusFlag(*s, "owned");
    const double price = jsonNumOr(*s, "price", 0);
    // Three cases follow: an unowned scroll with a price asks first, an unowned free one is bought
    // at once, and an owned one is switched on or off.
    if (!owned && price > 0) {
        goldConfirm(price, [this, key] { sendRpc("buyNucleusScroll", json::array({nullptr, key})); });
        return;
    }
    sendRpc(owned ? "toggleNucleusScroll" : "buyNucleusScroll", json::array({nullptr, key}));
}

// Handles the clicks of the four views. Branches that change what is shown fall through to the
// dirty flag at the end; those that return early either set it themselves, close the panel or
// leave the display as it is.
void Nucleus::action(const std::string& act, const std::string& id) {
    // Handled ahead of the drag guard, so closing works even right after a drag.
    if (act == "close") {
        open = false;
        return;
    }
    const double t = now();
    if (t - dragEndedAt < kNucleusDragClickGuard) return;
    if (act == "back") {
        if (view == 0) {
            open = false;
            return;
        }
        view = 0;
    } else if (act == "menu") {
        // "loja" opens the shop and "fort" the fortification; any other id leads to the scrolls.
        // The last two ask for their document again on each entry.
        view = id == "loja" ? 1 : id == "fort" ? 2 : 3;
        if (view == 3) sendRpc("initNucleusScrolls", json::array({nullptr}));
        if (view == 2) sendRpc("initNucleusFort", json::array({nullptr}));
        selectedAt = t;
    } else if (act == "scard") {
        selectedScroll = id;
        // The second tap runs the scroll's action and clears the record, so a third starts a new
        // pair. Taps at 5.0, 5.3 and 5.5 seconds act once, on the second.
        if (lastScrollTap == id && t - lastScrollTapAt < kDoubleTap) {
            lastScrollTap.clear();
            lastScrollTapAt = -10.0;
            scrollDo(id);
        } else {
            lastScrollTap = id;
            lastScrollTapAt = t;
        }
    } else if (act == "fgrow") {
        // The confirmation names the price of the option whatever the
        // fortification document says it costs.
        const int option = std::atoi(id.c_str());
        // Option 2 asks for 200 and any other value for 10, including the 0 that atoi gives for
        // text that isn't a number. The option is sent as parsed.
        goldConfirm(option == 2 ? 200 : 10, [this, option] { sendRpc("nucleusFortGrow", json::array({nullptr, option})); });
        return;
    } else if (act == "sdo") {
        selectedScroll = id;
        scrollDo(id);
    } else if (act == "cat") {
        // erase reports whether the category was open: if so, the click folds it and leaves the
        // selection alone.
        if (openCategories.erase(id)) {
            dirty = true;
            return;
        }
        openCategories.insert(id);
        category = id;
        // Unfolding selects the category's preferred core. selectedAt restarts just when that is a
        // different core.
        if (const json* c = preferred(coresInCategory(id)); c && nucleusCoreId(*c) != selectedId) {
            selectedId = nucleusCoreId(*c);
            selectedAt = t;
        }
    } else {
        const int coreId = std::atoi(id.c_str());
        const json* found = findCore(coreId);
        if (!found || (act != "card" && act != "do")) return;
        // Copied because found points into cores, whose elements are replaced whenever a panel
        // document arrives.
        const json core = *found;
        // The comparison must come before the assignment below, or a change of core would never be
        // noticed.
        if (coreId != selectedId) selectedAt = t;
        selectedId = coreId;
        category = nucleusCategoryOf(core);
        openCategories.insert(category);
        // Runs after the selection has been updated, since rpc names the core in its message by
        // looking up selectedId.
        if (act == "do") run(core, nucleusButtonFor(core).act);
    }
    dirty = true;
}

// Receives the answers to the calls sent above. Failed openings stay silent, while failures of
// something the player asked for are reported.
void Nucleus::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initNucleusPanel") {
        if (ok) loadPanelData(result);
    } else if (method == "initNucleusFort" || method == "nucleusFortGrow") {
        const json& r = unwrapResult(result);
        // The grade field marks a usable fortification document. Without it the previous one
        // stays.
        if (ok && r.is_object() && r.contains("grade")) {
            fort = r;
            dirty = true;
            selectedAt = now();
        } else if (method == "nucleusFortGrow" && !ok) {
            say("Nao foi possivel fortificar o Nucleo.");
        }
    } else if (method == "initNucleusScrolls" || method == "buyNucleusScroll" || method == "toggleNucleusScroll") {
        if (ok)
            loadScrolls(result);
        else if (method != "initNucleusScrolls")
            say("Nao foi possivel atualizar o pergaminho.");
    } else if (method == "buyNucleus" || method == "equipNucleus" || method == "equipOffNucleus") {
        const json& r = unwrapResult(result);
        // A bare boolean, true included, carries no panel document and is treated like a refusal.
        // The service's own message is preferred over the general one.
        if (!ok || r.is_boolean()) {
            const std::string msg = jsonStr(r, "message");
            say(msg.empty() ? "Nao foi possivel atualizar o Nucleo." : msg);
            return;
        }
        // Loaded before the lookup, so the message is built from the fresh record. If the selected
        // core can't be found, it falls back to "Nucleo" and the first attribute's code, AGI.
        loadPanelData(result);
        const json* core = findCore(selectedId);
        const NucleusAttribute& attr = core ? nucleusAttribute(nucleusAttributeKeyOf(*core)) : nucleusAttributes[0];
        const std::string name = core ? jsonStr(*core, "name") : "Nucleo";
        if (method == "equipOffNucleus")
            say("Nucleo removido.");
        else
            say(name + " " + attr.code + (method == "buyNucleus" ? " comprado e ativado." : " ativado."));
        selectedAt = now();
    }
}

void Nucleus::event(const std::string& name, const json& payload) {
    // A pushed payload may be an argument list, in which case its last element is the document:
    // [null, doc] gives doc. An empty array is passed on as it is and then rejected by the checks
    // below.
    const json& p = payload.is_array() && !payload.empty() ? payload.back() : payload;
    if (name == "onNucleusFort") {
        json d = unwrapResultCopy(p);
        if (d.is_object() && d.contains("grade")) {
            // Unlike an answer in rpc, a push leaves selectedAt alone, so the time since the last
            // selection runs on.
            fort = std::move(d);
            dirty = true;
        }
    } else if (name == "onNucleusScrolls") {
        loadScrolls(p);
    } else if (name == "onNucleusPanel" || name == "onNucleusState") {
        // Both event names carry the same kind of document and replace the full core list.
        loadPanelData(p);
    }
}

}  // namespace qz
