// The bond panel base: the shared document, tab bar, data and quest lists,
// the shop tab, the quest calls and the markup builders of every bond tab.
#include "social/bond/BondPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The tab's id as the leading decimal integer (optional sign); 0 without digits.
int leadingInt(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        if (value < 1000000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    return static_cast<int>(negative ? -value : value);
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t codePoints(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so "Missão" counts 6 although it
    // takes 7 bytes. The tab widths depend on this.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// An item record's constant text; a bond may leave one out (null).
const char* orEmpty(const char* text) { return text ? text : ""; }

std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

// The integer part of a data number, held inside the int range.
int wholeNumber(double value) {
    // The range must be checked before the cast, since converting an out-of-range double to int is
    // undefined in C++. NaN and infinities become 0, and 30.9 becomes 30.
    if (!std::isfinite(value)) return 0;
    if (value > 2147483647.0) return 2147483647;
    if (value < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The quest state's look on the card: pill text and class.
struct QuestLook {
    const char* pill;
    const char* pillClass;
};

// Takes the values of questState. State -1, a quest that is not offered, has no case of its own
// and gets the default pill that sends the player to the NPC.
QuestLook questLook(int state) {
    switch (state) {
    case 4: return {"Concluída", "ok"};
    case 3: return {"Pronta para entregar", "ok"};
    case 2: return {"Em andamento", "gold"};
    case 1: return {"Disponível", "gold"};
    case 0: return {"Requer nível 30", "no"};
    default: return {"Fale com o NPC", "gold"};
    }
}

}  // namespace

BondPanel::~BondPanel() = default;

// Sets the bond's own frame on the shared document first, then asks for fresh data. The tab chosen
// earlier is kept, as nothing here resets it.
void BondPanel::opened() {
    setPropertyById(document, "bg", "decorator", std::string("image(web/") + frameImage() + " fill)");
    refresh();
}

// Only sends the requests and does not wait. The init reply reaches data through rpc, the quest
// lists reach quest through event, and bagCount reads the inventory from the game. Until they
// arrive the panel is drawn with the values it already holds.
void BondPanel::refresh() {
    sendRpc(initRpc(), json::array({nullptr}));
    sendRpc("initQuestManager", json::array({nullptr}));
    if (game && game->net) game->net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    dirty = true;
}

// Handles the acts that both bonds share and passes any other to the bond's thirdAction, whose
// result is not used here. A new act in a bond must therefore not reuse one of these names.
void BondPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // The id is the text written into data-id by render or bondButton, so "1" selects the shop
        // tab and an empty id selects tab 0.
        tab = leadingInt(id);
    } else if (act == "shop") {
        open = false;
        if (game) game->openNpcShop(shopId(), npcName());
    } else if (act == "qtake") {
        // The quest id travels as text while the NPC id stays a number; finishQuest below uses the
        // same types inside an object.
        sendRpc("takeQuest", json::array({nullptr, std::to_string(questId()), questNpcId()}));
    } else if (act == "qfinish") {
        sendRpc("finishQuest",
                json::array({nullptr, json{{"s", -1}, {"n", questNpcId()}, {"i", std::to_string(questId())}}}));
    } else {
        thirdAction(act, id);
    }
}

// Replies of the shared calls end here; the rest go to bondRpc with the result already unwrapped.
// A bond that overrides this method has to call it, or data never fills from the init reply.
void BondPanel::rpc(const std::string& method, bool ok, const json& reply) {
    const json& result = unwrapResult(reply);
    if (method == initRpc()) {
        // A failed, empty or non-object reply leaves the previous data in place, so the panel
        // keeps its last good content instead of going blank.
        if (ok && result.is_object() && !result.empty()) {
            data = result;
            dirty = true;
        }
        return;
    }
    // Success is not checked: after either call everything is loaded again, so the tab shows the
    // state the service reports and not a guess made here.
    if (method == "takeQuest" || method == "finishQuest") {
        refresh();
        return;
    }
    bondRpc(method, ok, result);
}

void BondPanel::event(const std::string& name, const json& raw) {
    // The payload may come bare or as the first element of an argument array, so {..} and [{..}]
    // are treated alike. An empty array stays as it is and then fails the object checks below.
    const json& payload = raw.is_array() && !raw.empty() ? raw.front() : raw;
    if (name == panelEvent()) {
        if (payload.is_object()) {
            data = payload;
            dirty = true;
        }
        return;
    }
    // Both events replace the whole quest object; nothing is merged. Pointers got from findQuest
    // before this are no longer valid.
    if (name == "onManuallyShowQuestPanel" || name == "onQuestGuideSync") {
        if (payload.is_object()) {
            quest = payload;
            dirty = true;
        }
        return;
    }
    bondEvent(name, payload);
}

// Rebuilds the markup only when something changed. Inventory updates do not set dirty here, so the
// held counts are joined into a signature, for example "1,0," for one incense and no wine, and a
// different signature forces the rebuild.
void BondPanel::render() {
    std::string signature;
    for (const BondQuestItem& item : questItems()) signature += std::to_string(bagCount(item.templateId)) + ",";
    if (signature != bagSignature) {
        bagSignature = std::move(signature);
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;

    std::string out;
    const char* labels[3] = {questTabName(), "Loja", bondTitle()};
    float x = 12.0f;
    for (int i = 0; i < 3; ++i) {
        // The width is estimated from the character count: "Missão" gives 28 + 7.2 * 6 = 71.2, so
        // the first tab starts at 12 and the next at 12 + 71.2 + 6 = 89.2.
        const float w = 28.0f + 7.2f * static_cast<float>(codePoints(labels[i]));
        out += std::string("<div class=\"mtab") + (i == tab ? " on" : "") + "\" data-act=\"tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"left:" + fmtFloat2(x) + "dp; width:" + fmtFloat2(w) + "dp;\">" +
               labels[i] + "</div>";
        x += w + 6.0f;
    }
    out += bondBox(12, 62, 736, 406, "panel", "");
    // Tabs 0 and 1 are drawn by the base; every other number shows the bond's page, so an
    // unexpected tab id still gives a filled panel.
    out += tab == 0 ? questTab() : tab == 1 ? shopTab() : bondPage();
    setRmlById(document, "dyn", out);
}

const char* BondPanel::questTabName() { return "Missão"; }

std::string BondPanel::shopHelp() { return "Depois de comprar, volte à aba Missão para entregar os itens."; }

// The empty default lets a bond without events of its own leave this out; bondRpc below works the
// same way.
void BondPanel::bondEvent(const std::string& name, const json& payload) { (void)name, (void)payload; }

void BondPanel::bondRpc(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

// Adds up all stacks of the template in both inventory lists. A stack with num 3 and an entry
// without a quantity give 4. With no game or no inventory object yet, the count is 0.
int BondPanel::bagCount(std::int64_t templateId) {
    if (!game || !game->inventory.is_object()) return 0;
    long long count = 0;
    for (const char* key : {"items", "questItems"}) {
        const json* list = jsonFind(game->inventory, key);
        if (!list || !list->is_array()) continue;
        for (const json& entry : *list) {
            // The template id may stand under one of three keys, tried in the order templateId,
            // itemId, tid. An entry with none of them reads as 0.
            const double tid =
                jsonNumOr(entry, "templateId", jsonNumOr(entry, "itemId", jsonNumOr(entry, "tid", 0)));
            if (!std::isfinite(tid) || std::trunc(tid) != static_cast<double>(templateId)) continue;
            const double qty = jsonNumOr(entry, "num", jsonNumOr(entry, "count", jsonNumOr(entry, "quantity", 1)));
            // A quantity above one counts whole; anything else (0, junk) as one item.
            count += qty > 1 ? static_cast<long long>(std::min(qty, 1.0e9)) : 1;
            // One entry adds at most 1e9 and the sum is cut back to 2e9 each time, so the final
            // cast to int cannot overflow.
            if (count > 2000000000LL) count = 2000000000LL;
        }
    }
    return static_cast<int>(count);
}

bool BondPanel::hasQuestItems() {
    for (const BondQuestItem& item : questItems())
        if (bagCount(item.templateId) < 1) return false;
    return true;
}

// The returned pointer leads into quest, so use it at once and do not keep it across an event that
// replaces quest.
const json* BondPanel::findQuest(const std::string& listKey) {
    const json* list = quest.is_object() ? jsonFind(quest, listKey) : nullptr;
    if (!list || !(list->is_array() || list->is_object())) return nullptr;
    const double wanted = static_cast<double>(questId());
    // Iterating a JSON object yields its values, so a list and a map of quests are searched the
    // same way. Entries that are not objects are skipped, and the first match wins.
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        const double qid = jsonNumOr(entry, "qid", 0);
        if (std::isfinite(qid) && std::trunc(qid) == wanted) return &entry;
    }
    return nullptr;
}

// The order of the checks decides: questDone in data beats both lists, an accepted entry beats an
// available one, and the level counts only when neither list has the quest. With a minimum of 30,
// level 25 then gives 0 and level 40 gives -1.
int BondPanel::questState() {
    if (data.is_object() && jsonBool(data, "questDone", false)) return 4;
    if (const json* accepted = findQuest("accepted")) {
        const int state = wholeNumber(jsonNumOr(*accepted, "state", 0));
        // Accepted entries in state 104 or 3 are ready to hand in; any other state, such as 103,
        // counts as running.
        return state == 104 || state == 3 ? 3 : 2;
    }
    // An available entry in state 101 is still closed and maps to 0, the same result as a level
    // that is too low.
    if (const json* available = findQuest("available"))
        return wholeNumber(jsonNumOr(*available, "state", 0)) == 101 ? 0 : 1;
    const int minLevel = wholeNumber(jsonNumOr(data, "minLevel", 30));
    const int level = game ? game->playerLevel : 0;
    return level < minLevel ? 0 : -1;
}

// Draws the NPC card with the state's pill and hint on the left, and the quest text, item rows and
// buttons on the right. The coordinates are fixed, so longer texts need room checked by hand.
std::string BondPanel::questTab() {
    const int state = questState();
    const QuestLook look = questLook(state);
    const int minLevel = wholeNumber(jsonNumOr(data, "minLevel", 30));
    const std::string status =
        state == 4 ? "Missão concluída. Siga para a aba " + std::string(bondTitle()) + "." : questHint(state);

    std::string out;
    out += bondBox(28, 78, 220, 360, "card", "");
    out += "<div class=\"ib\" style=\"" + box(88, 94, 100, 100) + "\"><img src=\"img/wedding/incenso_juramento.png\" style=\"" +
           box(8, 8, 84, 84) + "\"/></div>";
    out += bondText(28, 202, 220, 20, "h2", npcName(), "center", "");
    out += bondText(28, 222, 220, 16, "s", "Cidade de Xian-duo", "center", "");
    out += std::string("<div class=\"tx pill ") + look.pillClass + "\" style=\"" + box(68, 250, 140, 20) +
           "text-align:center;\">" + escapeRml(look.pill) + "</div>";
    out += bondWrap(42, 284, 192, 140, "t", status, 16);
    out += bondText(264, 78, 468, 22, "h1", questTitle(), "left", "");
    out += bondText(264, 100, 468, 16, "s",
                    "Missão secundária  ·  nível mínimo " + std::to_string(minLevel) + "  ·  #" +
                        std::to_string(questId()),
                    "left", "");
    out += bondSection(264, 126, 468, "Descrição");
    out += bondWrap(264, 148, 468, 70, "t", questText(), 17);
    out += bondSection(264, 224, 468, "Itens exigidos");
    int k = 0;
    for (const BondQuestItem& item : questItems()) {
        // Rows are 52 apart and 46 high. Two items fill 248 to 346 and stay clear of the buttons
        // at 396; a third row would end at 398 and reach them.
        const float r = 248.0f + 52.0f * static_cast<float>(k++);
        const int count = bagCount(item.templateId);
        // A finished quest marks the row as fulfilled whatever the bag holds, since handed-in
        // items need not be there any more.
        const bool ok = state == 4 || count > 0;
        out += bondBox(264, r, 468, 46, "card", "");
        out += "<div class=\"ib\"" + tipAttr(bondItemTip(item)) + " style=\"" + box(270, r + 6, 34, 34) +
               "\"><img src=\"" + escapeRml(bondItemIcon(orEmpty(item.iconCode))) + "\" style=\"" + box(1, 1, 32, 32) +
               "\"/></div>";
        out += bondText(312, r + 6, 328, 18, "h2", orEmpty(item.name), "left", "");
        out += bondText(312, r + 25, 328, 15, "s", orEmpty(item.description), "left", "");
        // The shown count is held at 1, so five pieces in the bag still read "1/1".
        out += bondText(642, r + 13, 80, 20, ok ? "h2 ok" : "h2 no",
                        state == 4 ? std::string("Entregue") : std::to_string(count < 1 ? count : 1) + "/1",
                        "right", "");
    }
    // Only one main button fits each state, and states 0 and -1 get none. The ids "1" and "2" are
    // tab numbers and must follow the order of the labels in render.
    switch (state) {
    case 4: out += bondButton(572, 396, 160, "Ir para " + std::string(bondTitle()), "tab", "2", ""); break;
    case 3: out += bondButton(572, 396, 160, "Entregar", "qfinish", "", ""); break;
    case 2:
        // A running quest can be handed in as soon as the bag holds every item, even before its
        // state says ready. Otherwise the greyed button leads to the shop tab.
        out += hasQuestItems() ? bondButton(572, 396, 160, "Entregar", "qfinish", "", "")
                               : bondButton(572, 396, 160, "Faltam itens", "tab", "1", "off");
        break;
    case 1: out += bondButton(572, 396, 160, "Aceitar missão", "qtake", "", ""); break;
    default: break;
    }
    out += bondButton(264, 396, 150, "Comprar os itens", "tab", "1", "");
    return out;
}

std::string BondPanel::shopTab() {
    std::string out;
    out += bondText(28, 78, 704, 22, "h1", "Loja de " + std::string(npcName()), "left", "");
    out += bondText(28, 100, 704, 16, "s", "Os itens são vendidos aqui. Clique em Abrir loja para comprar.", "left",
                    "");
    const std::vector<BondQuestItem> items = questItems();
    std::size_t k = 0;
    for (const BondQuestItem& item : items) {
        // Cards fill three columns from left to right. The fifth item, k = 4, lands in column 1 of
        // row 1, at x = 266.67 and y = 242.
        const float x = 28.0f + static_cast<float>(k % 3) * (716.0f / 3.0f);
        const float y = 128.0f + static_cast<float>(k / 3) * 114.0f;
        ++k;
        out += bondBox(x, y, 680.0f / 3.0f, 104, "card", "");
        out += "<div class=\"ib\"" + tipAttr(bondItemTip(item)) + " style=\"" + box(x + 10, y + 10, 54, 54) +
               "\"><img src=\"" + escapeRml(bondItemIcon(orEmpty(item.iconCode))) + "\" style=\"" + box(1, 1, 52, 52) +
               "\"/></div>";
        out += bondText(x + 72, y + 10, 440.0f / 3.0f, 18, "h2", orEmpty(item.name), "left", "");
        out += bondWrap(x + 72, y + 30, 440.0f / 3.0f, 46, "s", orEmpty(item.description), 14);
        out += bondText(x + 10, y + 76, 620.0f / 3.0f, 18, "t", "Na bolsa: " + std::to_string(bagCount(item.templateId)),
                        "left", "");
    }
    // Adding 2 before the division rounds the row count up: two items give one row and the button
    // at 248, four items give two rows and the button at 362.
    const float rows = static_cast<float>((items.size() + 2) / 3);
    const float y = 134.0f + 114.0f * rows;
    out += bondButton(290, y, 180, "Abrir loja", "shop", "", "");
    out += bondWrap(28, y + 42, 704, 40, "s", shopHelp(), 16);
    return out;
}

// ---- markup builders ----

std::string bondText(float x, float y, float w, float h, const std::string& cls, const std::string& text,
                     const std::string& align, const std::string& extra) {
    // The line height equals the box height, which centres a single line vertically. Only the text
    // is escaped; cls, align and extra go into the markup as they are, so pass fixed style text
    // there.
    return "<div class=\"tx " + cls + "\" style=\"" + box(x, y, w, h) + "line-height:" + fmtFloat2(h) +
           "dp; text-align:" + align + ";" + extra + "\">" + escapeRml(text) + "</div>";
}

std::string bondWrap(float x, float y, float w, float h, const std::string& cls, const std::string& text,
                     float lineHeight) {
    // The line height is separate from the box height so the text can run over several lines: 70
    // dp at 17 dp leaves room for four.
    return "<div class=\"wrap " + cls + "\" style=\"" + box(x, y, w, h) + "line-height:" + fmtFloat2(lineHeight) +
           "dp;\">" + escapeRml(text) + "</div>";
}

std::string bondButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, const std::string& cls) {
    // The act and id come back to action when the button is used. Label and id are escaped, while
    // act and cls are not and should be plain words.
    return "<div class=\"btn " + cls + "\" data-act=\"" + act + "\" data-id=\"" + escapeRml(id) + "\" style=\"" +
           box(x, y, w, 30) + "\">" + escapeRml(label) + "</div>";
}

std::string bondBox(float x, float y, float w, float h, const std::string& cls, const std::string& extra) {
    // The box is closed at once and holds nothing. Content is added after it as siblings in panel
    // coordinates, so the box has to be appended first to lie behind.
    return "<div class=\"" + cls + "\" style=\"" + box(x, y, w, h) + extra + "\"></div>";
}

std::string bondSection(float x, float y, float w, const std::string& text) {
    return "<div class=\"tx sec\" style=\"" + box(x, y, w, 18) + "line-height:16dp;\"><span class=\"d\"></span>" +
           escapeRml(text) + "</div>";
}

std::string bondItemIcon(const std::string& iconCode) {
    static const struct {
        const char* code;
        const char* name;
    } kIcons[] = {
        {"4030200990201", "anel_compromisso"},  {"4030200990202", "buque_rosas"},
        {"4030200990203", "incenso_juramento"}, {"4030200990204", "vinho_irmandade"},
        {"4030200990205", "rosa_vermelha"},     {"4030200990206", "chocolate_amor"},
        {"4030200990207", "carta_amor"},
    };
    // The listed codes use the wedding pictures, so "4030200990203" gives
    // "img/wedding/incenso_juramento.png"; other codes go through the common iconPath.
    for (const auto& icon : kIcons)
        if (iconCode == icon.code) return std::string("img/wedding/") + icon.name + ".png";
    return iconPath(iconCode);
}

// Texts pass through orEmpty because building a JSON string from a null char pointer is undefined.
json bondItemTip(const BondQuestItem& item) {
    return json{{"templateId", item.templateId},
                {"name", orEmpty(item.name)},
                {"iconPath", bondItemIcon(orEmpty(item.iconCode))},
                {"description", orEmpty(item.description)}};
}

std::string bondThousands(double amount) {
    // The amounts are fees and prices; anything not a plain number shows 0.
    if (!std::isfinite(amount)) return "0";
    const double whole = std::trunc(amount);
    const bool negative = whole < 0;
    const double magnitude = std::fabs(whole);
    char digits[32];
    // The cap at 9e18 keeps the number to 19 digits, well inside the buffer. The "%.0f" format
    // prints no exponent.
    std::snprintf(digits, sizeof digits, "%.0f", magnitude > 9.0e18 ? 9.0e18 : magnitude);
    const std::string plain = digits;
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: for "500000" that is at i =
        // 3, giving "500.000". The i > 0 test prevents a leading dot.
        if (i > 0 && (plain.size() - i) % 3 == 0) out += '.';
        out += plain[i];
    }
    // The sign was taken after truncation, so -0.5 shows as "0" and not "-0".
    return negative ? "-" + out : out;
}

}  // namespace qz
