// The qualification window ("starqual.rml"): raises a constellation's
// qualification multiplier with Star Essence items. A document of its own,
// loaded on first use and kept; every choice rebuilds its whole content.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "character/StarModel.h"
#include "character/StarViews.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "util/Escape.h"

namespace qz {

namespace {

// Draws the qualification window from the character state and answers its clicks. Opening resets
// the item count and calls starAddRender, which works out level, bonus, success rate and silver
// cost, fills the loaded document and installs a new starAddAction. Clicks reach that function
// through a listener bound at load; choosing a constellation or changing the count edits the state
// and renders again. The promotion button sends the addStarAddition request and computes no new
// qualification here.
constexpr int kStarEssenceTemplate = 3315;
constexpr const char* kStarEssenceIcon = "4030200140077";

constexpr const char* kQualRules[4] = {
    "1. Qualificação da constelação até 5 ",
    "2. Use a essência da estrela (shopping props para venda) pode melhorar a qualificação da constelação ",
    "3. Se a atualização falhar, a qualificação continua a mesma, a essência da estrela desaparece ",
    "4. Quanto maior a qualificação da constelação, menor será a taxa de sucesso",
};

int clampedStarId(const std::string& id) {
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, 1, 12));
}

}  // namespace

// Keeps starAddSel, so the constellation picked last time is still marked; just the count starts
// over.
void Game::openStarAdd() {
    characterState->starAddCount = 0;
    characterState->starView = 1;
    starAddRender();
}

void Game::starAddRender() {
    CharacterState& cs = *characterState;
    const int i = cs.starAddSel;
    const json* item = bagItemByTemplate(kStarEssenceTemplate);
    const int held = starHeldCount(item, 0.0);  // the first count above 0

    const StarEntry E = starEntry(cs.starsData, i);
    int level = 0;
    double qual = 1.0;
    const char* qualColour = "#ffffff";
    std::string effect = "Efeito: ";
    // With 0, no constellation chosen, the defaults above stand and the star tables are not
    // indexed.
    if (i >= 1 && i <= 12) {
        const std::string statName = kStarStatNames[static_cast<std::size_t>(i)];
        if (E.present) {
            qual = E.addition;
            qualColour = kQualityColors[static_cast<std::size_t>(qualityTier(qual))];
            if (const StarLevel* R = starLevelRow(E.tid)) {
                level = R->level;
                // With a star multiplier of 1, a row effect of 50 and a qualification of 1.2 the
                // bonus reads 60.
                effect += statName + " aumentar " + compactNumber(starMult(i) * R->effect * qual);
            } else {
                effect += statName + " aumentar 0";
            }
        } else {
            effect += statName + " aumentar 0";
        }
        effect += starEffectUnit(i);
    }

    std::string rateText = "taxa de sucesso:";
    std::string costText = "consumo de moedas de prata:";
    // Without a selection or a count both lines stay bare labels, with no figure after them.
    if (i >= 1 && i <= 12 && cs.starAddCount > 0) {
        const double base = E.present ? qual : 1.0;
        const std::size_t tier = static_cast<std::size_t>(qualityTier(base));
        // Linear in the item count and capped at 1. If a tier had 0.1 as base and 0.02 per item, 5
        // items would give 0.2, shown as 20%, and 60 items would stop at 100%.
        const double rate = std::min(1.0, cs.starAddCount * kAddRatePerItem[tier] + kAddRateBase[tier]);
        rateText += compactNumber(rate * 100.0) + "%";
        // The capped rate is a factor, so items beyond the cap add no silver. A base of 100 with
        // rate 0.2 and qualification 1.5 costs 100 * 20 * 0.2 * 1.5 = 600. A result that is not
        // finite is shown as 0.
        const double cost = kAddSilverBase[static_cast<std::size_t>(i)] * 20.0 * rate * base;
        // A qualification from outside could be any number: the cost is held to what an integer shows.
        costText += std::to_string(std::isfinite(cost) ? std::llround(std::clamp(cost, -9e15, 9e15)) : 0LL);
    }

    // A failed load leaves the pointer null, so the next render tries again.
    if (!cs.starAddDoc && ui) {
        cs.starAddDoc = ui->loadDocument("starqual.rml");
        if (cs.starAddDoc) {
            // Bound once per loaded document; it looks up starAddAction at click time, so a render
            // can swap the handler without binding again.
            bindActions(cs.starAddDoc, "", [this](const std::string& act, const std::string& id) {
                // A copy, so the handler may replace itself while it runs.
                const auto handler = characterState->starAddAction;
                if (handler) handler(act, id);
            });
        } else {
            SDL_Log("[estrelas] starqual.rml nao carregou");
        }
    }
    Rml::ElementDocument* doc = cs.starAddDoc;
    if (!doc) return;

    std::string left;
    for (int k = 1; k <= 12; ++k)
    {
        left += "<button class=\"pbt sg";
        left += k == i ? " sel" : "";
        left += "\" data-act=\"sel\" data-id=\"" + std::to_string(k) + "\">";
        left += k == i ? "(o) " : "( ) ";
        left += escapeRml(kStarNames[static_cast<std::size_t>(k)]) + "</button>";
    }

    // The largest double has 309 digits before the point, so sign, decimals and terminator fit in
    // 352 bytes.
    char qualText[352];
    std::snprintf(qualText, sizeof qualText, "%.2f", qual);
    const std::string right = "<div class=\"ln\">nível de constelação: " + std::to_string(level) +
                              "</div><div class=\"ln\" style=\"color:" + qualColour +
                              ";\">Qualificação Constellation: " + qualText + "</div><div class=\"ln\">" +
                              escapeRml(effect) +
                              "</div><button class=\"pbt\" data-act=\"buy\" style=\"position:absolute; right:0; "
                              "top:10dp; width:80dp; height:24dp; line-height:22dp;\">Comprar</button>";

    const std::string icon = iconPath(kStarEssenceIcon);
    const std::string img =
        icon.empty() ? "" : "<img src=\"" + escapeRml(icon) + "\" style=\"width:30dp; height:30dp; margin:3dp;\"/>";
    const std::string off = item ? "" : " off";
    const std::string itemRml = "<span class=\"slot\">" + img + "</span><span class=\"xn\">x" + std::to_string(held) +
                                "</span><button class=\"pbt st" + off + "\" data-act=\"q-dec\">-</button><span "
                                "class=\"qv\">" + std::to_string(cs.starAddCount) + "</span><button class=\"pbt st" +
                                off + "\" data-act=\"q-inc\">+</button>";

    const std::string rate =
        "<div class=\"ln\">" + escapeRml(rateText) + "</div><div class=\"ln\">" + escapeRml(costText) + "</div>";

    std::string rules;
    for (const char* line : kQualRules) {
        std::string text = line;
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
        rules += "<div>" + escapeRml(text) + "</div>";
    }

    setRmlById(doc, "left", left);
    setRmlById(doc, "right", right);
    setRmlById(doc, "item", itemRml);
    setRmlById(doc, "rate", rate);
    setRmlById(doc, "rules", rules);
    setTextById(doc, "ttl", "qualificação de atualização");
    setTextById(doc, "go", "promoção");
    setClassById(doc, "go", "off", item == nullptr);

    // The item is looked up again at each click instead of captured, because the bag can change
    // after the render that drew the buttons.
    cs.starAddAction = [this](const std::string& act, const std::string& id) {
        CharacterState& st = *characterState;
        const json* owned = bagItemByTemplate(kStarEssenceTemplate);
        if (act == "close") {
            if (st.starAddDoc && ui) ui->hideDocument(st.starAddDoc);
            st.starView = 0;
        } else if (act == "sel") {
            st.starAddSel = clampedStarId(id);
            starAddRender();
        } else if (act == "q-inc") {
            if (owned) st.starAddCount = std::min(st.starAddCount + 1, 9999);
            else showToast("Coloque primeiro o creme de estrelas");
            starAddRender();
        } else if (act == "q-dec") {
            if (owned) st.starAddCount = std::max(st.starAddCount - 1, 0);
            starAddRender();
        } else if (act == "buy") {
            marketBuyOpen(4165, "Star Essence", kStarEssenceIcon, 2, 0, 1);
        } else if (act == "go") {
            // The first failed check picks the message. The plus button raises the count just
            // while the item is owned, so the missing-item case here means the item left the bag
            // after the count was chosen.
            if (st.starAddSel <= 0) {
                starAlert("Selecione uma constelação");
            } else if (st.starAddCount <= 0) {
                starAlert("Selecione o número de estrelas para usar");
            } else if (!owned) {
                showToast("Coloque primeiro o creme de estrelas");
            } else {
                const std::int64_t instance = starItemInstance(owned);
                // Copied by value since the confirmation may be answered after the selection or
                // the count has changed.
                const int sel = st.starAddSel, count = st.starAddCount;
                const auto send = [this, sel, count, instance] {
                    // Clears the previous outcome first, so it cannot be mistaken for the answer
                    // to this request.
                    characterState->starAddResult = nullptr;
                    sendRpc("addStarAddition", json::array({nullptr, sel, count, instance}));
                };
                // A constellation with no entry yet gets no bonus from a better qualification, so
                // the player confirms first and send runs as the callback.
                if (starEntry(st.starsData, sel).present) {
                    send();
                } else {
                    starConfirm(
                        "O nível de constelação é 0, para melhorar a qualificação não receberá o bônus de "
                        "propriedade, para determinar as qualificações para melhorá-lo? \n Nota: constelação de "
                        "nível 0 ou mais quando o bônus",
                        send);
                }
            }
        }
    };
    if (ui) {
        ui->showDocument(doc);
        ui->raiseDocument(doc);  // over the character window it opens from
    }
}

}  // namespace qz
