// The mount window's evolution tab and appearance shop, and the view that
// puts the tab strip, the notices and the shown tab into the document.
#include "panels/appearance/MountPanel.h"

#include <algorithm>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Gathers the lines with plain newlines, and one call at the end turns them into markup breaks.
// The first line is the name, then come the attribute bonuses, then the term. buildShopView puts
// the result straight into a card's hidden tip.
std::string tooltipOf(const json& skin) {
    std::string text = jsonStr(skin, "name");
    for (int i = 0; i < 6; ++i) {
        const double flat = jsonArrayNumAt(skin, "flat", i), pct = jsonArrayNumAt(skin, "pct", i);
        // A flat bonus must exceed 0.5 to get a line, while any positive percentage gets one. An
        // attribute can thus give two lines, one or none: flat 120 with pct 3 gives both, flat 0.4
        // with pct 0 gives neither.
        if (flat > 0.5) text += std::string("\n") + mountStatName(i) + " +" + fmtStat(flat);
        if (pct > 0.0) text += std::string("\n") + mountStatName(i) + " +" + fmtStat(pct) + "%";
    }
    // Just the sign of effectiveTime counts: a missing or zero value reads as permanent.
    text += jsonNumOr(skin, "effectiveTime", 0.0) > 0.0 ? "\nPrazo: 30 dias" : "\nPermanente";
    return nlToHtmlBr(text);
}

}  // namespace

// Builds the tab from data alone and changes no state, so render can call it on any rebuild. The
// left half compares the current order with the next one, the right half shows the progress bar
// and the cost.
std::string MountPanel::buildEvolutionView() {
    const double upLv = jsonNumOr(data, "upLv", 0.0), rate = jsonNumOr(data, "rate", 0.0);
    const double rateMax = jsonNumOr(data, "rateMax", 0.0), cost = jsonNumOr(data, "cost", 0.0);
    // The cost item's id only picks the wording of the cost line below. The count sent for the
    // same id appears as have6273.
    const bool advanced = jsonNumOr(data, "costItem", 0.0) == 6273.0;
    // A missing advMaxLevel reads as 0, so a document without it counts as maxed: 0 >= 0 hides the
    // next-order column and turns the button off.
    const bool maxed = upLv >= jsonNumOr(data, "advMaxLevel", 0.0);
    std::string out = mountArea(30, 80, 460, 170);
    out += mountImage(iconPath(jsonStr(data, "orderIcon")), 40, 85, 175, 160);
    out += mountText(fmtStat(upLv) + " Ordem", 50, 90, 80, 20, "#ffffff", 12, "left");
    if (!maxed) {
        out += mountImage(iconPath(jsonStr(data, "nextOrderIcon")), 293, 85, 175, 160);
        out += mountText(fmtStat(upLv + 1.0) + " Ordem", 305, 90, 80, 20, "#ffffff", 12, "left");
        out += mountText("»", 234, 142, 40, 40, "#ffd86a", 34, "center");
    }
    out += mountArea(30, 253, 212, 150);
    out += mountText("Atributo", 31, 255, 80, 20, "#e6a84d", 10, "center");
    out += mountText("Atual", 111, 255, 65, 20, "#e6a84d", 10, "center");
    out += mountText("Próximo", 176, 255, 65, 20, "#e6a84d", 10, "center");
    for (int i = 0; i < 6; ++i) {
        // Rows are 21 dp apart: the last starts at 276 + 105 = 381 and its rule lies at 401, just
        // inside the area that ends at 403. A seventh row would not fit.
        const float y = 276.0f + 21.0f * static_cast<float>(i);
        out += "<div class=\"vrow\" style=\"" + plainBoxStyle(31, y + 20, 210, 1) + "\"></div>";
        out += mountText(mountStatName(i), 33, y, 78, 20, "#ffffff", 9, "left");
        out += mountText(fmtStat(jsonArrayNumAt(data, "orderPct", i)) + "%", 111, y, 65, 20, "#5fd8e8", 10, "center");
        if (!maxed)
            out += mountText(fmtStat(jsonArrayNumAt(data, "nextOrderPct", i)) + "%", 176, y, 65, 20, "#4ce86a", 10,
                             "center");
    }
    out += mountArea(250, 253, 240, 150);
    out += mountText("Valor da sorte " + fmtStat(rate), 260, 276, 220, 20, "#e6a84d", 12, "left");
    // The bar limits its fill to the full width, but the label prints both numbers as they came.
    out += mountXpBar(260, 298, 210, rate, rateMax, fmtStat(rate) + " / " + fmtStat(rateMax));
    if (!maxed)
        out += mountText((advanced ? "Gasta poção avançada x" : "Gasta poção de evolução x") + fmtStat(cost), 265, 334,
                         146, 20, "#ffffff", 10, "left");
    // At the top order the button stays visible but greyed, and mountButton leaves its action
    // empty.
    out += mountButton("evolve", "", "Avançar", 413, 333, 66, !maxed, 20);
    out += mountText("Poção de evolução: " + fmtStat(jsonNumOr(data, "have3805", 0.0)), 265, 355, 150, 20, "#ff5a4a", 11,
                     "left");
    out += mountText("Poção avançada: " + fmtStat(jsonNumOr(data, "have6273", 0.0)), 265, 375, 150, 20, "#ff5a4a", 11,
                     "left");
    out += mountLink("rules", "1", "Regras", 422, 374, 50);
    return out;
}

// Filters the list anew on each build and draws one page of it. The page number is the only panel
// state it may change.
std::string MountPanel::buildShopView() {
    std::string out = mountArea(30, 80, 460, 318);
    // Holds pointers, not copies, so the list behind skins() must stay unchanged until the cards
    // are built.
    std::vector<const json*> forSale;
    // For sale means a positive gold price and not yet owned; entries that are not objects are
    // skipped.
    for (const json& s : skins())
        if (s.is_object() && jsonNumOr(s, "gold", 0.0) > 0.0 && !jsonIsTrue(s, "owned")) forSale.push_back(&s);
    const long long n = static_cast<long long>(forSale.size());
    // Rounds up to whole pages of eight: 8 entries give 1 page, 9 give 2. An empty list still
    // counts as one page, which keeps the clamp range valid and the label at "1 / 1".
    const int pages = static_cast<int>(std::max(1LL, (n + 7) / 8));
    // The list can shrink between builds. With 9 for sale and the second page open, losing one
    // leaves a single page, and the clamp moves the view back to it.
    shopPage = std::clamp(shopPage, 0, pages - 1);
    if (n == 0) out += mountText("Você já tem todas as aparências à venda.", 30, 218, 460, 20, "#9aa4b8", 12, "center");
    for (int k = 0; k < 8; ++k) {
        // Index in the filtered list: the fourth card (k = 3) of the third page (shopPage = 2) is
        // entry 19.
        const long long at = static_cast<long long>(shopPage) * 8 + k;
        if (at >= n) break;
        const json& s = *forSale[static_cast<std::size_t>(at)];
        // Four columns by two rows: k = 5 falls in column 1, row 1, at x 149 and y 212. The div
        // stays open, so the pieces that follow are its children and use coordinates inside the
        // card.
        out += "<div class=\"card hit\" style=\"" +
               plainBoxStyle(36.0f + 113.0f * static_cast<float>(k % 4), 86.0f + 126.0f * static_cast<float>(k / 4), 108,
                             122) +
               "\">";
        out += mountImage(iconPath(jsonStr(s, "iconCode")), 20, 2, 66, 60);
        out += mountText(jsonStr(s, "name"), 2, 62, 102, 15, "#ffffff", 9, "center");
        out += mountText(fmtNumber(jsonNumOr(s, "gold", 0.0)) + " de ouro", 2, 78, 102, 15, "#ffd86a", 10, "center");
        // The id passes through an integer so that data-id holds plain digits, with no decimal
        // part.
        out += mountButton("buy", std::to_string(clampToInt<std::int64_t>(jsonNumOr(s, "id", 0.0))), "Comprar", 23, 97,
                           60, true, 20);
        // The first closing tag ends the tip, the second the card opened at the top of the loop.
        // The tip has to stay inside the card.
        out += "<div class=\"tip\">" + tooltipOf(s) + "</div></div>";
    }
    out += mountButton("sprev", "", "Anterior", 180, 350, 56, shopPage > 0, 20);
    out += mountText(std::to_string(shopPage + 1) + " / " + std::to_string(pages), 238, 350, 46, 20, "#d8c68e", 11,
                     "center");
    out += mountButton("snext", "", "Próxima", 286, 350, 56, shopPage + 1 < pages, 20);
    out += mountLink("rules", "2", "Regras", 436, 376, 48);
    return out;
}

// Rebuilds the whole content as one string, but only when something marked the panel dirty;
// otherwise the call ends early. Code that changes shown state must therefore set dirty.
void MountPanel::render() {
    const double now = game ? game->gameTime : 0.0;
    // A one-shot timer on the game clock, where 0 means unset. It is cleared as it fires, so one
    // deadline causes one rebuild. Without a game the clock reads 0 and no deadline comes due.
    if (refreshAt > 0.0 && refreshAt <= now) {
        refreshAt = 0.0;
        dirty = true;
    }
    if (!dirty) return;
    // Cleared before building, so a flag raised during the build survives for the next call.
    dirty = false;
    static constexpr const char* kTabs[4] = {"Informações", "Crescimento", "Evolução", "Aparência"};
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += "<button class=\"mtab hit" + std::string(i == tab ? " on" : "") + "\" data-act=\"tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"" + plainBoxStyle(20.0f + 68.0f * static_cast<float>(i), 46, 66, 23) +
               "\">" + kTabs[i] + "</button>";
    // The disabled notice wins over the rebirth one. The latter needs the "reborn" key to be
    // present, so it does not flash up before the data arrives.
    if (jsonIsTrue(data, "disabled"))
        out += mountText("Montaria desativada no momento.", 296, 48, 204, 18, "#ff8a6a", 10, "right");
    else if (data.is_object() && data.contains("reborn") && !jsonIsTrue(data, "reborn"))
        out += mountText("Apenas para reencarnados.", 296, 48, 204, 18, "#ff8a6a", 10, "right");
    // The views are built only once the document has "skins"; until then the loading flag chooses
    // between the waiting and the unavailable text. Any tab number other than 0, 1 or 2 shows the
    // shop.
    if (data.is_object() && data.contains("skins")) {
        if (tab == 0)
            out += buildInfoView();
        else if (tab == 1)
            out += buildGrowthView();
        else if (tab == 2)
            out += buildEvolutionView();
        else
            out += buildShopView();
    } else {
        out += mountText(loading ? "Carregando montaria..." : "Montaria indisponível.", 20, 228, 480, 24, "#cfe7ee", 12,
                         "center");
    }
    // Replaces the element's content in one go, tab strip included, so nothing drawn earlier
    // remains.
    setRmlById(document, "dyn", out);
}

}  // namespace qz
