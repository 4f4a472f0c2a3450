// The pet talent window's view: its place beside the stone bag, the window
// width, and the page of eleven slots with the energy block, links, arrows,
// points, the gold switch and the overview column.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetTalent.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Page backgrounds (pages 1-4) and level badges (levels 0-5).
const char* const kPageBackgrounds[] = {"4130220000334", "4130220000335", "4130220000336", "4130220000337"};
// The index is the level itself, so a level must be held to 0-5 before it is used here.
const char* const kLevelBadges[] = {"4130220000338", "4130220000339", "4130220000340",
                                    "4130220000341", "4130220000342", "4130220000343"};

// The top-left corners of slots 1 to 11.
struct Corner {
    float x, y;
};
// Slot n is entry n - 1. The order is that of the slot ids, not of the screen: slot 10 lies at 230
// by 165, between slots 1 and 5.
constexpr Corner kSlotCorners[11] = {{82, 166},  {73, 304},  {169, 95},  {167, 238}, {340, 165}, {335, 303},
                                     {428, 95},  {430, 238}, {488, 166}, {230, 165}, {488, 304}};

// Writes a length with two decimals, so -300 becomes "-300.00dp". The buffer holds even the
// largest float with its sign and unit.
std::string dp(float value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2fdp", static_cast<double>(value));
    return buf;
}

std::string label(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                  const char* align = "left", bool bold = false) {
    return textDiv(x, y, w, h, font, colour, text, align, bold, 1, false, "");
}

// The text is escaped, but the act goes into the attribute as it is, so callers must pass a plain
// name without quotes or markup.
std::string talentLinkButton(const std::string& text, float x, float y, float w, const char* act) {
    return std::string("<button class=\"link hit\" data-act=\"") + act + "\" style=\"" + boxStyle(x, y, w, 20, 1) +
           "\"><span>" + escRml(text) + "</span></button>";
}

}  // namespace

// Acts only when the pair forms or breaks up. This window passes true to placePair() where the
// stone bag passes false, which tells the two sides apart.
void PetTalent::place() {
    const bool both = bothOpen();
    // Leaving early while nothing changed keeps the page from being marked dirty, and so rebuilt,
    // on each call.
    if (both == paired) return;
    paired = both;
    if (both) {
        placePair(true);
    } else if (document) {
        applyDocOffsetIfPresent(document, {0.0f, 0.0f});
    }
    dirty = true;
}

// place() comes first because it may set dirty; after that an unchanged page costs nothing. A
// rebuild sets the window's size first and then replaces the whole content.
void PetTalent::render() {
    place();
    if (!dirty || !document) return;
    dirty = false;
    const float w = width();
    setPropertyById(document, "win", "width", dp(w));
    // The negative margin is half the width, so it must be set again with each new width: 600 dp
    // gives -300.00dp.
    setPropertyById(document, "win", "margin-left", dp(-w / 2));
    char close[64];
    // The close button keeps 30 dp from the right edge whatever the width: 570.00dp in a window of
    // 600 dp.
    std::snprintf(close, sizeof close, "left:%.2fdp; top:0dp;", static_cast<double>(w - 30));
    std::string out = std::string("<img class=\"bg\" src=\"web/") +
                      (overview ? "vframe-talentw.png" : "vframe-talent.png") +
                      "\"/><button class=\"xbtn hit\" data-act=\"close\" style=\"" + close + "\"></button>";
    if (!hasTalents()) {
        out += label(0, 190, 600, 20, 12, "#c9d6ea", "Carregando...", "center");
        setRmlById(document, "dyn", out);
        return;
    }
    // Pages count from 1 and the array from 0. The clamp keeps a page outside 1-4 from reading
    // beyond the four pictures.
    out += imageAt(kPageBackgrounds[std::clamp(page, 1, 4) - 1], 4, 33, 596, 352);
    const int energy = stoneEnergy();
    // Each caption takes its width in the interface font: its value starts after it.
    out += label(20, 40, 101, 20, kTalentSmallestTextDp, "#fffa7a", "Energia natural:");
    out += label(121, 40, 80, 20, kTalentSmallestTextDp, "#ffffff", std::to_string(energy) + "/850");
    out += label(20, 62, 123, 20, kTalentSmallestTextDp, "#fffa7a", "Adição de atributos:");
    out += label(143, 62, 50, 20, kTalentSmallestTextDp, "#ffffff", std::to_string(talentEnergyBonus(energy)) + "%");
    // The links end short of the slot at 169 dp.
    out += talentLinkButton("Visão geral da propriedade", 5, 84, 160, "overview");
    out += talentLinkButton("Operação de pedra natural", 5, 110, 160, "stones");
    out += talentLinkButton("Descrição da regra", 468, 356, 125, "rules");
    // Drawn from slot 11 down to 1, so the lower slots come later in the markup.
    for (int i = 11; i >= 1; --i) {
        const Corner c = kSlotCorners[i - 1];
        const std::string key = slotKey(i);
        const std::int64_t learned = slotRef("tal", key);
        // Only slots 10 and 11 can hold a stone; for the others the reference stays 0.
        const std::int64_t stone = i >= 10 ? slotRef("inTal", key) : 0;
        const std::int64_t emptyRef = slotRef("empty", key);
        // A set stone wins over a learned talent, and the empty slot's picture is used when there
        // is neither.
        const std::int64_t shown = stone != 0 ? stone : learned != 0 ? learned : emptyRef;
        // The level belongs to the learned talent even when a stone's picture is shown. Nothing
        // learned gives 0, and a level of 7 would use badge 5.
        const int level = learned != 0 ? std::clamp(jsonIntField(infoOf(learned), "lv", 0), 0, 5) : 0;
        // The number over its badge: the badge pictures are opaque.
        out += imageAt(kLevelBadges[level], c.x + 35, c.y + 17, 18, 18);
        if (level > 0) out += label(c.x + 35, c.y + 19, 18, 14, kTalentSmallestTextDp, "#ffe28a", std::to_string(level), "center", true);
        // The upgrade arrow appears only when the slot has a next talent to go to.
        if (slotRef("next", key) != 0) {
            out += "<button class=\"uarr hit\" data-act=\"up\" data-id=\"" + std::to_string(i) + "\" style=\"" +
                   boxStyle(c.x + 35, c.y + 3, 14, 14, 1) + "\"></button>";
        }
        // The two flags mark slots right of 300 dp and below 220 dp; slot 6 at 335 by 303 sets
        // both. The empty slot's picture is passed along as well as the shown one.
        out += slotCell(c.x, c.y, jsonString(infoOf(shown), "icon"), talentTip(i), "none", std::to_string(i), 0,
                        c.x > 300, c.y > 220, jsonString(infoOf(emptyRef), "icon"));
    }
    // The arrows send a step of -1 or 1, and the one that would leave pages 1-4 is not drawn.
    if (page > 1) {
        out += "<button class=\"larr hit\" data-act=\"page\" data-id=\"-1\" style=\"" + boxStyle(5, 190, 53, 45, 1) +
               "\"></button>";
    }
    if (page < 4) {
        out += "<button class=\"rarr hit\" data-act=\"page\" data-id=\"1\" style=\"" + boxStyle(542, 190, 53, 45, 1) +
               "\"></button>";
    }
    out += label(20, 357, 105, 20, kTalentSmallestTextDp, "#fffa7a", "Ponto Espiritual:");
    out += label(125, 357, 72, 20, kTalentSmallestTextDp, "#ffffff", fmtThousands(jsonNumOr(data, "points", 0)));
    out += "<button class=\"btn hit\" data-act=\"gold\" style=\"" + boxStyle(200, 360, 14, 14, 1) +
           "line-height:12dp; font-size:12dp;\">" + (goldMode ? "x" : "") + "</button>";
    // The caption carries the same action as the small box, so a click on either flips the switch.
    out += "<button class=\"link hit\" data-act=\"gold\" style=\"" + boxStyle(218, 357, 248, 20, 1) +
           "color:#ffffff;\">Use ouro diretamente para atualizar</button>";
    if (overview) {
        // The column starts at 600 dp, where the page picture ends, so it needs the wider window
        // and background chosen above.
        out += classBoxDiv(600, 33, 160, 354, "area");
        std::string lines;
        const json* list = jsonFind(data, "overview");
        // When the list is missing or is no array the column is still drawn, only empty. Entries
        // that are not strings are skipped.
        if (list && list->is_array()) {
            for (const json& line : *list)
                if (line.is_string()) lines += jsonAsString(line) + "\n";
        }
        out += "<div class=\"scr\" style=\"" + boxStyle(606, 38, 150, 344, 1) + "\"><div class=\"inf\">" +
               nlToHtmlBr(lines) + "</div></div>";
    }
    setRmlById(document, "dyn", out);
}

}  // namespace qz
