// The celestial tab's washing, skill reset, attribute reset and transfer
// pages. The washing and the skill reset happen in the magic-weapon window
// their buttons open; the transfer page keeps its own pair of slots, which a
// click empties and a drag or a double click fills.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

using json = nlohmann::json;

std::string gold(const std::string& t) { return Forge::colorSpan(t, "#ffe28a"); }

// The text is taken as markup, so callers escape names themselves. The 65 turns a page height into
// a panel height: 250 is drawn at 315.
std::string line(float y, const std::string& text, const char* colour) {
    return Forge::richText(115, y + 65, 360, 9, 12, text, colour, "center", false);
}

// The first bag item of the template, else the stand-in shown in its place.
json firstOrStandIn(const Forge& forge, int templateId, const json& standIn) {
    // Returns a copy, so the cell's item does not depend on the temporary bag list.
    const json items = forge.bagItemsWithIds({templateId});
    return items.empty() ? standIn : items[0];
}

// "I" repeated `n` times, n held to 1..9.
std::string marks(double n) { return std::string(static_cast<std::size_t>(std::clamp(Forge::wholeInt(n), 1, 9)), 'I'); }

}  // namespace

// Draws the washing page. The button depends on the weapon's position alone; the stone count
// changes the colour of its number and not the button.
std::string Forge::celPracticePage(const CelPage& p) {
    const int stones = bagCountOf(3740);
    const int pos = p.pick ? wholeInt(readNum(*p.pick, {"position", "pos"}, 0)) : 0;
    // Position 15 is left out, so the main weapon gets the explanation in red instead of an
    // enabled button. A weapon without a position reads as 0 and is refused the same way.
    const bool ok = p.pick && pos >= 16 && pos <= 20;
    std::string m = centerLabel(294, 212, 200, "Arma Celestial (secundária)", "#ffe9a6");
    m += celPickSlot(p.pick, 167, 173, p.pickAct, p.next);
    std::string first;
    // This string is inserted as markup, so the weapon's name is escaped in each branch that shows
    // it.
    if (p.pick && ok)
        first = escRml(p.name);
    else if (p.pick)
        first = "<span class=\"in\" style=\"color:#ff9a7a;\">" +
                escRml(p.name + " — a Lavagem é só para artefatos SECUNDÁRIOS (Selo/Estátua/Espelho/Bússola/Broche)") +
                "</span>";
    else
        first = "Escolha o artefato secundário na bolsa ao lado.";
    m += richText(115, 287, 360, 9, 12, first + " · Pedra de refino: " + warnSpan(std::to_string(stones), stones < 1),
                  "#f8edc7", "center", false);
    m += actionButton(259, 351, 70, "Lavar", ok, "celgo");
    return m;
}

// Draws the skill reset page from the weapon's celestialSkill object. Without a pick that object
// is empty, so the growing list is empty too and the button stays disabled.
std::string Forge::celResetPage(const CelPage& p) {
    const json skills = p.pick ? jsonAsObject(jsonMember(*p.pick, "celestialSkill")) : json::object();
    const json growing = jsonArrayOrEmpty(jsonMember(skills, "growing"));
    const int have = bagCountOf(2331);
    const json req = firstOrStandIn(*this, 2331, {{"name", "Estrela do Vermelho Profundo"}, {"iconCode", ""}, {"color", 4}});
    std::string m = centerLabel(212, 217, 130, "Arma Celestial a ser redefinida", "#ffe9a6");
    m += centerLabel(375, 217, 170, "Estrela do Vermelho Profundo", "#ffe9a6");
    m += celPickSlot(p.pick, 85, 178, p.pickAct, p.next);
    m += infoText(130, 283, 200, "(Arma Celestial deve ser vinculada)", "center");
    m += celReqCell(req, 248, 178, have);
    if (p.pick) m += line(250, "Crescimento atual: " + gold(fmtNumber(jsonNumOr(skills, "growth", 0))), "#f8edc7d9");
    m += actionButton(259, 331, 70, "Redefinir", p.pick && !growing.empty(), "celgo");
    // The lambda below moves this height by reference. Lines land at 292, 301, 310 and 319; the
    // next would be at 328, past the limit of 320, and is dropped along with the rest.
    float y = 292;
    auto skillLine = [&](const json& raw, bool principal) {
        if (y > 320) return;  // four lines fit
        const json skill = jsonAsObject(raw);
        const double level = jsonNumOr(skill, "level", 0), maxLevel = jsonNumOr(skill, "maxLevel", 3);
        // Level 2 of 3 reads "II / III". Level 0 needs its own case because marks holds its count
        // to at least 1 and would show it as "I".
        const std::string levels = level > 0 ? marks(level) + " / " + marks(maxLevel) : "-";
        m += richText(115, y + 65, 360, 9, 12,
                      colorSpan(jsonText(skill, "name"), "#f8edc7") + (principal ? " (principal)" : "") + " · Nível " +
                          levels,
                      "#f8edc7d1", "center", false);
        y += 9;
    };
    // The key is checked before it is read because indexing a constant object with a missing key
    // is undefined. A null main skill counts as none, and the growing skills are listed just
    // beneath a main one.
    const bool hasMain = skills.contains("main") && !skills["main"].is_null();
    if (p.pick && hasMain) {
        skillLine(skills["main"], true);
        for (const json& g : growing) skillLine(g, false);
    } else {
        m += line(292, p.pick ? "Sem habilidades nesta arma." : "Escolha a Arma Celestial na bolsa ao lado.", "#f8edc7b3");
    }
    return m;
}

// Draws the attribute reset page. The limits of 5 stones, 40000 Santidade and growth 5 appear in
// the button's condition, the texts and the status line, and the costs again in celGo's
// confirmation, so a change has to reach all of them.
std::string Forge::celAttributePage(const CelPage& p) {
    const int have = bagCountOf(3228);
    const json req = firstOrStandIn(*this, 3228, {{"name", "Star Soul Pedra"}, {"iconCode", ""}, {"color", 2}});
    const bool enabled = p.pick && have >= 5 && p.sp >= 40000 && p.upg >= 5;
    std::string m = centerLabel(251, 217, 90, "Artefato a ser reiniciado", "#ffe9a6");
    m += centerLabel(355, 217, 90, "Star Soul Pedra", "#ffe9a6");
    m += celPickSlot(p.pick, 115, 173, p.pickAct, p.next);
    m += celReqCell(req, 208, 178, have);
    std::string text;
    if (p.pick)
        text = (p.name.empty() ? "Arma Celestial" : p.name) + " — Crescimento " + std::to_string(p.upg) + "/20";
    else
        text = p.empty ? "(Arma Celestial deve ser vinculada)" : "Clique no slot para escolher a Arma Celestial.";
    // The weapon text is still raw and is escaped here. The two lines below contain warnSpan
    // markup and must go in unescaped.
    m += line(215, escRml(text), "#f8edc7e6");
    m += line(229, "Número de estrelas necessárias: " + warnSpan(std::to_string(have), have < 5) + "/5", "#f8edc7f2");
    m += line(247, "Requer que Deus conserte o valor: " + warnSpan(roundedNumberText(p.sp), p.sp < 40000) + "/40000",
              "#f8edc7f2");
    const char* status = nullptr;
    if (p.pick) {
        // The first unmet condition is the one shown: growth 3 with no stones reports the growth.
        // The tests use the same limits as the button, so a picked weapon with a disabled button
        // has a reason on screen.
        if (p.upg < 5)
            status = "Nível de artefato abaixo de cinco";
        else if (have < 5)
            status = "A pedra da alma da estrela não é suficiente！";
        else if (p.sp < 40000)
            status = "Santidade não é suficiente！";
    }
    if (status) m += textDiv(110, 327, 370, 9, 7.44f, "#ff9a7a", status, "center", false, 1, false, "");
    m += actionButton(259, 351, 70, "reset", enabled, "celgo");
    return m;
}

// Draws the transfer page from mwFrom and mwTo, not from the tab's usual pick. An id that is worn
// or no longer owned matches nothing, so its slot looks empty and the button is disabled.
std::string Forge::celTransferView(double sp) {
    std::vector<json> list = celWeaponList();
    // Worn weapons must be removed before the two pointers are taken, because erasing moves the
    // elements they would point to.
    list.erase(std::remove_if(list.begin(), list.end(), [](const json& e) { return jsonYes(e, "equipped"); }), list.end());
    const json* source = nullptr;
    const json* target = nullptr;
    for (const json& e : list) {
        const std::int64_t iid = itemInstanceId(e);
        if (mwFrom != 0 && iid == mwFrom) source = &e;
        if (mwTo != 0 && iid == mwTo) target = &e;
    }
    const int fromLevel = source ? itemStarLevel(*source) : 0;
    const int toLevel = target ? itemStarLevel(*target) : 0;
    const int have = bagCountOf(2356);
    const json items = bagItemsWithIds({2356});
    const json material = items.empty() ? json() : items[0];
    // The cost is a tenth of the growth cost of the source's level: level 5 gives 4032000 / 10 =
    // 403200. Without a source the level is 0 and so is the cost.
    const double cost = fromLevel >= 1 && fromLevel <= 20 ? std::floor(celGrowthCost(fromLevel) / 10) : 0;
    // The source must be strictly higher than the target, so two weapons of level 5 cannot be
    // paired. One stone is enough, and the ids are compared because both slots could name the same
    // weapon.
    const bool enabled = source && target && toLevel < fromLevel && sp >= cost && have > 0 &&
                         itemInstanceId(*source) != itemInstanceId(*target);
    std::string m = centerLabel(212, 217, 90, "Artefato alta propriedade", "#ffe9a6");
    m += centerLabel(295, 217, 90, "Pedra de Granizo Santa", "#ffe9a6");
    m += centerLabel(375, 217, 90, "Artefato Baixo propriedade", "#ffe9a6");
    // The click act here empties the slot and ignores its id, hence the fixed "0".
    m += celPickSlot(source, 85, 178, "mwfromclear", "0");
    m += celReqCell(material, 168, 178, have);
    m += celPickSlot(target, 248, 178, "mwtoclear", "0");
    // The drop areas repeat the slots' panel positions: 85 + 110 = 195 and 248 + 110 = 358 across,
    // 178 + 65 = 243 down. Moving a slot means moving its area too, because celPickSlot registers
    // none on this page.
    dropTargets.push_back({"mat", "mwfrom", 195, 243, 34, 34});
    dropTargets.push_back({"mat", "mwto", 358, 243, 34, 34});
    m += richText(115, 297, 360, 9, 12, "Valor de Santidade requerido: " + (cost > 0 ? fmtNumber(cost) : std::string("0")),
                  "#f8edc7", "center", false);
    m += actionButton(259, 345, 70, "Transferir", enabled, "mwapply");
    return m;
}

}  // namespace qz
