// The nucleus panel's fortification: its grade, progress and bonus on the
// active core's attribute, and the two paid ways of growing it.
#include <algorithm>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Nucleus.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the fortification view as one markup string from the `fort` document, read with fallbacks
// so that the layout stands even before that document has arrived. Grade against maximum grade
// decides between two states, still growing or complete, and that choice runs through the bar, the
// counters, the next-grade line and the two buttons. The active core, looked up through `data`,
// supplies the attribute name and the block at the lower left. Clicks leave as "fgrow" hit areas
// carrying the id of the option, and the shared footer closes the string.
const char* const kFortShadow = " font-effect: shadow(0 1dp #000);";

std::string panelBox(float x, float y, float w, float h, const char* style) {
    return "<div style=\"" + boxStyle(x, y, w, h, 1.0f) + style + "\"></div>";
}

std::string text(float x, float y, float w, float h, float size, const char* colour, const std::string& t,
                 const char* align = "center", bool bold = true, const char* extra = "", bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, t, align, bold, 1.0f, wrap, extra);
}

// The clamp comes before the cast because converting a double outside the range of int is
// undefined: 3000000000 becomes 2147483647 here.
int intOf(const json& doc, const char* key, double fallback) {
    return static_cast<int>(std::clamp(jsonNumOr(doc, key, fallback), -2147483648.0, 2147483647.0));
}

struct FortOption {
    const char* id;
    const char* title;
    const char* costKey;
    double costDefault;
    float y;
};
// The id travels with the click and `costDefault` is the price shown while `costKey` is absent.
// With boxes 46 high, the first ends at 250.6 and the second starts at 260.6, so a change of
// height has to keep `y` in step.
constexpr FortOption kOptions[2] = {{"1", "Cultivo intensivo", "costIntensive", 10, 204.6f},
                                    {"2", "Cultivo avançado (x20)", "costAdvanced", 200, 260.6f}};

}  // namespace

std::string Nucleus::fortView() {
    const int grade = intOf(fort, "grade", 0);
    // The floor of 1 keeps a maximum of 0 from making grade 0 look complete.
    const int maxGrade = std::max(1, intOf(fort, "maxGrade", 50));
    const double pts = jsonNumOr(fort, "pts", 0), prevPts = jsonNumOr(fort, "prevPts", 0),
                 nextPts = jsonNumOr(fort, "nextPts", 0);
    const int bonus = intOf(fort, "bonus", 0);
    const int perGrade = intOf(fort, "perGrade", 5);
    const bool growing = grade < maxGrade;

    std::string out = styledImgBox("web/nc-cat-solar-active.png", 413.3f, 35.9f, 219.6f, 50.8f, "");
    out += styledImgBox("img/scroll/menu-fort.png", 420.7f, 44, 34.5f, 34.5f, "");
    out += text(466.9f, 47.4f, 150, 15, 11.592f, "#ffe28a", "Fortificação", "left", true, kFortShadow);
    // With an empty document the numbers below still come from the fallbacks; this label is what
    // tells the player that loading is under way.
    const bool loaded = fort.is_object() && !fort.empty();
    out += text(466.9f, 62.5f, 150, 12, 9.66f, "#c9f8fb",
                loaded ? "Grau " + std::to_string(grade) + "/" + std::to_string(maxGrade) : "Carregando...", "left");
    out += text(413.1f, 98.6f, 220, 30, 23.184f, "#ffe28a", "Grau " + std::to_string(grade), "center", true,
                " font-effect: shadow(0 2dp #000);");

    // `prevPts` and `nextPts` bound the current grade on a running total. With 150 points between
    // 100 and 300 the share is 50 / 200 = 0.25, a fill 49.5 wide out of 198. The divisor of at
    // least 1 avoids dividing by zero when both bounds are equal.
    const double p = growing ? std::clamp((pts - prevPts) / std::max(nextPts - prevPts, 1.0), 0.0, 1.0) : 1.0;
    out += panelBox(423.1f, 136.6f, 200, 12,
                    "background-color:#02080c; border-width:1dp; border-color:#a8873e; border-radius:6dp;");
    if (p > 0.01)
        out += panelBox(424.1f, 137.6f, 198.0f * static_cast<float>(p), 10, "background-color:#e7b54a; border-radius:5dp;");
    out += text(423.1f, 136.6f, 200, 12, 8.211f, "#ffffff",
                growing ? fmtNumber(pts - prevPts) + " / " + fmtNumber(nextPts - prevPts) : std::string("Máximo"),
                "center", true, kFortShadow);

    // Without an active core the generic wording set below stays, and the lower left block turns
    // into a hint.
    const json* active = findCore(intOf(data, "activeId", 0));
    std::string attribute = "atributo do Núcleo";
    if (active) {
        const NucleusAttribute& row = nucleusAttribute(nucleusAttributeKeyOf(*active));
        attribute = std::string(row.key) == "black" ? "Agilidade" : row.label;
    }
    out += text(418.1f, 158.6f, 210, 14, 10.143f, "#7dffb0", "Bônus atual: +" + std::to_string(bonus) + " " + attribute);
    // Both numbers may be as large as an int allows, so the sum is made in long long to avoid
    // signed overflow.
    out += text(418.1f, 174.6f, 210, 14, 9.66f, "#9af8ff",
                growing ? "Próximo grau: +" + std::to_string(static_cast<long long>(bonus) + perGrade) + " " + attribute
                        : std::string("Fortificação completa"));

    for (const FortOption& o : kOptions) {
        out += panelBox(420.1f, o.y, 206, 46,
                        "background-color:#0c2230; border-width:1dp; border-color:#c9a14a; border-radius:8dp;");
        // Up to the button, at a size that fits the longer title.
        out += text(430.1f, o.y + 6, 122, 15, 9.093f, "#ffe28a", o.title, "left", true, kFortShadow);
        out += styledImgBox("/assets/ui/currency_gold_all.png", 430.1f, o.y + 26, 11, 11, "");
        out += text(444.1f, o.y + 24, 90, 14, 9.66f, "#ffe9a6", fmtNumber(jsonNumOr(fort, o.costKey, o.costDefault)) + " ouro",
                    "left");
        out += styledImgBox("web/nc-bopen.png", 554.1f, o.y + 11, 64, 24, growing ? "" : " opacity: 0.4;");
        out += text(554.1f, o.y + 11, 64, 24, 10.143f, "#ffe28a", "Cultivar", "center", true, kFortShadow);
        // At the top grade the button is drawn faded and no hit area is added, so the card stops
        // reacting. While growing, the whole card is clickable, not just the button picture.
        if (growing) out += hitButton(420.1f, o.y, 206, 46, "fgrow", o.id, 1.0f);
    }
    out += text(416.1f, 314.6f, 214, 40, 8.694f, "#c9f8fb",
                "Crítico pequeno: pontos x10. Crítico grande: sobe 1 grau na hora.", "center", false, "", true);

    if (active) {
        out += nucleusAttrBadge(*active, 14.7f, 279.2f, 36.3f);
        out += text(60.1f, 281.8f, 250.9f, 17, 13.524f, "#ffe28a", ellipsizeText(jsonStr(*active, "name"), 250.9f, 13.524f),
                    "left", true, kFortShadow);
        out += styledImgBox("web/nc-orvel.png", 58.6f, 301.2f, 10.3f, 10.3f, "");
        // The total is a fixed 50 plus the bonus: a bonus of 15 reads "+65" followed by "(50 + 15
        // da Fortificação)". The literal 50 stands in both the sum and the text, so the two change
        // together.
        out += text(73, 300.3f, 310, 12, 9.66f, "#80f4ff",
                    "Núcleo ativo | +" + std::to_string(static_cast<long long>(bonus) + 50) + " " + attribute + " (50 + " + std::to_string(bonus) +
                        " da Fortificação)",
                    "left");
    } else {
        // On two lines: the hint is longer than one line of the block.
        out += text(14.7f, 290, 372, 28, 10.626f, "#ffb9a0",
                    "Ative um Núcleo na Loja: a Fortificação soma no atributo dele.", "left", true, "", true);
    }
    out += text(14.7f, 321.7f, 372.1f, 28, 10.626f, "#e7feff",
                "Cultive com ouro para subir o grau. Cada grau soma +" + std::to_string(perGrade) +
                    " no atributo do Núcleo ativo.",
                "left", false, "", true);
    return out + nucleusFooter(true);
}

}  // namespace qz
