// The carved space's tower tab: the ranking with its scrolling list and the
// player's place, the three floors around the player's floor with the next
// floor's reward, the challenge log, the counters and the buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetPveMarkup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr const char* kShadow = " font-effect: shadow(0 1dp #000);";
// Height of the visible list window; it sizes the clipping box and also sets the scroll limit, so
// the two stay in step.
constexpr float kListHeight = 218;
// Eight entries of 31 dp starting at y 96 end at 343, just inside the log card, whose bottom edge
// lies at 351.
constexpr std::size_t kLogShown = 8;

// A whole floor number of the panel data, held to the 32-bit range.
double wholeFloor(const json& data, const char* key, double fallback) {
    const double v = jsonNumOr(data, key, fallback);
    // The finite test comes first because std::clamp would hand a NaN straight back. A NaN or
    // infinity turns into the fallback, 12.9 turns into 12, and 3e9 is held at 2147483647.
    return std::isfinite(v) ? std::trunc(std::clamp(v, -2147483648.0, 2147483647.0)) : fallback;
}

// Rounds a count for display: 2.5 reads as 3 and a NaN or infinity as 0. The bound of 1e15 lies
// well inside the range where a double still holds each whole number exactly.
std::string counter(double value) {
    return fmtNumber(std::isfinite(value) ? std::round(std::clamp(value, -1e15, 1e15)) : 0.0);
}

}  // namespace

// Builds the tab as one string of markup, with later pieces lying over earlier ones. It is not a
// pure reader: it also pulls rankScroll back into range for the current list.
std::string PetPve::challengeView() {
    const double floor = wholeFloor(data, "ppvefloor", 0);
    const double maxFloor = wholeFloor(data, "maxFloor", 150);
    const double kp = jsonNumOr(data, "kp", 0);
    const double awardTime = jsonNumOr(data, "awardTime", 0);
    const double goldAwards = jsonNumOr(data, "gold4awardTimeDaily", 0);
    const double freeTime = jsonNumOr(data, "freeTime", 0);
    const double bought = jsonNumOr(data, "goldClgTime", 0);

    std::string out = pveImage("deco", 74, 150, 601, 288, "");
    out += pveCard(20, 73, 205, 293);
    out += pveLabel(20, 76, 205, 18, 12, "#ffe3a0", "Ranking", "center", true);

    // Rows are gathered apart from the main string because their coordinates count from the top of
    // the list, not of the panel, and they go inside the clipping box further down.
    std::string rows;
    float content = 0;
    if (rankList.is_array() && !rankList.empty()) {
        const char* const line = " line-height:18dp;";
        for (std::size_t i = 0; i < rankList.size(); ++i) {
            const json row = jsonAsObject(rankList[i]);
            // Each row is 18 dp high with a gap of 1, so row 10 starts at 190. The same 19 gives
            // the content height after the loop and must change with it.
            const float y = 19.0f * static_cast<float>(i);
            rows += pveBox(0, y, 197, 18, i % 2 ? "#122040aa" : "#1b2f5aaa", nullptr, 2);
            rows += pveLabel(3, y, 18, 18, 9, i < 3 ? "#ffd27a" : "#cfe0ff", std::to_string(i + 1), "left", true, line);
            rows += pveLabel(20, y, 58, 18, 9, "#f4ead2", ellipsizeText(jsonStr(row, "name"), 58, pveFont(9)), "left",
                          false, line);
            rows += pveLabel(78, y, 22, 18, 9, "#9fb4d8", roundedNumberText(jsonNumOr(row, "level", 0)), "right", false,
                          line);
            const double cls = jsonNumOr(row, "classId", 0);
            // Bounded before the cast, since turning a double outside the range of int into an int
            // is undefined; a NaN or infinity becomes class 0.
            const std::string className =
                classNameOf(std::isfinite(cls) ? static_cast<int>(std::clamp(cls, -1e6, 1e6)) : 0);
            rows += pveLabel(104, y, 54, 18, 9, "#cfe0ff", ellipsizeText(className, 54, pveFont(9)), "left", false, line);
            rows += pveLabel(158, y, 36, 18, 9, "#ffe9a6", roundedNumberText(jsonNumOr(row, "floorNum", 0)), "right", true,
                          line);
        }
        content = 19.0f * static_cast<float>(rankList.size());
    }
    // The loading text goes before the empty text, so an unanswered request is not shown as a
    // ranking without players. A content height of 0 covers both an empty list and data that is
    // not an array.
    if (!rankLoaded)
        rows += pveLabel(0, 10, 197, 14, 11, "#f4ead2", "Carregando...", "center", false);
    else if (content == 0)
        rows += pveLabel(0, 10, 197, 14, 11, "#9fb4d8", "Ninguém no ranking ainda.", "center", false);
    // Twenty rows make 380 dp, so the scroll stops at 380 - 218 = 162. The inner max keeps the
    // upper bound from falling below 0 for a short list, which std::clamp does not allow.
    rankScroll = std::clamp(rankScroll, 0.0f, std::max(0.0f, content - kListHeight));

    out += pveLabel(27, 96, 18, 14, 9, "#9fb4d8", "Nº", "left", false);
    out += pveLabel(44, 96, 58, 14, 9, "#9fb4d8", "Nome", "left", false);
    out += pveLabel(102, 96, 22, 14, 9, "#9fb4d8", "Lv", "right", false);
    out += pveLabel(128, 96, 54, 14, 9, "#9fb4d8", "Ocupação", "left", false);
    out += pveLabel(182, 96, 36, 14, 9, "#9fb4d8", "Nível", "right", false);
    // The outer box clips; the inner one moves up by rankScroll and carries the rows with it. Its
    // height of 10 does not cut them, since it sets no overflow of its own.
    out += "<div style=\"" + boxStyle(24, 112, 197, kListHeight, 1.0f) + " overflow:hidden; clip:always;\"><div style=\"" +
           boxStyle(0, -rankScroll, 197, 10, 1.0f) + "\">" + rows + "</div></div>";
    // myRank counts from 0 and a negative value means no place, so 0 is shown as 1.
    out += pveLabel(24, 340, 197, 18, 11, "#ffe9a6",
                 myRank < 0 ? std::string("Minha classificação: Nenhum")
                            : "Minha classificação: " + roundedNumberText(myRank + 1),
                 "center", true);

    out += pveImage("tw-lock", 232, 85, 261, 58, "");
    out += pveImage("tw-next", 232, 151, 261, 58, "");
    // Floor 0 means that nothing has been beaten yet, so the lowest picture is then the locked one
    // and the clear mark is left out as well.
    out += pveImage(floor > 0 ? "tw-pass" : "tw-lock", 232, 221, 261, 58, "");
    const struct {
        double number;
        float y;
    } floors[] = {{floor + 2, 85}, {floor + 1, 151}, {floor, 221}};
    // From top to bottom the pictures stand for floor + 2, floor + 1 and floor: at floor 5 they
    // read 7, 6 and 5. Numbers outside 1 to maxFloor get no label, so at floor 0 the lowest stays
    // blank and at the last floor the upper two do.
    for (const auto& f : floors)
        if (f.number >= 1 && f.number <= maxFloor)
            out += pveLabel(247, f.y + 38, 150, 16, 12, "#ffffff", "Andar " + roundedNumberText(f.number), "left", true,
                         kShadow);
    if (floor > 0) out += pveImage("clear", 402, 221, 81, 56, "");

    out += pveCard(501, 73, 179, 278);
    out += pveLabel(501, 76, 179, 16, 12, "#ffe3a0", "Registro", "center", true);
    // Index of the oldest entry shown: with 11 entries it is 3, and entries 3 to 10 appear. The
    // size test keeps the unsigned subtraction from wrapping on a short log.
    const std::size_t first = log.size() > kLogShown ? log.size() - kLogShown : 0;
    for (std::size_t k = 0; first + k < log.size(); ++k) {
        const LogLine& entry = log[first + k];
        out += pveText(507, 96 + 31.0f * static_cast<float>(k), 168, 30, pveFont(9), entry.ok ? "#9fd18a" : "#ff9a8a",
                       entry.text);
    }
    if (log.empty()) out += pveText(507, 96, 168, 40, 10, "#9fb4d8", "Seus desafios aparecem aqui.");

    const json* awardRaw = jsonFind(data, "nextAward");
    // A missing nextAward becomes an empty object, so it leads to the same "all floors beaten"
    // text as an empty one.
    const json award = awardRaw ? jsonAsObject(*awardRaw) : json::object();
    out += pveCard(284, 290, 188, 73);
    if (award.empty()) {
        out += pveLabel(284, 316, 188, 20, 12, "#9fd18a", "Todos os andares vencidos!", "center", true);
    } else {
        out += pveLabel(284, 293, 188, 14, 11, "#ffe3a0",
                     "Recompensa do " + roundedNumberText(jsonNumOr(award, "floor", 0)) + "º andar", "center", true);
        out += pveBox(293, 311, 34, 34, "#141f3a", "#46608f", 4);
        const std::string icon = jsonStr(award, "itemIcon");
        if (!icon.empty())
            out += "<img src=\"" + escRml(iconImagePath(icon)) + "\" style=\"" + boxStyle(295, 313, 30, 30, 1.0f) +
                   "\"/>";
        std::string name = jsonStr(award, "itemName");
        // A reward without a name still gets a generic text when it has an item id above 0;
        // otherwise it counts as no item.
        if (name.empty()) name = jsonNumOr(award, "itemId", 0) > 0 ? "Item do andar" : "Nenhum";
        out += pveLabel(286, 346, 76, 12, 8, "#cfe0ff", ellipsizeText(name, 76, pveFont(8)), "center", false);
        out += pveLabel(334, 314, 134, 13, 9, "#ffffff", "Papel de recompensa:", "left", false);
        out += pveLabel(334, 329, 134, 18, 13, "#9fd18a", "+" + roundedNumberText(jsonNumOr(award, "kp", 0)), "left",
                     true);
    }

    out += pveButton(560, 358, 100, 25, "Configuração", "team", "", true, false, 12);
    // Only a hint: the test that enables the challenge button below looks at the floor and the
    // remaining tries, not at the team.
    if (savedTeamIds().empty())
        out += pveLabel(392, 366, 160, 12, 9, "#ff9a8a", "Configure o time para desafiar", "right", false);
    out += pveLabel(30, 398, 130, 14, 10, "#ffffff", "Trocas grátis: " + counter(awardTime), "left", true, kShadow);
    out += pveLabel(161, 398, 140, 14, 10, "#ffffff", "Trocas com ouro: " + counter(goldAwards), "left", true, kShadow);
    out += pveButton(30, 415, 110, 25, "Troca", "exch", "", awardTime > 0, false, 12);
    out += pveButton(161, 415, 110, 25, "Troca de ouro", "exchgold", "", goldAwards > 0, false, 12);
    out += pveLabel(280, 398, 100, 14, 10, "#ffe9a6", "Papel: " + counter(kp), "center", true, kShadow);
    out += pveLabel(384, 392, 110, 14, 10, "#ffffff", "Desafios grátis: " + counter(freeTime), "left", true, kShadow);
    out += pveLabel(490, 392, 110, 14, 10, "#ffffff", "Comprados: " + counter(bought), "left", true, kShadow);
    out += pveButton(596, 388, 74, 22, "Compras", "buy", "", true, false, 12);
    // Needs a floor left to climb and at least one free or bought try; at floor 150 of 150 it
    // stays disabled whatever tries remain.
    out += pveButton(384, 415, 286, 25, "Desafio", "challenge", "", floor < maxFloor && (freeTime > 0 || bought > 0),
                     false, 12);
    out += pveLabel(280, 441, 100, 14, 10, "#ffe9a6", "Desafie as regras", "center", false, " text-decoration: underline;");
    // The underlined text takes no presses itself, so a hit area with the same rectangle is laid
    // over it; move the two together.
    out += hitButton(280, 441, 100, 14, "rules1", "", 1.0f);
    return out;
}

}  // namespace qz
