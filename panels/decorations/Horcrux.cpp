// The decoration panel's data, clicks and the outcome of its calls.
#include "panels/decorations/Horcrux.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/JsonFile.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Seconds of game time after a drag ends during which clicks are dropped, so that releasing the
// drag does not count as a click.
constexpr double kHorcruxDragClickGuard = 0.12;
const char* const kNoSlotDeco = "Equipe um Horcrux neste espaco primeiro.";
const char* const kSlotNames[4] = {"Alma-Coroa", "Alma-Luz", "Alma-Marca", "Alma-Matriz"};

// Halves away from zero, saturating at the int range.
int roundedStat(double v) {
    // NaN would pass both range checks below and reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    // The limits are tested before the cast because an out-of-range conversion is undefined.
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

// The leading decimal integer of a click id (blanks and a sign allowed), 0
// without digits.
int idValue(const std::string& id) {
    std::size_t i = 0;
    while (i < id.size() && (id[i] == ' ' || id[i] == '\t')) ++i;
    bool negative = false;
    if (i < id.size() && (id[i] == '-' || id[i] == '+')) negative = id[i++] == '-';
    long long v = 0;
    // Capping at each digit keeps long digit runs from overflowing. The cap is one above the
    // largest int so that -2147483648 still comes through, and the final clamp lowers the positive
    // case. "12abc" gives 12 and "g" gives 0.
    for (; i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i) v = std::min(v * 10 + (id[i] - '0'), 2147483648LL);
    v = negative ? -v : v;
    return static_cast<int>(std::clamp(v, -2147483648LL, 2147483647LL));
}

// The elements of a list member: an array's elements, an object's values.
std::vector<const json*> horcruxElements(const json& list) {
    // The pointers refer into `list` and hold only while it is alive and unchanged. A null or
    // plain value gives an empty result.
    std::vector<const json*> out;
    if (list.is_array() || list.is_object())
        for (const json& e : list) out.push_back(&e);
    return out;
}

// Methods whose replies rpc() answers with the recorded success text or a general failure text,
// rather than the fixed pairs of showCallTexts.
const std::set<std::string>& listCalls() {
    static const std::set<std::string> kCalls = {
        "runeSet",    "runeRemove",       "addDecoHoleLevel", "addDecoHoleLevelTenTimes", "arrangeRuneBag", "runeUpLvl",
        "runeResolve", "makeMysTre",      "mysTreObjResolve", "exchangeRune",             "addLimitMakeTimes"};
    return kCalls;
}

// The fixed texts of the show calls (ok, not ok); null for no text.
bool showCallTexts(const std::string& method, const char*& okText, const char*& failText) {
    struct Row {
        const char* method;
        const char* ok;
        const char* fail;
    };
    // A null success text makes a successful show or hide silent.
    static const Row kRows[] = {
        // A refused call is told as a failure, never with the success text.
        {"equipOffDecoShow", "Horcrux removido.", "Falha ao remover o Horcrux."},
        {"equipDecoShow", "Horcrux equipado.", "Falha ao equipar o Horcrux."},
        {"activeDecoShow", "Horcrux ativado.", "Falha ao ativar o Horcrux."},
        {"changeShowLvl", "Nivel visual alterado.", "Falha ao mudar o nivel visual."},
        {"showDecoShow", nullptr, "Falha ao mudar a exibicao."},
        {"hideDecoShow", nullptr, "Falha ao mudar a exibicao."},
    };
    for (const Row& r : kRows)
        if (method == r.method) {
            // The outputs are written only on a match, so the caller has to initialise them.
            okText = r.ok;
            failText = r.fail;
            return true;
        }
    return false;
}

// The test file's whole text as JSON; null when it cannot be read or parsed.
json readFakeData(const char* path) { return readJsonTestFile(path, "[horcrux]"); }

}  // namespace

// ---- readers ----

int decoSlotOf(const json& record) { return decoIntEither(record, "position", "slotId"); }

int decoIdOf(const json& record) { return decoIntEither(record, "id", "did"); }

// The first key found decides. If its value cannot be read as a number, the second key is not
// tried and the fallback applies.
int decoIntEither(const json& record, const char* first, const char* second, int fallback) {
    if (jsonHas(record, first)) return jsonIntField(record, first, fallback);
    if (second && jsonHas(record, second)) return jsonIntField(record, second, fallback);
    return fallback;
}

bool decoUsable(const json& record) { return jsonFlagOr(record, "owned", false) || jsonFlagOr(record, "active", false); }

// A plain number or text counts as not empty. Only null and an empty array or object do.
bool decoDataEmpty(const json& data) { return data.is_null() || (data.is_structured() && data.empty()); }

std::string withoutFirstOf(std::string text, const std::string& part) {
    if (std::size_t at = text.find(part); at != std::string::npos) text.erase(at, part.size());
    return text;
}

// The first part selects the call in sendDecoAction and the second is the label. A record that is
// neither owned nor active gives "buy" even when it is marked equipped.
std::pair<std::string, std::string> decoActionOf(const json& record) {
    if (decoUsable(record))
        return jsonFlagOr(record, "equipped", false) ? std::pair<std::string, std::string>{"remove", "Remover"}
                                                      : std::pair<std::string, std::string>{"equip", "Equipar"};
    return {"buy", "Ativar"};
}

// ---- lifecycle and data ----

void Horcrux::opened() {
    requestInit();
    levelPickSlot = 0;
}

bool Horcrux::hasDrawOver() { return tab == 0 && !decoDataEmpty(data); }

// Replies, events and the test file all come through here. The decorations and slots are rebuilt
// as a whole, so pointers handed out earlier by findSlot, findDecoration or listSlotDecos are
// invalid afterwards.
void Horcrux::loadPanelData(const json& payload) {
    json p = unwrapResultCopy(payload);
    // Tested on the copy before anything is replaced, so a payload without a list leaves the panel
    // showing its previous data.
    if (!p.is_object() || (!p.contains("items") && !p.contains("list"))) {
        if (!payload.is_null()) SDL_Log("[horcrux] dados do painel ignorados: sem \"items\" nem \"list\"");
        return;
    }
    data = std::move(p);
    decorations.clear();
    // Refers into `data`, so it must be taken after the move. "items" wins when both keys exist.
    const json& list = data.contains("items") ? data["items"] : data["list"];
    for (const json* e : horcruxElements(list))
        if (e->is_object() && decoIdOf(*e) > 0) decorations.push_back(*e);
    // currentDecoration takes the first match in this order, so the sort decides the default
    // choice: lowest slot, then lowest id.
    std::sort(decorations.begin(), decorations.end(), [](const json& a, const json& b) {
        const int sa = decoSlotOf(a), sb = decoSlotOf(b);
        return sa != sb ? sa < sb : decoIdOf(a) < decoIdOf(b);
    });
    slotEntries.clear();
    for (const json* e : horcruxElements(jsonMember(data, "slots")))
        if (e->is_object()) slotEntries.push_back(*e);
    // Without usable slot records, four are built from the equipped flags. An equipped decoration
    // with id 6 in slot 2 gives position 2, label "Alma-Luz", did "6" and the record as item; a
    // free slot gets did "0" and a null item.
    if (slotEntries.empty()) {
        for (int i = 1; i <= 4; ++i) {
            const json* equipped = nullptr;
            // There is no early exit, so if two records of a slot are both marked equipped, the
            // later one is taken.
            for (const json& d : decorations)
                if (decoSlotOf(d) == i && jsonFlagOr(d, "equipped", false)) equipped = &d;
            slotEntries.push_back(json{{"position", i},
                                       {"label", kSlotNames[i - 1]},
                                       {"did", equipped ? std::to_string(decoIdOf(*equipped)) : std::string("0")},
                                       {"item", equipped ? *equipped : json(nullptr)}});
        }
    }
    dirty = true;
}

void Horcrux::requestInit() {
    if (const char* path = testHooks().horcruxFake.nonEmpty()) {
        // An unreadable test file falls through to the real call. One that parses ends the request
        // here, even if loadPanelData then ignores its content.
        json fake = readFakeData(path);
        if (!fake.is_null()) {
            loadPanelData(fake);
            return;
        }
    }
    // The argument list opens with a null, as in the other calls this class makes.
    sendRpc("initDecoratePanel", json::array({nullptr}));
}

// A selected slot of 0 lists the decorations of all slots.
std::vector<const json*> Horcrux::listSlotDecos() const {
    std::vector<const json*> out;
    for (const json& d : decorations)
        if (selectedSlot == 0 || decoSlotOf(d) == selectedSlot) out.push_back(&d);
    return out;
}

const json* Horcrux::findSlot(int pos) const {
    for (const json& s : slotEntries)
        if (decoIntEither(s, "position", "id") == pos) return &s;
    return nullptr;
}

const json* Horcrux::findDecoration(int id) const {
    for (const json& d : decorations)
        if (decoIdOf(d) == id) return &d;
    return nullptr;
}

// Reads runes.bags.pet.runes or runes.bags.cha.runes. The position in the result is the cell
// number that "rselall" marks. The runes are copies, so they outlive a reload.
std::vector<json> Horcrux::bagRunes() const {
    const json& bags = jsonMember(jsonMember(data, "runes"), "bags");
    const json& list = jsonMember(jsonMember(bags, runeBag == 1 ? "pet" : "cha"), "runes");
    std::vector<json> out;
    if (list.is_null()) return out;
    if (list.is_array() || list.is_object()) {
        for (const json& e : list) out.push_back(e);
    } else {
        // A single plain value stands for a bag with one rune.
        out.push_back(list);
    }
    return out;
}

// Keeps the selected id while it is in the listed slot. Otherwise it takes the first equipped
// record, then the first usable one, then the first of the slot, then the first of all, and stores
// that id as the new selection. It gives an empty object when there are no decorations.
json Horcrux::currentDecoration() {
    const std::vector<const json*> slot = listSlotDecos();
    for (const json* d : slot)
        if (decoIdOf(*d) == selectedDecoId) return *d;
    const json* chosen = nullptr;
    for (const json* d : slot)
        if (jsonFlagOr(*d, "equipped", false)) {
            chosen = d;
            break;
        }
    if (!chosen)
        for (const json* d : slot)
            if (decoUsable(*d)) {
                chosen = d;
                break;
            }
    if (!chosen && !slot.empty()) chosen = slot.front();
    if (!chosen && !decorations.empty()) chosen = &decorations.front();
    if (!chosen) return json::object();
    selectedDecoId = decoIdOf(*chosen);
    return *chosen;
}

// Gives 0 when there is nothing to raise. Level 1 of 3 gives 2, level 3 of 3 gives 0, and a record
// that is not usable gives 0 whatever its level.
int Horcrux::nextShowLevel(const json& record) {
    if (!decoUsable(record)) return 0;
    const double raw = jsonHas(record, "showLvl") ? jsonNumOr(record, "showLvl", 1) : jsonNumOr(record, "showLevel", 1);
    // A level of 0 or below counts as 1, so the next one is 2.
    const int cur = std::max(roundedStat(raw), 1);
    const int most = roundedStat(jsonNumOr(record, "maxShowLvl", 3));
    return cur < most ? cur + 1 : 0;
}

// Reads the limit of the whole panel, while nextShowLevel uses the one in the record. Anything
// below 2 becomes 1, so callers get at least one level.
int Horcrux::getMaxShowLvl() const {
    const int m = roundedStat(jsonNumOr(data, "maxShowLvl", 3));
    return m < 2 ? 1 : m;
}

// ---- clicks and calls ----

void Horcrux::sendDecoAction(const json& record, const std::pair<std::string, std::string>& action) {
    // Any action other than "remove" and "equip" ends up as an activation.
    const char* method = action.first == "remove"  ? "equipOffDecoShow"
                         : action.first == "equip" ? "equipDecoShow"
                                                   : "activeDecoShow";
    const int own = decoSlotOf(record);
    // A record without a slot of its own goes to the selected slot, or to slot 1 while all slots
    // are listed.
    const int slot = own > 0 ? own : (selectedSlot == 0 ? 1 : selectedSlot);
    sendRpc(method, json::array({nullptr, std::to_string(decoIdOf(record)), std::to_string(slot)}));
}

void Horcrux::sendListRpc(const std::string& method, const std::vector<std::string>& values, const std::string& message) {
    // Recorded before sending so that rpc() finds it when the reply arrives. An empty text keeps a
    // success silent unless the reply brings its own message. There is one text per method, so a
    // newer call replaces the older one's.
    successMessages[method] = message;
    json args = json::array({nullptr});
    for (const std::string& v : values) args.push_back(v);
    sendRpc(method, std::move(args));
}

// Handles one click: closing first, then the drag guard, then the two pending choices (level pick
// and hole payment), and last the act itself. `id` is usually a number, read once into `v`.
void Horcrux::action(const std::string& act, const std::string& id) {
    // Tested before the drag guard so that closing works right after a drag.
    if (act == "close") {
        open = false;
        return;
    }
    const double now = game ? game->gameTime : 0.0;
    if (now - dragEndTime < kHorcruxDragClickGuard) return;
    // Saved because "lvpick" clears the member before it needs the slot.
    const int pickedSlot = levelPickSlot;
    // Any other click dismisses the level choice. "lv" needs the old value to toggle it.
    if (act != "lv" && act != "lvpick") levelPickSlot = 0;
    // The pending payment is used up by whatever click comes next. After "holeask" and then "tab",
    // a "holego" finds 0 and sends nothing.
    const int pending = holePayTimes;
    holePayTimes = 0;
    const int v = idValue(id);
    // Odd rune slots belong to side "0" and even ones to side "1". For slot 0 the value means
    // nothing, and the calls using it first check that a slot is chosen.
    const std::string side = runeSlot % 2 != 0 ? "0" : "1";
    auto holeUpgrade = [&](int times, bool gold) {
        json args = json::array({nullptr, std::to_string(holePos)});
        if (gold) args.push_back("gold");
        sendRpc(times > 9 ? "addDecoHoleLevelTenTimes" : "addDecoHoleLevel", std::move(args));
    };
    auto markAll = [](std::set<int>& marks, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) marks.insert(static_cast<int>(i));
    };
    auto toggle = [](std::set<int>& marks, int index) {
        // erase returns 0 when the index was not marked, and only then is it added.
        if (!marks.erase(index)) marks.insert(index);
    };
    auto slotDid = [this](int pos, const json*& slot) {
        // Hands back the slot through the parameter and its decoration id as the result. The id is
        // 0 when the slot is missing.
        slot = findSlot(pos);
        return slot ? jsonIntField(*slot, "did", 0) : 0;
    };

    if (act == "tab") {
        tab = v;
    } else if (act == "view") {
        // One number carries both tab and page: 23 opens tab 2 on page 3. Both page fields get the
        // units digit, whichever tab is opened.
        tab = v / 10;
        mysteryPage = runeTab = v % 10;
    } else if (act == "hole") {
        holePos = v;
        runeSlot = 0;
    } else if (act == "hbag") {
        runeSide = v != 0 ? 1 : 0;
        runeSlot = 0;
    } else if (act == "rslot") {
        runeSlot = v;
        runePick = -1;
        runePage = 0;
    } else if (act == "rpclose") {
        runeSlot = 0;
    } else if (act == "rpick") {
        runePick = v;
    } else if (act == "rppage") {
        runePage += v;
        runePick = -1;
    } else if (act == "rset") {
        // A pick of 0 is a real choice, since -1 stands for none.
        if (runeSlot > 0 && runePick >= 0) {
            sendListRpc("runeSet", {std::to_string(runePick), std::to_string(runeSlot), side, std::to_string(holePos)}, "");
            runePick = -1;
        }
    } else if (act == "rremove") {
        if (runeSlot > 0) sendListRpc("runeRemove", {std::to_string(runeSlot), "0", side, std::to_string(holePos)}, "");
    } else if (act == "holeask") {
        // Set after the reset above, so it lasts until the next click that passes the drag guard.
        // The amount is either 1 or 10.
        holePayTimes = v > 9 ? 10 : 1;
    } else if (act == "holeup") {
        // Sends at once without the payment step, and without the gold argument.
        holeUpgrade(v, false);
    } else if (act == "holego") {
        if (pending != 0) holeUpgrade(pending, id == "g");
    } else if (act == "rtab") {
        runeTab = v;
    } else if (act == "rbag") {
        runeBag = v;
        runeBagPage = 0;
        runeCell = -1;
        // Marks are cell numbers, so they would point at different runes in the other bag.
        runeMarked.clear();
    } else if (act == "rpage") {
        runeBagPage += v;
    } else if (act == "rcell") {
        // Tab 0 picks a single cell, and clicking it again gives -1. The other tabs collect
        // several marks.
        if (runeTab == 0)
            runeCell = v == runeCell ? -1 : v;
        else
            toggle(runeMarked, v);
    } else if (act == "rtidy") {
        sendListRpc("arrangeRuneBag", {std::to_string(runeBag)}, "Mochila de runas arrumada.");
    } else if (act == "rup") {
        sendListRpc("runeUpLvl", {std::to_string(runeBag), std::to_string(runeCell)}, "");
    } else if (act == "rselall") {
        markAll(runeMarked, bagRunes().size());
    } else if (act == "rresolve") {
        std::vector<std::string> values = {std::to_string(runeBag)};
        // The bag number goes first, then the cells in ascending order, as the set keeps them.
        for (int i : runeMarked) values.push_back(std::to_string(i));
        sendListRpc("runeResolve", values, "");
        // Cleared without waiting for the reply, because the refreshed bag may hold other runes in
        // those cells.
        runeMarked.clear();
    } else if (act == "mtab") {
        mysteryPage = v;
        mysteryMarked.clear();
    } else if (act == "mcat") {
        mysteryCategory = v;
    } else if (act == "mclass") {
        mysteryClass = v;
    } else if (act == "mmake") {
        sendListRpc("makeMysTre", {std::to_string(v), std::to_string(mysteryClass)}, "");
    } else if (act == "mextra") {
        sendListRpc("addLimitMakeTimes", {}, "");
    } else if (act == "mslot") {
        toggle(mysteryMarked, v);
    } else if (act == "mselall") {
        // Only a list of items is shown as the bag, so only its cells are marked.
        const json& bag = jsonMember(jsonMember(data, "mystre"), "bag");
        markAll(mysteryMarked, bag.is_array() ? bag.size() : 0);
    } else if (act == "mresolve") {
        std::vector<std::string> values;
        for (int i : mysteryMarked) values.push_back(std::to_string(i));
        sendListRpc("mysTreObjResolve", values, "");
        mysteryMarked.clear();
    } else if (act == "mexchange") {
        sendListRpc("exchangeRune", {}, "");
    } else if (act == "back") {
        if (game) game->openSystems();
        open = false;
    } else if (act == "sync") {
        requestInit();
    } else if (act == "turn") {
        // The remainder of a negative number is negative in C++, hence the added 8: turning by -1
        // from 0 gives 7.
        previewFacing = ((previewFacing + v) % 8 + 8) % 8;
    } else if (act == "slot") {
        selectedSlot = v;
        // Clearing the id lets currentDecoration choose afresh within the new slot.
        selectedDecoId = 0;
        listScroll = 0.0f;
    } else if (act == "show") {
        const json* slot = nullptr;
        const int did = slotDid(v, slot);
        if (slot && did > 0)
            sendRpc(jsonFlagOr(*slot, "isShow", false) ? "hideDecoShow" : "showDecoShow",
                    json::array({nullptr, std::to_string(did), std::to_string(v)}));
        else
            say(kNoSlotDeco);
    } else if (act == "lv") {
        levelPickSlot = v == levelPickSlot ? 0 : v;
    } else if (act == "lvpick") {
        levelPickSlot = 0;
        const json* slot = nullptr;
        const int did = slotDid(pickedSlot, slot);
        // The level is held to 1 to 3, so "9" asks for 3 and text without digits asks for 1.
        if (slot && did > 0)
            sendRpc("changeShowLvl", json::array({nullptr, std::to_string(did), std::to_string(pickedSlot),
                                                  std::to_string(std::clamp(v, 1, 3))}));
        else
            say(kNoSlotDeco);
    } else if (act == "item") {
        selectedDecoId = v;
    } else if (act == "do") {
        selectedDecoId = v;
        if (const json* d = findDecoration(v)) {
            // `d` points into the decoration list, which a reload replaces. The copy stays valid
            // through the call.
            const json copy = *d;
            sendDecoAction(copy, decoActionOf(copy));
        }
    } else if (act == "main") {
        const json c = currentDecoration();
        if (decoIdOf(c) > 0) sendDecoAction(c, decoActionOf(c));
    } else if (act == "up") {
        const json c = currentDecoration();
        const int next = nextShowLevel(c);
        // An empty object has no positive id, so an empty panel also ends in the message below.
        if (decoIdOf(c) >= 1 && next != 0) {
            const int own = decoSlotOf(c);
            sendRpc("changeShowLvl", json::array({nullptr, std::to_string(decoIdOf(c)),
                                                  std::to_string(own >= 1 ? own : selectedSlot), std::to_string(next)}));
        } else {
            say("Selecione um Horcrux ativado para subir o visual.");
        }
    }
}

// ---- results and events ----

void Horcrux::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initDecoratePanel") {
        // Returns without asking again. The refresh at the end of this method would otherwise make
        // each panel reply trigger another request.
        if (ok) loadPanelData(result);
        return;
    }
    const char* okText = nullptr;
    const char* failText = nullptr;
    const bool listCall = listCalls().count(method) != 0;
    const bool showCall = !listCall && showCallTexts(method, okText, failText);
    if (!listCall && !showCall) return;
    std::string msg = jsonStr(unwrapResult(result), "message");
    if (listCall) {
        // The recorded text tells a success; a failure without a message of
        // its own gets the failure text below.
        if (msg.empty() && ok) {
            // The hole upgrades are sent without sendListRpc, so they have no text here and
            // succeed silently unless the reply has a message.
            auto it = successMessages.find(method);
            if (it != successMessages.end()) msg = it->second;
        }
        // Of the list calls, only the two hole upgrades contain "Hole" in their names.
        if (msg.empty() && !ok)
            msg = method.find("Hole") != std::string::npos ? "Falha ao melhorar a Terra." : "Falha na operacao de runa.";
    } else if (msg.empty() || msg.find("bootstrap nao permitido") != std::string::npos) {
        const char* fixed = ok ? okText : failText;
        // A null text becomes an empty one, since a string must not be assigned from a null
        // pointer.
        msg = fixed ? fixed : "";
    }
    if (!msg.empty()) say(msg);
    // Asks for the data again after a failure as well, so the panel shows the state the service
    // holds.
    requestInit();
}

void Horcrux::event(const std::string& name, const json& payload) {
    if (name == "onHorcruxPanel") {
        // In an array payload the panel data is the last element, while the frame metadata below
        // is read from the first.
        loadPanelData(payload.is_array() && !payload.empty() ? payload.back() : payload);
    } else if (name.rfind("qz:hxmeta:", 0) == 0) {
        const json& meta = payload.is_array() && !payload.empty() ? payload.front() : payload;
        const int n = roundedStat(jsonNumOr(meta, "frameCount", 0));
        // The prefix is 10 characters long, so the rest of the name is the effect code. A count of
        // 500 is stored as 240, and a missing or non-positive one as 30.
        effectFrameCounts[name.substr(10)] = n > 0 ? std::min(n, 240) : 30;
    }
}

}  // namespace qz
