// The forging professions' shared frame and helpers, the gem profession and
// the rebirth ceremony.
#include "panels/enhance/Forja.h"

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/BadData.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qz {

using json = nlohmann::json;

namespace {

// The "integer" of a reply number: truncated toward zero, saturating.
std::int64_t wholeOf(const json& object, const char* key) {
    // The reply's number passes through a double, and the clamp keeps values beyond the 64-bit
    // range from an undefined conversion. A missing key reads as 0.
    return clampToInt<std::int64_t>(jsonNumOr(object, key, 0.0));
}

std::string wholeText(const json& object, const char* key) { return std::to_string(wholeOf(object, key)); }

}  // namespace

// ---- shared helpers --------------------------------------------------------

std::string forjaButton(const std::string& label, const std::string& act, const std::string& id, bool enabled,
                        bool secondary) {
    // The id is escaped here but the label goes in as it is, so a caller that puts reply text in a
    // label must escape it first.
    std::string out = "<button class=\"btn";
    if (secondary) out += " sec";
    if (!enabled) out += " off";
    out += "\" data-act=\"";
    // A disabled button sends "none", an act that none of the panels' action() methods here
    // handles, so a click on it does nothing.
    out += enabled ? act : std::string("none");
    out += "\" data-id=\"";
    out += escRml(id);
    out += "\">";
    out += label;
    out += "</button>";
    return out;
}

std::string fmtBonusPercent(double value) {
    // Two decimals at most: 7.456 becomes 746 hundredths, then 7.46.
    double rounded = std::round(value * 100.0) / 100.0;  // std::round: halves away from zero
    if (rounded == 0.0) rounded = 0.0;                    // no "-0"
    char buf[64];
    // "%g" drops trailing zeros, so 5 gives "+5%" and 7.46 gives "+7,46%". It keeps six
    // significant digits, so 12345.67 would show as 12345,7.
    std::snprintf(buf, sizeof buf, "%g", rounded);
    std::string text = buf;
    for (char& c : text)
        if (c == '.') c = ',';
    return "+" + text + "%";
}

bool forjaFlag(const json& object, const char* key) { return jsonIsTrue(object, key); }

std::string forjaRefusal(bool ok, const json& result, const char* fallback) {
    const json* flag = jsonFind(result, "ok");
    // A call that went through but whose "ok" is neither a boolean nor a number is reported as bad
    // data before the reason is looked at. A missing "ok" goes on to the reason.
    if (ok && flag && !flag->is_boolean() && !flag->is_number()) return kBadDataText;
    const std::string reason = jsonStr(result, "reason");
    // The service's own reason wins over the caller's fallback text.
    return reason.empty() ? fallback : reason;
}

// Returns a copy, so a range-for may run directly over the call: the loop keeps the returned array
// alive, and a missing or wrong field is simply an empty loop.
json jsonArrayField(const json& object, const char* key) { return jsonArrayOrEmpty(jsonMember(object, key)); }

std::string jsonStringAt(const json& array, long long index) {
    // The sign is tested before the cast, because -1 as an unsigned number would be huge.
    // gemStageName() relies on this when the list of stages is empty.
    if (!array.is_array() || index < 0 || static_cast<unsigned long long>(index) >= array.size()) return {};
    const json& e = array[static_cast<std::size_t>(index)];
    return jsonAsString(e);
}

std::int64_t forjaIdOf(const std::string& text) {
    // Reads leading digits and gives 0 for text without any, which the panels treat as "nothing
    // chosen".
    const long long v = std::strtoll(text.c_str(), nullptr, 10);  // saturates at the range ends
    return static_cast<std::int64_t>(v);
}

// ---- the shared frame ------------------------------------------------------

ForjaPanel::~ForjaPanel() = default;

// The one place where the three panels put their markup into the document; each render() hands its
// body over here.
void ForjaPanel::showBody(const std::string& markup) {
    if (!document) return;
    if (Rml::Element* bg = document->GetElementById("bg")) {
        const std::string src = "web/" + frameImage();
        // Set just when it differs, as this runs on every redraw while the frame picture rarely
        // changes.
        if (bg->GetAttribute("src") != src) bg->SetAttribute("src", src);
    }
    // The window takes its size from the panel's width() and height(), and the negative margins of
    // half that size shift it back so that it is centred on its anchor: a width of 500 gives a
    // left margin of -250dp.
    if (document->GetElementById("win")) {
        const float w = width(), h = height();
        setPropertyById(document, "win", "width", fmtFloat2(w) + "dp");
        setPropertyById(document, "win", "height", fmtFloat2(h) + "dp");
        setPropertyById(document, "win", "margin-left", fmtFloat2(-w / 2.0f) + "dp");
        setPropertyById(document, "win", "margin-top", fmtFloat2(-h / 2.0f) + "dp");
    }
    // The close button is written around each body, so every panel's action() has to handle
    // "close".
    setRmlById(document, "dyn",
               "<button class=\"xbtn\" data-act=\"close\"></button><div id=\"body\">" + markup + "</div>");
    // The character sheet opens these panels from its own window: without
    // this the panel would come up behind the sheet that opened it.
    if (game && game->ui) game->ui->raiseDocument(document);
}

void ForjaPanel::appendIcon(std::string& out, const json& entry) {
    out += "<img src=\"";
    out += escRml(iconPath(jsonStr(entry, "iconCode")));
    out += "\"/>";
}

// ---- gem profession --------------------------------------------------------

GemaPanel::~GemaPanel() = default;

// Resets the view and the choices but keeps data, so a reopened panel can show the last known
// state until the new one arrives.
void GemaPanel::opened() {
    recipeView = false;
    confirmArmed = false;
    crafting = false;
    weaponId = 0;
    requestState();
}

void GemaPanel::requestState() { sendRpc("gemaState", json::array({nullptr})); }

void GemaPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "guild") {
        // The name must match the key under which registerEnhancePanels() registers the guild
        // panel. This panel stays open.
        if (game) game->openSysPanel("forja-guild");
    } else if (act == "mine") {
        recipeView = true;
        confirmArmed = false;
    } else if (act == "back") {
        // Leaving the recipe is refused while a craft is under way, so its progress label stays in
        // view until the reply.
        if (crafting) return;
        recipeView = false;
        confirmArmed = false;
    } else if (act == "weapon") {
        // Takes back the confirmation, so a "Confirmar" given for one weapon can't consume
        // another.
        weaponId = forjaIdOf(id);
        confirmArmed = false;
    } else if (act == "craft") {
        if (crafting) return;
        // The first click arms, which makes buildBody() show the warning and rename the button;
        // the second click sends.
        if (!confirmArmed) {
            confirmArmed = true;
            return;
        }
        // Set before the call goes out: until the reply clears it, further "craft" clicks end at
        // the test above.
        crafting = true;
        sendRpc("gemaCraft", json::array({nullptr, weaponId}));
    }
}

void GemaPanel::rpc(const std::string& method, bool ok, const json& reply) {
    if (method == "gemaState") {
        const json result = unwrapResultCopy(reply);
        if (ok && forjaFlag(result, "ok")) {
            // Data is replaced just by an accepted reply, so a refusal can't overwrite a good
            // state.
            data = result;
        } else if (open) {
            // A reply that arrives after the player closed the panel is dropped without a message.
            say(forjaRefusal(ok, result, "Não foi possível abrir a Profissão."));
            open = false;
        }
        dirty = true;
    } else if (method == "gemaCraft") {
        // Success and failure are treated alike here: the outcome is not read from this reply but
        // from the state requested below, which carries the new counts and any reason.
        confirmArmed = false;
        crafting = false;
        dirty = true;
        // The craft consumes a weapon and items, so the inventory is reloaded as well, even if the
        // panel has been closed meanwhile.
        if (game) game->scheduleInventoryReload(0.2);
        if (open) requestState();
    }
}

std::string GemaPanel::buildBody() {
    // Data has no "classes" until the first accepted reply.
    if (!data.is_object() || !data.contains("classes")) return kLoading;
    const json classes = jsonArrayField(data, "classes");
    json mine = json::object();
    // Picks the class marked as the player's; if several were marked, the last would count. With
    // none, the recipe's heading stays empty.
    for (const json& c : classes)
        if (forjaFlag(c, "mine")) mine = c;
    std::string out;
    if (!recipeView) {
        out += "<div class=\"wrap\">";
        for (const json& c : classes) {
            // Just the player's own class opens the recipe; the others are drawn "off" with an act
            // nobody handles.
            out += forjaFlag(c, "mine") ? "<button class=\"cls mine\" data-act=\"mine\">"
                                        : "<button class=\"cls off\" data-act=\"none\">";
            appendIcon(out, c);
            out += "<b>" + escRml(jsonStr(c, "className")) + "</b><span>" + escRml(jsonStr(c, "gemName")) +
                   "</span></button>";
        }
        out += "</div><div class=\"wrap foot\">";
        out += forjaButton("Painel de Gemas", "guild", "", true, false);
        out += "</div>";
        return out;
    }
    const json weapons = jsonArrayField(data, "weapons");
    const json requirements = jsonArrayField(data, "requirements");
    bool chosenListed = false;
    // The chosen weapon may be gone after a craft or a new state, so the choice is checked against
    // the current list before it is used.
    for (const json& w : weapons)
        if (wholeOf(w, "instanceId") == weaponId) chosenListed = true;
    // A single weapon is chosen without a click. With several, a lost choice goes back to 0 and
    // the player must pick. This writes weaponId, which "craft" later sends, so drawing the body
    // is part of keeping the choice valid.
    if (!chosenListed) weaponId = weapons.size() == 1 ? wholeOf(weapons[0], "instanceId") : 0;
    bool craftable = weaponId > 0;

    out += "<div class=\"row\"><div><h3>" + escRml(jsonStr(mine, "gemName")) +
           "</h3><div class=\"small\">ARMA CELESTIAL (SERÁ CONSUMIDA)</div></div><img class=\"result\" src=\"" +
           escRml(iconPath(jsonStr(mine, "iconCode"))) + "\"/></div>";
    if (weapons.empty()) out += "<div class=\"weapon\">Nenhuma na mochila (desequipe a sua)</div>";
    for (const json& w : weapons) {
        const std::int64_t iid = wholeOf(w, "instanceId");
        std::string label = jsonStr(w, "name");
        // Star and level are added to the label just when above zero, so a plain weapon shows its
        // name alone.
        if (jsonNumOr(w, "star", 0.0) > 0) label += " - " + wholeText(w, "star") + " estrela(s)";
        if (jsonNumOr(w, "level", 0.0) > 0) label += " - nível " + wholeText(w, "level");
        out += "<button class=\"weapon";
        if (iid == weaponId) out += " on";
        out += "\" data-act=\"weapon\" data-id=\"" + std::to_string(iid) + "\">" + escRml(label) + "</button>";
    }
    out += "<div class=\"wrap\" style=\"margin-top: 6dp;\">";
    for (const json& r : requirements) {
        const bool met = jsonNumOr(r, "have", 0.0) >= jsonNumOr(r, "need", 0.0);
        // One requirement that falls short is enough to disable the button: having 3 of 5 shows
        // "3/5" in the "no" style.
        if (!met) craftable = false;
        const bool orange = forjaFlag(r, "orange");
        out += "<div class=\"req\">";
        appendIcon(out, r);
        out += std::string("<span class=\"") + (orange ? "orange" : "") + "\">" + escRml(jsonStr(r, "name"));
        if (orange) out += " (laranja)";
        out += std::string("</span><b class=\"") + (met ? "ok" : "no") + "\">" + wholeText(r, "have") + "/" +
               wholeText(r, "need") + "</b></div>";
    }
    out += "</div>";
    const std::string reason = jsonStr(data, "reason");
    if (!reason.empty()) out += "<div class=\"warn\">" + escRml(reason) + "</div>";
    if (confirmArmed)
        out += "<div class=\"warn\">A Arma Celestial escolhida e os itens serão consumidos. Isto não pode ser "
               "desfeito.</div>";
    out += "<div class=\"row foot\">";
    out += forjaButton("Voltar", "back", "", true, true);
    const char* label = crafting ? "Fabricando..." : confirmArmed ? "Confirmar" : "Fabricar";
    // Four conditions must hold: a valid weapon, all requirements met, no reason from the service
    // and no craft under way.
    out += forjaButton(label, "craft", "", craftable && reason.empty() && !crafting, false);
    out += "</div>";
    return out;
}

void GemaPanel::render() {
    if (!dirty) return;
    // Cleared before building, so a reply that arrives later sets it again and gets its own
    // redraw.
    dirty = false;
    showBody(buildBody());
}

// ---- gem guild -------------------------------------------------------------

namespace {

// Goes through the 64-bit reading and then clamps, so an id beyond the int range ends at its limit
// instead of wrapping.
int intIdOf(const std::string& id) { return clampToInt<int>(static_cast<double>(forjaIdOf(id))); }

// The sockets in drawing order with their place on the board (dp).
struct SocketPlace {
    int socket;
    int left, top;
};
// Socket 6 sits in the middle at (113, 131), and the other six surround it: 131 is halfway between
// the tops 14 and 248. The order is the drawing order, not the socket number.
constexpr SocketPlace kSockets[] = {{6, 113, 131}, {1, 113, 14}, {2, 213, 72}, {3, 213, 190},
                                    {7, 113, 248}, {5, 13, 190}, {4, 13, 72}};

// One title per stage, read with the same index as the stage's name in buildTitlesTab(); that loop
// runs to 6, so the two must stay the same length.
const char* const kTitles[] = {"Aprendiz Lapidário", "Oficial Lapidário", "Artífice Lapidário",
                               "Mestre Lapidário",   "Grão-Mestre Lapidário", "Lenda da Forja"};

}  // namespace

// Five facets make a stage. A full stage keeps its own name until the next facet begins the
// following one: 5 gives index 0, 6 and 10 both give index 1. Zero or fewer facets read as the
// first stage.
std::string gemStageName(const json& stages, std::int64_t facets) {
    std::int64_t k = 0;
    if (facets > 0 && facets % 5 == 0) {
        k = facets / 5 - 1;
    } else if (facets > 0) {
        k = facets / 5;
        const std::int64_t last = stages.is_array() ? static_cast<std::int64_t>(stages.size()) - 1 : 0;
        // Facets past the last stage stay on its name: 33 with six stages would give index 6 and
        // is held to 5. An empty list gives -1, which jsonStringAt() turns into an empty text.
        if (k > last) k = last;
    }
    return jsonStringAt(stages, k);
}

GuildPanel::~GuildPanel() = default;

// Sends two independent requests. The body waits for the gems alone; the orders tab stays empty
// until its own reply arrives.
void GuildPanel::opened() {
    tab = 0;
    pendingConfirm.clear();
    busy = false;
    awaitingBattle = false;
    requestGems();
    sendRpc("encomendaPainel", json::array({nullptr}));
}

void GuildPanel::requestGems() { sendRpc("gemaPainel", json::array({nullptr})); }

json GuildPanel::gemAtHole(int socket) const {
    for (const json& g : jsonArrayField(gems, "gemas"))
        if (wholeOf(g, "gema") == socket) return g.is_object() ? g : json::object();
    // An empty object stands for a socket the reply does not mention; its fields then read as 0,
    // false or empty, so callers need no null test.
    return json::object();
}

void GuildPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "tab") {
        tab = intIdOf(id);
        // A confirmation belongs to what was on screen when it was given, so changing the tab or
        // the socket takes it back.
        pendingConfirm.clear();
        return;
    }
    if (act == "hole") {
        hole = intIdOf(id);
        pendingConfirm.clear();
        return;
    }
    // Tabs and sockets can still be changed while a call is pending; everything below sends a call
    // and waits for the earlier one.
    if (busy) return;
    if (act == "put" || act == "take") {
        // The pending confirmation holds the act's own name, so a first "take" click after a first
        // "put" click arms anew and sends nothing.
        if (pendingConfirm != act) {
            pendingConfirm = act;
            return;
        }
        busy = true;
        sendRpc(act == "put" ? "gemaColocar" : "gemaRemover", json::array({nullptr, hole}));
    } else if (act == "up") {
        // The button's id carries the gold price that was on display, and that same number is
        // sent, so the service receives the price the player saw.
        const std::int64_t gold = forjaIdOf(id);
        // A facet paid in dust alone has the id "0" and goes out on the first click; a price of 40
        // gold needs a second one.
        if (gold > 0 && pendingConfirm != "gold") {
            pendingConfirm = "gold";
            return;
        }
        busy = true;
        sendRpc("gemaLapidar", json::array({nullptr, hole, gold}));
    } else if (act == "job") {
        busy = true;
        // Set before the call, because the battle events may come in ahead of its reply and
        // event() ignores them while this is false.
        awaitingBattle = true;
        sendRpc("encomendaDesafiar", json::array({nullptr, forjaIdOf(id)}));
    }
}

void GuildPanel::rpc(const std::string& method, bool ok, const json& reply) {
    if (method == "gemaPainel") {
        const json result = unwrapResultCopy(reply);
        if (ok && forjaFlag(result, "ok")) {
            gems = result;
        } else if (open) {
            // The gems are what the panel is built from, so a refusal closes it.
            say(forjaRefusal(ok, result, "Não foi possível abrir a Guilda."));
            open = false;
        }
    } else if (method == "encomendaPainel") {
        // A failed orders reply is passed over and the earlier list stays, since the other tabs
        // work without it.
        if (ok) orders = unwrapResultCopy(reply);
    } else if (method == "gemaColocar" || method == "gemaRemover" || method == "gemaLapidar") {
        const json result = unwrapResultCopy(reply);
        busy = false;
        // Whatever the answer, the confirmation is used up, and a further step needs a new one.
        pendingConfirm.clear();
        if (ok && forjaFlag(result, "ok")) {
            if (!gems.is_object()) gems = json::object();
            // The reply is merged key by key: what it carries replaces the old value, and keys it
            // leaves out, which may include the stage names, are kept.
            for (auto it = result.begin(); it != result.end(); ++it) gems[it.key()] = it.value();
            if (game) game->scheduleInventoryReload(0.2);
        } else if (open) {
            // After a refusal the shown prices and counts may be out of date, so the full document
            // is requested again.
            requestGems();
        }
    } else if (method == "encomendaDesafiar") {
        busy = false;
        // With no battle on its way the panel must stop waiting, or a later unrelated battle would
        // close it. When the battle did start, the flag stays set until event() sees it.
        if (!ok || !forjaFlag(unwrapResultCopy(reply), "started")) {
            awaitingBattle = false;
            if (open) sendRpc("encomendaPainel", json::array({nullptr}));
        }
    } else {
        return;
    }
    dirty = true;
}

void GuildPanel::event(const std::string& name, const json& payload) {
    (void)payload;
    // Battles that were not started from the orders tab leave the panel alone.
    if (!awaitingBattle) return;
    // Whichever of the three comes first closes the panel; clearing the flag makes the others pass
    // by.
    if (name == "onBattleStart" || name == "onBattlePlayList" || name == "onCmdReady") {
        awaitingBattle = false;
        open = false;
    }
}

std::string GuildPanel::buildBody() const {
    if (!gems.is_object() || !gems.contains("gemas")) return kLoading;
    static const char* const kTabNames[] = {"Gemas", "Encomendas", "Guilda"};
    std::string out = "<div class=\"row\" style=\"margin-bottom: 8dp;\"><div style=\"display: flex;\">";
    for (int i = 0; i < 3; ++i) {
        out += "<button class=\"tab";
        if (tab == i) out += " on";
        out += "\" data-act=\"tab\" data-id=\"" + std::to_string(i) + "\">" + kTabNames[i] + "</button>";
    }
    out += "</div><div class=\"money\">Pó Estelar: " + wholeText(gems, "po") + "<br/>Ouro: " + wholeText(gems, "ouro") +
           "</div></div>";
    const std::string reason = jsonStr(gems, "reason");
    // Shown here for the gems tab alone; the orders tab prints the reason of its own document.
    if (tab == 0 && !reason.empty()) out += "<div class=\"warn\">" + escRml(reason) + "</div>";
    if (tab == 1) return out + buildOrdersTab();
    if (tab == 2) return out + buildTitlesTab();
    // Any tab number other than 1 and 2 ends up on the gems.
    return out + buildGemsTab();
}

std::string GuildPanel::buildGemsTab() const {
    const json stages = jsonArrayField(gems, "lapidacoes");
    std::string out = "<div class=\"row\" style=\"align-items: flex-start;\"><div class=\"board\"><img class=\"art\" "
                      "src=\"web/forja-board.png\"/>";
    for (const SocketPlace& s : kSockets) {
        const json gem = gemAtHole(s.socket);
        const bool set = forjaFlag(gem, "colocada");
        // Three states: a placed gem shows its stage, a removed one with progress "Removida", and
        // an untouched socket "Vazio".
        const std::string label = set ? gemStageName(stages, wholeOf(gem, "facetas"))
                                      : (forjaFlag(gem, "temProgresso") ? "Removida" : "Vazio");
        // The glow is written before the socket's button so that it lies behind it, shifted 10 dp
        // up and left of the button's corner.
        if (s.socket == hole)
            out += "<img class=\"glow\" src=\"web/forja-socket-on.png\" style=\"left:" + std::to_string(s.left - 10) +
                   "dp; top:" + std::to_string(s.top - 10) + "dp;\"/>";
        out += std::string("<button class=\"hole") + (set ? "" : " vazio") + "\" data-act=\"hole\" data-id=\"" +
               std::to_string(s.socket) + "\" style=\"left:" + std::to_string(s.left) + "dp; top:" +
               std::to_string(s.top) + "dp;\">";
        appendIcon(out, gem);
        out += "<span>" + escRml(label) + "</span></button>";
    }
    out += "</div><div class=\"side panel\">";
    const json sel = gemAtHole(hole);
    const std::int64_t f = wholeOf(sel, "facetas");
    const bool placed = forjaFlag(sel, "colocada");
    const bool progress = forjaFlag(sel, "temProgresso");
    // A removed gem with progress still shows its bonus, marked as not counting at the moment.
    std::string bonus = placed     ? fmtBonusPercent(jsonNumOr(sel, "bonus", 0.0))
                        : progress ? fmtBonusPercent(jsonNumOr(sel, "bonus", 0.0)) + " (parado)"
                                   : std::string("sem Gema");
    out += "<div class=\"head\">";
    appendIcon(out, sel);
    out += "<div><h3>" + escRml(jsonStr(sel, "name")) + "</h3><div class=\"green\">" + escRml(jsonStr(sel, "attr")) +
           ": " + escRml(bonus) + "</div></div></div>";
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // In double: server numbers may sit at the ends of the integer range.
        const double lit = std::clamp(static_cast<double>(f) - 5.0 * static_cast<double>(i), 0.0, 5.0);
        out += std::string("<div class=\"lap") + (lit > 0 ? " on" : "") + "\"><span>" +
               escRml(jsonStringAt(stages, static_cast<long long>(i))) + "</span><div class=\"pips\">";
        for (int j = 0; j < 5; ++j) out += std::string("<div class=\"pip") + (j < lit ? " on" : "") + "\"></div>";
        out += "</div></div>";
    }
    const std::int64_t cost = wholeOf(sel, "custoPo");
    const std::int64_t gold = wholeOf(sel, "ouroFalta");
    const std::int64_t used = wholeOf(sel, "poUsado");
    std::string info, buttons;
    if (placed) {
        // Three cases: the dust falls short and gold covers the rest, the dust is enough, or there
        // is no cost left and the gem is complete.
        if (cost != 0 && gold != 0) {
            info = "Próxima faceta: " + std::to_string(cost) + " de Pó. ";
            // With a cost of 100 and 60 of dust in hand, the text names the 40 missing and their
            // price in gold. The subtraction is done in double and clamped, so extreme reply
            // numbers can't overflow it.
            if (used != 0)
                info += "Você tem " + std::to_string(used) + "; os " +
                        std::to_string(clampToInt<std::int64_t>(static_cast<double>(cost) - static_cast<double>(used))) +
                        " que faltam saem por " + std::to_string(gold) + " de ouro.";
            else
                info += "Sem Pó: a faceta toda sai por " + std::to_string(gold) + " de ouro.";
            const std::string label = pendingConfirm == "gold"
                                          ? "Confirmar " + std::to_string(gold) + " de ouro"
                                          : "Lapidar (" + (used != 0 ? std::to_string(used) + " Pó + " : std::string()) +
                                                std::to_string(gold) + " ouro)";
            // Disabled when the player's gold does not reach the price, so the confirmation can't
            // even be armed.
            buttons += forjaButton(label, "up", std::to_string(gold),
                                   !busy && jsonNumOr(gems, "ouro", 0.0) >= static_cast<double>(gold), false);
        } else if (cost != 0) {
            info = "Próxima faceta: " + std::to_string(cost) + " de Pó Estelar.";
            // The id "0" tells action() that no gold is involved, which skips the confirmation.
            buttons += forjaButton("Lapidar (" + std::to_string(cost) + " Pó)", "up", "0", !busy, false);
        } else {
            info = "Primordial completa: bônus máximo.";
        }
        // Offered for every placed gem, a complete one included.
        buttons += forjaButton(pendingConfirm == "take" ? "Confirmar remoção" : "Remover", "take", "", !busy, true);
    } else {
        const std::int64_t inBag = wholeOf(sel, "naBolsa");
        info = "Coloque 1 " + jsonStr(sel, "name") + " (na mochila: " + std::to_string(inBag) +
               "). Colocada, ela fica fixada e não pode mais ser negociada.";
        if (progress) info += " O progresso volta junto.";
        buttons += forjaButton(pendingConfirm == "put" ? "Confirmar" : "Colocar", "put", "", inBag >= 1 && !busy, false);
    }
    // The text contains the gem's name from the reply, so it is escaped as a whole; the buttons
    // are markup already and must not be.
    out += "<div class=\"small\">" + escRml(info) + "</div><div class=\"row\">" + buttons + "</div></div></div>";
    return out;
}

std::string GuildPanel::buildOrdersTab() const {
    const std::string reason = jsonStr(orders, "reason");
    std::string out;
    if (!reason.empty()) out += "<div class=\"warn\">" + escRml(reason) + "</div>";
    out += "<div class=\"wrap\">";
    // Before the orders reply has arrived this loop has nothing to run over, and the tab shows
    // just its rules.
    for (const json& b : jsonArrayField(orders, "bosses")) {
        const std::int64_t times = wholeOf(b, "vezes");
        const std::string name = jsonStr(b, "name");
        // The picture is chosen by a word in the boss's name; a name with neither word gets the
        // third picture.
        const char* theme = name.find("Colosso") != std::string::npos    ? "colosso"
                            : name.find("Fornalha") != std::string::npos ? "fornalha"
                                                                          : "devorador";
        // Zero runs left reads as delivered today, and the button below is off for the same
        // reason.
        const std::string availability =
            times != 0 ? "Disponível: " + std::to_string(times) + "x" : std::string("Entregue hoje");
        out += std::string("<div class=\"card\"><img src=\"web/forja-") + theme + ".png\"/><h3>" + escRml(name) +
               "</h3><div class=\"green\">" + escRml(jsonStr(b, "tema")) + " - " + wholeText(b, "po") +
               " de Pó</div><p>" + escRml(jsonStr(b, "dica")) + "</p><div class=\"small\">" + availability + "</div>" +
               forjaButton("Desafiar", "job", wholeText(b, "id"), times >= 1 && reason.empty() && !busy, false) +
               "</div>";
    }
    out += "</div><div class=\"small center\">Cada encomenda paga uma vez por dia; dia perdido acumula até 3. "
           "Sozinho ou em equipe de até 5. Cada chefe vem com 2 auxiliares que ferem a cada rodada: derrube-os "
           "primeiro. O automático não defende na hora certa.</div>";
    return out;
}

std::string GuildPanel::buildTitlesTab() const {
    const json list = jsonArrayField(gems, "gemas");
    std::int64_t reached = 0;
    if (!list.empty()) {
        // A starting value above any real stage count, so the first gem sets the minimum. It is
        // assigned just when there are gems; otherwise an empty list would light all the titles.
        reached = 99;
        // The least advanced gem decides: six gems at 12 facets and one at 5 give 5 / 5 = 1, which
        // lights the first title alone.
        for (const json& g : list) reached = std::min(reached, wholeOf(g, "facetas") / 5);
    }
    const json stages = jsonArrayField(gems, "lapidacoes");
    std::string out = "<div class=\"small center\">Quando as 7 Gemas completam a mesma lapidação, você ganha o título "
                      "(sem atributo extra).</div>";
    for (int m = 0; m < 6; ++m)
        out += std::string("<div class=\"title panel") + (m < reached ? " on" : "") +
               "\"><img src=\"web/forja-fenix.png\"/><span>" + kTitles[m] + ": as sete na " +
               escRml(jsonStringAt(stages, m)) + "</span></div>";
    return out;
}

void GuildPanel::render() {
    if (!dirty) return;
    dirty = false;
    showBody(buildBody());
}

// ---- rebirth ceremony ------------------------------------------------------

RebirthPanel::~RebirthPanel() = default;

void RebirthPanel::opened() {
    step = 1;
    professionId = 0;
    rebirthImage = false;
    busy = false;
    // Unlike the other two panels, the old answer is thrown away, so the ceremony shows the
    // loading text until a new reply allows it.
    data = json::object();
    sendRpc("rebirthState", json::array({nullptr}));
}

void RebirthPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "back") {
        if (busy) return;
        // On the first step the same button is labelled "Fechar" and closes the panel.
        if (step <= 1)
            open = false;
        else
            --step;
    } else if (act == "prof") {
        professionId = forjaIdOf(id);
    } else if (act == "img") {
        rebirthImage = id == "1";
    } else if (act == "next") {
        if (busy) return;
        // Steps 1 to 3 just move the page and keep the choices in the panel; the single call that
        // records anything goes out from step 4.
        if (step < 4) {
            ++step;
            return;
        }
        busy = true;
        // The image choice is sent as 1 or 0, not as a boolean.
        sendRpc("rebirthConfirm", json::array({nullptr, professionId, rebirthImage ? 1 : 0}));
    }
}

void RebirthPanel::rpc(const std::string& method, bool ok, const json& reply) {
    if (method == "rebirthState") {
        // A late reply to a closed panel must neither speak nor change anything.
        if (!open) return;
        data = unwrapResultCopy(reply);
        // The ceremony goes on just when the call succeeded, the player is not reborn yet and
        // rebirth is allowed. Any other answer says why and closes the panel.
        if (ok && forjaFlag(data, "ok") && !forjaFlag(data, "rebirthed") && forjaFlag(data, "canRebirth")) {
            dirty = true;
            return;
        }
        say(forjaRefusal(ok, data, "A cerimônia ainda não está liberada."));
        open = false;
    } else if (method == "rebirthConfirm") {
        busy = false;
        dirty = true;
        // On failure the panel stays on step 4 with the choices kept, and clearing busy has made
        // the button usable again.
        if (ok && forjaFlag(unwrapResultCopy(reply), "ok")) open = false;
    }
}

std::string RebirthPanel::buildBody() const {
    if (!data.is_object() || !data.contains("professions")) return kLoading;
    const json professions = jsonArrayField(data, "professions");
    // The presence test has to come first: this method is const, and reading a missing key of a
    // const json object with [] is undefined.
    const bool imageAvailable = data.contains("image") && forjaFlag(data["image"], "available");
    std::string chosenName;
    // Looks up the name for the review page; with no profession chosen it stays empty.
    for (const json& p : professions)
        if (wholeOf(p, "id") == professionId) chosenName = jsonStr(p, "name");

    std::string out = "<div class=\"step\">Etapa " + std::to_string(step) + " de 4</div>";
    bool nextEnabled = true;
    std::string nextLabel = "Continuar";
    if (step == 1) {
        out += "<img class=\"hero\" src=\"web/forja-fenix.png\"/><div class=\"text\">“Não vou perguntar quem você "
               "era. Vou perguntar o que você vai fazer com as mãos.”<br/><i>Princesa Ysmera</i></div><div "
               "class=\"text\">Banhe-se no fogo da Fênix e renasça. Você terá o fogo da Forja, um ofício e uma nova "
               "patente. Nada é gravado até a última etapa.</div>";
    } else if (step == 2) {
        out += "<div class=\"text\">Escolha o seu <b>ofício</b>: é o título que aparece na sua ficha. Depois, na "
               "Guilda, você fabrica a Gema da classe e lapida as sete.</div><div class=\"wrap\">";
        for (const json& p : professions) {
            const std::int64_t id = wholeOf(p, "id");
            out += "<button class=\"pick";
            if (id == professionId) out += " on";
            out += "\" data-act=\"prof\" data-id=\"" + std::to_string(id) +
                   "\"><img src=\"web/forja-fenix.png\"/><h3>" + escRml(jsonStr(p, "name")) + "</h3></button>";
        }
        out += "</div>";
        // The page can't be left forwards without a profession, since the disabled button sends
        // "none".
        nextEnabled = professionId > 0;
    } else if (step == 3) {
        out += "<div class=\"text\">Imagem de <b>renascido</b>.</div>";
        // Without an available image there are no buttons to choose one, so rebirthImage keeps the
        // false that opened() gave it.
        if (imageAvailable) {
            out += std::string("<div class=\"wrap\"><button class=\"pick") + (rebirthImage ? "" : " on") +
                   "\" data-act=\"img\" data-id=\"0\"><h3>Manter a minha</h3><span>Continuar com a aparência "
                   "atual.</span></button><button class=\"pick" +
                   (rebirthImage ? " on" : "") +
                   "\" data-act=\"img\" data-id=\"1\"><h3>Imagem de renascido</h3><span>Trocar pela arte de "
                   "renascido da sua classe.</span></button></div>";
        } else {
            out += "<div class=\"text\">A imagem de renascido ainda não está disponível para o seu personagem. "
                   "Você poderá trocá-la depois.</div>";
        }
    } else {
        out += "<div class=\"text\">Revise antes de confirmar. <b>Isto não pode ser desfeito.</b></div><div "
               "class=\"box panel\">Ofício: " +
               escRml(chosenName) + "<br/>Patente: Cinza I<br/>Imagem: " +
               (rebirthImage ? "de renascido" : "a atual") + "<br/>Você recebe o título Escolhido da Forja.</div>";
        nextLabel = busy ? "Renascendo..." : "Confirmar";
        // While the confirmation is pending the button is off and says so; action() refuses "next"
        // and "back" in that time too.
        nextEnabled = !busy;
    }
    out += "<div class=\"row foot\">";
    out += forjaButton(step == 1 ? "Fechar" : "Voltar", "back", "", true, true);
    out += forjaButton(nextLabel, "next", "", nextEnabled, false);
    out += "</div>";
    return out;
}

void RebirthPanel::render() {
    if (!dirty) return;
    dirty = false;
    showBody(buildBody());
}

}  // namespace qz
