// The recharge window: the player's recharge points turned into gold coins
// or gold paper, the donation page, and the ladder of reward tiers with
// their claims. The service keeps points, totals and tiers; the window
// shows them and sends three calls.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/GameHelpers.h"
#include "inventory/InventoryState.h"
#include "market/MarketCatalogue.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "market/MarketState.h"
#include "market/Recharge.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Design size of the window, dp.
constexpr float kRechargeWidth = 600.0f;
constexpr float kRechargeHeight = 396.0f;
// Full length of the progress bar, dp.
constexpr double kBarLength = 296.0;

// The scale last applied to the window.
float rechargeLastScale = 0.0f;

// Any id other than paper gives 0, so the result is always a valid index into the two
// rechargeAmounts: 0 for gold coins, 1 for gold paper.
int whichOf(const std::string& id) { return id == "paper" ? 1 : 0; }
// The inverse direction: from the index to the id of its input field in the window.
const char* fieldOf(int which) { return which == 1 ? "inp" : "ing"; }

// Data without a points member counts as not loaded. The window then shows its loading text, and
// availablePoints gives 0, which keeps the amounts at 0.
bool knownData(const json& data) { return data.is_object() && data.contains("points"); }

std::int64_t availablePoints(const json& data) {
    return knownData(data) ? jsonInt64(data, "points") : 0;
}

// The answer comes back through rechargeRpcResult, which replaces the stored data. Without a
// connection nothing is sent.
void sendRechargePoints(Game& game) {
    if (game.net) game.net->rpc("getRechargePoints", json::array({nullptr}));
}

}  // namespace

// An empty result means the page must not be opened; the caller checks for it.
std::string donationPageUrl(const std::string& serverUrl) {
    // Only the client's own service address, never text from a reply, and
    // only a web address: anything else could make the system open a file
    // or a program.
    if (serverUrl.rfind("https://", 0) != 0 && serverUrl.rfind("http://", 0) != 0) return {};
    // Trailing slashes are removed, however many there are, so that exactly one stands before the
    // page name.
    std::string base = serverUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/recarga";
}

// Picks one of four states in order: no item, claimed, reached, still short. Claimed is tested
// before reached, as a claimed tier would otherwise show the claim button again. A tier of 500
// points with a total of 320 reports 180 missing.
std::string rechargeTierCard(const json& tier, double total) {
    const json* itemMember = jsonFind(tier, "item");
    // An item that is not an object is treated like an absent one, so the lines below can rely on
    // a null check alone.
    const json* item = itemMember && itemMember->is_object() ? itemMember : nullptr;
    const double pts = jsonDouble(tier, "pts");
    const double qty = jsonDouble(tier, "qty", 1.0);
    const bool claimed = jsonBool(tier, "claimed");
    const bool bound = jsonBool(tier, "bound");
    const bool uniq = jsonBool(tier, "uniq");
    const bool reached = total >= pts;

    std::string cls = "card";
    std::string action;
    if (!item) {
        cls += " empty";
        action = "<div class=\"ac\">Em breve</div>";
    } else if (claimed) {
        cls += " claimed";
        action = "<div class=\"ac ok\">✓ Resgatado</div>";
    } else if (reached) {
        cls += " ready";
        // The tier's own index travels in data-id and returns as the id in rechargeAction, which
        // parses it for the claim call. It is not the card's position in the grid.
        action = "<button class=\"claim\" data-act=\"claim\" data-id=\"" + intText(jsonDouble(tier, "index")) +
                 "\">Resgatar</button>";
    } else {
        action = "<div class=\"ac\">Faltam " + groupedInt(pts - total) + "</div>";
    }
    const std::string path = item ? iconPath(jsonText(*item, "icon")) : std::string();
    std::string picture = path.empty() ? "<div class=\"pl\">+</div>" : "<img src=\"" + escapeRml(path) + "\"/>";
    if (qty > 1.0) picture += "<div class=\"q\">" + intText(qty) + "x</div>";
    // Names from the service are escaped because they are pasted into RML, where a stray angle
    // bracket would be read as markup.
    const std::string name = item ? escapeRml(jsonText(*item, "name")) : std::string("Prêmio a definir");
    std::string tag = bound ? "<span class=\"y\">Fixado</span>" : "Livre";
    if (uniq) tag += " · <span class=\"y\">Único</span>";
    return "<div class=\"" + cls + "\"><div class=\"cp\">" + groupedInt(pts) + "</div><div class=\"sl\">" + picture +
           "</div><div class=\"nm\">" + name + "</div><div class=\"tg\">" + tag + "</div>" + action + "</div>";
}

// Works out the bar from the total and the tiers. With a total of 300 and tiers at 100, 500 and
// 1000, next is 500, top is 1000, fill is 0.3, and the marks stand at 29.6, 148 and 296 dp with
// only the first one on.
RechargeLadder rechargeLadder(const json& data) {
    RechargeLadder ladder;
    if (!knownData(data)) return ladder;
    ladder.total = jsonDouble(data, "total");
    const json& tiers = jsonMember(data, "tiers");
    if (!tiers.is_array()) return ladder;
    for (const json& tier : tiers) {
        const double pts = jsonDouble(tier, "pts");
        // Finds the smallest tier above the total, so the tiers may come in any order. A tier
        // equal to the total is already reached and is not next; a next of 0 or less means none
        // found yet.
        if (pts > ladder.total && (ladder.next <= 0.0 || pts < ladder.next)) ladder.next = pts;
        ladder.top = std::max(ladder.top, pts);
    }
    // A total beyond the top tier, such as 1500 of 1000, is held at a full bar. The test on top
    // also avoids a division by zero.
    if (ladder.top > 0.0) ladder.fill = std::min(ladder.total / ladder.top, 1.0);
    // A second pass is needed because each mark is placed relative to the highest tier, which is
    // known only after the first.
    for (const json& tier : tiers) {
        if (ladder.top <= 0.0) break;
        const double pts = jsonDouble(tier, "pts");
        ladder.marks += "<div class=\"mk" + std::string(ladder.total >= pts ? " on" : "") + "\" style=\"left:" +
                        formatFixed1(static_cast<float>(pts * kBarLength / ladder.top)) + "dp;\"/>";
    }
    return ladder;
}

// The document is loaded and its handlers bound on the first opening only; later openings reuse
// it. Points and inventory are requested each time, so old values may show until the replies
// arrive.
void Game::openRecharge() {
    RechargeState& r = marketState->recharge;
    if (!r.rechargeWindow && ui) {
        r.rechargeWindow = ui->loadDocument("recharge_v2.rml");
        if (r.rechargeWindow) {
            bindActions(r.rechargeWindow, "", [this](const std::string& act, const std::string& id) {
                rechargeAction(act, id);
            });
            bindChange(r.rechargeWindow, "ing", [this](const std::string& v) { rechargeInput(0, v); });
            bindChange(r.rechargeWindow, "inp", [this](const std::string& v) { rechargeInput(1, v); });
        }
    }
    r.rechargeOpen = true;
    r.rechargeDirty = true;
    // Reopening lifts the lock, so a call whose answer never came does not keep trades and claims
    // blocked.
    r.rechargeBusy = false;
    sendRechargePoints(*this);
    if (net) net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
}

// Handles the window's buttons. The id is a currency for the amount and trade buttons but a tier
// index for claim, where the value of which is not used.
void Game::rechargeAction(const std::string& act, const std::string& id) {
    RechargeState& r = marketState->recharge;
    r.rechargeDirty = true;
    const int which = whichOf(id);
    if (act == "close") {
        // Only the flag changes here; syncRecharge does the hiding.
        r.rechargeOpen = false;
    } else if (act == "minus") {
        // The step may go one past either end, since setRechargeAmount brings it back into range.
        setRechargeAmount(which, r.rechargeAmounts[which] - 1);
    } else if (act == "plus") {
        setRechargeAmount(which, r.rechargeAmounts[which] + 1);
    } else if (act == "max") {
        setRechargeAmount(which, availablePoints(r.rechargeData));
    } else if (act == "topup") {
        const std::string url = donationPageUrl(serverUrl);
        if (url.empty()) {
            SDL_Log("[recarga] endereco do servico sem http(s); pagina de doacao nao aberta");
            return;
        }
        SDL_Log("[recarga] abrindo a pagina de doacao %s", url.c_str());
        // The test hook skips the browser but not the log or the toast, so the rest of the path
        // behaves the same.
        if (!testHooks().noBrowser && SDL_OpenURL(url.c_str()) != 0)
            SDL_Log("[recarga] navegador nao abriu: %s", SDL_GetError());
        showToast("Abrindo a página de doação no navegador.");
    } else if (act == "trade") {
        // Trade and claim share one lock, so a second click cannot send another call before the
        // first is answered. rechargeRpcResult releases it.
        if (r.rechargeBusy) return;
        if (r.rechargeAmounts[which] < 1) {
            showToast("Informe quantos pontos quer trocar.");
            return;
        }
        r.rechargeBusy = true;
        if (net)
            net->rpc("rechargeExchange",
                     json::array({{{"kind", which == 1 ? "paper" : "gold"}, {"points", r.rechargeAmounts[which]}}}));
    } else if (act == "claim") {
        if (r.rechargeBusy) return;
        r.rechargeBusy = true;
        if (net) net->rpc("rechargeClaim", json::array({{{"index", std::atoi(id.c_str())}}}));
    }
}

// Turns typed text into an amount: non-digits are dropped and the number is capped at the
// available points. With 10 points, 1a2b is read as 12 and becomes 10; an empty field becomes 0.
void Game::rechargeInput(int which, const std::string& value) {
    RechargeState& r = marketState->recharge;
    which = which == 1 ? 1 : 0;
    std::string digits;
    for (const char c : value)
        if (c >= '0' && c <= '9') digits += c;
    // atoll of a long run of digits is out of range: read it saturating.
    const std::int64_t typed = digits.empty() ? 0 : clampToInt<std::int64_t>(std::strtod(digits.c_str(), nullptr));
    // The upper bound is raised to at least 0 because std::clamp is undefined when the upper bound
    // lies below the lower one.
    const std::int64_t amount = std::clamp<std::int64_t>(typed, 0, std::max<std::int64_t>(availablePoints(r.rechargeData), 0));
    r.rechargeAmounts[which] = amount;
    const std::string text = std::to_string(amount);
    // The field is rewritten only if its text differs, which leaves valid typing alone. Should the
    // write raise a change event, its text already matches and no further write follows.
    if (text != value) setValueById(r.rechargeWindow, fieldOf(which), text);
    r.rechargeDirty = true;
}

// The counterpart of rechargeInput for the buttons: it sets the amount and always writes the
// field. With 40 points, 41 becomes 40 and -1 becomes 0.
void Game::setRechargeAmount(int which, std::int64_t value) {
    RechargeState& r = marketState->recharge;
    which = which == 1 ? 1 : 0;
    const std::int64_t points = availablePoints(r.rechargeData);
    const std::int64_t amount = points < value ? points : std::max<std::int64_t>(value, 0);
    r.rechargeAmounts[which] = amount;
    if (r.rechargeWindow) setValueById(r.rechargeWindow, fieldOf(which), std::to_string(amount));
    r.rechargeDirty = true;
}

// Receives results from marketRpcResult. It must return for foreign methods before touching
// lastSayText, which the purchase handling there still needs.
void Game::rechargeRpcResult(const std::string& method, const json& result) {
    if (method != "getRechargePoints" && method != "rechargeExchange" && method != "rechargeClaim") return;
    RechargeState& r = marketState->recharge;
    const std::string notice = characterState->lastSayText;
    characterState->lastSayText.clear();
    if (method == "getRechargePoints") {
        // A reply without points does not overwrite the stored data, so a failed request leaves
        // the last known values on screen.
        if (knownData(result)) r.rechargeData = result;
        else SDL_Log("[recarga] resposta sem pontos de getRechargePoints; dados anteriores mantidos");
        r.rechargeDirty = true;
        return;
    }
    // Reached only by trade and claim answers; a points reply returns earlier and leaves the lock
    // as it is.
    r.rechargeBusy = false;
    const bool ok = jsonBool(result, "flag");
    // The toast prefers the reply's own message, then the text the server last said, then a
    // general phrase chosen by the flag.
    const std::string message = jsonText(result, "message");
    if (!message.empty()) showToast(message);
    else if (!notice.empty()) showToast(notice);
    else showToast(ok ? "Feito." : "Não foi possível concluir.");
    if (ok) {
        if (method == "rechargeExchange") {
            // Only a successful trade clears the amounts and their fields; after a failure the
            // typed values stay for another try.
            r.rechargeAmounts[0] = r.rechargeAmounts[1] = 0;
            if (r.rechargeWindow) {
                setValueById(r.rechargeWindow, "ing", "0");
                setValueById(r.rechargeWindow, "inp", "0");
            }
        }
        scheduleInventoryReload(0.1);
    }
    // Points, totals and claimed marks are not adjusted locally but asked for again, after
    // failures as well.
    sendRechargePoints(*this);
    r.rechargeDirty = true;
}

// Brings the window in line with the state: visibility first, then scale, then content if
// something changed.
void Game::syncRecharge() {
    RechargeState& r = marketState->recharge;
    Rml::ElementDocument* doc = r.rechargeWindow;
    if (!doc || !ui) return;
    const bool visible = screenState == kScreenMap && r.rechargeOpen;
    if (visible != ui->isDocumentVisible(doc)) {
        if (visible) ui->showWindow(doc);
        else ui->hideDocument(doc);
        r.rechargeDirty = true;
    }
    if (!visible) {
        // Leaving the map screen closes the window for good, so it does not reappear by itself on
        // return.
        r.rechargeOpen = false;
        return;
    }
    // The floor keeps the divisions below from dividing by zero.
    const float ratio = std::max(ui->dpRatio(), 0.0001f);
    const float W = static_cast<float>(renderer->windowWidth) / ratio;
    const float H = static_cast<float>(renderer->windowHeight) / ratio;
    // Fits the window with a 24 dp allowance, within 0.5 to 1.25. At 800 by 400 dp the height
    // gives 376 / 396, about 0.95, and the width 1.29, so 0.95 is used; 1280 by 720 would give
    // 1.76 and is held at 1.25.
    const float s = std::clamp(std::min((H - 24.0f) / kRechargeHeight, (W - 24.0f) / kRechargeWidth), 0.5f, 1.25f);
    // Applied before the dirty check, so that a resize takes effect even when no content has
    // changed.
    applyWinZoom(doc, s, rechargeLastScale);
    // The inventory changed: the balances may have too.
    if (inventoryState->bagDirty) r.rechargeDirty = true;
    if (!r.rechargeDirty) return;
    r.rechargeDirty = false;

    const json& data = r.rechargeData;
    const bool known = knownData(data);
    const double points = known ? jsonDouble(data, "points") : 0.0;
    const json& ratesMember = jsonMember(data, "rates");
    // Without usable rates the defaults below apply: 25 points are shown as 25 gold coins or 250
    // papers.
    const json rates = known && ratesMember.is_object() ? ratesMember : json::object();
    const double goldRate = jsonDouble(rates, "gold", 1.0);
    const double paperRate = jsonDouble(rates, "paper", 10.0);
    // Balances come from the inventory, not from the recharge data, which is why a dirty bag
    // forces a redraw above.
    const json& currencies = jsonMember(inventory, "currencies");

    setTextById(doc, "ptsv", groupedInt(points));
    setTextById(doc, "rtg", "1 ponto = " + groupedInt(goldRate) + " ouro");
    setTextById(doc, "rtp", "1 ponto = " + groupedInt(paperRate) + " papéis");
    setRmlById(doc, "outg",
               "Você receberá <b>" + groupedInt(static_cast<double>(r.rechargeAmounts[0]) * goldRate) + "</b> ouro");
    setRmlById(doc, "outp",
               "Você receberá <b>" + groupedInt(static_cast<double>(r.rechargeAmounts[1]) * paperRate) +
                   "</b> papéis de ouro");
    setRmlById(doc, "w1", "Pap. Ouro <b>" + groupedInt(jsonDouble(currencies, "goldBind")) + "</b>");
    setRmlById(doc, "w2", "Ouro <b>" + groupedInt(jsonDouble(currencies, "gold")) + "</b>");
    setRmlById(doc, "w3", "Bônus <b>" + groupedInt(jsonDouble(currencies, "bonus")) + "</b>");

    const RechargeLadder ladder = rechargeLadder(data);
    setRmlById(doc, "progl", "Total recarregado <b>" + groupedInt(ladder.total) + "</b>");
    if (ladder.next > 0.0)
        setRmlById(doc, "progr", "Próximo prêmio em <b>" + groupedInt(ladder.next - ladder.total) + "</b> pontos");
    else if (ladder.top > 0.0)
        setRmlById(doc, "progr", "Todos os degraus alcançádos");
    else
        setRmlById(doc, "progr", "");
    setPropertyById(doc, "barf", "width", formatFixed1(static_cast<float>(ladder.fill * kBarLength)) + "dp");
    setRmlById(doc, "marks", ladder.marks);

    std::string grid;
    // Unknown data shows the loading text, while known data without a tier list leaves the grid
    // empty.
    if (!known) {
        grid = "<div id=\"load\">Carregando...</div>";
    } else if (const json& tiers = jsonMember(data, "tiers"); tiers.is_array()) {
        // Cards use the same total as the ladder, so a card's state agrees with its mark on the
        // bar.
        for (const json& tier : tiers) grid += rechargeTierCard(tier, ladder.total);
    }
    setRmlById(doc, "grid", grid);
}

}  // namespace qz
