// The buy dialog: the item, how it is paid, the quantity with its stepper
// and number pad, the sums and the confirm button.
#include "market/BuyDialog.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// The first row doubles as the fallback of payModeInfo, so its place matters. The keys are also
// matched as text elsewhere: marketBuyShow tests the prefixes "gold" and "silver", and
// marketBuyAction compares the two "-coin" keys, so a renamed key has to change there too.
constexpr PayMode kPayModes[] = {
    {"gold-paper", "Papel de Ouro", "goldBind", true}, {"gold-coin", "Moeda de Ouro", "gold", false},
    {"silver-paper", "Papel de Prata", "moneyBind", false}, {"silver-coin", "Moeda de Prata", "money", false},
    {"bonus", "Bônus", "bonus", false},                 {"gvg", "Pontos GvG", nullptr, false}};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

const PayMode& payModeInfo(const std::string& key) {
    // The result refers to the static table, so callers may keep it.
    for (const PayMode& mode : kPayModes)
        if (key == mode.key) return mode;
    return kPayModes[0];
}

std::string payUnitLabel(const std::string& label) {
    // Both prefixes are nine bytes long, which is the 9 cut off here and in the next line.
    if (startsWith(label, "Moeda de ")) return label.substr(9);
    if (startsWith(label, "Papel de ")) return "Pap. " + label.substr(9);
    return label;
}

// Works from the current MarketState and inventory and stores nothing. Drawing, "max" and "go"
// each call it anew, so a balance that changed while the dialog was open is taken into account.
// With price 30, quantity 4 and balance 100 the total is 120 and shortfall is set.
BuySums buySums(Game& game) {
    const MarketState& m = *game.marketState;
    BuySums s;
    s.price = std::max(marketCurrency(m.buyEntry).price, 0.0);
    s.total = static_cast<double>(m.buyQty) * s.price;
    const nlohmann::json& currencies = jsonMember(game.inventory, "currencies");
    const PayMode& mode = payModeInfo(m.buyPayMode);
    // A mode without a balance key gets -1, which also keeps shortfall false below: an unknown
    // balance doesn't block the purchase here.
    s.balance = mode.balanceKey ? jsonDouble(currencies, mode.balanceKey, 0.0) : -1.0;
    s.shortfall = s.balance >= 0.0 && s.balance < s.total;
    return s;
}

// Opens the dialog for a catalogue index. It does nothing while a modal is open or a purchase is
// pending, so the pending entry can't be swapped under a running call.
void Game::marketBuySlot(int index) {
    MarketState& m = *marketState;
    if (index < 0 || index >= static_cast<int>(m.catalogue.marketEntries.size()) || isModalOpen() || m.buyPending)
        return;
    const MarketEntry& entry = m.catalogue.marketEntries[static_cast<std::size_t>(index)];
    if (entry.shopSlotId <= 0) {
        showToast("Slot de loja invalido.");
        return;
    }
    m.buyIndex = index;
    // A copy, because buildMarketEntries clears the list and would leave a reference dangling
    // while the dialog is open.
    m.buyEntry = entry;
    // Stock 0 means unlimited, so the quantity is then held only by the fixed cap.
    m.buyMax = entry.stock > 0.0 ? clampToInt<int>(entry.stock) : 99999;
    m.buyQty = 1;
    m.buyKeypadOpen = false;
    // While this is set, the first digit typed on the pad replaces the quantity instead of being
    // appended to it.
    m.buyKeypadFresh = true;
    m.buyPassword.clear();
    const std::string currency = marketCurrency(entry).name;
    // Offers, sell type 3 and entries with finite stock are paid in coins only: a silver item with
    // stock 5 gets "silver-coin" even when the bag is set to silver paper.
    const bool limited = entry.source == 1 || entry.sellType == 3 || entry.stock > 0.0;
    // These texts must match the names marketCurrency returns. "Ouro" and "Papel de Ouro" both
    // fall to the last branch, where the bag's setting picks coin or paper.
    if (currency == "Pontos GvG") m.buyPayMode = "gvg";
    else if (currency == "Bônus") m.buyPayMode = "bonus";
    else if (currency == "Prata")
        m.buyPayMode = limited || !world->layout.bagSilverPaper ? "silver-coin" : "silver-paper";
    else m.buyPayMode = limited || !world->layout.bagGoldPaper ? "gold-coin" : "gold-paper";
    m.buyCoinOnly = limited;
    marketBuyShow();
}

// Opens the same dialog for something that has no catalogue index, building the entry from the
// arguments. Stock, source and sell type keep their defaults, so the purchase counts as unlimited
// and paper is allowed.
void Game::marketBuyOpen(std::int64_t shopSlotId, const std::string& name, const std::string& iconCode, double gold,
                         double bonus, int color) {
    MarketState& m = *marketState;
    if (shopSlotId < 1 || isModalOpen() || m.buyPending) return;
    MarketEntry entry;
    entry.shopSlotId = shopSlotId;
    entry.name = name;
    entry.iconUrl = iconCode.empty() ? std::string() : iconPath(iconCode);
    entry.gold = gold;
    entry.point = bonus;
    entry.color = std::clamp(color, 0, 8);
    m.buyIndex = -1;
    m.buyEntry = std::move(entry);
    m.buyMax = 99999;
    m.buyQty = 1;
    m.buyKeypadOpen = false;
    m.buyKeypadFresh = true;
    m.buyPassword.clear();
    // Bonus wins over gold, in line with marketCurrency, which tests point before gold. The two
    // must agree, or the price shown would be in another currency than the mode.
    m.buyPayMode = bonus > 0.0 ? "bonus" : (world->layout.bagGoldPaper ? "gold-paper" : "gold-coin");
    m.buyCoinOnly = false;
    marketBuyShow();
}

// Redraws the whole dialog from MarketState. marketBuySlot and marketBuyOpen fill that state
// first, and marketBuyAction changes it and calls back here, so nothing is kept in the markup
// itself.
void Game::marketBuyShow() {
    MarketState& m = *marketState;
    // Loaded and bound once, then kept. Binding on each redraw would run an action several times
    // per click.
    if (!m.buyDoc && ui) {
        m.buyDoc = ui->loadDocument("market_buy.rml");
        bindActions(m.buyDoc, "", [this](const std::string& act, const std::string& id) { marketBuyAction(act, id); });
    }
    if (!m.buyDoc || !ui) return;
    const MarketEntry& e = m.buyEntry;
    const BuySums s = buySums(*this);
    const std::string colour = marketColors[std::clamp(e.color, 0, 8)];
    std::string sub = marketTypeLabel(e.category);
    if (e.stock > 0.0) sub += " · Estoque " + intText(e.stock);
    // For a bundle the contents replace both the category and the stock text.
    if (e.bundleCount > 0) sub = "Pacote: " + e.bundleText;
    const PayMode& mode = payModeInfo(m.buyPayMode);
    const std::string unit = payUnitLabel(mode.label);

    std::string out = "<div class=\"head\"><div class=\"icon\" style=\"border-color:" + colour + ";\">";
    if (!e.iconUrl.empty()) out += "<img src=\"" + escapeRml(e.iconUrl) + "\"/>";
    out += "</div><div class=\"ttl\" style=\"color:" + colour + ";\">" + escapeRml(e.name) + "</div>";
    out += "<div class=\"sub\">" + escapeRml(sub) + "</div>";
    out += "<button class=\"x\" data-act=\"cancel\">×</button></div>";

    std::string why;
    // "gvg" matches neither branch, so the text stays empty and its line is left out below.
    if (m.buyPayMode == "bonus") {
        why = "Item de Bônus: só compra com Bônus.";
    } else if (startsWith(m.buyPayMode, "gold") || startsWith(m.buyPayMode, "silver")) {
        why = m.buyCoinOnly ? std::string("Loja Limite: só compra com ") +
                                  (startsWith(m.buyPayMode, "gold") ? "Ouro" : "Prata") + ", sem Papel."
                            : std::string("Para trocar a moeda, marque na Mochila.");
    }
    out += "<div class=\"payinfo\"><span>Pagando com</span><b>" + escapeRml(mode.label) + "</b><b class=\"bal\">" +
           (s.balance >= 0.0 ? intText(s.balance) : std::string()) + "</b>";
    if (!why.empty()) out += "<div class=\"why\">" + escapeRml(why) + "</div>";
    out += "</div>";

    out += "<div class=\"qty\"><button data-act=\"q-\">−</button><button class=\"val";
    if (m.buyKeypadOpen) out += " open";
    out += "\" data-act=\"q-num\">" + std::to_string(m.buyQty) + "</button><button data-act=\"q+\">+</button>";
    out += "<button class=\"max\" data-act=\"max\">Máx</button></div>";
    if (m.buyKeypadOpen) {
        out += "<div class=\"pad\">";
        for (int d = 1; d <= 9; ++d)
            out += "<button data-act=\"k\" data-id=\"" + std::to_string(d) + "\">" + std::to_string(d) + "</button>";
        out += "<button class=\"fn\" data-act=\"k-clear\">Limpar</button><button data-act=\"k\" data-id=\"0\">0</button>"
               "<button class=\"fn\" data-act=\"k-back\">Apagar</button></div>";
    }
    // With a known balance the result can be negative, and is then marked "short". An unknown
    // balance shows a dash.
    const std::string after = s.balance >= 0.0 ? intText(s.balance - s.total) + " " + unit : std::string("—");
    out += "<div class=\"sum\"><div><span>Preço</span><b>" + intText(s.price) + " " + escapeRml(unit) +
           "</b></div><div><span>Total</span><b>" + intText(s.total) + " " + escapeRml(unit) +
           "</b></div><div><span>Saldo depois</span><b" + (s.shortfall ? " class=\"short\"" : "") + ">" +
           escapeRml(after) + "</b></div></div>";
    if (mode.binds) out += "<div class=\"warn\">Comprado com Papel de Ouro: o item fica vinculado ao personagem.</div>";
    out += "<div class=\"acts\"><button class=\"cancel\" data-act=\"cancel\">Cancelar</button><button class=\"confirm";
    // The class changes the look only. The button still sends "go", and marketBuyAction refuses it
    // on a shortfall.
    if (s.shortfall) out += " off";
    out += "\" data-act=\"go\">" +
           (s.shortfall ? std::string("Saldo insuficiente") : "Comprar " + std::to_string(m.buyQty)) +
           "</button></div>";
    setRmlById(m.buyDoc, "in", out);
    ui->showDocument(m.buyDoc);
}

void Game::marketBuyAction(const std::string& act, const std::string& id) {
    MarketState& m = *marketState;
    // Late clicks on a hidden dialog are dropped, so "go" can't confirm twice.
    if (!m.buyDoc || !ui || !ui->isDocumentVisible(m.buyDoc)) return;
    if (act == "cancel" || act == "outside") {
        ui->hideDocument(m.buyDoc);
        return;
    }
    if (act == "go") {
        // The pad may have left the quantity at 0, so it is raised to 1 before the sums are taken,
        // since the total depends on it. The inner max keeps the upper bound from falling below
        // the lower one, which std::clamp requires.
        m.buyQty = std::clamp(m.buyQty, 1, std::max(m.buyMax, 1));
        const BuySums s = buySums(*this);
        if (s.shortfall) return;
        ui->hideDocument(m.buyDoc);
        SDL_Log("[loja] compra confirmada: slot %lld x%d (%s)", static_cast<long long>(m.buyEntry.shopSlotId),
                m.buyQty, m.buyPayMode.c_str());
        continuePurchase(*this, m.buyEntry.source, m.buyPayMode == "gold-coin" || m.buyPayMode == "silver-coin",
                         m.buyPayMode == "silver-coin", m.securityPasswordOk);
        return;
    }
    if (act == "q-") {
        m.buyQty = std::max(m.buyQty - 1, 1);
    } else if (act == "q+") {
        m.buyQty = std::min(m.buyQty + 1, m.buyMax);
    } else if (act == "max") {
        const BuySums s = buySums(*this);
        // With no known balance or a price of 0 there is nothing to divide, so the cap decides.
        if (s.balance < 0.0 || s.price <= 0.0) {
            m.buyQty = m.buyMax;
        } else {
            // Balance 1000 at price 300 gives 3. Balance 200 gives 0, which is shown as 1 with the
            // shortfall marked.
            const int units = std::min(clampToInt<int>(s.balance / s.price), m.buyMax);
            m.buyQty = units < 2 ? 1 : units;
        }
    } else if (act == "q-num") {
        m.buyKeypadOpen = !m.buyKeypadOpen;
        m.buyKeypadFresh = true;
    } else if (act == "k") {
        // Computed in long long, as ten times a large quantity could overflow an int before the
        // cap applies. From a fresh pad, 2 then 5 gives 2, then 25; with a maximum of 20 the
        // second step stops at 20.
        const long long base = m.buyKeypadFresh ? 0 : m.buyQty;
        const long digit = std::clamp(std::strtol(id.c_str(), nullptr, 10), 0L, 9L);
        m.buyQty = static_cast<int>(std::min<long long>(base * 10 + digit, m.buyMax));
        m.buyKeypadFresh = false;
    } else if (act == "k-clear") {
        m.buyQty = 0;
        m.buyKeypadFresh = false;
    } else if (act == "k-back") {
        // Integer division drops the last digit: 25 becomes 2, then 0.
        m.buyQty /= 10;
        m.buyKeypadFresh = false;
    } else {
        return;
    }
    // Zero may stand only after clearing or erasing, so that a new number can be typed from
    // nothing. After the other actions it goes back to 1.
    if (m.buyQty <= 0 && act != "k-clear" && act != "k-back") m.buyQty = 1;
    marketBuyShow();
}

}  // namespace qz
