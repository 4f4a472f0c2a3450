// The guild's buildings tab (lots, the current work with its materials, the
// hall and the donation) and its GvG tab (the weekly Orvel event and the
// agenda of challenges between guilds).
#include "panels/guild/Clan.h"

#include <algorithm>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The key is looked up both in the guild's stock ("have") and in the work's requirements ("need"),
// so the two objects must share these names; the label is what the player reads.
struct Material {
    const char* key;
    const char* label;
};
// The order here is the order of the rows in buildTab, whose loop runs over a literal 5. A new
// entry needs that bound raised and room made above the buttons at 244 dp.
constexpr Material kGuildMaterials[] = {{"money", "Fundos"},
                                        {"exp", "EXP da guilda"},
                                        {"common", "Material Comum"},
                                        {"rare", "Material Raro"},
                                        {"special", "Material Especial"}};

// The lots card ends at 452 dp: rows below it would spill out of the card.
constexpr float kLotsBottom = 452.0f;
// Rows are 27 dp high and start every 31 dp from 118. The tenth lot begins at 397 and ends at 424;
// an eleventh would end at 455, past kLotsBottom, so the loop stops there.
constexpr float kLotRowHeight = 27.0f;

// Reads the number as a double and brings it into the integer range through clampToInt. The
// fallback is 0, which buildTab takes as "no level" or "no work under way".
long long wholeNumber(const json& row, const char* key) { return clampToInt<long long>(jsonNumOr(row, key, 0.0)); }

}  // namespace

// Builds the whole tab as one string from the "buildings" object: lots on the left, the current
// work at the upper right, hall and donation below it. Nothing is changed here; clicks come back
// through the action names and ids given to the buttons.
std::string Clan::buildTab() {
    const json& b = jsonObjectAt(data, "buildings");
    // Until the buildings have arrived there is nothing to lay out, so a loading card stands in
    // for all the cards below.
    if (b.empty()) return emptyCard("Carregando as obras...", 36, 94, 688);
    const bool leader = jsonHasValue(b, "isLeader");
    std::string out = boxDivStyled("card2", 26, 84, 420, 368, "");
    out += guildSectionTitle("Terrenos da guilda", 38, 90, 396);
    const json lots = jsonListAt(b, "slots");
    for (std::size_t k = 0; k < lots.size(); ++k) {
        const float y = 118.0f + 31.0f * static_cast<float>(k);
        if (y + kLotRowHeight > kLotsBottom) break;
        const json& lot = lots[k];
        // The slot number as text serves twice: it is the id that the start and upgrade buttons
        // send, and "0" marks the lot that gets the star.
        const std::string n = std::to_string(wholeNumber(lot, "slot"));
        const bool built = !jsonStr(lot, "kind").empty();
        const long long level = wholeNumber(lot, "level"), target = wholeNumber(lot, "target");
        std::string label = (n == "0" ? "★ " : "") + jsonStr(lot, "name");
        if (built && level > 0) label += "  ·  Nível " + std::to_string(level);
        out += fitTextDiv(label, 40, y, 250, 27, 11.5f, built ? "#ece4cc" : "#8f9aa8", "left", built);
        // The order of these cases matters. A work under way comes first, even on a lot with
        // nothing built: no kind and target 1 gives "Em obra: nível 1", not a start button. Then
        // come unbuilt lots, finished ones, and last the leader's upgrade.
        if (target >= 1) {
            out += fitTextDiv("Em obra: nível " + std::to_string(target), 302, y, 130, 27, 11, "#ffd27a", "right", true);
        } else if (!built) {
            // Only the leader's button carries the slot. Other members get a dimmed one whose id
            // is the explanation itself, sent under "b-why".
            out += leader ? guildButton("b-start", n, "Iniciar construção", 302, y + 2, 130, "b", 22)
                          : guildButton("b-why", "Só o Líder inicia obras.", "Iniciar construção", 302, y + 2, 130,
                                        "b off", 22);
        } else if (jsonHasValue(lot, "maxed")) {
            out += fitTextDiv("Nível máximo", 302, y, 130, 27, 11, "#7fe0a0", "right", true);
        } else if (leader && jsonHasValue(lot, "canUpgrade")) {
            out += guildButton("b-up", n, "Melhorar prédio", 302, y + 2, 130, "b", 22);
        } else if (leader) {
            const std::string why = jsonStr(lot, "why");
            out += guildButton("b-why", why.empty() ? "Ainda não dá para melhorar." : why, "Melhorar prédio", 302, y + 2,
                               130, "b off", 22);
            out += hitButtonAt("b-why", why, 302, y + 2, 130, 22);
        } else {
            out += fitTextDiv("", 302, y, 130, 27, 11, "#8f9aa8", "right", true);
        }
    }

    const json& job = jsonObjectAt(b, "job");
    const json& have = jsonObjectAt(b, "have");
    const json& need = jsonObjectAt(job, "need");
    // A work exists when the job object has members. With none, the figures below show the stock
    // alone and no requirement.
    const bool working = !job.empty();
    out += boxDivStyled("card2", 456, 84, 278, 222, "");
    out += guildSectionTitle(working ? "Obra: " + jsonStr(job, "name") : "Nenhuma obra em andamento", 468, 90, 254);
    for (int m = 0; m < 5; ++m) {
        const float y = 118.0f + 24.0f * m;
        // A material missing from the stock counts as 0, and so does one missing from the
        // requirements. Stock 300 against 500 reads "300 / 500" in red; stock 12 against a missing
        // need reads "12 / 0" in green.
        const double stock = jsonNumOr(have, kGuildMaterials[m].key, 0.0);
        std::string figure = fmtNumber(stock);
        const char* colour = "#ece4cc";
        if (working) {
            const double needed = jsonNumOr(need, kGuildMaterials[m].key, 0.0);
            figure += " / " + fmtNumber(needed);
            colour = stock >= needed ? "#7fe0a0" : "#ff8a7a";
        }
        out += fitTextDiv(kGuildMaterials[m].label, 468, y, 120, 22, 11, "#b9c4d0", "left", false);
        out += fitTextDiv(figure, 586, y, 136, 22, 11.5f, colour, "right", true);
    }
    // Three outcomes: a leader with a work gets the two buttons, anyone without a work gets a
    // hint, and a member who is not the leader sees nothing here while a work runs.
    if (working && leader) {
        // The dimmed look follows the job's own "lacking" list, not the comparison that coloured
        // the figures above, so the two agree only as far as the received data does.
        out += guildButton("b-finish", "", "Concluir", 468, 244, 122, jsonListAt(job, "lacking").empty() ? "" : "off", 30);
        out += guildButton("b-cancel", "", "Desistir da obra", 600, 244, 122, "red", 30);
    } else if (!working) {
        out += wrapTextDiv(leader ? "Clique num terreno para iniciar uma obra. Nada é cobrado ao iniciar: o custo sai ao "
                                    "Concluir."
                                  : "O Líder inicia e conclui as obras. Ajude com a Missão da Guilda e doando materiais.",
                           468, 244, 254, 50, 11, "#9aa6b4", "left");
    }
    out += boxDivStyled("card2", 456, 316, 278, 136, "");
    out += guildSectionTitle("Guilda e Armazém", 468, 322, 254);
    // Each figure has a text fallback (level 1, 20 places, 30 spaces), so the line stays complete
    // when a field is missing.
    out += fitTextDiv("Nível " + jsonFirstStr(b, {"hallLevel"}, "1") + "  ·  Vagas " +
                          jsonFirstStr(b, {"memberLimit"}, "20") + "  ·  Armazém " + jsonFirstStr(b, {"bagSlots"}, "30") +
                          " espaços",
                      468, 350, 254, 20, 11, "#ece4cc", "left", false);
    out += fitTextDiv("Academia nível " + jsonFirstStr(b, {"academyLevel"}, "0"), 468, 372, 254, 20, 11, "#ece4cc",
                      "left", false);
    out += guildButton("b-donate", "", "Doar materiais da bolsa", 468, 402, 254, "", 28);
    return out;
}

// Builds two independent cards: the weekly event from "gvgOrvel" and the agenda from
// "gvgSchedules". The challenge form also shows the panel's own picks, gvgOpponentId,
// gvgOpponentName and gvgWhen, which outlive a redraw.
std::string Clan::gvgTab() {
    const json& orvel = jsonObjectAt(data, "gvgOrvel");
    std::string when = jsonStr(orvel, "battleAt");
    // The time stamp separates day and hour with a "T"; a space reads better. An empty text stays
    // empty and leads to the plain "Sábado" below.
    std::replace(when.begin(), when.end(), 'T', ' ');
    const bool registered = jsonHasValue(orvel, "registered");
    std::string out = boxDivStyled("card2", 26, 84, 350, 368, "");
    out += guildSectionTitle("GvG Orvel", 38, 92, 326);
    out += fitTextDiv(when.empty() ? "Sábado" : "Sábado " + when, 38, 120, 326, 20, 12.5f, "#ffe9a6", "left", true);
    out += wrapTextDiv(registered ? "Seu clã já está inscrito nesta semana."
                                  : "Vá até o NPC GvG Orvel no Orvel Center (727, 322) para inscrever o clã (uma vez por "
                                    "semana).",
                       38, 142, 326, 36, 11, registered ? "#7fe0a0" : "#d8dce6", "left");
    // The count comes from the registrations, while the rows below come from the brackets, so the
    // two lists may differ in length.
    out += fitTextDiv("Chaves (" + std::to_string(jsonListAt(orvel, "registrations").size()) + " clãs inscritos)", 38,
                      184, 326, 20, 12, "#f2d27a", "left", true);
    const json brackets = jsonListAt(orvel, "brackets");
    if (brackets.empty())
        out += wrapTextDiv("Nenhum clã inscrito nesta semana.", 38, 208, 326, 20, 11, "#9aa6b4", "left");
    // Eight rows are what the card holds: the eighth starts at 418 and ends at 444, inside the
    // card's end at 452, and a ninth would end at 474.
    for (std::size_t i = 0; i < brackets.size() && i < 8; ++i) {
        const json& pair = brackets[i];
        const float y = 208.0f + 30.0f * static_cast<float>(i);
        out += boxDivStyled(i % 2 ? "row alt" : "row", 36, y, 330, 26, "");
        // A pair without a second guild name is shown against "BYE".
        out += fitTextDiv("Chave " + jsonFirstStr(pair, {"match"}, "0") + ":  " + jsonFirstStr(pair, {"guildAName"}, "-") +
                              "  x  " + jsonFirstStr(pair, {"guildBName"}, "BYE"),
                          44, y, 314, 26, 11.5f, "#ffe9a6", "left", true);
    }

    const json schedules = jsonListAt(data, "gvgSchedules");
    // Decides both the challenge form and the answer buttons in the rows; without it the agenda is
    // a plain list.
    const bool manage = canManage();
    out += boxDivStyled("card2", 388, 84, 346, 368, "");
    out += guildSectionTitle("Agenda de batalhas (" + std::to_string(schedules.size()) + ")", 400, 92, 322);
    float y = 122.0f;
    if (manage) {
        out += fitTextDiv("Agendar desafio", 400, 122, 140, 20, 11.5f, "#b9c4d0", "left", false);
        // This markup is written by hand, so the chosen name and time must go through escRml
        // before they enter it. An opponent id of 0 or less means none has been picked.
        out += "<button class=\"field hit\" data-act=\"gvg-opp\" data-id=\"\" style=\"" +
               plainBoxStyle(400, 144, 118, 28) + "\">" +
               (gvgOpponentId > 0 ? escRml(gvgOpponentName) : std::string("Adversário...")) + "</button>";
        out += "<button class=\"field hit\" data-act=\"gvg-when\" data-id=\"\" style=\"" +
               plainBoxStyle(526, 144, 118, 28) + "\">" +
               (gvgWhen.empty() ? std::string("Data e hora...") : escRml(gvgWhen)) + "</button>";
        // Sending looks available once both an opponent and a time are chosen; either one missing
        // keeps the button dimmed.
        out += guildButton("gvg-send", "", "Enviar", 652, 144, 70, gvgOpponentId > 0 && !gvgWhen.empty() ? "" : "off", 28);
        y = 184.0f;
    }
    if (schedules.empty())
        out += wrapTextDiv("Nenhuma batalha agendada.", 400, y + 2, 322, 20, 11, "#9aa6b4", "left");
    // The height limit sets how many rows fit. Without the form they start at 122 and seven fit,
    // the last ending exactly at 452; with it they start at 184 and five fit. The title still
    // counts the whole list.
    for (std::size_t j = 0; j < schedules.size() && y < 412.0f; ++j, y += 48.0f) {
        const json& s = schedules[j];
        const std::string status = jsonStr(s, "status");
        // A missing status is treated as pending, the same reading the row's text gives it.
        const bool pending = status.empty() || status == "pending";
        const std::string id = jsonStr(s, "id");
        out += boxDivStyled(j % 2 ? "row alt" : "row", 398, y, 326, 42, "");
        out += fitTextDiv(jsonFirstStr(s, {"challengerName"}, "-") + "  x  " + jsonFirstStr(s, {"opponentName"}, "-"),
                          406, y + 3, 156, 18, 12, "#ffe9a6", "left", true);
        out += fitTextDiv(jsonFirstStr(s, {"scheduledFor"}, "-") + "  ·  " + (status.empty() ? "pending" : status), 406,
                          y + 21, 156, 17, 11, "#b9c4d0", "left", false);
        // Leaves the row without buttons. The loop header advances y, so skipping the rest does
        // not disturb the next row's place.
        if (!manage || !pending) continue;
        // An incoming challenge can be accepted or refused; any other pending one can just be
        // cancelled. The id sent is the schedule's own.
        if (jsonHasValue(s, "incoming")) {
            out += guildButton("gvg-accept", id, "Aceitar", 568, y + 9, 74, "", 24);
            out += guildButton("gvg-reject", id, "Recusar", 646, y + 9, 74, "red", 24);
        } else {
            out += guildButton("gvg-cancel", id, "Cancelar", 646, y + 9, 74, "red", 24);
        }
    }
    return out;
}

}  // namespace qz
