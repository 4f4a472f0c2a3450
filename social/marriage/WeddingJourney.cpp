// Page 0 of the marriage window: the wedding journey. Before the journey
// it lists the ten stages and what still stands in the way; during it, the
// current stage with its counters, items, the two partners' steps and the
// buttons of the stage; once married, the finished track.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "social/marriage/Marriage.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

std::string journeyImage(const std::string& src, float x, float y, float w, float h) {
    return "<img src=\"" + escapeRml(src) + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
}

// A step the player cannot take yet: same label and place, but it only
// selects page 0 again.
std::string journeyButton(float x, float y, float w, const std::string& label, const std::string& act, bool enabled) {
    // When disabled, act is dropped from the markup altogether, so a click cannot start the step.
    // The "off" style alone would not prevent that.
    return enabled ? bondButton(x, y, w, label, act, "", "") : bondButton(x, y, w, label, "tab", "0", "off");
}

long long wholeNumber(const json& object, const char* key, long long fallback) {
    return jsonInt64(object, key, fallback, kJsonLoose);
}

// "done", "current", or "locked" for anything else.
const char* budState(const std::string& state) {
    // The word becomes part of an image file name, so mapping unknown states to "locked" keeps the
    // name among the three that are used.
    if (state == "done") return "done";
    if (state == "current") return "current";
    return "locked";
}

}  // namespace

// Example: 3240 of 5000 in a 464 dp bar is a ratio of 0.648, so the fill is 462 * 0.648, about
// 299.4 dp wide.
std::string journeyProgressBar(float x, float y, float width, double current, double goal, const char* label) {
    // A goal of zero or less counts as no progress, which also avoids the division.
    double ratio = goal > 0.0 ? current / goal : 0.0;
    if (!(ratio > 0.0)) ratio = 0.0;  // also a ratio that is not a number
    ratio = std::min(ratio, 1.0);
    std::string rml = bondText(x, y, width - 120, 16, "t", label, "left", "");
    // The count is capped at the goal: 8420 against 5000 reads as 5000 of 5000, in the colour of a
    // finished step.
    rml += bondText(x + width - 120, y, 120, 16, ratio >= 1.0 ? "h2 ok" : "h2 gold",
                    groupedInt(std::min(current, goal)) + " / " + groupedInt(goal), "right", "");
    // The fill is 2 dp smaller than the bar in both directions, which is why the ratio is applied
    // to width - 2.
    rml += "<div class=\"bar\" style=\"" + boxStyle(x, y + 20, width, 8, 1.0f) + "\"><div class=\"barf\" style=\"width:" +
           formatFixed2((width - 2) * ratio) + "dp; height:6dp;\"></div></div>";
    return rml;
}

// The same label ends both lines, so its wording has to fit after "Você: " and after "Seu par: ".
// The second line starts 20 dp below the first.
std::string journeyPairStatus(float x, float y, float width, bool mine, bool partners, const char* label) {
    auto line = [&](float top, bool done, const char* who) {
        return bondText(x, top, width, 18, done ? "t ok" : "t no", std::string(done ? "✓ " : "• ") + who + label,
                        "left", "");
    };
    return line(y, mine, "Você: ") + line(y + 20, partners, "Seu par: ");
}

// Shows how many of an item the player has against the number needed. The row only informs: being
// short changes the colour of the count, not the stage's buttons.
std::string Marriage::journeyItemRow(float x, float y, float width, long long itemId, const char* label,
                                     const char* iconCode, int needed) {
    // Counts come from the document's "bag" object, keyed by the item id written as text, such as
    // "99205"; an id that is absent counts as 0.
    const long long owned = wholeNumber(jsonMember(data, "bag"), std::to_string(itemId).c_str(), 0);
    const std::string icon = bondItemIcon(iconCode);
    const json tip = {{"templateId", itemId}, {"name", label}, {"iconPath", icon}, {"stackNum", owned}};
    std::string rml = "<div class=\"ib\"" + tipAttr(tip) + " style=\"" + boxStyle(x, y, 30, 30, 1.0f) + "\">" +
                      journeyImage(icon, 1, 1, 28, 28) + "</div>";
    // The label ends at x + width - 82, just before the count, which starts at x + width - 80.
    rml += bondText(x + 38, y + 6, width - 120, 18, "t", label, "left", "");
    rml += bondText(x + width - 80, y + 6, 80, 18, owned < needed ? "h2 no" : "h2 ok",
                    std::to_string(owned) + " / " + std::to_string(needed), "right", "");
    return rml;
}

// The player stands on the left, the partner on the right, and the rose between them spans 484 to
// 516, centred on the content column.
std::string Marriage::partnerCard(float y) {
    std::string rml = bondBox(268, y, 464, 50, "card", "");
    std::string me = jsonStr(data, "meName");
    if (me.empty()) me = "Você";
    rml += bondText(282, y + 7, 192, 18, "h2", me, "left", "");
    // The player's own level is taken from the running game, the partner's from the document;
    // without a game it shows 0.
    rml += bondText(282, y + 27, 192, 15, "s", "Nv " + std::to_string(game ? game->playerLevel : 0) + "  ·  você",
                    "left", "");
    rml += journeyImage("img/wedding/rosa_vermelha.png", 484, y + 9, 32, 32);
    const json& partner = jsonMember(data, "partner");
    // Without a partner object, a single line in the middle of the right half says so.
    if (partner.is_object()) {
        // Being in the same group decides the colour of the line; being online changes only its
        // text.
        const bool sameTeam = jsonBool(partner, "sameTeam");
        rml += bondText(526, y + 7, 192, 18, "h2", jsonStr(partner, "name"), "right", "");
        rml += bondText(526, y + 27, 192, 15, sameTeam ? "s ok" : "s no",
                        "Nv " + std::to_string(wholeNumber(partner, "level", 0)) + "  ·  " +
                            (jsonBool(partner, "online") ? "online" : "offline") +
                            (sameTeam ? "  ·  no seu grupo" : "  ·  fora do grupo"),
                        "right", "");
    } else {
        rml += bondText(526, y + 15, 192, 18, "s no", "Sem par no grupo", "right", "");
    }
    return rml;
}

// Draws the connecting lines first and the buds with their numbers after them. The vertical
// positions are fixed, so the pages that use it must keep the strip from 87 to 132 free.
std::string Marriage::stageTrack(const json& stages) {
    if (!stages.is_array()) return {};
    // The spacing below divides the column by ten, so further entries would fall outside it.
    const std::size_t shown = std::min<std::size_t>(stages.size(), 10);
    // Each stage gets 46.4 dp, a tenth of 464, and sits in the middle of its share: the first
    // centre is at 291.2, the tenth at 708.8.
    auto centre = [](std::size_t i) { return 268.0f + 46.4f * (static_cast<float>(i) + 0.5f); };
    std::string rml;
    // Written as i + 1 < shown because shown is unsigned: shown - 1 would wrap to a huge number
    // for an empty list. Each line fills the 16.4 dp between two buds, which reach 15 dp either
    // side of their centres.
    for (std::size_t i = 0; i + 1 < shown; ++i) {
        // A line takes the state of the stage on its left, so it lights up once that stage is
        // finished.
        const bool done = jsonStr(stages[i], "state") == "done";
        rml += "<div style=\"" + boxStyle(centre(i) + 15, 101, 16.4f, 2, 1.0f) + "background-color:" +
               (done ? "#c4a24f" : "#3e4d4f") + ";\"></div>";
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string state = jsonStr(stages[i], "state");
        const float cx = centre(i);
        rml += journeyImage(std::string("img/wedding/orn-bud-") + budState(state) + ".png", cx - 15, 87, 30, 30);
        const char* cls = state == "locked" ? "s" : state == "current" ? "h2 gold" : "h2 ok";
        // The printed number is the entry's own "n", not its position in the list.
        rml += bondText(cx - 23, 119, 46, 13, cls, std::to_string(wholeNumber(stages[i], "n", 0)), "center", "");
    }
    return rml;
}

// Picks the view from the document alone. Married is tested first, so a finished couple never sees
// the stage view, whatever "inJourney" says.
std::string Marriage::questTab() {
    if (jsonBool(data, "married")) return journeyMarriedView();
    if (!jsonBool(data, "inJourney")) return journeyStartView();
    return journeyStageView();
}

std::string Marriage::journeyMarriedView() {
    std::string rml = pageHeading("Jornada concluída");
    rml += stageTrack(jsonMember(data, "stages"));
    rml += bondText(268, 170, 464, 24, "h1", "Vocês já são casados!", "center", "");
    // Leads to page 2, the couple's page.
    rml += bondButton(410, 210, 180, "Meu Casamento", "tab", "2", "");
    return rml;
}

std::string Marriage::journeyStartView() {
    std::string rml = pageHeading("A Jornada do Casamento");
    // Everything below the invitation is placed relative to this value, so the card can push the
    // rest of the page down.
    float top = 90;
    // The presence of the object is enough; nothing inside it is read. The card ends at 134 and
    // the text then starts at 142 instead of 90, a shift of 52 dp.
    if (jsonMember(data, "invite").is_object()) {
        rml += bondBox(268, 90, 464, 44, "card on", "");
        rml += bondText(280, 102, 174, 20, "h2 gold", "Você recebeu o convite da Jornada!", "left", "");
        rml += bondButton(462, 97, 125, "Aceitar", "jaccept", "", "");
        rml += bondButton(597, 97, 125, "Recusar", "jdecline", "", "red");
        top = 142;
    }
    rml += bondWrap(268, top, 464, 50, "t",
                    "Dez etapas feitas só por vocês dois (pode ser do mesmo sexo), em grupo, até a cerimônia no Salão "
                    "do Casamento.",
                    17);
    const json& stages = jsonMember(data, "stages");
    if (stages.is_array()) {
        const std::size_t shown = std::min<std::size_t>(stages.size(), 10);
        for (std::size_t i = 0; i < shown; ++i) {
            // Integer division before the cast gives the column: entries 0 to 4 go left, 5 to 9
            // right. With top at 90, entry 7 stands at x 500, y 196.
            const float x = 268 + 232.0f * static_cast<float>(i / 5);
            const float y = top + 54 + 26.0f * static_cast<float>(i % 5);
            rml += journeyImage("img/wedding/orn-bud-locked.png", x, y, 22, 22);
            rml += bondText(x + 28, y + 3, 198, 17, "t", std::to_string(i + 1) + ". " + jsonStr(stages[i], "name"),
                            "left", "");
        }
    }
    rml += bondSection(268, top + 192, 464, "Para começar");
    const json& blockers = jsonMember(data, "startBlockers");
    // A missing list counts as nothing in the way, just like an empty one.
    const bool ready = !blockers.is_array() || blockers.empty();
    float y = top + 214;
    if (ready) {
        rml += bondText(268, y, 464, 18, "t ok", "✓ Tudo pronto! O líder do grupo inicia a jornada.", "left", "");
    } else {
        int lines = 0;
        for (const json& blocker : blockers) {
            // Entries that are not text are skipped and do not use up one of the three lines.
            if (!blocker.is_string()) continue;
            rml += bondText(268, y, 464, 18, "t no", "• " + jsonAsString(blocker), "left", "");
            y += 20;
            // Three lines are what fits: with the invitation shown they start at 356, 376 and 396,
            // and the last ends at 414, above the button at 428.
            if (++lines == 3) break;
        }
    }
    // Both conditions are needed: nothing blocks the start, and the player leads the group.
    // Otherwise the button stays in view but is off.
    rml += journeyButton(532, 428, 200, "Iniciar a jornada", "jstart", ready && jsonBool(data, "isLeader"));
    return rml;
}

// The heading, track, partner card and goal are common to the stages; the switch then adds the
// body of the current one. Bodies are placed from top and next, while the bottom buttons stand
// fixed at 428, so a longer body has to be checked against that line with the hint shown.
std::string Marriage::journeyStageView() {
    const long long stage = wholeNumber(data, "stage", 0);
    const json& stages = jsonMember(data, "stages");
    std::string name, goal;
    if (stages.is_array()) {
        for (const json& entry : stages) {
            // Matched by the entry's "n", not its position. If no entry fits, the heading still
            // has its number, but name and goal stay empty.
            if (wholeNumber(entry, "n", 0) != stage) continue;
            name = jsonStr(entry, "name");
            goal = jsonStr(entry, "goal");
        }
    }
    std::string rml = pageHeading("Etapa " + std::to_string(stage) + " — " + name);
    rml += stageTrack(stages);
    rml += partnerCard(138);
    rml += bondWrap(268, 196, 464, 34, "t", goal, 17);
    float top = 232;
    const std::string hint = jsonStr(data, "hint");
    if (!hint.empty()) {
        rml += bondWrap(268, 232, 464, 32, "s gold", hint, 15);
        // The hint takes 232 to 264, so the stage's body moves down by 34 dp.
        top = 266;
    }
    // Start of the second block: a progress bar is 28 dp high, and 10 dp are left under it.
    const float next = top + 38;
    const json& p = jsonMember(data, "progress");
    auto number = [&](const char* key, double fallback) { return jsonNumOr(p, key, fallback); };
    auto flag = [&](const char* key) { return jsonBool(p, key); };
    switch (stage) {
    case 1:
        rml += journeyProgressBar(268, top, 464, number("prox", 0), number("proxGoal", 5000), "Proximidade do casal");
        // The longest line of the page: drawn a shade tighter, it ends inside
        // the content column instead of running past its right edge.
        rml += bondText(268, next, 464, 16, "s",
                        "Em grupo, os dois online: +12/min (+8 no mesmo mapa). Use os presentes na Bolsa:", "left",
                        "letter-spacing:-0.15dp;");
        // The rows are 34 dp apart. With a hint, top is 266 and next 304, so the third row ends at
        // 424, just above the button at 428.
        rml += journeyItemRow(268, next + 22, 464, 99205, "Rosa Vermelha (+50)", "4030200990205", 1);
        rml += journeyItemRow(268, next + 56, 464, 99206, "Chocolate do Amor (+120)", "4030200990206", 1);
        rml += journeyItemRow(268, next + 90, 464, 99207, "Carta de Amor (+600)", "4030200990207", 1);
        rml += bondButton(562, 428, 170, "Loja de Presentes", "tab", "1", "");
        break;
    case 2: {
        const json& tiers = jsonMember(data, "tiers");
        float y = top;
        if (tiers.is_array()) {
            for (const json& tier : tiers) {
                const std::string key = jsonStr(tier, "key");
                // selectedTier starts as "simples" and changes only through a click on a card, so
                // one tier is chosen before the first click as long as the list contains that key.
                const bool chosen = key == selectedTier;
                std::string title = "Título: " + jsonStr(tier, "title");
                if (key == "luxuoso") title += " (+material raro, +sorte lendária)";
                // The whole card is clickable: it passes the tier's key to thirdAction, which
                // stores it in selectedTier. The key is escaped because it goes into an attribute.
                rml += std::string("<div class=\"card hov") + (chosen ? " on" : "") +
                       "\" data-act=\"tier\" data-id=\"" + escapeRml(key) + "\" style=\"" +
                       boxStyle(268, y, 464, 38, 1.0f) + "\">";
                rml += journeyImage(std::string("img/wedding/orn-bud-") + (chosen ? "current" : "done") + ".png", 6, 5,
                                    28, 28);
                rml += "<div class=\"tx h2\" style=\"" + boxStyle(40, 2, 274, 18, 1.0f) + "line-height:18dp;\">" +
                       escapeRml(jsonStr(tier, "name")) + "</div>";
                // The price stands on the name's line, so that the title
                // (the longest, with the luxury tier's extras) has the card's
                // whole width below them.
                rml += "<div class=\"tx s pink\" style=\"" + boxStyle(40, 19, 414, 15, 1.0f) + "line-height:15dp;\">" +
                       escapeRml(title) + "</div>";
                // The name's box ends at 314 and the price starts at 324, so they cannot overlap.
                rml += "<div class=\"tx h2 gold\" style=\"" + boxStyle(324, 2, 130, 18, 1.0f) +
                       "line-height:18dp; text-align:right;\">" +
                       escapeRml(bondThousands(jsonNumOr(tier, "price", 0)) + " " + jsonStr(tier, "currencyName")) +
                       "</div></div>";
                // Cards are 38 dp high with a gap of 4. Without a hint, four of them start at 232,
                // 274, 316 and 358 and end at 396.
                y += 42;
            }
        }
        // Beside the button, on two lines of the button's height.
        rml += bondWrap(268, 428, 244, 30, "s", "+ \"Que o Amor de Deus os Abençoe\" em todo casamento", 15);
        // The button carries no tier: buyWedding reads selectedTier when clicked. A player who
        // does not lead can still choose cards, but this button is off for them.
        rml += journeyButton(522, 428, 210, "Comprar o casamento", "jbuy", jsonBool(data, "isLeader"));
        break;
    }
    case 3:
        // Both bars measure against the same "candyGoal", since each partner has to reach it
        // separately.
        rml += journeyProgressBar(268, top, 464, number("candyMe", 0), number("candyGoal", 50),
                                  "Seus Doces de Casamento");
        rml += journeyProgressBar(268, next, 464, number("candyPartner", 0), number("candyGoal", 50),
                                  "Doces do seu par");
        rml += bondText(268, next + 38, 464, 16, "s",
                        "Cada Mina de Doces dá de 1 a 3 doces e muda de lugar. Só vocês dois as veem.", "left", "");
        // Stage 3 has no place of its own in travel(), so this leads to the matchmaker in Orvel
        // Center.
        rml += bondButton(532, 428, 200, "Ir ao Orvel Center", "jgo", "", "");
        break;
    case 4:
        rml += bondWrap(268, top, 464, 60, "t",
                        "A força do Cupido Sombrio acompanha a de vocês dois. Lutem juntos, no mesmo grupo: o líder "
                        "clica nele.",
                        17);
        // Leads to the "boss" place of the progress object, or to the matchmaker when that is
        // missing.
        rml += bondButton(532, 428, 200, "Ir até o Cupido", "jgo", "", "");
        break;
    case 5:
        // One shared counter for the couple. This stage adds no button of its own.
        rml += journeyProgressBar(268, top, 464, number("hunt", 0), number("huntGoal", 60), "Monstros derrotados juntos");
        rml += bondText(268, next, 464, 16, "s", "Só contam as batalhas em que os dois lutam juntos (grupo).", "left",
                        "");
        break;
    case 6:
        // The amounts needed, 3 and 5, are written here and are not read from the document, so
        // they must match the goal text.
        rml += journeyItemRow(268, top, 464, 99206, "Chocolate do Amor", "4030200990206", 3);
        rml += journeyItemRow(268, top + 34, 464, 99205, "Rosa Vermelha", "4030200990205", 5);
        rml += journeyPairStatus(268, top + 74, 464, flag("cakeMe"), flag("cakePartner"), "parte do bolo entregue");
        rml += bondButton(268, 428, 170, "Loja de Presentes", "tab", "1", "");
        // Goes off once the player's own part is delivered. It does not look at the item counts
        // above, nor at the partner's part.
        rml += journeyButton(532, 428, 200, "Entregar", "jcake", !flag("cakeMe"));
        break;
    case 7:
        // The same proximity counter as in stage 1, measured against the higher goal of the rings:
        // 8420 is shown as 8000 of 8000.
        rml += journeyProgressBar(268, top, 464, number("prox", 0), number("proxRings", 8000),
                                  "Proximidade (precisa de 8.000)");
        rml += journeyItemRow(268, next, 464, 99201, "Anel do Compromisso", "4030200990201", 1);
        rml += bondText(268, next + 34, 464, 16, "t",
                        "Custo para forjar: " + bondThousands(number("ringPrice", 300000)) + " de prata", "left", "");
        rml += journeyPairStatus(268, next + 56, 464, flag("ringMe"), flag("ringPartner"), "aliança forjada");
        rml += bondButton(268, 428, 170, "Loja de Presentes", "tab", "1", "");
        // Depends on the player's own ring alone; proximity, item and silver shown above do not
        // switch it off.
        rml += journeyButton(532, 428, 200, "Forjar aliança", "jring", !flag("ringMe"));
        break;
    case 8:
        rml += bondWrap(268, top, 464, 40, "t",
                        "Os dois no Orvel Center, no mesmo grupo: cliquem em Ensaiar com até 90 segundos de diferença.",
                        17);
        rml += journeyPairStatus(268, top + 44, 464, flag("rehearsalMe"), flag("rehearsalPartner"),
                                 "pronto para o ensaio");
        rml += bondButton(268, 428, 190, "Ir ao Orvel Center", "jgo", "", "");
        // Stays usable even after the player's line is ticked: the two clicks must fall close
        // together, so one may have to be repeated.
        rml += bondButton(532, 428, 200, "Ensaiar", "jrehearse", "", "");
        break;
    case 9: {
        // Empty vows give a grey placeholder; written ones are put in quotation marks. Both take
        // the same 36 dp, so the partner's section does not move.
        auto vows = [&](float y, const char* key) {
            const std::string text = jsonStr(p, key);
            return text.empty() ? bondWrap(268, y, 464, 36, "s", "(ainda não escritos)", 16)
                                : bondWrap(268, y, 464, 36, "t pink", "\"" + text + "\"", 16);
        };
        rml += bondSection(268, top, 464, "Seus votos");
        rml += vows(top + 20, "vowMe");
        rml += bondSection(268, top + 60, 464, "Votos do seu par");
        rml += vows(top + 80, "vowPartner");
        // Both labels start the same action, so vows already written can be replaced while the
        // stage lasts.
        rml += bondButton(532, 428, 200, jsonStr(p, "vowMe").empty() ? "Escrever votos" : "Reescrever votos", "jvows",
                          "", "");
        break;
    }
    case 10:
        rml += bondWrap(268, top, 464, 60, "t",
                        "Atravessem o Portal do Casamento na Cidade da Saudade. No Salão do Casamento, os dois no mesmo "
                        "grupo, falem com o Sacerdote do Amor.",
                        17);
        // Leads to the "portal" place of the progress object, or to the matchmaker when that is
        // missing.
        rml += bondButton(532, 428, 200, "Ir até o portal", "jgo", "", "");
        break;
    // A number outside 1 to 10 leaves the body empty, but the common parts and the link to give up
    // are still drawn.
    default:
        break;
    }
    // Below the bottom row of buttons (which end at 458 dp), never under them.
    rml += "<div class=\"tx s no\" data-act=\"jquit\" style=\"" + boxStyle(260, 461, 160, 16, 1.0f) +
           "line-height:16dp; text-decoration:underline;\">Desistir da jornada</div>";
    return rml;
}

}  // namespace qz
