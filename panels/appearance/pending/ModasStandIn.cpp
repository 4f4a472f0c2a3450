// Stand-in for the wardrobe's extraction tab until it lands: the five draws
// with their costs, compose, convert and exchange buttons, the rarity chips
// over the fragment and recipe bag, and a plain exchange list. It keeps the
// contract the actions and the reveal rely on; the real tab replaces this
// whole file.
#include "panels/appearance/Modas.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A button that is off is drawn in its faded class and gets no hit area, so it cannot send its
// action. The label is escaped here, so callers pass plain text.
std::string smallButton(float x, float y, float w, const std::string& label, const std::string& act,
                        const std::string& id, bool on = true) {
    return "<div class=\"btn" + std::string(on ? "" : " off") + "\" style=\"" + boxStyle(x, y, w, 22, 1.0f) +
           " line-height:20dp; font-size:11dp;\">" + escRml(label) + "</div>" +
           (on ? hitButton(x, y, w, 22, act, id, 1.0f) : std::string());
}

}  // namespace

std::string Modas::extractView() {
    std::string out;
    // Costs that are missing fall back to an empty object, so the lookups below still have
    // something to read.
    const json costs = jsonAsObject(jsonMemberOr(data, "extractCosts", json::object()));
    struct Draw {
        const char* kind;
        const char* label;
    };
    // The kind is both the key of the cost and the id sent with the extract action, so changing
    // one here changes what the click asks for.
    static constexpr Draw kDraws[5] = {{"free", "Grátis"}, {"gold", "1x Ouro"}, {"gold10", "10x Ouro"},
                                       {"point", "1x Pontos"}, {"point10", "10x Pontos"}};
    for (int i = 0; i < 5; ++i) {
        const float y = 92.0f + 40.0f * static_cast<float>(i);
        const double cost = extractCostOf(costs, kDraws[i].kind);
        // Just the first entry, the free draw, depends on the data. The paid ones stay clickable
        // whatever the balance is.
        const bool on = i > 0 || jsonTruthy(data, "freeAvailable");
        out += smallButton(40, y, 150, kDraws[i].label, "extract", kDraws[i].kind, on);
        if (cost > 0.0) out += textDiv(200, y, 150, 22, 11, "#ffe28a", fmtNumber(cost), "left", false, 1.0f, false, "");
    }
    out += smallButton(40, 300, 100, "Compor", "compose", "");
    out += smallButton(150, 300, 100, "Converter", "goconvert", "");
    out += smallButton(260, 300, 100, "Trocar", "exopen", "");
    out += smallButton(398.7f, 340, 130, "Fragmentos", "bagtab", "frag");
    out += smallButton(540, 340, 130, "Receitas", "bagtab", "recipe");
    out += filterBar();
    // One flag picks both the list, 2 for fragments and 1 for recipes, and the way the grid shows
    // it, so the two cannot disagree.
    out += bagGrid(recipeList(bagShowsFragments ? 2 : 1), bagShowsFragments, 398.7f, 120.5f, 275.9f, 208, false);
    if (exchangeOpen) {
        // This area covers the panel and does nothing when clicked. It has to come before the
        // popup's own buttons, so that they stay on top of it while the controls underneath are
        // out of reach.
        out += hitButton(0, 0, 700, 410, "noop", "", 1.0f);
        out += "<div class=\"pop\" style=\"" + boxStyle(180, 90, 340, 250, 1.0f) + "\"></div>";
        float y = 100;
        for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "exchange", json::array()))) {
            const json offer = jsonAsObject(element);
            // Rows start at 100 and are 28 dp apart, so the seventh stands at 268 and an eighth,
            // at 296, would run into the close button at 306. Further offers are not listed.
            if (y > 280) break;
            out += textDiv(195, y, 200, 22, 11, "#f3e2b8",
                           "Receita " + fmtNumber(jsonNumOr(offer, "recipeId", 0.0)) + " · " +
                               fmtNumber(jsonNumOr(offer, "money", 0.0)) + " pontos",
                           "left", false, 1.0f, false, "");
            out += smallButton(420, y, 80, "Trocar", "exchange", fmtNumber(jsonNumOr(offer, "recipeId", 0.0)));
            y += 28;
        }
        out += smallButton(310, 306, 80, "Fechar", "exclose", "");
    }
    return out;
}

}  // namespace qz
