// The washing document of the magic weapon: a header with the item, its
// stars and the tier legend, then either the three attribute rows with the
// cost line and buttons, or the chooser of a ten-fold wash. Every piece is
// placed absolutely in dp and the whole markup is rebuilt per render.
#include "character/CharacterState.h"
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "character/WeaponViews.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "util/Json.h"
#include "game/GameHelpers.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// Indexed by the item's quality, which header() clamps to 0..8. The clamp and the table size have
// to change together.
const char* const kNameColors[9] = {"#f4f4f4", "#3ee05a", "#4aa8ff", "#c66bff", "#ffad3d",
                                    "#ff5a4a", "#ffe063", "#ff7ad9", "#7cf3ff"};
// This table and the next two share one index, the result of lavTier. Index 3, orange, is the one
// that earns a star.
const char* const kTierColors[4] = {"#3ee05a", "#1deefb", "#ff4dff", "#ffad3d"};
const char* const kTierNames[4] = {"Verde", "Ciano", "Rosa", "Laranja"};
const char* const kTierChances[4] = {"33%", "33%", "33%", "1%"};
const char* const kSlotLabels[3] = {"I", "II", "III"};
// Goes at the end of lavText's style, where it overrides the bold weight written before it. The
// leading space separates it from that declaration.
const char* const kNormal = " font-weight:normal;";

// Writes sizes with one decimal, so 9.5f gives "9.5" and 18 gives "18.0".
std::string f1(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string box(float x, float y, float w, float h) { return boxStyleFixed1(x, y, w, h); }

// Reads the number as a double and wraps it in JSON again, so that jsonAsInt does the conversion
// to int, with 0 as its fallback.
int propType(const nlohmann::json& attribute) {
    return jsonAsInt(nlohmann::json(jsonNumberParsed(attribute, "propType", 0.0)), 0);
}

std::string button(const std::string& classes, const std::string& act, const std::string& style,
                   const std::string& text, const std::string& id = {}) {
    // Nothing is escaped here. The callers pass fixed words and numbers; other text would have to
    // be escaped first.
    std::string out = "<button class=\"" + classes + "\" data-act=\"" + act + "\"";
    if (!id.empty()) out += " data-id=\"" + id + "\"";
    return out + " style=\"" + style + "\">" + text + "</button>";
}

// The comparison tag beside a pending attribute.
std::string compareTag(const nlohmann::json& current, const nlohmann::json& fresh, bool changed, bool locked, float y) {
    // Left without values on purpose of the chain below: each branch sets all three, and a new
    // branch has to do the same.
    const char* text;
    const char* fg;
    const char* bg;
    float width = 90.0f;
    // Tested first, so a changed attribute of the top tier gets this tag even when its value is
    // lower or its type differs. The longer text needs the wider box.
    if (changed && lavTier(fresh) == 3) {
        text = "LARANJA +1 ESTRELA", fg = "#1e1406", bg = "#ffad3d", width = 130.0f;
    } else if (changed && propType(fresh) == propType(current)) {
        // Values are compared just within one property type. A gain in either number is enough:
        // going from 50 at tier 1 to 40 at tier 2 reads "MELHOR".
        const double nv = jsonNumberParsed(fresh, "propVal", 0.0), cv = jsonNumberParsed(current, "propVal", 0.0);
        const double nt = jsonNumberParsed(fresh, "tier", 0.0), ct = jsonNumberParsed(current, "tier", 0.0);
        const bool better = nv > cv || nt > ct;
        if (better) text = "MELHOR", fg = "#0e1014", bg = "#3ee05a";
        else text = "PIOR", fg = "#0e1014", bg = "#ff6a5a";
    } else if (changed) {
        // Another property type has no common scale with the old one, so it is called new rather
        // than better or worse.
        text = "NOVO", fg = "#1e1406", bg = "#e6c574";
    } else {
        text = locked ? "TRAVADO" : "IGUAL", fg = "#c6d2dc", bg = "#2a3442";
    }
    return "<div class=\"tag\" style=\"left:334dp; top:" + f1(y + 32.0f) + "dp; width:" + f1(width) + "dp; color:" + fg +
           "; background-color:" + bg + ";\">" + text + "</div>";
}

std::string header(const WeaponState& w) {
    std::string out = "<div class=\"ib\" style=\"" + box(24, 40, 52, 52) + "\"></div>";
    if (!w.mwIcon.empty())
        out += "<img src=\"" + escapeRml(iconPath(w.mwIcon)) + "\" style=\"" + box(26, 42, 48, 48) + "\"/>";
    // Keeps the index inside the nine name colours whatever quality arrives.
    const int quality = std::clamp(w.mwQuality, 0, 8);
    out += lavText(escapeRml(w.mwName.empty() ? "Artefato" : w.mwName), 88, 40, 300, 22, 16, kNameColors[quality],
                   "left", "");
    // Stars come from the attributes the weapon holds at present; a pending result does not count
    // yet. Two orange slots light the first two stars and leave the third dark.
    int orange = 0;
    for (const nlohmann::json& slot : w.mwSlots)
        if (slot.is_object() && lavTier(slot) == 3) ++orange;
    for (int i = 0; i < 3; ++i)
        out += "<img src=\"img/star-" + std::string(i < orange ? "on" : "off") + ".png\" style=\"" +
               box(88.0f + 18.0f * static_cast<float>(i), 64, 17, 17) + "\"/>";
    out += lavText("Cada atributo laranja vale +1 estrela", 146, 64, 240, 18, 10, "#a89c80", "left", kNormal);
    for (int t = 0; t < 4; ++t) {
        // The columns start at 392, 439, 486 and 533. The labels begin 4dp further left and are
        // 50dp wide over a 42dp bar, which gives both the same centre.
        const float x = 392.0f + 47.0f * static_cast<float>(t);
        out += "<div class=\"seg\" style=\"" + box(x, 48, 42, 5) + " background-color:" + kTierColors[t] + ";\"></div>";
        out += lavText(kTierNames[t], x - 4, 56, 50, 14, 9.5f, kTierColors[t], "center", "");
        out += lavText(kTierChances[t], x - 4, 70, 50, 13, 9, "#8f8466", "center", kNormal);
    }
    return out;
}

std::string batchChooser(const WeaponState& w) {
    // Needs mwBatch to be an array; lavMarkup checks that before it calls.
    const std::size_t count = w.mwBatch.size();
    std::string out = lavText("Lavagem em lote: escolha UMA das " + std::to_string(count) + " opções", 24, 100, 552, 18,
                              13, "#ffe08a", "left", "");
    // Ten cards at most are drawn, which is what fits: the fifth row starts at 312 and ends at
    // 354, above the button at 368. The heading still gives the full count.
    for (std::size_t k = 0; k < count && k <= 9; ++k) {
        const nlohmann::json& option = w.mwBatch[k];
        std::string line;
        int orange = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            // A slot without an attribute adds nothing to the card.
            if (!w.mwSlots[i].is_object()) continue;
            // An option names its results "succ0" to "succ2". Where one is missing the current
            // attribute is shown, so the card gives the full set the player would end up with.
            const nlohmann::json& fresh = jsonMember(option, "succ" + std::to_string(i));
            const nlohmann::json& shown = fresh.is_object() ? fresh : w.mwSlots[i];
            // Orange attributes that stay count as well, so the stars describe the weapon after
            // the choice.
            if (lavTier(shown) == 3) ++orange;
            if (!line.empty()) line += "<span style=\"color:#5a5040;\">  ·  </span>";
            line += lavSkillText(shown, 11);
        }
        // Even positions go left and odd ones right, and the integer division gives the row.
        // Position 5 lands in the right column at y = 124 + 47 * 2 = 218.
        const float x = k % 2 == 0 ? 24.0f : 304.0f;
        const float y = 124.0f + 47.0f * static_cast<float>(k / 2);
        std::string title = "Opção " + std::to_string(k + 1);
        if (orange >= 1) title += " <span style=\"color:#ffad3d;\">" + lavStars(orange) + "</span>";
        // The id is the zero-based position in mwBatch, while the title shows it plus one.
        out += "<div class=\"opt\" data-act=\"pick\" data-id=\"" + std::to_string(k) + "\" style=\"" + box(x, y, 272, 42) +
               "\"><div class=\"t\" style=\"" + box(10, 3, 150, 16) +
               " line-height:16dp; font-size:10dp; font-weight:bold; color:#8fd0ff;\">" + title +
               "</div><div class=\"t\" style=\"" + box(10, 20, 252, 18) + " line-height:18dp; font-weight:bold;\">" +
               line + "</div></div>";
    }
    out += button("btn sec", "batch-discard", box(210, 368, 180, 34), "DESCARTAR TODAS");
    return out;
}

std::string slotRow(const WeaponState& w, std::size_t i) {
    // Rows start at 102, 162 and 222 and are 54dp high, so the last ends at 276, above the cost
    // line at 288.
    const float y = 102.0f + 60.0f * static_cast<float>(i);
    const nlohmann::json& current = w.mwSlots[i];
    const bool pending = w.mwPending.is_object();
    const bool holds = current.is_object();
    const bool locked = w.mwLocks[i];
    // Gives the reference below something lasting to bind to when no result is pending. It is
    // null, so the is_object tests treat it as no new attribute.
    static const nlohmann::json none;
    const nlohmann::json& fresh = pending ? jsonMember(w.mwPending, std::to_string(i)) : none;
    // Compares the whole objects, so a difference in tier alone counts as a change. An empty slot
    // never does.
    const bool changed = pending && holds && fresh.is_object() && fresh != current;
    std::string cls = "slotbox";
    // The highlight for a new result takes precedence over the lock's look.
    if (changed) cls += " new";
    else if (holds && locked) cls += " lock";
    std::string out = "<div class=\"" + cls + "\" style=\"" + box(24, y, 552, 54) + "\"></div>";
    out += "<div class=\"roman\" style=\"" + box(36, y + 14, 26, 26) + " line-height:26dp; font-size:11dp;\">" +
           kSlotLabels[i] + "</div>";
    if (holds) {
        out += lavText(lavSkillText(current, 15), 76, y + 7, 230, 22, 15, "#ffffff", "left", "");
        // Ranges are keyed by the property type as text, for example "4" for "Ataque". Without an
        // entry the range line is left out.
        const nlohmann::json& range = jsonMember(w.mwRanges, std::to_string(propType(current)));
        if (range.is_object())
            out += lavText("faixa " + escapeRml(lavValueText(jsonMember(range, "min"))) + "–" +
                               escapeRml(lavValueText(jsonMember(range, "max"))),
                           180, y + 30, 130, 15, 9.5f, "#8f8466", "left", kNormal);
        const int tier = lavTier(current);
        // The bar fills up to the tier, each part in its own colour: tier 2 lights green, cyan and
        // pink and leaves the fourth part dark. Even tier 0 lights one.
        for (int j = 0; j < 4; ++j)
            out += "<div class=\"seg\" style=\"" + box(76.0f + 25.0f * static_cast<float>(j), y + 35, 22, 5) +
                   " background-color:" + (j <= tier ? kTierColors[j] : "#2a2e34") + ";\"></div>";
        // The right half of the row has two uses: the new attribute with its tag while a result
        // waits, otherwise a line telling what the lock does.
        if (pending) {
            out += lavText("»", 304, y + 10, 26, 30, 24, changed ? "#ffe08a" : "#4a4434", "center", "");
            if (fresh.is_object()) {
                out += lavText(lavSkillText(fresh, 15), 334, y + 7, 180, 22, 15, "#ffffff", "left", "");
                out += compareTag(current, fresh, changed, locked, y);
            }
        } else {
            out += lavText(locked ? "Travado: não muda na lavagem" : "Livre: muda na lavagem", 334, y + 18, 180, 18,
                           10.5f, locked ? "#e6c574" : "#8fa3b2", "left", kNormal);
        }
        // While a result waits the button is dimmed and sends "none" instead of "lock", so the
        // locks shown stay those the result was drawn with.
        out += "<button class=\"lockbtn" + std::string(locked ? " on" : "") + "\" data-act=\"" +
               (pending ? "none" : "lock") + "\" data-id=\"" + std::to_string(i) + "\" style=\"" +
               box(522, y + 8, 44, 38) + (pending ? " opacity:0.5;" : "") + "\"><img src=\"img/lav-lock-" +
               (locked ? "on" : "off") + ".png\" style=\"" + box(9, 6, 26, 26) + "\"/></button>";
    } else {
        out += lavText("Espaço vazio", 76, y + 8, 300, 20, 14, "#8f8466", "left", "");
        out += lavText("Ative para ganhar um atributo aleatório", 76, y + 28, 320, 16, 10.5f, "#6f6a5c", "left", kNormal);
        // Carries the slot number, so the handler can tell which empty slot to activate.
        out += button("btn pri act", "activate", box(416, y + 14, 148, 26),
                      "ATIVAR · " + std::to_string(w.mwActivateGold) + " OURO", std::to_string(i));
    }
    return out;
}

}  // namespace

int lavTier(const nlohmann::json& attribute) {
    // The clamp makes the result a valid index for the tier tables: 7 becomes 3 and -1 becomes 0.
    // An attribute without a tier counts as the lowest.
    return std::clamp(jsonAsInt(nlohmann::json(jsonNumberParsed(attribute, "tier", 0.0)), 0), 0, 3);
}

std::string lavAttributeName(const nlohmann::json& attribute) {
    // A type outside this list still gets a row, under the general word "Atributo".
    switch (propType(attribute)) {
        case 1: return "HP";
        case 2: return "MP";
        case 4: return "Ataque";
        case 5: return "Ataque Mágico";
        case 6: return "Defesa";
        case 7: return "Defesa Mágica";
        case 8: return "Acerto";
        case 9: return "Esquiva";
        case 11: return "Velocidade";
        case 13: return "Crítico";
        case 27: return "Resist. Crítico";
        default: return "Atributo";
    }
}

std::string lavValueText(const nlohmann::json& value) {
    // Text is passed on as it came, so callers have to escape the result before it goes into
    // markup.
    if (value.is_string()) return jsonAsString(value);
    if (!value.is_number()) return "0";
    const double v = jsonAsDouble(value, 0.0);
    char buf[64];
    // Whole numbers lose their decimals and others keep one: 12.0 is written "12" and 2.5 is
    // written "2.5".
    if (v != std::trunc(v)) std::snprintf(buf, sizeof buf, "%.1f", v);
    else std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(jsonAsInt64(value, 0)));
    return buf;
}

std::string lavText(const std::string& text, float x, float y, float w, float h, float fontSize,
                    const std::string& color, const std::string& align, const std::string& extraStyle) {
    // The text goes in unescaped because callers pass markup, such as the spans from lavSkillText;
    // plain text from the item has to be escaped first. The line height equals the box height,
    // which centres a single line. extraStyle comes last so that it can override what stands
    // before it.
    return "<div class=\"t\" style=\"" + box(x, y, w, h) + " line-height:" + f1(h) + "dp; font-size:" + f1(fontSize) +
           "dp; color:" + color + "; text-align:" + align + "; font-weight:bold;" + extraStyle + "\">" + text + "</div>";
}

std::string lavSkillText(const nlohmann::json& attribute, float fontSize) {
    // Returns finished markup with name and value already escaped, so it must not be escaped
    // again.
    return "<span style=\"color:" + std::string(kTierColors[lavTier(attribute)]) + "; font-size:" + f1(fontSize) +
           "dp;\">" + escapeRml(lavAttributeName(attribute)) + " +" +
           escapeRml(lavValueText(jsonMember(attribute, "propVal"))) + "</span>";
}

std::string lavStars(int n) {
    std::string out;
    // Zero or a negative count gives an empty string.
    for (int i = 0; i < n; ++i)
        out += "<img src=\"img/star-on.png\" style=\"position:relative; display:inline-block; width:12dp; height:12dp; "
               "vertical-align:middle;\"/>";
    return out;
}

std::string lavMarkup(const Game& game) {
    const WeaponState& w = game.characterState->weapon;
    std::string out = header(w);
    // A batch takes the place of the rows, the cost line and the wash buttons until it is settled,
    // even if a single result is pending too.
    if (w.mwBatch.is_array()) return out + batchChooser(w);
    for (std::size_t i = 0; i < 3; ++i) out += slotRow(w, i);

    const bool pending = w.mwPending.is_object();
    const int n = lavFreeSlots(game);
    const int stones = game.refineStoneCount();
    const int stoneCost = lavStoneCost(game, n);
    const int goldCost = lavGoldCost(game, n);
    std::string cost;
    // Tested before the prices, since with all slots locked there is nothing to wash and no cost
    // to show.
    if (n == 0) {
        cost = "<span style=\"color:#ff9a7a;\">Todos travados: destrave um cadeado para lavar.</span>";
    } else if (w.mwPayGold) {
        // The product is taken as long long: a cost of 300000000 times ten is 3000000000, more
        // than a 32-bit int holds.
        cost = "Livres: " + std::to_string(n) + "  ·  Custo: <span style=\"color:#ffe08a;\">" + std::to_string(goldCost) +
               " Ouro</span> (10x = " + std::to_string(10LL * goldCost) + ")";
    } else {
        // The price turns red when the player holds fewer stones than one wash costs. The two
        // "\xc2\xa0" are non-breaking spaces, which keep the gap from collapsing.
        cost = "Livres: " + std::to_string(n) + "  ·  Custo: <span style=\"color:" +
               (stones < stoneCost ? "#ff8a7a" : "#ffe08a") + ";\">" + std::to_string(stoneCost) +
               " Pedra de refino</span>\xc2\xa0\xc2\xa0<span style=\"color:#8f8466;\">(você tem " + std::to_string(stones) +
               ")</span>";
    }
    out += lavText(cost, 28, 288, 380, 22, 12, "#f4e8c6", "left", "");
    // Switching the payment sends "none" while a result waits, because that wash is already paid.
    out += button(w.mwPayGold ? "tog on" : "tog", pending ? "none" : "gold", box(426, 287, 150, 24),
                  w.mwPayGold ? "Pagando com Ouro" : "Pagar com Ouro");
    out += lavText(pending ? "Gostou? Salve o novo resultado. Se não, mantenha o atual (o custo já foi pago)."
                           : "Trave os atributos bons no cadeado: só os livres são sorteados de novo.",
                   28, 314, 548, 18, 10.5f, "#a89c80", "left", kNormal);
    // A waiting result offers keep or discard in place of the wash buttons, so the player decides
    // before washing again.
    if (pending) {
        out += button("btn pri", "save", box(120, 352, 170, 34), "SALVAR NOVO");
        out += button("btn sec", "discard", box(310, 352, 170, 34), "MANTER ATUAL");
    } else {
        // Stones are compared here, gold is not. With 25 stones and a cost of 3 the single wash is
        // on, while ten washes need 30 and look off.
        const bool one = n >= 1 && (w.mwPayGold || stones >= stoneCost);
        const bool ten = n >= 1 && (w.mwPayGold || stones >= 10LL * stoneCost);
        // The "btn off" class changes the look alone. The action still goes out when stones are
        // short; just the case with no free slot turns it into "none".
        out += button(one ? "btn pri" : "btn off", n == 0 ? "none" : "reroll", box(70, 352, 150, 34), "LAVAR");
        out += button(ten ? "btn sec" : "btn off", n == 0 ? "none" : "batch", box(230, 352, 150, 34), "LAVAR 10x");
        out += button("btn sec", "close", box(390, 352, 140, 34), "FECHAR");
    }
    return out;
}

void Game::lavRender() {
    WeaponState& w = characterState->weapon;
    if (!ui) return;
    // The document is loaded and bound once. Later renders replace the markup inside "dyn" and
    // rely on the handler bound to the document.
    if (!w.lavDoc) {
        w.lavDoc = ui->loadDocument("lavagem.rml");
        if (!w.lavDoc) return;  // the loader logged it; the next render tries again
        bindActions(w.lavDoc, "", [this](const std::string& act, const std::string& id) { lavAction(act, id); });
    }
    // The content is filled in before the document is shown, so an old state does not appear
    // first.
    setRmlById(w.lavDoc, "dyn", lavMarkup(*this));
    ui->showDocument(w.lavDoc);
    ui->raiseDocument(w.lavDoc);  // over the character window it opens from
}

}  // namespace qz
