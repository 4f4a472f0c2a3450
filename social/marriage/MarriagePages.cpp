// The marriage window's views other than the journey: the left column with
// the couple's state and the page options, the gift shop of the five
// marriage items, and the couple's page with the divorce button.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "social/marriage/Marriage.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Coordinates count from the enclosing element, so an image nested in a ring, option or item box
// takes small offsets within that box.
std::string pageImage(const std::string& src, float x, float y, float w, float h) {
    return "<img src=\"" + escapeRml(src) + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
}

}  // namespace

// Shows one of three states: married, on the journey, or not started. Married is tested first each
// time, so it wins if the document sets both flags.
std::string Marriage::sideColumn() {
    const bool married = jsonBool(data, "married");
    const bool inJourney = jsonBool(data, "inJourney");
    const long long stage = jsonInt64(data, "stage", 0, kJsonLoose);
    std::string rml = bondBox(12, 30, 228, 438, "panel", "");
    rml += pageImage("img/wedding/orn-corner-tl.png", 15, 33, 40, 40);
    rml += pageImage("img/wedding/orn-corner-tr.png", 197, 33, 40, 40);
    rml += "<div class=\"ring\" style=\"" + boxStyle(78, 44, 96, 96, 1.0f) + "\">" +
           pageImage("img/wedding/orn-emblem.png", 2, 2, 88, 88) + "</div>";
    rml += bondText(12, 146, 228, 18, "npcname", "Casamenteira Celeste", "center", "");
    rml += bondText(12, 164, 228, 14, "s", "Orvel Center", "center", "");
    rml += pageImage("img/wedding/orn-divider.png", 24, 182, 204, 15);
    rml += bondBox(24, 202, 204, 66, "card", "");
    std::string status;
    if (married)
        status = "Que o amor de vocês dure para sempre. Volte sempre que quiserem.";
    else if (inJourney)
        status = "Vocês estão na etapa " + std::to_string(stage) + ". O amor se constrói um passo de cada vez!";
    else
        status = "O amor verdadeiro merece uma cerimônia abençoada. Venha com o seu par, só vocês dois no grupo.";
    rml += bondWrap(32, 207, 188, 58, "t pink", status, 15);

    static const char* const kLabels[] = {"Jornada do Casamento", "Loja de Presentes", "Meu Casamento"};
    static const char* const kIcons[] = {"rosa_vermelha", "chocolate_amor", "anel_compromisso"};
    // The index doubles as the page number: it becomes the data-id of the "tab" action and is
    // compared with tab, which render() uses to pick the page. Labels, icons and render() must
    // keep the same order. The options stand at 278, 314 and 350.
    for (int i = 0; i < 3; ++i) {
        rml += std::string("<div class=\"opt") + (i == tab ? " on" : "") + "\" data-act=\"tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"" + boxStyle(24, 278 + 36.0f * i, 204, 30, 1.0f) + "\">" +
               pageImage(std::string("img/wedding/") + kIcons[i] + ".png", 6, 4, 22, 22) + kLabels[i] + "</div>";
    }

    std::string progress;
    if (married)
        progress = "Casados!";
    else if (inJourney)
        progress = "Etapa " + std::to_string(stage) + " de 10";
    else
        progress = "Jornada não iniciada";
    rml += bondText(12, 392, 228, 16, "h2 gold", progress, "center", "");
    // At stage 4, buds 1 to 3 are done, 4 is current and 5 to 10 are locked. They start 20 dp
    // apart, from 27 to 207, so the last one ends at 225, inside the column's 240.
    for (int i = 1; i <= 10; ++i) {
        const char* state = "locked";
        if (married)
            state = "done";
        else if (inJourney)
            state = i < stage ? "done" : i == stage ? "current" : "locked";
        rml += pageImage(std::string("img/wedding/orn-bud-") + state + ".png", 27 + 20.0f * (i - 1), 414, 18, 18);
    }
    return rml;
}

// Fills a grid of two columns row by row. The item at k = 3 lands at x 506, y 184; five items take
// three rows, the last ending at 360, which leaves the shop button at 380 free. A seventh item
// would open a fourth row and run into it.
std::string Marriage::giftShopTab() {
    std::string rml = pageHeading("Loja de Presentes");
    int k = 0;
    for (const BondQuestItem& item : questItems()) {
        const float x = 268 + 238.0f * (k % 2);
        const float y = 92 + 92.0f * (k / 2);
        rml += bondBox(x, y, 226, 84, "card", "");
        rml += "<div class=\"ib\"" + tipAttr(bondItemTip(item)) + " style=\"" + boxStyle(x + 10, y + 12, 58, 58, 1.0f) +
               "\">" + pageImage(bondItemIcon(item.iconCode), 1, 1, 56, 56) + "</div>";
        // A name wider than its line as drawn (bold) takes two from the
        // card's top, and its description moves down under them: the name
        // is read whole.
        if (drawnTextWidth(item.name, 12.0f, true) <= 140.0f) {
            // One-line name: the description takes y + 30 to y + 62, ending just where the bag
            // count starts.
            rml += bondText(x + 78, y + 10, 140, 18, "h2", item.name, "left", "");
            rml += bondWrap(x + 78, y + 30, 140, 32, "s", item.description, 14);
        } else {
            // Two-line name: it takes y + 4 to y + 32 and the description y + 33 to y + 61, so the
            // bag count below stays in the same place in both layouts.
            rml += bondWrap(x + 78, y + 4, 140, 28, "h2", item.name, 14);
            rml += bondWrap(x + 78, y + 33, 140, 28, "s", item.description, 14);
        }
        // render() watches the counts of these same items, so this figure is redrawn when one
        // changes.
        rml += bondText(x + 78, y + 62, 140, 16, "t", "Na bolsa: " + std::to_string(bagCount(item.templateId)), "left",
                        "");
        ++k;
    }
    rml += bondButton(410, 380, 180, "Abrir loja", "shop", "", "");
    rml += bondWrap(268, 416, 464, 40, "s", shopHelp(), 15);
    return rml;
}

// Draws the couple's page from the "marriage" object, or, while not married, a short note with a
// way to the journey.
std::string Marriage::bondPage() {
    std::string rml = pageHeading("Meu Casamento");
    if (!jsonBool(data, "married")) {
        rml += bondText(268, 170, 464, 24, "h1", "Você ainda não é casado(a).", "center", "");
        rml += bondText(268, 200, 464, 18, "t", "Complete a Jornada do Casamento com o seu par.", "center", "");
        // The "tab" action with id 0 opens the journey page, as the first option in the left
        // column does.
        rml += bondButton(410, 236, 180, "Jornada do Casamento", "tab", "0", "");
        return rml;
    }
    // This object carries only the tier's key; the title is looked up in the "tiers" list.
    const json& marriage = jsonMember(data, "marriage");
    const std::string tierKey = jsonStr(marriage, "tier");
    // Stays empty when no tier has the key, and the title line is then drawn without text.
    std::string title;
    const json& tiers = jsonMember(data, "tiers");
    if (tiers.is_array()) {
        for (const json& tier : tiers)
            if (tier.is_object() && jsonStr(tier, "key") == tierKey) title = jsonStr(tier, "title");
    }
    rml += pageImage("img/wedding/anel_compromisso.png", 474, 94, 52, 52);
    rml += bondText(268, 152, 464, 24, "h1", "Casado(a) com " + jsonStr(marriage, "spouseName"), "center", "");
    // The tier's display name comes from the top level of the document, the date from the
    // "marriage" object.
    rml += bondText(268, 178, 464, 18, "t", jsonStr(data, "tierName") + "  ·  desde " + jsonStr(marriage, "date"),
                    "center", "");
    rml += pageImage("img/wedding/orn-divider.png", 350, 204, 300, 20);
    rml += bondText(268, 232, 464, 20, "h2 pink", title, "center", "");
    rml += bondText(268, 254, 464, 20, "h2 blue", "Que o Amor de Deus os Abençoe  (HP, Ataque e Defesa +10%)", "center",
                    "");
    // Only this tier has the extra line. The lines after it have fixed positions, so other tiers
    // leave a gap here instead of moving up.
    if (tierKey == "luxuoso")
        rml += bondText(268, 278, 464, 18, "s ok",
                        "Casal Luxuoso: +material raro na mineração e +sorte na fusão lendária.", "center", "");
    rml += bondText(268, 304, 464, 16, "s", "As magias de casal ficam na aba Casal da janela de Magias.", "center", "");
    // Sends nothing by itself: thirdAction answers "divorce" with a question, and the request
    // follows only a yes.
    rml += bondButton(420, 428, 160, "Pedir divórcio", "divorce", "", "red");
    return rml;
}

}  // namespace qz
