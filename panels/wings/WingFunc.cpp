// The wing workshop's frame: its state, the data push and the result
// pushes, the answers of its methods, the redraw of the frame (work area,
// tab bar, side-view toggle, help text) and the dispatch of every click.
#include "panels/wings/WingFunc.h"

#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The index is the tab number that action() stores, buildMarkup() highlights and helpText()
// switches on, so reordering a label means moving its view and its help text too.
constexpr const char* kTabLabels[9] = {"Síntese da Asa",   "Reset de Atributo", "Mudar Ligação",
                                       "Abrir Buracos",    "Estrelas da Asa",   "Evoluir Penas",
                                       "Encaixar Penas",   "Síntese de Penas",  "Ordem da Asa"};

// Clamp as the workshop's counters use it: the upper bound wins when the
// bounds cross.
int clampHiWins(int v, int lo, int hi) { return v > hi ? hi : v < lo ? lo : v; }

// Runs a dialog's answer on the workshop only while it still exists:
// leaving the world destroys the panels while a dialog may stay open.
template <class F>
auto onPanel(Game* game, F f) {
    // The lambda keeps the Game pointer and looks the panel up again when the answer comes, so no
    // WingFunc pointer outlives its panel. The generic argument list lets one wrapper serve
    // confirmBox, which passes a bool, and goldConfirm, which passes nothing.
    return [game, f](auto... args) {
        if (!game) return;
        auto it = game->sysPanels.find("wing-func");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<WingFunc*>(it->second.get())) f(*p, args...);
    };
}

// The methods whose answer makes rpc() fetch the data again. The fetch itself, getWingFuncData,
// has to stay out of this set: its own answer would schedule the next fetch, and so on without
// end.
const std::set<std::string>& refreshingMethods() {
    static const std::set<std::string> names = {
        "wingJoin",    "changeWingPrefix", "sureChangeWingPrefix", "changeWingBind", "sureChangeWingBind",
        "addWingHole", "addWingStar",      "addWingFeather",       "featherDel",     "featherUpdate",
        "featherMix",  "newWingAdvanced",  "changeWingRes",        "buyCritItem"};
    return names;
}

}  // namespace

WingFunc::WingFunc() = default;
WingFunc::~WingFunc() = default;

// Game time, the clock behind refreshAt and the click timing; without a game it stands at 0, so a
// scheduled refresh does not come due.
double WingFunc::now() const { return game ? game->gameTime : 0.0; }

const char* WingFunc::tabLabel(int t) { return t >= 0 && t < 9 ? kTabLabels[t] : ""; }

void WingFunc::requestData() { sendRpc("getWingFuncData", json::array({nullptr})); }

// The negative margin is half the width and has to change together with it: 743 dp with the side
// view open gives -371.5dp, 500 dp without it gives -250dp.
void WingFunc::applyFrameSize() {
    if (!document) return;
    if (document->GetElementById("win")) {
        const float w = width();
        setPropertyById(document, "win", "width", fmtFloat2(w) + "dp");
        setPropertyById(document, "win", "margin-left", fmtFloat2(-w / 2.0f) + "dp");
    }
    if (Rml::Element* bg = document->GetElementById("bg"))
        bg->SetAttribute("src", bagOpen ? "web/vframe-wingf-bag.png" : "web/vframe-wingf.png");
}

void WingFunc::opened() {
    requestData();
    applyFrameSize();
    // No tab has the number -1, so the next render() is sure to get past the early return in
    // applyIntro() and write the help text again. The tab and the last data stay as they were, and
    // the old data is drawn until the new push arrives.
    shownIntroTab = -1;
    formulaListKey.clear();
    clearSlots();
    dirty = true;
}

void WingFunc::event(const std::string& name, const json& payload) {
    // A payload may come bare or wrapped in an array; of an array only the first element counts.
    // This is a reference into payload and is valid only during this call.
    const json& value = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (name == "updateNewWingPro") {
        data = jsonAsObject(value);
        loaded = true;
        // Items may have been used up since they were placed, so a slot survives only if its id is
        // positive and still found. erase() returns the following entry, which is why the iterator
        // advances only when a slot is kept.
        for (auto it = slots.begin(); it != slots.end();) {
            if (it->second > 0 && !findItem(it->second).is_null()) ++it;
            else it = slots.erase(it);
        }
        // Points the look selector at the look being worn. If "curRescode" is not in the list,
        // viewIndex keeps its value; if it occurs twice, the later one wins.
        const json looks = jsonArrayOrEmpty(jsonMember(data, "arr"));
        const std::string worn = jsonStr(data, "curRescode");
        for (std::size_t i = 0; i < looks.size(); ++i)
            if (looks[i].is_string() && jsonAsString(looks[i]) == worn) viewIndex = static_cast<int>(i);
        formulaListKey.clear();
        dirty = true;
    } else if (name == "onWingJoin") {
        // With "f" set, only j1 to j4 are emptied and any other slot keeps its item. Every other
        // answer, including one that is not an object, empties all the slots.
        if (value.is_object() && jsonFlagOr(value, "f", false)) {
            for (const char* key : {"j1", "j2", "j3", "j4"}) slots.erase(key);
        } else {
            clearSlots();
        }
        dirty = true;
    } else if (name == "onWingPrefix") {
        if (value.is_object() && jsonFlagOr(value, "f", false))
            prefixAlert(jsonMemberOr(value, "o", json::object()), jsonMemberOr(value, "n", json::object()));
        dirty = true;
    } else if (name == "onWingBind") {
        if (value.is_object() && jsonFlagOr(value, "f", false)) bindAlert(value);
        dirty = true;
    } else if (name == "onFeatherSet" || name == "onFeatherDel") {
        // Only the ten feather positions are emptied; the wing in "mm" stays in place for further
        // work.
        for (int n = 1; n <= 10; ++n) slots.erase("m" + std::to_string(n));
        dirty = true;
    }
}

void WingFunc::rpc(const std::string& method, bool ok, const json& result) {
    (void)ok, (void)result;
    // Neither ok nor the result is looked at, so a refused call leads to a refresh just as a
    // successful one does.
    if (!refreshingMethods().count(method)) return;
    // Each answer overwrites the due time, so a burst ends in one fetch: answers at 10.0 and 10.1
    // give a single request at 10.35. render() is what sends it.
    refreshAt = now() + 0.25;
    if (game) game->scheduleInventoryReload(0.3);
}

std::string WingFunc::workArea() { return "<div class=\"area\" style=\"" + plainBoxStyle(106, 40, 371, 294) + "\"></div>"; }

std::string WingFunc::buildMarkup() {
    // Both lists describe the cells of the markup being built and are filled along with it.
    // Entries left from the last redraw would keep taking drags and drops where nothing is drawn
    // any more.
    dropSlots.clear();
    dragCells.clear();
    std::string out = workArea();
    if (loaded) {
        // Tabs 0 to 7 have their own views, with 1 and 2 sharing attrView(); tab 8 and any number
        // out of range show the growth view.
        if (tab == 0)
            out += joinView();
        else if (tab == 1 || tab == 2)
            out += attrView(tab == 2);
        else if (tab == 3)
            out += holeView();
        else if (tab == 4)
            out += starView();
        else if (tab == 5)
            out += featherUpView();
        else if (tab == 6)
            out += mosaicView();
        else if (tab == 7)
            out += mixView();
        else if (tab < 0 || tab > 7 || tab == 8)
            out += growthView();
    } else {
        out += lineLabel(80, 180, "Carregando...", 397, "#ffffff", "center", 12);
    }
    // Only tab 8 keeps previewWing; a redraw on any other tab empties it.
    if (tab != 8) previewWing.clear();
    // Rows are 28 dp apart from 44, so the last tab starts at 268. The minimum font equals the
    // wanted 11 dp, so a long label is broken instead of shrunk: "Reset de Atributo" measures
    // about 97 dp against 86 available and becomes two lines, which the 26 dp height just allows.
    for (int i = 0; i < 9; ++i) {
        const bool on = i == tab;
        out += "<div class=\"li hit" + std::string(on ? " on" : "") + "\" data-act=\"tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"top:" + fmtFloat2(static_cast<float>(i * 28 + 44)) + "dp;\">" +
               wingLabel(2, 0, 88, 26, kTabLabels[i], on ? "#fff8dc" : "#e8eefc", "left", 11, on, 11) + "</div>";
    }
    out += "<div class=\"side hit" + std::string(bagOpen ? " open" : "") +
           "\" data-act=\"bag\" data-id=\"\" style=\"left:485dp; top:110dp;\"><img src=\"img/" +
           (bagOpen ? "bag-arrow-l.png" : "bag-arrow-r.png") + "\"/></div>";
    // The toggle above works before the first data push, but the side view lists items and so
    // waits for loaded.
    if (bagOpen && loaded) out += sideView();
    return out;
}

// The help box and the formula list lie outside "dyn" and survive its redraws. Touching them only
// when the tab changes keeps the player's scroll position while the work area is rebuilt.
void WingFunc::applyIntro() {
    if (tab == shownIntroTab) return;
    shownIntroTab = tab;
    if (!document) return;
    if (Rml::Element* intro = document->GetElementById("intro")) {
        const std::string text = helpText(tab);
        setPropertyById(document, "intro", "display", text.empty() ? "none" : "block");
        setPropertyById(document, "intro", "height", tab == 8 ? "62dp" : "95dp");
        if (!text.empty()) setRmlById(document, "intro", "<div class=\"itx\" style=\"width:339dp;\">" + text + "</div>");
        // Without this the new text would open at the place to which the previous tab's text was
        // scrolled.
        intro->SetScrollTop(0.0f);
    }
    // The formula list shows on tab 7 alone, the tab for which helpText() returns nothing and the
    // help box is hidden.
    if (document->GetElementById("flist")) {
        setPropertyById(document, "flist", "display", tab == 7 ? "block" : "none");
        setPropertyById(document, "flist", "left", "112dp");
        setPropertyById(document, "flist", "top", "45dp");
        setPropertyById(document, "flist", "width", "92dp");
        setPropertyById(document, "flist", "height", "280dp");
    }
}

void WingFunc::render() {
    // A refreshAt of 0 means nothing is pending. The request does not wait for its answer: the
    // present data stays on screen until the push sets dirty.
    if (refreshAt > 0.0 && refreshAt <= now()) {
        refreshAt = 0.0;
        requestData();
    }
    if (!dirty) return;
    // Cleared before the build, so that a view which sets dirty while it is being built gets
    // another redraw instead of losing the mark.
    dirty = false;
    const std::string markup = buildMarkup();
    if (document) setRmlById(document, "dyn", markup);
    applyIntro();
}

// Shared by the attribute reset, the binding change and the drilling. An empty wing slot ends it
// silently, while an unbound wing or too little money gives a message. The price comes from the
// data under priceKey, or is defaultPrice if absent; missing "money" counts as 0.
void WingFunc::paidChange(const char* mainKey, const char* priceKey, double defaultPrice, const char* method) {
    const json wing = slotItem(mainKey);
    if (wing.is_null()) return;
    if (jsonIntField(wing, "b", 0) != 1) {
        say("As asas devem estar vinculadas");
        return;
    }
    if (jsonNumOr(data, priceKey, defaultPrice) > jsonNumOr(data, "money", 0)) {
        say("Pouco dinheiro!");
        return;
    }
    const std::string m = method;
    // The reset takes one object with the ids under "e" and "i", whereas the other two take the
    // ids as separate arguments. The leading null is part of every call sent from here.
    if (m == "changeWingPrefix")
        sendRpc(m, json::array({nullptr, json{{"e", slotId("pm")}, {"i", slotId("pi")}}}));
    else if (m == "changeWingBind")
        sendRpc(m, json::array({nullptr, slotId("bm"), slotId("bi")}));
    else
        sendRpc(m, json::array({nullptr, slotId("hm"), slotId("hi")}));
}

void WingFunc::starUpgrade(bool all) {
    const json wing = slotItem("sm"), material = slotItem("si");
    if (wing.is_null() || material.is_null()) return;
    // The arguments are fixed before any question is asked, so a yes sends what was in the slots
    // at the click, even if they have changed meanwhile. A target of 0 stands for the single try,
    // otherwise starTarget goes along.
    const json args = json::array({nullptr, starMaterials, slotId("sm"), slotId("si"), all ? starTarget : 0});
    // The question is needed only when a bound material would bind an unbound wing. A wing that is
    // bound already, or an unbound material, goes straight through.
    if (jsonIntField(wing, "b", 0) == 1 || jsonIntField(material, "b", 0) != 1) {
        sendRpc("addWingStar", args);
        return;
    }
    confirmBox("Estrelas da Asa",
               "Use os limites da estrela crescente da pena fará as estrelas depois que as asas também se tornem "
               "vinculativas, para determinar a estrela?",
               "SIM", onPanel(game, [args](WingFunc& p, bool yes) {
                   if (yes) p.sendRpc("addWingStar", args);
               }),
               false, "NÃO");
}

void WingFunc::featherUpgrade(bool one) {
    const json feather = slotItem("fm");
    if (feather.is_null()) return;
    const json luck = slotItem("fl");
    // No luck item, or a chosen count of 0, turns both id and count into -1, and the call then
    // goes out without luck.
    const std::int64_t luckId = !luck.is_null() && featherLuck > 0 ? slotId("fl") : -1;
    const int luckCount = luckId >= 1 ? featherLuck : -1;
    const json args = json::array({nullptr, slotId("fm"), luckId, luckCount, one});
    // Asks only if an unbound feather is to be upgraded with bound luck items that are really
    // being used; a bound item left in the slot with a count of 0 raises no question.
    if (jsonIntField(feather, "b", 0) == 1 || luckId < 1 || jsonIntField(luck, "b", 0) != 1) {
        sendRpc("featherUpdate", args);
        return;
    }
    confirmBox("Evoluir Penas",
               "Usar a bênção da bênção da pena fará as penas atualizadas se tornarem encadernadas, com certeza "
               "atualizar as penas",
               "SIM", onPanel(game, [args](WingFunc& p, bool yes) {
                   if (yes) p.sendRpc("featherUpdate", args);
               }),
               false, "NÃO");
}

void WingFunc::featherMount() {
    const json wing = slotItem("mm");
    if (wing.is_null()) return;
    // Built as an object keyed by the position number as text, so gaps are kept: feathers on 1 and
    // 4 give "1" and "4", each holding its item id under "idx".
    json mounted = json::object();
    bool boundFeather = false;
    for (int n = 1; n <= 10; ++n) {
        const std::string key = "m" + std::to_string(n);
        const json item = slotItem(key);
        if (item.is_null()) continue;
        mounted[std::to_string(n)] = json{{"idx", slotId(key)}};
        if (jsonIntField(item, "b", 0) == 1) boundFeather = true;
    }
    if (mounted.empty()) return;
    const json args = json::array({nullptr, slotId("mm"), mounted});
    // One bound feather among the ten is enough to ask, but only while the wing itself is unbound.
    if (jsonIntField(wing, "b", 0) != 1 && boundFeather) {
        confirmBox("Encaixar Penas", "As penas ligadas ao mosaico farão as asas também obrigadas a ter penas de mosaico?",
                   "SIM", onPanel(game, [args](WingFunc& p, bool yes) {
                       if (yes) p.sendRpc("addWingFeather", args);
                   }),
                   false, "NÃO");
        return;
    }
    sendRpc("addWingFeather", args);
}

void WingFunc::action(const std::string& act, const std::string& id) {
    // An empty or non-numeric id gives 0. Item and formula ids use this 64-bit value whole.
    const long long number = std::strtoll(id.c_str(), nullptr, 10);
    // Steps are read from the low 32 bits as a signed number, so both "-1" and "4294967295" mean
    // one step back.
    const int delta = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint64_t>(number) & 0xFFFFFFFFu));
    // Disabled buttons carry this action, so a click on them lands here and changes nothing.
    if (act == "noop") {
    } else if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // Slot keys belong to a tab, so a switch empties them; a click on the tab already shown
        // keeps the placed items.
        if (number != tab) {
            tab = static_cast<int>(number);
            clearSlots();
        }
        dirty = true;
    } else if (act == "bag") {
        bagOpen = !bagOpen;
        applyFrameSize();
        dirty = true;
    } else if (act == "upc") {
        category = static_cast<int>(number);
        // The page number belonged to the old category, which may have had more pages than the new
        // one.
        listPage = 0;
        dirty = true;
    } else if (act == "upp") {
        listPage = std::max(0, listPage + delta);
        dirty = true;
    } else if (act == "dnp") {
        bagPage = std::max(0, bagPage + delta);
        dirty = true;
    } else if (act == "shop") {
        if (game) game->openNpcShop(87, "Mensageiro Voador Mágico");
    } else if (act == "bi") {
        // For 0.35 seconds after a drop, clicks on item cells are ignored, so that the click
        // ending a drag does not count as half of a double click.
        if (now() - lastDropTime < 0.35) return;
        // The item id is part of the key, so two quick clicks on different items do not make a
        // double click.
        if (isDoubleClick("bi" + id)) autoPlace(number);
    } else if (act == "slot") {
        slotAction(id);
    } else if (act == "mix") {
        doMix();
    } else if (act == "autoput") {
        autoPutMix();
    } else if (act == "join") {
        doJoin();
    } else if (act == "senior") {
        if (game) game->openSysPanel("wing-advanced");
    } else if (act == "prefix") {
        paidChange("pm", "prefixMoney", 50000, "changeWingPrefix");
    } else if (act == "bindgo") {
        paidChange("bm", "bindMoney", 30000, "changeWingBind");
    } else if (act == "hole") {
        paidChange("hm", "holeMoney", 50000, "addWingHole");
    } else if (act == "sbasic") {
        // The inner max keeps the upper bound at 1 or more; since the upper bound wins in
        // clampHiWins, a "starPerTry" of 0 would otherwise push the count to 0.
        starMaterials = clampHiWins(starMaterials + delta, 1, std::max(1, jsonIntField(data, "starPerTry", 5)));
        dirty = true;
    } else if (act == "smax") {
        starTarget = clampHiWins(starTarget + delta, 1, jsonIntField(data, "starMax", 10));
        dirty = true;
    } else if (act == "star") {
        starUpgrade(id == "all");
    } else if (act == "fluck") {
        // 0 is a valid choice and means upgrading without luck, as featherUpgrade() reads it.
        featherLuck = clampHiWins(featherLuck + delta, 0, featherLuckMax());
        dirty = true;
    } else if (act == "fup") {
        featherUpgrade(id == "one");
    } else if (act == "fset") {
        featherMount();
    } else if (act == "fdel") {
        deleteMode = !deleteMode;
        dirty = true;
    } else if (act == "formula") {
        if (number != formulaId) {
            formulaId = number;
            slots.clear();
            // Has to follow the new formulaId and the emptied slots, so that the maximum is asked
            // for in the new state. The count restarts at 1, or at 0 when the maximum is 0.
            mixLuck = clampHiWins(1, 0, mixLuckMax());
        }
        formulaListKey.clear();
        dirty = true;
    } else if (act == "mluck") {
        mixLuck = clampHiWins(mixLuck + delta, 0, mixLuckMax());
        dirty = true;
    } else if (act == "crit") {
        useCrit = !useCrit;
        dirty = true;
    } else if (act == "buy") {
        // buyQty is also the state of the purchase: 1 to 999 while an amount is being chosen, 0
        // when none is under way.
        buyQty = 1;
        dirty = true;
    } else if (act == "bqty") {
        buyQty = clampHiWins(buyQty + delta, 1, 999);
        dirty = true;
    } else if (act == "bno") {
        buyQty = 0;
        dirty = true;
    } else if (act == "bok") {
        // The amount is copied before the reset, since the answer comes later, when buyQty is
        // already 0. Each item costs 10, so 3 items ask for 30.
        const int q = buyQty;
        buyQty = 0;
        dirty = true;
        goldConfirm(q * 10.0, onPanel(game, [q](WingFunc& p) { p.sendRpc("buyCritItem", json::array({nullptr, q})); }));
    } else if (act == "grow") {
        sendRpc("newWingAdvanced", json::array({nullptr, useCrit, number}));
    } else if (act == "view") {
        const json looks = jsonArrayOrEmpty(jsonMember(data, "arr"));
        const int n = static_cast<int>(looks.size());
        if (n > 0 && jsonFlagOr(data, "canChangeView", false)) {
            // The % operator keeps the sign of a negative number, hence the added n: from index 0
            // of 4 looks, one step back gives (-1 + 4) % 4 = 3. The n > 0 test above also prevents
            // a division by zero.
            viewIndex = ((viewIndex + delta) % n + n) % n;
            viewBoxOpen = false;
            dirty = true;
        }
    } else if (act == "viewbox") {
        viewBoxOpen = !viewBoxOpen;
        // Opening the box sends the look now selected, while closing it sends nothing. The answer
        // triggers a refresh, whose push sets viewIndex back to the look worn.
        if (viewBoxOpen) sendRpc("changeWingRes", json::array({nullptr, viewIndex}));
        dirty = true;
    }
}

// The result is markup, not plain text: applyIntro() inserts it unescaped so that the line breaks
// and colour spans work. A literal "<" or "&" added here would have to be escaped by hand.
std::string WingFunc::helpText(int t) {
    const std::string head = "Descrição: <br/>";
    switch (t) {
    case 0:
        return head + "1. Cinco da mesma qualidade de cor(" +
               colorSpan("#FF0000", " Da mesma cor, Diferentes tipos também podem ser sintetizados") +
               ") Das asas pode ser sintetizado, Após a síntese bem sucedida pode obter uma alta qualidade de asas "
               "de qualidade de cor.<br/>2. A asa principal fica no primeiro espaço; as outras quatro são " +
               colorSpan("#FA5B05", " consumidas") + " na síntese.<br/>3. A chance de sucesso aparece abaixo dos espaços.";
    case 1:
        return head + "1. Apenas vinculado" + colorSpan("#FF00FF", " Roxo") +
               " Acima da qualidade das asas para redefinir a propriedade.<br/>2. Cada redefinição consome uma " +
               colorSpan("#00FF00", "pedra de reset") + " e prata.<br/>3. Depois da redefinição você escolhe manter os " +
               "atributos antigos ou os novos.";
    case 2:
        return head + "1. Apenas" + colorSpan("#FF0000", " Ligação") + " O" + colorSpan("#0066FF", " Azul") +
               "( Contém) Acima da qualidade das asas podem ser propriedades de ligação modificadas.<br/>2. Cada "
               "mudança consome uma " + colorSpan("#00FF00", "pedra de ligação") + " e prata.<br/>3. Depois da mudança "
               "você escolhe manter a ligação antiga ou a nova.";
    case 3:
        return head + "1. Buraco de asas usado para penas de atributo de mosaico.<br/>2. Cada buraco aberto consome " +
               colorSpan("#00FF00", "brocas de asa") + " e prata; as asas devem estar vinculadas.<br/>3. A qualidade de " +
               "cor da asa limita o número de buracos.";
    case 4:
        return head + "1." + colorSpan("#FF0000", " Estrela nascente das penas") + colorSpan("#00FF00", "(É vendido na cidade)") +
               " Pode dar asas nas estrelas.<br/>2. Escolha quantos materiais usar por tentativa, ou suba " +
               "automaticamente até a estrela desejada.<br/>3. Materiais vinculados tornam a asa " +
               colorSpan("#FA5B05", "vinculada") + ".";
    case 5:
        return head + "1.5 As mesmas penas de um único atributo podem ser atualizadas para1 Uma pena alta.<br/>2. A " +
               colorSpan("#00FF00", "bênção da pena") + " aumenta a chance de sucesso de cada atualização.<br/>3. Bênçãos " +
               "vinculadas tornam as penas " + colorSpan("#FA5B05", "vinculadas") + ".";
    case 6:
        return head + "1. Serão preparadas asas de penas embutidas no meio das asas do bar.<br/>2. Arraste as penas " +
               "para os " + colorSpan("#00FF00", "buracos abertos") + " da asa e confirme o encaixe.<br/>3. Uma pena " +
               "encaixada só sai pelo modo " + colorSpan("#FF0000", "Remover") + ".";
    case 8:
        return head + "1.Qualidade roxa e acima das asas para realizar operações avançadas (foi aberto ao nível total "
                      "10).<br/>2. O " + colorSpan("#00FF00", "item crítico") + " pode dobrar o avanço de cada tentativa.";
    // An empty text makes applyIntro() hide the box; tab 7 relies on this.
    default:
        return "";
    }
}

}  // namespace qz
