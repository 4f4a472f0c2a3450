// The pet stone window's state, clicks, calls and documents.
#include "panels/petgrowth/PetStone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Clicks either change the panel's own choices (tab, pages, gems, piece, quantity) or send a call.
// Nothing in the bag is altered locally when a call goes out: new amounts arrive as a document,
// through rpc() as an answer or through event() as a push. Both hand it to applyPanelData(), which
// replaces the data, then drops chosen gems the bag no longer holds and bounds the quantity again.
// Changes mark the panel dirty, and the next render() shows them.
constexpr const char* kClosedText = "As Joias Shaku abrem no nível 100.";
constexpr const char* kStoneRefused = "O servidor recusou a ação.";

// The leading decimal integer of the text (0 without one), kept to a range
// that sums and products of quantities cannot overflow.
int stoneInt(const std::string& text) {
    // strtoll stops at the limits of long long, so an overlong number still reaches the clamp with
    // its sign intact.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
}

// NaN has to be caught first, as the clamp would let it through to an undefined cast. Infinities
// end at the bounds.
int toInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// Piece ids can exceed int, so they take this wider path. The bound lies just inside the 64-bit
// range.
std::int64_t toInt64(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(v, -9.2e18, 9.2e18)));
}

// rpc() acts only on answers to these calls. A new call of this panel has to be added here, or its
// answer is dropped.
bool isStoneMethod(const std::string& m) {
    static const char* const kOwn[] = {"initPetStonePanel", "composePetStone", "resolvePetStone", "petStoneSet",
                                       "removePetStone"};
    return std::any_of(std::begin(kOwn), std::end(kOwn), [&](const char* k) { return m == k; });
}

// Runs a dialog's answer on the panel only while it still exists: leaving
// the world destroys the panels while a dialog may stay open.
template <class F>
auto onStonePanel(Game* game, F f) {
    // The panel is looked up by its key when the answer comes, not when the dialog opens, and the
    // cast yields null if another type sits under that key. In either case the answer is dropped.
    return [game, f](auto... args) {
        if (!game) return;
        auto it = game->sysPanels.find("pet-stone");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<PetStone*>(it->second.get())) f(*p, args...);
    };
}

}  // namespace

PetStone::PetStone() = default;
PetStone::~PetStone() = default;

void PetStone::requestPanel() { sendRpc("initPetStonePanel", json::array({nullptr})); }

// Fresh data is asked for at each opening, but the quantity field is bound once. Without the flag
// each opening would bind another handler. If the document does not exist yet, a later opening
// does the binding.
void PetStone::opened() {
    requestPanel();
    if (quantityBound || !document) return;
    bindChange(document, "in-qty", onStonePanel(game, [](PetStone& p, const std::string& text) { p.quantityTyped(text); }));
    quantityBound = true;
}

// The first entry with this id decides. Gem 0, an unknown gem and missing data all count as 0.
int PetStone::bagCount(int gem) const {
    if (gem <= 0 || !data.is_object()) return 0;
    auto bag = data.find("bag");
    if (bag == data.end() || !bag->is_array()) return 0;
    for (const json& e : *bag)
        if (e.is_object() && toInt(jsonNumOr(e, "sid", 0)) == gem) return toInt(jsonNumOr(e, "n", 0));
    return 0;
}

// Keeps the service's order and leaves out entries without a positive id and amount, so the pages
// hold no gaps.
std::vector<std::pair<int, int>> PetStone::bagEntries() const {
    std::vector<std::pair<int, int>> out;
    auto bag = data.is_object() ? data.find("bag") : data.end();
    if (!data.is_object() || bag == data.end() || !bag->is_array()) return out;
    for (const json& e : *bag) {
        const int sid = toInt(jsonNumOr(e, "sid", 0)), n = toInt(jsonNumOr(e, "n", 0));
        if (sid > 0 && n > 0) out.emplace_back(sid, n);
    }
    return out;
}

// The pointers refer into data, so they are good only until applyPanelData() replaces it.
std::vector<const json*> PetStone::equipEntries() const {
    std::vector<const json*> out;
    auto equips = data.is_object() ? data.find("equips") : data.end();
    if (!data.is_object() || equips == data.end() || !equips->is_array()) return out;
    for (const json& e : *equips)
        if (e.is_object()) out.push_back(&e);
    return out;
}

// Returns a copy, or an empty object when nothing is chosen or the chosen piece is no longer
// listed. Callers test for the empty object instead of selectedEquip.
json PetStone::currentEquip() const {
    for (const json* e : equipEntries())
        if (toInt64(jsonNumOr(*e, "eid", 0)) == selectedEquip) return *e;
    return json::object();
}

json PetStone::catalogEntry(int gem) const {
    auto it = catalog.find(gem);
    return it == catalog.end() ? json::object() : it->second;
}

int PetStone::gemLevel(int gem) const {
    auto it = catalog.find(gem);
    return it == catalog.end() ? 0 : toInt(jsonNumOr(it->second, "level", 0));
}

// For combining, the quantity counts gems made, each taking five. With 23 gems, a cost of 100000
// and 250000 silver, the gems allow 4 and the silver 2, so the limit is 2. The result is at least
// 1 even when the player can afford none, so it is no proof that the action can succeed.
int PetStone::maxQuantity() const {
    if (tab == 2) return std::max(1, bagCount(resolveGem));
    if (tab == 1 || composeGem <= 0) return 999;
    int t = std::min(bagCount(composeGem) / 5, 999);
    const double cost = jsonNumOr(catalogEntry(composeGem), "cost", 0);
    // A missing or zero cost sets no silver limit, which also avoids dividing by zero.
    if (cost > 0) {
        const double affordable = std::floor(jsonNumOr(data, "silver", 0) / cost);
        if (affordable < t) t = toInt(affordable);
    }
    return std::max(1, t);
}

void PetStone::clampQuantity() {
    const int m = maxQuantity();
    // maxQuantity() is at least 1, so the result lies between 1 and that limit.
    quantity = m < quantity ? m : quantity >= 1 ? quantity : 1;
}

// Text without a number reads 0 and becomes 1; 12 under a limit of 4 becomes 4. A result equal to
// the present quantity causes no redraw.
void PetStone::quantityTyped(const std::string& text) {
    const int v = stoneInt(text), m = maxQuantity();
    const int q = m < v ? m : v > 0 ? v : 1;
    if (q == quantity) return;
    quantity = q;
    dirty = true;
}

void PetStone::applyPanelData(const json& document) {
    if (!document.is_object() || !document.contains("bag")) return;
    // Entries are merged, not replaced, so a document without a catalogue keeps the known gems.
    // This comes before clampQuantity(), which reads the cost from here.
    if (auto it = document.find("catalog"); it != document.end() && it->is_array())
        for (const json& e : *it)
            if (e.is_object()) catalog[toInt(jsonNumOr(e, "id", 0))] = e;
    data = document;
    // Tested against the new bag, so it must follow the assignment. The quantity comes last
    // because its limit depends on the gems still chosen.
    for (int* gem : {&composeGem, &resolveGem, &inlayGem})
        if (bagCount(*gem) < 1) *gem = 0;
    clampQuantity();
    dirty = true;
}

void PetStone::action(const std::string& act, const std::string& id) {
    // The id read as a number serves most acts. A piece id may not fit in it and is read again in
    // full under "equip".
    const int value = stoneInt(id);
    dirty = true;
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = std::clamp(value, 0, 2);
        quantity = 1;
    } else if (act == "page") {
        // Only the lower end is held here; render() knows the page count and sets the upper one.
        bagPage = bagPage + value > 0 ? bagPage + value : 0;
    } else if (act == "eqpage") {
        equipPage = equipPage + value > 0 ? equipPage + value : 0;
    } else if (act == "refresh") {
        requestPanel();
    } else if (act == "gem") {
        if (tab == 0) {
            composeGem = value;
            quantity = 1;
        } else if (tab == 2) {
            resolveGem = value;
            quantity = 1;
        } else {
            // A second click on the same gem puts it down again, so that a click on a hole can
            // then take a gem out.
            inlayGem = inlayGem == value ? 0 : value;
        }
    } else if (act == "step") {
        const int m = maxQuantity(), v = quantity + value;
        quantity = m < v ? m : v > 0 ? v : 1;
    } else if (act == "max") {
        quantity = maxQuantity();
    } else if (!jsonBoolStrict(data, "open")) {
        // The order of the branches matters: those above work while the feature is closed, and
        // those below need the document's "open" flag.
        say(kClosedText);
    } else if (act == "compose") {
        if (composeGem < 1)
            say("Coloque primeiro a gema a sintetizar.");
        else
            sendRpc("composePetStone", json::array({nullptr, composeGem, quantity}));
    } else if (act == "resolve") {
        if (resolveGem < 1)
            say("Coloque primeiro a gema a decompor.");
        else
            sendRpc("resolvePetStone", json::array({nullptr, resolveGem, quantity}));
    } else if (act == "equip") {
        selectedEquip = std::strtoll(id.c_str(), nullptr, 10);
    } else if (act == "hole") {
        if (selectedEquip <= 0) {
            say("Escolha primeiro uma peça de mascote da lista.");
            return;
        }
        // The holes are keyed by their number as text, so the click's id is looked up unchanged.
        const json stones = jsonToObject(jsonMember(currentEquip(), "stones"));
        const bool occupied = stones.contains(id);
        if (inlayGem > 0) {
            sendRpc("petStoneSet", json::array({nullptr, selectedEquip, value, inlayGem}));
            // The gem is put down as soon as the call is sent, so another click does not repeat
            // it. A gem in hand is sent to the hole even if that is occupied; taking out needs an
            // empty hand.
            inlayGem = 0;
        } else if (occupied) {
            sendRpc("removePetStone", json::array({nullptr, selectedEquip, value}));
        } else {
            say(value == 1 ? "A 1ª casa só aceita a Gema Mística." : "Escolha uma gema na bolsa e clique na casa.");
        }
    }
}

// An empty password sends nothing, so the dismantling simply does not happen.
void PetStone::resolveWithPassword(int gem, int count, const std::string& password) {
    if (password.empty()) return;
    sendRpc("resolvePetStone", json::array({nullptr, gem, count, password}));
}

void PetStone::rpc(const std::string& method, bool ok, const json& result) {
    if (!isStoneMethod(method)) return;
    const json& r = unwrapResult(result);
    if (method == "resolvePetStone" && r.is_object() && jsonBoolStrict(r, "needSecurityPassword")) {
        // Copied now, because the player may choose another gem or quantity while the dialog is
        // open, and the repeated call must match the one that was refused.
        const int gem = resolveGem, count = quantity;
        // The password goes once, with the repeated call, and is kept nowhere.
        askText("Senha de proteção", jsonStr(r, "message"),
                onStonePanel(game, [gem, count](PetStone& p, const std::string& password) {
                    p.resolveWithPassword(gem, count, password);
                }),
                true);
        return;
    }
    const std::string message = r.is_object() ? jsonStr(r, "message") : std::string();
    // Applied whatever ok says, so a failed call that still carries a bag refreshes the window.
    // Answers without one change nothing.
    applyPanelData(r);
    // The opening request stays silent; messages are shown only for what the player did.
    if (method == "initPetStonePanel") return;
    if (!message.empty())
        say(message);
    else if (!ok)
        say(kStoneRefused);
}

void PetStone::event(const std::string& name, const json& payload) {
    if (name != "onPetStonePanel") return;
    // The document is taken as the last element when the payload is an array, otherwise as the
    // payload itself.
    const json& value = payload.is_array() && !payload.empty() ? payload.back() : payload;
    applyPanelData(jsonToObject(value));
}

}  // namespace qz
