// The pet equipment tab's body: the operation list, the help box, the page
// of the chosen operation (stars, upgrade, colour, bind, attribute reset,
// enchantment and containment), the hint of what is missing, the operation
// button and the side list of pet equipment and the operation's material.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the pet tab as one markup string at fixed panel coordinates, where append order is paint
// order. petTabView takes the placed item, its rule and the player's money once, then branches on
// side; the star, upgrade, colour and bind pages are written inline, and the other keys go to
// petAttributePage. A page appends its cells and text and may set hint and button, which the
// common tail of petTabView then draws, followed by the side list. Besides markup, drawing has
// side effects: the star steppers' values are clamped in place, and petPickCell registers a drop
// target that Forge::pointer and dropItem later use.
constexpr const char* kPickHint = "Selecione um equipamento de mascote (na bolsa à direita).";

// A caption centred on x. Bold text draws wider than the wrap measures it,
// so the lines are wrapped a fifth short of the box, still centred in it,
// and no word runs into the value beside it; a single word longer than that
// widens the box around the same centre instead of being cut.
std::string heading(float x, float y, float w, const std::string& text) {
    // With w = 100 the text wraps at 80, the measured width that bold drawing is taken to stretch
    // to about 100.
    const std::vector<std::string> lines = Forge::wrapText(text, w * 0.8f, 9.3f);
    float box = w;
    // Dividing by 0.8 undoes the same reduction: with w = 95, a single word measured at 90 needs
    // 112.5, so the box grows to that and starts 56.25 left of x, leaving the centre where it was.
    for (const std::string& l : lines) box = std::max(box, Forge::textWidth(l, 9.3f) / 0.8f);
    return Forge::textLines(x - box / 2, y, box, 10, 15, "#ffe9a6", lines, "center", true, Forge::textShadow(1));
}
// Takes markup, not plain text: callers pass coloured spans and entities such as &gt; through it,
// so a name from item data has to be escaped first, as the upgrade page does with nextName.
std::string row(float x, float y, float w, const std::string& markup, const char* colour, const char* align) {
    return Forge::richText(x, y, w, 9, 12, markup, colour, align, false);
}
std::string span(const std::string& text, const char* colour) { return Forge::colorSpan(text, colour); }
// Draws nothing for zero or a negative count. The box starts at the cell's left edge and is 32
// wide with right alignment, so the digits end 2 short of the right edge of a 34-wide cell.
std::string countBadge(float x, float y, int n) {
    if (n <= 0) return {};
    const std::string shadow = Forge::textShadow(1);
    return textDiv(x, y + 22, 32, 10, 7.44f, "#ffffff", std::to_string(n), "right", true, 1, false, shadow.c_str());
}
std::string noteText(float x, float y, const std::string& text) { return Forge::infoText(x, y, 100, text, "center"); }
std::string moneyLine(float x, float y, float w, const std::string& amount) {
    return row(x, y, w, "você precisa de moedas: " + amount, "#f8edc7", "left");
}
// need is a string so that the colour page can show a dash when there is no amount. shortOf only
// selects the colour of the held figure; the caller decides what counts as short, and the colour
// page includes money in that test.
std::string bagLine(float x, float y, float w, int held, const std::string& need, bool shortOf, const char* align) {
    return row(x, y, w, "Na bolsa: " + span(std::to_string(held), shortOf ? "#ff7a7a" : "#ffe28a") + " / " + need,
                "#f8edc7", align);
}
// The level cost as the money line shows it.
std::string costText(std::int64_t cost, double money) {
    // A cost below 1 is shown as dashes instead of a price. Otherwise having exactly the cost is
    // enough: for a cost of 500, money of 500 gives the gold colour and 499 the red one.
    if (cost < 1) return "--";
    return span(fmtNumber(static_cast<double>(cost)), money >= static_cast<double>(cost) ? "#ffe28a" : "#ff7a7a");
}
std::string chanceSpan(int chance) { return span(std::to_string(chance) + "%", chance < 1 ? "#ffe28a" : "#6df08a"); }

// Tests presence, not value: a key holding 0 still counts. The upgrade page depends on this to
// tell a next template of 0, meaning the last tier, from an item that has no such field.
bool petViewHas(const json& item, const char* key) { return item.is_object() && item.contains(key); }

// Draws a minus and plus pair around a value at a fixed height of 327. atLow and atHigh change
// only the pictures; both hit areas stay active and send -1 or 1 with act, so the range is kept by
// the clamps in petTabView and not here.
std::string petStepper(float x, int value, bool atLow, bool atHigh, const std::string& act) {
    std::string m = "<div class=\"clip\" style=\"" + boxStyle(x, 327, 51.6f, 16.1f, 1) + "\">";
    // Positions inside this box are relative to it, hence 1 and 35.7 without x. The number and the
    // hit areas come after the box is closed, so they have to add x and the absolute height
    // themselves.
    m += Forge::fgImgBox(atLow ? "qty-minus-off" : "qty-minus-on", 1, 1, 14.9f, 26, "");
    m += Forge::fgImgBox(atHigh ? "qty-plus-off" : "qty-plus-on", 35.7f, 1, 14.9f, 26, "");
    m += "</div>";
    const std::string shadow = Forge::textShadow(1);
    m += textDiv(x + 15.8f, 328, 19.8f, 14.1f, 9.3f, "#ffffff", std::to_string(value), "center", true, 1, false,
                 shadow.c_str());
    m += hitButton(x + 1, 327, 14.9f, 16.1f, act, "-1", 1);
    m += hitButton(x + 35.7f, 327, 14.9f, 16.1f, act, "1", 1);
    return m;
}

}  // namespace

// Sizes a glyph by its height and a width-to-height ratio; a name outside the table is drawn
// square. For example, arrow at height 5 becomes 5 * 19 / 12, about 7.9 wide. The colour is put
// into the style as given, so it must be a plain colour value.
std::string Forge::fgGlyphImg(const std::string& name, float x, float y, float h, const std::string& colour) {
    static const std::map<std::string, float> kRatios = {{"arrow", 19.0f / 12.0f}, {"down", 1.1f}, {"warn", 1.3f}};
    const auto it = kRatios.find(name);
    const float ratio = it == kRatios.end() ? 1.0f : it->second;
    return "<img src=\"web/fg-g-" + escRml(name) + ".png\" style=\"" + boxStyle(x, y, h * ratio, h, 1) +
           " image-color:" + colour + ";\"/>";
}

// Joins the entries into one line: A with value 5 and percent set, then B with value 12, reads "A
// +5% · B +12". An empty list, or anything that is not an array, gives "-", so the caller always
// has something to print. Labels are not escaped here.
std::string Forge::petAttrSummary(const json& list) {
    std::string out;
    if (list.is_array())
        for (const json& e : list) {
            if (!out.empty()) out += " · ";
            out += jsonStr(e, "label") + " +" + fmtNumber(jsonNumOr(e, "value", 0)) + (jsonYes(e, "percent") ? "%" : "");
        }
    return out.empty() ? "-" : out;
}

// Puts both attribute lists under one title, one entry per line, with the binding attributes
// directly after the ordinary ones. A list that is not an array adds no lines, so an item without
// reset data still gets a box with its title.
std::string Forge::petResetColumn(float x, const std::string& title, const json& attributes, const json& bindAttributes) {
    std::string text = "<span class=\"in\" style=\"color:#8fc7c3;\">" + escRml(title) + "</span>";
    // Pointers let the loop visit both lists without copying either JSON value.
    for (const json* list : {&attributes, &bindAttributes})
        for (const json& e : jsonArrayOrEmpty(*list))
            text += "<br/>" + escRml(jsonStr(e, "label")) + " " + fmtNumber(jsonNumOr(e, "value", 0)) +
                    (jsonYes(e, "percent") ? "%" : "");
    return "<div class=\"synbox\" style=\"" + boxStyle(x, 205, 109, 107, 1) + "\"></div>" +
           richText(x + 4, 208, 101, 9, 11, text, "#e8fbf8", "left", false);
}

// The first matching stack supplies the picture, while the badge shows the held count rather than
// the need. With need 3 and held 2 the cell is dimmed and the badge says 2. A need of zero or less
// also dims it, because then the rule asks for no material.
std::string Forge::petMaterialCell(int templateId, int need, float x, float y) {
    const json items = bagItemsWithIds({templateId});
    const int held = bagCountOf(templateId);
    const float opacity = need <= 0 || held < need ? 0.6f : 1.0f;
    return slotCell("sk-req-base", items.empty() ? json() : items[0], x, y, opacity, "") + countBadge(x, y, held);
}

// Registers the cell as a drop target whether it is filled or not, so another item can be dropped
// over the current one. The "eq" act makes dropItem accept equipment cells only, and the empty id
// sends the drop on to the dragged cell's own action. The click that clears the cell exists only
// while something is placed.
std::string Forge::petPickCell(const PetPlaced& placed, float x, float y) {
    std::string m = placed.placed ? slotCell("sk-pick-base", placed.entry.item, x, y, 1, "")
                                  : fgImgBox("sk-pick-empty", x, y, 34, 34, "");
    dropTargets.push_back({"eq", "", x, y, 34, 34});
    if (placed.placed) m += hitButton(x, y, 34, 34, "petclear", "", 1);
    return m;
}

std::string Forge::petTabView() {
    const std::vector<EquipEntry> list = petEquipList();
    const PetPlaced placed = petPlaced(list);
    // Refers into placed, which must stay alive and unchanged while the page is being built.
    const json& item = placed.entry.item;
    const PetRule rule = petRule(side, placed);
    const double money = playerMoney();
    std::string m;
    float y = 68;
    for (const Operation& op : operationsOf(5)) {
        // Rows differ in height, so y accumulates instead of being computed from an index: after a
        // short first row the next one starts at 68 + 20.5 + 1.87 = 90.37.
        const float h = isTallTitle(op.title) ? 28.4f : 20.5f;
        const bool chosen = op.key == side;
        m += "<div class=\"qb\" style=\"" + boxStyle(15, y, 94, h, 1) +
             (chosen ? " border-color:#ffe28a; background-color:#2a2440;" : " border-color:#3b3a52; background-color:#161a2c;") +
             "\"></div>";
        m += operationLabel(kOpLabelX, y, kOpLabelW, h, op.title, chosen);
        y += h + 1.87f;
    }
    m += helpBox("skdb-open", side, 126, 66.3f, 350.7f, 83.7f);

    // An empty hint draws no line. The button text below is a default that the upgrade and
    // enchantment pages replace; colour, bind, reset and containment keep it.
    std::string hint;
    std::string button = "Modificar";
    const std::string need = std::to_string(rule.need);
    const bool shortOf = rule.held < rule.need;
    if (side == "pet-star") {
        // The clamped values are written back to the members, so a step past either end is undone
        // when the page is drawn. This has to precede the chance lookup and the steppers, which
        // read them.
        petStarQty = std::clamp(petStarQty, 2, 5);
        petStarTarget = std::clamp(petStarTarget, 1, 10);
        int star = 0;
        const bool hasStar = petStarValue(item, star);
        const bool atMax = hasStar && star >= 10;
        // Without a pet item, or at 10 stars, the chance is forced to 0 and the lookup is skipped,
        // so the page shows 0% in gold.
        const int chance = placed.isPet && !atMax ? petStarChance(star, petStarQty) : 0;
        m += heading(213, 204, 95, "Equipamentos") + heading(388, 204, 130, "Gema da Ascensão Estelar");
        m += petPickCell(placed, 191, 234) + petMaterialCell(5, 1, 369, 234);
        m += heading(208, 270, 80, "Valor de estrelas atual:");
        m += row(248, 273, 50, span((hasStar ? std::to_string(star) : "-") + "/10", "#ffe28a"), "#f8edc7", "left");
        m += heading(381, 270, 70, "Chance de sucesso");
        m += row(420, 273, 50, chanceSpan(chance), "#f8edc7", "left");
        m += heading(208, 306, 95, "Materiais base") + heading(410, 300, 110, "Aprimorar ao máximo de estrelas");
        m += petStepper(191, petStarQty, petStarQty <= 2, petStarQty >= 5, "pstarqty");
        m += petStepper(364, petStarTarget, petStarTarget <= 1, petStarTarget >= 10, "pstartarget");
        m += actionButton(252, 295, 100, "Aprimoramento Automático", rule.enabled, "pstarall");
        m += actionButton(240, 354, 120, "Aprimorar o Valor de estrelas", rule.enabled, "pstarone");
    } else if (side == "pet-equip") {
        const bool next = petViewHas(item, "nextEquTid") || petViewHas(item, "nextEquTemplateId");
        // The last tier is recognised by a next-template field that is present but not positive.
        // If both spellings of the field are absent, the item is not treated as finished: there is
        // neither a maximum label nor a maximum hint.
        const bool lastTier = placed.isPet && next && readNum(item, {"nextEquTid", "nextEquTemplateId"}, 0) <= 0;
        const std::string nextName = jsonStr(item, "nextEquName");
        const std::string nextIcon = jsonStr(item, "nextEquIconCode");
        const bool hasNext = placed.isPet && (!nextIcon.empty() || !nextName.empty());
        m += noteText(145, 179, "(Deve ser vinculado)");
        m += heading(196, 194, 110, "Equipamento para ser aprimorado") + heading(196, 261, 110, "Aprimorar equipamento");
        m += heading(294, 228, 70, "Itens Requeridos") + heading(393, 220, 100, "Coloque todos os itens requeridos");
        m += petPickCell(placed, 179, 217);
        json preview;
        // Either a name or an icon is enough for a preview. With only a name the current item's
        // icon is used, and the colour falls back from the next tier's to the item's own, then to
        // 0. Otherwise preview stays null and the slot is drawn without an item.
        if (placed.isPet && !lastTier && hasNext)
            preview = {{"iconCode", nextIcon.empty() ? jsonStr(item, "iconCode") : nextIcon},
                       {"color", readNum(item, {"nextEquColor", "color", "colour"}, 0)},
                       {"name", nextName}};
        m += slotCell("sk-slot", preview, 179, 284, 1, "");
        if (lastTier)
            m += row(160, 322, 72, span("MÁX", "#ff6a00"), "#ff6a00", "center");
        else if (hasNext && !nextName.empty())
            m += row(140, 320, 112, escRml(nextName), "#e6fffb", "center");
        m += petMaterialCell(2333, rule.need, 277, 252) + petMaterialCell(2333, rule.need, 376, 251);
        m += row(260, 288, 90, "Item base: " + span(need, "#ffe28a"), "#f8edc7", "left");
        m += moneyLine(139, 338, 220, costText(rule.silver, money));
        m += bagLine(360, 338, 110, rule.held, need, shortOf, "left");
        // The first unmet condition wins, so each hint assumes the earlier ones hold. At the last
        // tier an unbound item is still told to be bound first. With need 5 and held 2 the
        // shortage message reports 3.
        if (!placed.isPet)
            hint = kPickHint;
        else if (lastTier)
            hint = placed.bound ? "Este equipamento já está no nível máximo de aprimoramento."
                                : "O equipamento precisa estar VINCULADO (binding) para ser aprimorado.";
        else if (!placed.bound)
            hint = "O equipamento precisa estar VINCULADO (binding) para ser aprimorado.";
        else if (shortOf)
            hint = "Você precisa de mais Espírito de peças (" + std::to_string(rule.need - rule.held) + " faltando).";
        else if (money < static_cast<double>(rule.silver))
            hint = "Fundos insuficientes!";
        button = "Aprimorar";
    } else if (side == "pet-color") {
        const PetColorNeed colourNeed = petColorNeed(item);
        const bool hasColour = placed.placed && (petViewHas(item, "color") || petViewHas(item, "colour"));
        const bool atMax = hasColour && placed.colour > 3;
        // The floor of 1 matters when the rule gives a need of 0: without it, holding nothing
        // would count as covered.
        const bool covered = rule.held >= std::max(rule.need, 1);
        const bool enough = covered && money >= static_cast<double>(rule.silver);
        const std::string needText = rule.need < 1 ? "—" : need;
        json material;
        // The template ids are tried in order and the first one found in the bag supplies the
        // picture for both cells; if none is held, material stays null.
        for (int t : colourNeed.templateIds) {
            const json found = bagItemsWithIds({t});
            if (!found.empty()) {
                material = found[0];
                break;
            }
        }
        m += noteText(146, 283, "(Deve ser vinculado)");
        m += heading(201, 206, 100, "Equipamento para ser aprimorado") + heading(298, 213, 75, "Itens Requeridos") +
             heading(400, 213, 100, "Colocar itens requeridos");
        m += petPickCell(placed, 183, 243);
        // The two cells share a picture but not a badge: this one shows the required amount, the
        // next one the held amount. Both dim when either material or money is lacking.
        m += slotCell("sk-req-base", material, 281, 243, enough ? 1.0f : 0.6f, "") + countBadge(281, 243, rule.need);
        m += slotCell("sk-req-base", material, 378, 243, enough ? 1.0f : 0.6f, "") + countBadge(378, 243, rule.held);
        m += bagLine(337, 283, 135, rule.held, needText, !enough, "center");
        m += row(335, 309, 140, "Chance de sucesso: " + chanceSpan(petColorChance(placed)), "#f8edc7", "left");
        m += moneyLine(150, 314, 170, costText(rule.silver, money));
        m += row(120, 330, 200, "Cor atual: " + span(hasColour ? std::to_string(placed.colour) : "-", "#ffe28a") + "/4",
                  "#f8edc7", "left");
        // covered && !enough can only mean that money is missing, so that case must come before
        // the plain !enough, which then reports the material.
        if (!placed.isPet)
            hint = kPickHint;
        else if (!placed.bound)
            hint = "O equipamento precisa estar VINCULADO para mudar a cor.";
        else if (atMax)
            hint = "A cor já está no máximo (laranja).";
        else if (covered && !enough)
            hint = "Fundos insuficientes!";
        else if (!enough)
            hint = "Você precisa de " + needText + "x " + colourNeed.name + " (você tem " + std::to_string(rule.held) + ").";
    } else if (side == "pet-bind") {
        // The clamp comes before the rounding because lround has no defined result for a value
        // outside long, which is 32 bits wide on some platforms.
        const long n1 = std::lround(std::clamp(jsonNumOr(item, "bindMainPropNum1", 0), -1e9, 1e9));
        const long n2 = std::lround(std::clamp(jsonNumOr(item, "bindMainPropNum2", 0), -1e9, 1e9));
        // One positive figure is enough to show both: 12 and 0 read "+12% / +0%". If neither is
        // positive a dash is shown.
        const std::string bind = placed.isPet && (n1 > 0 || n2 > 0)
                                     ? "+" + std::to_string(n1) + "% / +" + std::to_string(n2) + "%"
                                     : std::string("-");
        m += noteText(146, 283, "(Deve ser vinculado)");
        m += heading(201, 206, 100, "Equipamento para ser aprimorado") + heading(298, 213, 75, "Itens Requeridos") +
             heading(400, 213, 100, "Colocar itens requeridos");
        m += petPickCell(placed, 183, 243);
        m += petMaterialCell(2809, rule.need, 281, 243) + petMaterialCell(2809, rule.need, 378, 243);
        m += bagLine(337, 283, 135, rule.held, need, shortOf, "center");
        m += moneyLine(146, 305, 200, span("30000", "#ffe28a"));
        m += row(155, 323, 300, "Vínculo: " + span(bind, "#ffe28a"), "#f8edc7", "left");
        if (!placed.isPet)
            hint = kPickHint;
        else if (!placed.bound)
            hint = "O equipamento precisa estar VINCULADO para modificar o vínculo.";
        else if (shortOf)
            hint = "Você precisa de Esparramado aromático (material de vínculo).";
    } else {
        // Catches every side not handled above, passing hint and button by reference so that the
        // common tail below can draw them.
        m += petAttributePage(placed, rule, hint, button);
    }

    if (!hint.empty()) {
        const std::string shadow = textShadow(1);
        m += textDiv(110, 379, 375, 9, 6.82f, "#ff9a7a", hint, "center", true, 1, false, shadow.c_str());
    }
    // The star page has already drawn its own two buttons. Here the button follows rule.enabled
    // alone, while the hints come from separate conditions, so a changed requirement has to be
    // updated in both places.
    if (side != "pet-star") m += actionButton(263, 350, 70, button, rule.enabled, "petgo");

    json materials = json::array();
    if (side == "pet-color") {
        const json bag = bagItems();
        // Colour change may accept several templates. Looping over them on the outside orders the
        // side list by template first and by bag order within each.
        for (int t : petColorNeed(item).templateIds)
            for (const json& it : bag)
                if (itemTemplateId(it) == t) materials.push_back(it);
    } else {
        // These ids repeat the ones given to the material cells and must match them, or the list
        // would offer a different item from the one the page shows. The final 4842 belongs to
        // containment, the same fallback petAttributePage uses.
        const int t = side == "pet-star" ? 5 : side == "pet-equip" ? 2333 : side == "pet-bind" ? 2809
                      : side == "pet-reset" ? 3491 : side == "pet-sublime" ? 4841 : 4842;
        materials = bagItemsWithIds({t});
    }
    m += auxListView(list, materials, {});
    return m;
}

// Returns the page's markup and writes hint only when a condition fails, and button only for
// enchantment; otherwise the caller's values stand. Reset and enchantment return early, so the
// code after them serves containment.
std::string Forge::petAttributePage(const PetPlaced& placed, const PetRule& rule, std::string& hint, std::string& button) {
    const json& item = placed.entry.item;
    const double money = playerMoney();
    const std::string need = std::to_string(rule.need);
    const bool shortOf = rule.held < rule.need;
    std::string m;
    if (side == "pet-reset") {
        m += heading(294, 176, 100, "Equipamento para ser aprimorado") + noteText(342, 179, "(Deve ser vinculado)");
        m += heading(254, 244, 55, "Itens Requeridos") + heading(332, 244, 90, "Colocar itens requeridos");
        m += petPickCell(placed, 271, 205);
        m += petMaterialCell(3491, rule.need, 237, 268) + petMaterialCell(3491, rule.need, 306, 268);
        m += bagLine(240, 304, 120, rule.held, need, shortOf, "center");
        // The 30000 appears in the text, the colour test and the hint of this branch; change them
        // together.
        m += moneyLine(146, 325, 220, span("30000", money >= 30000 ? "#ffe28a" : "#ff7a7a"));
        if (placed.isPet) {
            // Forcing an object here lets the member lookups below run even when the item carries
            // no reset view.
            const json v = jsonAsObject(item.is_object() ? jsonMember(item, "petResetView") : json());
            m += petResetColumn(120, "Atual", jsonMember(v, "atributosCur"), jsonMember(v, "ligacaoCur"));
            m += petResetColumn(368, "Máximo", jsonMember(v, "atributosMax"), jsonMember(v, "ligacaoMax"));
        }
        if (!placed.isPet)
            hint = kPickHint;
        else if (!placed.bound)
            hint = "O equipamento precisa estar VINCULADO.";
        else if (placed.colour <= 2)
            hint = "A cor do equipamento precisa ser 3 (roxo) ou superior.";
        else if (shortOf)
            hint = "Você precisa de mais cristais (item 3491).";
        else if (money < 30000)
            hint = "Prata insuficiente: o reset custa 30000 de moeda de prata (você tem " + fmtNumber(money) + ").";
        return m;
    }
    if (side == "pet-sublime") {
        const json v = item.is_object() ? jsonAsObject(jsonMember(item, "sublimeView")) : json::object();
        const int level = wholeInt(readNum(item, {"sublimeId", "sublime"}, 0));
        const bool below = level < 50;
        m += heading(247, 175, 95, "Ser encantado") + heading(340, 175, 80, "Poeira infinita");
        m += petPickCell(placed, 230, 197) + petMaterialCell(4841, rule.need, 323, 197);
        // Level 49 shows 50 as its next step; from 50 on, the maximum label replaces it. The sign
        // is written as an entity because the string is inserted as markup.
        const std::string to = below ? " &gt; " + span(std::to_string(std::min(level + 1, 50)), "#ffe28a") : " (máx)";
        m += row(120, 237, 355, "Encantamento: " + span(std::to_string(level), "#ffe28a") + to, "#f8edc7", "center");
        m += textLines(170, 255, 250, 10, 13, "#ffff00",
                       {"Condições de encantamento:", "1.Mascote Fixado", "2.Mascote de qualidade roxa ou superior."},
                       "center", true, textShadow(1));
        m += bagLine(120, 305, 355, rule.held, need, shortOf, "center");
        if (placed.isPet) {
            const int rate = wholeInt(jsonNumOr(v, "rate", 0));
            // A missing base rate falls back to the actual rate. The base is shown only after at
            // least one failure and below the maximum: rate 35, base 20 and a streak of 2 read
            // "35% (base 20%)".
            const int base = wholeInt(jsonNumOr(v, "baseRate", rate));
            const int streak = wholeInt(jsonNumOr(v, "failStreak", 0));
            m += row(120, 318, 355, "Atual: " + escRml(petAttrSummary(jsonMember(v, "curAttrs"))), "#cfe6ee", "center");
            const std::string next = below ? petAttrSummary(jsonMember(v, "nextAttrs")) : "- (máximo)";
            const std::string chance = below ? std::to_string(rate) + "%" : "-";
            const std::string baseText = streak >= 1 && below ? " (base " + std::to_string(base) + "%)" : "";
            m += row(120, 329, 355,
                      "Próximo: " + span(next, "#8ff0a4") + " · Chance: " + span(chance, "#ffcf5a") + escRml(baseText),
                      "#cfe6ee", "center");
        }
        if (!placed.isPet)
            hint = kPickHint;
        else if (!placed.bound)
            hint = "O equipamento precisa estar FIXADO (vinculado).";
        else if (placed.colour <= 2)
            hint = "O equipamento precisa ser de qualidade ROXA (cor 3) ou superior.";
        else if (!below)
            hint = "Encantamento já no máximo (50).";
        else if (shortOf)
            hint = "Você precisa de Poeira infinita (item 4841).";
        button = "Encantamento";
        return m;
    }
    // pet-contain
    const bool subKey = placed.placed && (petViewHas(item, "sublimeId") || petViewHas(item, "sublime"));
    const int level = wholeInt(readNum(item, {"sublimeId", "sublime"}, 0));
    const int current = wholeInt(readNum(item, {"sublimeElement", "element"}, 0));
    // Needs the level field to be present and below 1. An item without the field is not reported
    // as unenchanted, and its current element is shown as a dash.
    const bool notSublimated = subKey && level < 1;
    // The choice must lie in 1 to 6 and differ from the element already set: with current 3,
    // choosing 3 is invalid and choosing 4 is valid. A current value of 0 rules nothing out.
    const bool valid = petElement >= 1 && petElement <= 6 && !(subKey && current > 0 && current == petElement);
    m += heading(247, 175, 95, "para ser modificado") + heading(340, 175, 80, "Poeira mágica");
    m += petPickCell(placed, 230, 197) + petMaterialCell(4842, 1, 323, 197);
    m += row(120, 305, 355,
              "Poeira mágica necessária: 1 · na bolsa " + span(std::to_string(rule.held), rule.held < 1 ? "#ff7a7a" : "#ffe28a") +
                  " · prata 5",
              "#f8edc7", "center");
    // The clamp keeps an out-of-range stored element within 0 to 6 before its name is looked up.
    const std::string currentName = subKey ? petElementName(std::clamp(current, 0, 6)) : "-";
    const std::string to = valid ? " &gt; " + span(petElementName(petElement), "#ffe28a") : std::string();
    m += row(120, 319, 355, "Elemento: " + span(currentName, "#ffe28a") + to, "#f8edc7", "center");
    m += "<div class=\"synbox\" style=\"" + boxStyle(229, 240, 130, 22, 1) + "\"></div>";
    m += textDiv(235, 240, 106, 25, 8.06f, "#ffffff", valid ? petElementName(petElement) : "Seleção de Elemento", "left",
                 true, 1, false, "");
    m += fgGlyphImg("arrow", 345, 250, 5, "#cfe6ee");
    m += hitButton(229, 240, 130, 25, "petcombo", "", 1);
    if (placed.isPet && !notSublimated) {
        std::string preview;
        // Checks the range only, not valid, so choosing the item's present element still shows its
        // effect although the box above goes back to its prompt.
        if (petElement < 1 || petElement > 6) {
            preview = "<span class=\"in\" style=\"color:#ffffff;\">Visualização do efeitto: </span>"
                      "<span class=\"in\" style=\"color:#ffff00;\">Selecione os elementos </span>";
        } else {
            const int pos = placed.position;
            // These four positions show the figure with a plus; every other position shows a
            // minus.
            const bool plus = pos == 50 || pos == 51 || pos == 52 || pos == 56;
            char figure[64];
            // The stored number is a fraction, so 0.125 prints as 12.50. snprintf cuts an
            // oversized number to fit the buffer and still terminates it.
            std::snprintf(figure, sizeof figure, "%.2f", jsonNumOr(item, "sublimeElementNum", 0) * 100.0);
            preview = std::string("Visualização do Efeito<br/>Dano ao elemento <span class=\"in\" style=\"color:") +
                      petElementColour(petElement) + ";\">" + petElementName(petElement) + "</span>" +
                      (plus ? "+" : "-") + figure + "%";
        }
        m += "<div class=\"benbox\" style=\"" + boxStyle(140, 265, 310, 34, 1) + "\"></div>";
        m += richText(140, 270.3f, 310, 10, 12.5f, preview, "#ffffff", "center", false);
    }
    // The limits of 1 dust and 5 silver repeat the amounts written in the requirement line above
    // and have to change with it.
    if (!placed.isPet)
        hint = "Coloque um pet encantado";
    else if (notSublimated)
        hint = "Por favor coloque o equipamento encantado";
    else if (!valid)
        hint = "Selecione o elemento a ser encantado";
    else if (rule.held < 1)
        hint = "A poeira mágica não é suficiente para modificar.";
    else if (money < 5)
        hint = "Prata insuficiente.";
    return m;
}

}  // namespace qz
