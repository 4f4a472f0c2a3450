// The star fortification page of the equipment operations tab: the chosen
// equipment and the star stones, the current star value, the chance of
// success, the two steppers, the warning for high stars and the two fortify
// buttons, with the candidates and the stones in the side list.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qz {

namespace {

using json = nlohmann::json;

// Success rate of one try by the current star level (11 and up share the last).
constexpr double kStarRate[12] = {1.0, 1.0, 0.95, 0.9, 0.85, 0.8, 0.7, 0.6, 0.5, 0.45, 0.4, 0.35};
constexpr int kStoneTemplate = 5;
constexpr int kLowestMaxStar = 12;
// From this level on the next star is the 8th, whose failure clears them all.
constexpr int kRiskyLevel = 7;

// The bold captions run wider than the measure of the wrap, and the two of
// the right column end at the work area's clip: they are wrapped a fifth
// short of their box, still centred in it, so that no word is cut. A block
// of more than two lines rises so that it ends where two would, above the
// stepper below it.
std::string rightCaption(float x, float y, float w, const std::string& text) {
    const std::vector<std::string> lines = Forge::wrapText(text, w * 0.8f, 9.3f);
    const float rise = 10.0f * static_cast<float>(std::max<std::size_t>(lines.size(), 2) - 2);
    return Forge::textLines(x - w / 2, y - rise, w, 10, 15, "#ffe9a6", lines, "center", true, Forge::textShadow(1));
}

}  // namespace

int Forge::starChance(int level, int stones) {
    const double rate = kStarRate[std::clamp(level, 0, 11)];
    const double percent = std::clamp((std::clamp(stones, 2, 5) * 0.1 + 0.6) * rate * 100.0, 0.0, 100.0);
    // The product is a binary fraction: 38.5 can come out a hair below, so
    // the half is taken on the value rounded to a thousandth first.
    return static_cast<int>(std::lround(std::round(percent * 1000.0) / 1000.0));
}

std::string Forge::starStepper(float x, int value, bool atLow, bool atHigh, const std::string& act) {
    std::string m = "<div class=\"clip\" style=\"" + plainBoxStyle(x, 323, 51.6f, 16.1f) + "\">";
    m += fgImgBox(atLow ? "qty-minus-off" : "qty-minus-on", 1, 1, 14.9f, 26, "");
    m += fgImgBox(atHigh ? "qty-plus-off" : "qty-plus-on", 35.7f, 1, 14.9f, 26, "");
    m += "</div>";
    const std::string shadow = textShadow(1);
    m += textDiv(x + 15.8f, 324, 19.8f, 14.1f, 9.3f, "#ffffff", std::to_string(value), "center", true, 1, false,
                 shadow.c_str());
    m += hitButton(x + 1, 323, 14.9f, 16.1f, act, "-1", 1);
    m += hitButton(x + 35.7f, 323, 14.9f, 16.1f, act, "1", 1);
    return m;
}

namespace {

int maxStarOf(const json* item) {
    return item ? std::max(kLowestMaxStar, Forge::wholeInt(Forge::readNum(*item, {"starMax"}, kLowestMaxStar)))
                : kLowestMaxStar;
}

}  // namespace

int Forge::starTargetMax() const {
    if (auxStarItem > 0)
        for (const EquipEntry& e : starCandidates())
            if (e.instanceId == auxStarItem) return maxStarOf(&e.item);
    return kLowestMaxStar;
}

std::string Forge::starTabView() {
    const std::vector<EquipEntry> candidates = starCandidates();
    const json* item = nullptr;
    for (const EquipEntry& e : candidates)
        if (auxStarItem > 0 && e.instanceId == auxStarItem) {
            item = &e.item;
            break;
        }
    const int level = item ? wholeInt(readNum(*item, {"starLevel"}, 0)) : 0;
    const int maxStar = maxStarOf(item);
    const int stones = starStoneCount();
    starQty = std::clamp(starQty, 2, 5);
    starTarget = std::clamp(starTarget, 1, maxStar);
    const bool open = item && level < maxStar;
    const bool canFortify = open && stones >= starQty;
    const bool autoOn = canFortify && level < starTarget;

    const json stoneItems = bagItemsWithIds({kStoneTemplate});
    const std::string shadow = textShadow(1);

    std::string m = workAreaClip();
    // The page's captions stand right under the box: its text keeps to the
    // box, the part that does not fit cut.
    m += helpBox("skdb-star", "star", 126, 66.3f, 350.7f, 68.2f, false);
    m += centerLabel(185, 197, 110, "Equipamentos", "#ffe9a6");
    m += rightCaption(407, 197, 130, "Gema da Ascensão Estelar");
    m += slotCell("star-slot", item ? *item : json(), 163, 225, 1, "");
    dropTargets.push_back({"eq", "", 163, 225, 34, 34});
    m += slotCell("star-slot", stoneItems.empty() ? json() : stoneItems.front(), 390, 225, 1, "");
    if (stones > 0)
        m += textDiv(390, 247, 32, 10, 7.44f, "#ffffff", std::to_string(stones), "right", true, 1, false,
                     shadow.c_str());
    m += centerLabel(170, 265, 100, "Valor de estrelas atual:", "#ffe9a6");
    m += textDiv(220, 267, 40, 10, 9.3f, "#ffffff", item ? std::to_string(level) : "-", "left", true, 1, false,
                 shadow.c_str());
    m += centerLabel(400, 269, 70, "Chance de sucesso", "#ffe9a6");
    m += textDiv(440, 269, 40, 10, 9.3f, "#ffe684", open ? std::to_string(starChance(level, starQty)) + "%" : "-",
                 "left", true, 1, false, shadow.c_str());
    m += centerLabel(172, 301, 90, "Materiais base", "#ffe9a6");
    m += rightCaption(426, 301, 100, "Aprimorar ao máximo de estrelas");
    m += starStepper(147, starQty, starQty < 3, starQty > 4, "starqty");
    m += starStepper(390, starTarget, starTarget < 2, starTarget >= maxStar, "startarget");
    if (open && level >= kRiskyLevel)
        m += centerLabel(295, 377, 340, "Da 8ª estrela em diante, falhar zera todas as estrelas!", "#ff7a7a");
    m += actionButton(238, 295, 110, "Aprimoramento Automático", autoOn, "fortifyauto");
    m += actionButton(233, 351, 120, "Aprimorar o Valor de estrelas", canFortify, "fortify");
    m += "</div></div>";
    m += auxListView(candidates, stoneItems, {});
    return m;
}

}  // namespace qz
