// The celestial weapon tab's body: the operation's help box, its page (the
// growth upgrade, the stage advance, the dismantling and the repair) and the
// side list of the player's weapons and the operation's material. Every
// element stands at its own place in the panel; the pages' buttons are
// enabled only when the service would accept the request.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

using json = nlohmann::json;

constexpr const char* kNoWeapon = "(Arma Celestial deve ser vinculada)";
// A fixed item for drawing the sapphire cell whether or not the bag holds one. It has no template
// id, so the count owned is looked up separately.
const json kSapphire = {{"name", "Estrela de Safira"}, {"iconCode", "4030200180049"}, {"color", 2}};

std::string celestialGold(const std::string& t) { return Forge::colorSpan(t, "#ffe28a"); }
std::string green(const std::string& t) { return Forge::colorSpan(t, "#8ff0a4"); }
std::string red(const std::string& t) { return Forge::colorSpan(t, "#ff7a7a"); }

// A caption over its cell: a caption of two lines rises by one, so that
// its last line stands where a one-line caption does, clear of the cell.
std::string caption(float a, float b, const std::string& text) {
    // With b at 147 a one-line caption starts at 212 and a two-line one at 202. The wrapping width
    // here has to agree with the 90 given to centerLabel, or the line count would not match what
    // is drawn.
    const std::size_t lines = Forge::wrapText(text, 90 / Forge::kBoldWidth, 9.3f).size();
    return Forge::centerLabel(a + 148, b + 65 - 10 * static_cast<float>(lines - 1), 90, text, "#ffe9a6");
}
std::string celestialLine(float y, const std::string& text, const char* colour) {
    return Forge::richText(115, y + 65, 360, 9, 12, text, colour, "center", false);
}
std::string statusLine(float y, const char* colour, const std::string& text) {
    return textDiv(110, y, 370, 9, 7.44f, colour, text, "center", false, 1, false, "");
}

// The box starts at 66.3, so it ends at 134.5 on these two pages and at 150 on the others.
float helpHeight(const std::string& key) { return key == "dismantle" || key == "advanced" ? 68.2f : 83.7f; }

// The material template the operation consumes from the bag; 0 for none.
int materialTemplate(const std::string& side) {
    // These ids are the ones the pages count with bagCountOf, so the side list and the page have
    // to be changed together. Growth, stage advance and dismantling get 0 and show an empty
    // material block.
    if (side == "repair") return 2330;
    if (side == "attribute") return 3228;
    if (side == "transfer") return 2356;
    if (side == "reset") return 2331;
    if (side == "practice") return 3740;
    return 0;
}

// Takes a null item so that the pages can work out their numbers before a weapon is picked.
double celestialNum(const json* item, const char* key, double fallback) { return item ? jsonNumOr(*item, key, fallback) : fallback; }

}  // namespace

// Draws a slot from page coordinates, shifted by 110 and 65 into the panel. It also registers a
// drop area as a side effect, so it has to be called once for each visible slot.
std::string Forge::celPickSlot(const json* item, float a, float b, const std::string& act, const std::string& id) {
    const float x = a + 110, y = b + 65;
    std::string m = item ? slotCell("sk-pick-base", *item, x, y, 1, "") : fgImgBox("sk-pick-empty", x, y, 34, 34, "");
    // An empty act leaves the slot without a click area; the pages pass one when there is nothing
    // to choose from.
    if (!act.empty()) m += hitButton(x, y, 34, 34, act, id, 1);
    // On the transfer page a drop has to say which of the two slots it fills, so that page
    // registers its own named areas.
    if (side != "transfer") dropTargets.push_back({"eq", "", x, y, 34, 34});
    return m;
}

// A count of 0 or less fades the cell to half and leaves out the number in its lower corner.
std::string Forge::celReqCell(const json& item, float a, float b, int count) {
    const float x = a + 110, y = b + 65;
    std::string m = slotCell("sk-req-base", item, x, y, count <= 0 ? 0.5f : 1.0f, "");
    if (count > 0) {
        const std::string shadow = textShadow(1);
        m += textDiv(x, y + 22, 32, 10, 7.44f, "#ffffff", std::to_string(count), "right", true, 1, false, shadow.c_str());
    }
    return m;
}

// Prepares what the pages share, draws the page for the current side and appends the item list.
// The list is filtered first, then the pick is looked up, then the page is filled, because pick
// and the next id both depend on the filtered list.
std::string Forge::celTabView() {
    std::vector<json> list = celWeaponList();
    if (side == "dismantle" || side == "transfer")
        list.erase(std::remove_if(list.begin(), list.end(), [](const json& e) { return jsonYes(e, "equipped"); }),
                   list.end());
    if (side == "transfer")
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const json& e) {
                                      // Keeps main weapons: position 15 under either key, or no
                                      // position at all, as an unworn weapon may have. Position 17
                                      // is dropped, and so is an entry marked mwSub "1" whatever
                                      // its position.
                                      const double pos = jsonNumOr(e, "position", 0), p2 = jsonNumOr(e, "pos", 0);
                                      const bool main = pos == 15 || p2 == 15 || (pos == 0 && p2 == 0);
                                      return !(main && jsonText(e, "mwSub") != "1");
                                  }),
                   list.end());
    const json* pick = nullptr;
    // A pick the filters removed is not found, so the page acts as if nothing were chosen although
    // celPick keeps its value. The pointer goes into list, which must not change from here on.
    if (celPick > 0)
        for (const json& e : list)
            if (itemInstanceId(e) == celPick) {
                pick = &e;
                break;
            }
    CelPage page;
    page.pick = pick;
    page.name = pick ? jsonText(*pick, "name") : std::string();
    if (pick && page.name.empty()) page.name = jsonText(*pick, "itemName");
    // Each click on the slot sends this id as the new pick, so repeated clicks walk through the
    // weapons and start over after the last.
    page.next = std::to_string(nextCelId(list, pick));
    page.pickAct = list.empty() ? "" : "celpick";
    page.sp = spirituality();
    page.upg = pick ? wholeInt(jsonNumOr(*pick, "upgradeNum", 0)) : 0;
    page.empty = list.empty();

    std::string m = helpBox("cldb-" + side, side, 126, 66.3f, 350.7f, helpHeight(side));
    if (side == "weapon")
        m += celWeaponPage(page);
    else if (side == "advanced")
        m += celAdvancePage(page);
    else if (side == "dismantle")
        m += celDismantlePage(page);
    else if (side == "repair")
        m += celRepairPage(page);
    else if (side == "practice")
        m += celPracticePage(page);
    else if (side == "reset")
        m += celResetPage(page);
    else if (side == "attribute")
        m += celAttributePage(page);
    else if (side == "transfer")
        m += celTransferView(page.sp);

    const int tid = materialTemplate(side);
    const json mats = tid ? bagItemsWithIds({tid}) : json::array();
    // The size is limited before the cast so that it fits an int.
    const int count = static_cast<int>(std::min<std::size_t>(list.size(), 2147483647));
    const int start = pageStart("Artefato", count);
    std::string cells;
    for (int i = start; i < count && i - start < kPageCells; ++i) {
        // i counts through the whole list and k within the page, six cells to a row. Cell 7 is in
        // column 1 of row 1, at 41.5 across and 38 down.
        const int k = i - start;
        const json& e = list[static_cast<std::size_t>(i)];
        cells += bagCell(e, static_cast<float>(k % 6) * 37 + 4.5f, static_cast<float>(k / 6) * 38, false, "auxcel",
                         std::to_string(itemInstanceId(e)), "");
    }
    std::vector<ItemBlock> blocks;
    blocks.push_back(makeItemBlock("Artefato|" + std::to_string(count), cells, count));
    const int matCount = tid ? static_cast<int>(mats.size()) : 0;
    const std::string matCells = auxMaterialCells(mats, "Material");
    blocks.push_back(makeItemBlock("Material|" + std::to_string(matCount), matCells, matCount));
    return m + itemBlocksView(blocks);
}

// Draws the growth page. The cap, the next level's cost and the Santidade owned decide both the
// text at the right and the button, so the two have to stay in step.
std::string Forge::celWeaponPage(const CelPage& p) {
    const int cap = celGrowCap(), lvl = charLevel(), upg = p.upg;
    // The price is that of the level being reached: at growth 4 it is the entry for level 5,
    // 4032000. At 20 there is no next level and the cost is 0.
    const double cost = upg >= 20 ? 0 : celGrowthCost(std::min(upg + 1, 20));
    // Growth 20 is excluded so that a finished weapon shows the maximum message and not the level
    // limit.
    const bool atCap = upg < 20 && upg >= cap;
    std::string m = caption(150, 147, "Arma Celestial");
    m += celPickSlot(p.pick, 167, 173, p.pickAct, p.next);
    std::string text;
    if (p.pick) {
        text = escRml(p.name.empty() ? "Arma Celestial" : p.name) + " — Crescimento " + std::to_string(upg) + "/20";
        if (cap < 20) text += " · limite " + std::to_string(cap) + " no nível " + std::to_string(lvl);
    } else {
        text = p.empty ? kNoWeapon : "Clique no slot para escolher a Arma Celestial vinculada.";
    }
    m += celestialLine(213, text, "#f8edc7");
    m += richText(130, 318, 160, 9, 12, "Reparo de Deus: " + celestialGold(roundedNumberText(p.sp)), "#f8edc7f2", "center", false);
    std::string right;
    if (upg >= 20) {
        right = green("aprimorado para o nível máximo!");
    } else if (atCap) {
        std::string limit = cap < 1 ? "Requer nível 30" : "Limite do nível: " + std::to_string(cap);
        if (cap >= 1) {
            // Finds the character level that raises the cap next, starting from the cap and not
            // from the level, as the cap may come from the server. Cap 10 names level 50, which
            // releases 16; cap 16 names level 100, which releases 20.
            const int t = cap < 10 ? 30 : cap < 16 ? 50 : 100;
            limit += " (nível " + std::to_string(t) + " libera " + std::to_string(growCapForLevel(t)) + ")";
        }
        right = red(limit);
    } else {
        right = "Valor de Santidade requerido: " + warnSpan(roundedNumberText(cost), p.sp < cost);
    }
    m += richText(300, 318, 175, 9, 12, right, "#f8edc7f2", "center", false);
    m += actionButton(259, 351, 70, "Aprimorar", p.pick && upg < 20 && upg < cap && p.sp >= cost, "celgo");
    return m;
}

// Draws the stage page from the weapon's mwStage fields. Growth, maximum stage and Santidade
// control the button; the crystal count and the rate are just displayed.
std::string Forge::celAdvancePage(const CelPage& p) {
    const json* w = p.pick;
    // NAN marks a missing field, because 0 is a valid stage and must not send the lookup on to
    // artifactStage.
    double stage = celestialNum(w, "mwStage", NAN);
    if (std::isnan(stage)) stage = celestialNum(w, "artifactStage", 0);
    const double max = celestialNum(w, "mwStageMax", 0);
    // A maximum below 1 means it is unknown: the stage then does not count as finished and the
    // text shows "?" in its place.
    const bool atMax = max >= 1 && stage >= max;
    const double need = celestialNum(w, "mwStageNeedGrow", 20);
    const bool grown = w && p.upg >= need;
    // At the last stage there is nothing to pay, so the cost is 0 and the line shows the maximum
    // message instead.
    const double spCost = atMax ? 0 : celestialNum(w, "mwStageSpirit", 0);
    const double crystals = celestialNum(w, "mwStageItemNum", 0), rate = celestialNum(w, "mwStageRate", 0);
    std::string m = caption(95, 115, "Artefato Pendente");
    m += celPickSlot(w, 116, 133, p.pickAct, p.next);
    m += caption(200, 115, "Cristal dos Deuses");
    m += slotCell("sk-req-base", json(), 331, 198, 0.6f, "");
    m += textLines(205, 241, 180, 10, 13, "#ffff00", {"Condições:", "1.Ordem 7", "2.Nível 20", "3.Atributo Máximo"},
                   "center", true, textShadow(1));
    std::string text;
    if (w) {
        text = escRml(p.name.empty() ? "Arma Celestial" : p.name) + " — Estagio " + fmtNumber(stage) + "/" +
               (max < 1 ? std::string("?") : fmtNumber(max));
        if (!grown) text += " · exige crescimento " + fmtNumber(need);
    } else {
        text = p.empty ? kNoWeapon : "Clique no slot para escolher a Arma Celestial vinculada.";
    }
    m += celestialLine(226, text, "#f8edc7");
    m += celestialLine(240,
              atMax ? green("Estagio maximo (" + fmtNumber(max) + ")")
                    : "Santidade: " + warnSpan(roundedNumberText(spCost), p.sp < spCost) +
                          " · Cristal: " + celestialGold(fmtNumber(crystals)) + " · " + celestialGold(fmtNumber(rate) + "%"),
              "#f8edc7");
    m += celestialLine(254, "Reparo de Deus: " + celestialGold(roundedNumberText(p.sp)), "#f8edc7");
    m += actionButton(254, 350, 80, "Carregando", w && grown && !atMax && p.sp >= spCost, "celgo");
    return m;
}

// Two separate operations share this page: the upper slot and button dismantle the picked weapon,
// the lower pair a package or spirit stone held in celPkg.
std::string Forge::celDismantlePage(const CelPage& p) {
    std::vector<json> packages;
    for (const json& item : bagItems()) {
        if (!item.is_object()) continue;
        const std::int64_t t = itemTemplateId(item);
        // The template is clamped before it is narrowed to int. Without that, 4294971145 would
        // become 3849 on the cast and pass as a package.
        if (!celPackageTemplates().count(static_cast<int>(std::clamp<std::int64_t>(t, -1, 2147483647))) &&
            !isSpiritStone(item))
            continue;
        json copy = item;
        // The id is written under the usual key, so an item that carried it as "id" reads the same
        // in the cell and the lookups.
        copy["instanceId"] = itemInstanceId(item);
        packages.push_back(std::move(copy));
    }
    // The pointer is taken once the vector is complete, because adding items could move the ones
    // already in it.
    const json* chosen = nullptr;
    if (celPkg > 0)
        for (const json& k : packages)
            if (itemInstanceId(k) == celPkg) {
                chosen = &k;
                break;
            }
    const std::int64_t qnext = nextCelId(packages, chosen);
    std::string m = centerLabel(212, 217, 90, "Arma Celestial", "#ffe9a6");
    m += centerLabel(375, 217, 90, "obter item", "#ffe9a6");
    m += celPickSlot(p.pick, 85, 178, p.pickAct, p.next);
    m += slotCell("sk-req-base", kSapphire, 358, 243, 0.5f, "");
    m += actionButton(259, 252, 70, "Desmontar", p.pick != nullptr, "celdesmw");
    m += centerLabel(260, 290, 280, "Pacote de artefato secundário desconstruído", "#ffe9a6");
    m += celPickSlot(chosen, 85, 250, packages.empty() ? "" : "celpkg", std::to_string(qnext));
    m += actionButton(259, 323, 70, "Desmontar", chosen != nullptr, "celdespkg");
    return m;
}

// Draws the repair page. It works out the wear, turns it into a number of stars, and checks that
// number and the fixed 1000 Santidade for the text, the status line and the button.
std::string Forge::celRepairPage(const CelPage& p) {
    const json* w = p.pick;
    double max = celestialNum(w, "endureMax", NAN);
    if (std::isnan(max)) max = celestialNum(w, "endureNum", 0);
    // Without either remaining value the weapon counts as undamaged, because left keeps the
    // maximum. endureLeft is preferred over endure when both are present.
    double left = max;
    if (w && w->contains("endureLeft"))
        left = celestialNum(w, "endureLeft", max);
    else if (w && w->contains("endure"))
        left = celestialNum(w, "endure", max);
    const bool worn = max > 0 && max > left;
    // One star for each started 500 points: with 3000 and 1700 left, 1300 are missing, and (1300 +
    // 499) / 500 rounds down to 3. The cost is at least one star, also when the maximum is
    // unknown.
    const int stars = max > 0 ? std::max(1, wholeInt(std::floor((max - left + 499) / 500))) : 1;
    const int have = bagCountOf(2330);
    std::string m = caption(64, 152, "Arma Celestial");
    m += caption(227, 152, "Estrela do Azul Profundo");
    m += celPickSlot(w, 85, 178, p.pickAct, p.next);
    m += celReqCell(kSapphire, 248, 178, have);
    std::string text;
    if (w) {
        text = escRml(p.name.empty() ? "Arma Celestial" : p.name);
        if (max > 0) text += " · Durabilidade: " + warnSpan(fmtNumber(left) + "/" + fmtNumber(max), worn);
    } else {
        text = p.empty ? kNoWeapon : "Escolha o artefato na bolsa ao lado.";
    }
    m += celestialLine(222, text, "#f8edc7e6");
    m += richText(115, 301, 360, 9, 12,
                  "Custo: " + warnSpan(std::to_string(stars) + " Estrela de Safira", have < stars) + " (tem " +
                      std::to_string(have) + ") · " + warnSpan("1.000 de Santidade", p.sp < 1000) + " (tem " +
                      roundedNumberText(p.sp) + ")",
                  "#f8edc7e6", "center", false);
    // The first matching reason is shown, and a full weapon comes before missing stars or
    // Santidade because then no material would help.
    if (w && max > 0 && !worn)
        m += statusLine(317, "#8ff0a4", "Durabilidade cheia: não precisa reparar.");
    else if (w && have < stars)
        m += statusLine(317, "#ff9a7a", "Falta Estrela de Safira.");
    else if (w && p.sp < 1000)
        m += statusLine(317, "#ff9a7a", "Santidade insuficiente.");
    // An unknown durability does not block the repair: with a maximum of 0 the wear cannot be
    // judged, so the button depends on the stars and the Santidade.
    m += actionButton(259, 351, 70, "Reparar", w && (max <= 0 || worn) && have >= stars && p.sp >= 1000, "celgo");
    return m;
}

}  // namespace qz
