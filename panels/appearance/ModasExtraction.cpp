// The wardrobe's extraction tab: the free, gold and fashion-point draws, the
// fragment and recipe bag with its rarity chips and compose button, the
// player's points, and the overlay where points buy recipes.
#include "panels/appearance/Modas.h"

#include <algorithm>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The panel writes nothing below 11 dp (its scale keeps 11 dp readable).
constexpr float kText = 11.0f;
constexpr const char* kDimmed = " opacity:0.6;";

// A framed button: its face ("-off" when disabled), its label, and a click
// area only when enabled.
std::string faceButton(const char* face, float x, float y, float w, float h, const std::string& label, bool bold,
                       bool enabled, const std::string& act, const std::string& id) {
    std::string out = framedImage(std::string(face) + (enabled ? "" : "-off"), x, y, w, h);
    out += textDiv(x, y, w, h, kText, "#2a1800", label, "center", bold, 1.0f, false, enabled ? "" : kDimmed);
    if (enabled) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

// Unlike faceButton, a tab keeps its click area in every state, the current one included.
std::string kindTab(float x, float y, float w, float h, const std::string& label, bool current,
                      const std::string& act, const std::string& id) {
    return framedImage(current ? "qze-tab-on" : "qze-tab", x, y, w, h) +
           textDiv(x, y, w, h, kText, current ? "#ffe48a" : "#bfe8fb", label, "center", true, 1.0f, false, "") +
           hitButton(x, y, w, h, act, id, 1.0f);
}

}  // namespace

// Builds the tab as markup at fixed positions. It also has side effects: bagGrid and
// exchangeOverlay store scroll offsets and the drag zone while they draw, so the order of the
// calls matters.
std::string Modas::extractView() {
    const json costs = jsonAsObject(jsonMemberOr(data, "extractCosts", json::object()));
    const bool free = jsonTruthy(data, "freeAvailable");
    // A missing score counts as 0, which disables each point draw with a cost above zero.
    const double score = jsonNumOr(data, "score", 0.0);
    std::string out;

    // One large draw button; its id is sent with the "extract" action and tells the three draws
    // apart.
    struct Draw {
        const char* id;
        std::string label;
        bool enabled;
    };
    // The gold draws stay enabled because no gold balance is compared here. The free one follows
    // its flag, and its label changes with it.
    const Draw draws[3] = {{"free", free ? "Grátis" : "Usada hoje", free},
                           {"gold", fmtNumber(extractCostOf(costs, "gold")) + " Ouro", true},
                           {"gold10", fmtNumber(extractCostOf(costs, "gold10")) + " Ouro", true}};
    for (int i = 0; i < 3; ++i)
        out += faceButton("qze-gbtn", static_cast<float>(i) * 118.3f + 26.9f, 205.1f, 114.3f, 24.9f, draws[i].label,
                          true, draws[i].enabled, "extract", draws[i].id);
    // Modas::animate looks this image up by the id "daily" to pulse it. The origin at 2dp, 10dp
    // lies at the left edge and half of the 20 dp height, so the mark grows mostly to the right.
    if (jsonTruthy(data, "goldDailyBonus"))
        out += "<img id=\"daily\" src=\"web/qze-daily.png\" style=\"" + boxStyle(96.2f, 230.9f, 212.4f, 20, 1.0f) +
               " transform-origin: 2dp 10dp;\"/>";

    // Point draws, wide enough for their labels at 11 dp.
    const double p1 = extractCostOf(costs, "point"), p10 = extractCostOf(costs, "point10");
    // A score equal to the cost is enough: with 100 points a draw for 100 is enabled and one for
    // 101 is dimmed and has no click area.
    out += faceButton("qze-pbtn", 254.8f, 260.8f, 59.3f, 21.9f, "1x · " + fmtNumber(p1), false, p1 <= score, "extract",
                      "point");
    out += faceButton("qze-pbtn", 318.1f, 260.8f, 69.8f, 21.9f, "10x · " + fmtNumber(p10), false, p10 <= score,
                      "extract", "point10");

    // The bag's tabs, wide enough for their names in bold 11 dp.
    out += kindTab(391.8f, 64.8f, 122.0f, 19.9f, "Meus Fragmentos", bagShowsFragments, "bagtab", "frag");
    out += kindTab(515.8f, 64.8f, 114.0f, 19.9f, "Minhas Receitas", !bagShowsFragments, "bagtab", "recipe");
    out += filterBar();
    // The last argument turns picking off: the cells here show their tips but send no click.
    out += bagGrid(recipeList(bagShowsFragments ? 2 : 1), bagShowsFragments, 398.7f, 120.5f, 275.9f, 208, false);

    // Searches all the recipes of the document, not the filtered list, so a rarity chip that hides
    // the complete fragments does not disable composing.
    bool canCompose = false;
    for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "recipes", json::array()))) {
        const json r = jsonAsObject(element);
        // A missing need counts as 10 and a need below 1 as 1, so an entry with a count of 0 never
        // enables the button. A count of 10 without a need does.
        if (jsonNumOr(r, "type", 0.0) == 2.0 &&
            jsonNumOr(r, "count", 0.0) >= std::max(1.0, jsonNumOr(r, "need", 10.0)))
            canCompose = true;
    }
    // One button serves both tabs. Over the fragments it composes and needs a complete set; over
    // the recipes it is always enabled and sends "goconvert".
    out += faceButton("qze-bagbtn", 472.3f, 334.4f, 128.7f, 22.9f,
                      bagShowsFragments ? "Síntese com um clique" : "Converter", false,
                      !bagShowsFragments || canCompose, bagShowsFragments ? "compose" : "goconvert", "");
    // The tab's background carries no picture for the points or the
    // exchange: both get their words.
    out += textDiv(400, 372.2f, 176, 17, kText, "#ffe28a", "Pontos de Moda: " + fmtNumber(score), "left", true, 1.0f,
                   false, "");
    out += faceButton("qze-bagbtn", 580.3f, 368.2f, 101.2f, 22.9f, "Trocar receitas", false, true, "exopen", "");
    // The overlay must come last: it is drawn over the tab, and the drag zone it stores has to
    // replace the one bagGrid stored above.
    if (exchangeOpen) out += exchangeOverlay();
    return out;
}

// Lays a backdrop and a box over the tab, then lists the offers of the kind in exchangeKind.
// Settles exchangeScroll and the drag zone on the way.
std::string Modas::exchangeOverlay() {
    const double score = jsonNumOr(data, "score", 0.0);
    std::string out = "<div class=\"ov hit\" style=\"" + boxStyle(0, 24, 700, 386, 1.0f) + "\"></div>";
    out += "<div class=\"exbox\" style=\"" + boxStyle(150, 70, 400, 300, 1.0f) + "\"></div>";
    out += textDiv(160, 76, 300, 18, 12, "#ecd774", "Conversão de receitas", "left", true, 1.0f, false, "");
    out += textDiv(524, 74, 20, 20, 14, "#ffe48a", "x", "center", true, 1.0f, false, "");
    out += hitButton(522, 72, 26, 24, "exclose", "", 1.0f);
    static constexpr const char* kKinds[2] = {"Modas", "Aeronaves"};
    // Counts from 1 because i is compared with exchangeKind and sent as the button id, while the
    // names are indexed from 0. The tabs start at 160 and 264.
    for (int i = 1; i <= 2; ++i)
        out += kindTab(static_cast<float>(i - 1) * 104.0f + 160.0f, 100, 100.5f, 19.9f, kKinds[i - 1],
                         i == exchangeKind, "exkind", std::to_string(i));
    out += textDiv(370, 100, 170, 19.9f, kText, "#bfe8fb", "Pontos de Moda: " + fmtNumber(score), "right", false, 1.0f,
                   false, "");

    // Row positions are relative to the scrolled inner box, not to the panel, so the first row
    // starts at 0.
    std::string rows;
    int count = 0;
    for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "exchange", json::array()))) {
        const json offer = jsonAsObject(element);
        // An offer without a kind is listed under kind 1.
        if (jsonNumOr(offer, "kind", 1.0) != static_cast<double>(exchangeKind)) continue;
        // The counter moves on for listed offers alone, so skipped ones leave no gap: the third
        // listed row starts at 76.
        const float t = 38.0f * static_cast<float>(count++);
        const double colour = jsonNumOr(offer, "color", 0.0), money = jsonNumOr(offer, "money", 0.0);
        rows += "<div class=\"row" + std::string(colour >= 4.0 ? " o" : colour == 3.0 ? " p" : "") + "\" style=\"" +
                boxStyle(0, t, 380, 34, 1.0f) + "\"></div>";
        if (const std::string icon = entryIconPath(offer); !icon.empty())
            rows += styledImgBox(icon, 4, t + 2, 30, 30, "");
        rows += textDiv(40, t, 170, 34, kText, "#dcf3fb", ellipsizeText(jsonStr(offer, "name"), 170, kText), "left",
                        true, 1.0f, false, "");
        rows += textDiv(200, t, 80, 34, kText, "#ffe28a", fmtNumber(money) + " pontos", "right", false, 1.0f, false, "");
        // The recipe's id goes out with the click, not the row's index, which would depend on the
        // kind shown. A price equal to the score can be paid.
        rows += faceButton("qze-bagbtn", 286, t + 6, 84, 22, "Trocar agora", false, money <= score, "exchange",
                           fmtNumber(jsonNumOr(offer, "recipeId", 0.0)));
    }
    // Can be limited only now that the rows are counted. Ten rows are 380 dp high in a 234 dp
    // window, so the offset ends at 146. Six rows need 228, and the inner max keeps the upper
    // bound at 0, since std::clamp needs ordered bounds.
    exchangeScroll = std::clamp(exchangeScroll, 0.0f, std::max(0.0f, 38.0f * static_cast<float>(count) - 234.0f));
    // Left, right, top and bottom of the area that takes drags. The numbers repeat the clip box
    // below (160 + 380 and 128 + 234) and must change with it.
    dragZone[0] = 160;
    dragZone[1] = 540;
    dragZone[2] = 128;
    dragZone[3] = 362;
    out += "<div class=\"clip\" style=\"" + boxStyle(160, 128, 380, 234, 1.0f) + "\"><div style=\"" +
           boxStyle(0, -exchangeScroll, 380, 10, 1.0f) + "\">" + rows + "</div></div>";
    // Placed outside the scrolled box, in panel coordinates.
    if (count == 0)
        out += textDiv(160, 130, 300, 16, kText, "#8f7d58", "Nenhuma receita.", "left", false, 1.0f, false, "");
    return out;
}

}  // namespace qz
