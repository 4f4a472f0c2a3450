// The talent stone bag's view: its place beside the talent window, the
// tabs, the work area of the current tab, the rules and the paged bag.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetTalentStones.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr const char* kWorkPicture = "4130220000344";  // the level-6 badge

std::string label(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                  const char* align = "left") {
    return textDiv(x, y, w, h, font, colour, text, align, false, 1, false, "");
}

}  // namespace

// The position is a bag position, not a stone id, and 0 stands for an empty work cell, which gets
// a default BagStone. The work cell's own index is sent as the element id, so a click tells the
// action which pick to clear.
std::string PetTalentStones::stoneCell(float x, float y, int position, const char* act, int cell) const {
    const BagStone stone = position != 0 ? stoneAt(position) : BagStone{};
    // An empty work cell has nothing to take out.
    return slotCell(x, y, jsonString(infoOf(stone.stone), "icon"), stoneTip(stone.stone), act, std::to_string(cell),
                    0, false, false, "", position == 0);
}

// Runs on each render and acts only when the talent window's width has changed since the last
// call. A width above 0 means there is a window to stand beside, so a neighbour that grows or
// shrinks also moves the bag.
void PetTalentStones::place() {
    const float e = talentPanelWidth();
    // Without this return the lines below would set dirty on each call and the whole page would be
    // rebuilt every time.
    if (e == partnerWidth) return;
    partnerWidth = e;
    if (e > 0) {
        placePair(false);
    } else if (document) {
        // The talent window went away: the bag goes back to the centre.
        applyDocOffsetIfPresent(document, {0.0f, 0.0f});
    }
    dirty = true;
}

// The order matters: place() may set dirty, so it comes before the test of that flag, and the
// thumb is placed before the early return so that it still follows the scroll when nothing is
// rebuilt.
void PetTalentStones::render() {
    place();
    placeScrollThumb(document, "tb-rules", "tb-rail", "tb-thumb", rulesThumb);
    if (!dirty || !document) return;
    dirty = false;
    // The markup built below replaces the rail and thumb elements, so what was remembered about
    // the old thumb no longer applies.
    rulesThumb = {};
    std::string out =
        "<img class=\"bg\" src=\"web/vframe-talentbag.png\"/>"
        "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:412dp; top:0dp;\"></button>";
    // The flag is already cleared here, so the loading text stays until something sets dirty
    // again.
    if (!hasTalents()) {
        out += label(0, 190, 442, 20, 12, "#c9d6ea", "Carregando...", "center");
        setRmlById(document, "dyn", out);
        return;
    }
    out += tabButton(15, 40, 64, 20, "Síntese", "tab", "0", true, tab == 0, kTalentSmallestTextDp);
    out += tabButton(80, 40, 60, 20, "Reset", "tab", "1", true, tab == 1, kTalentSmallestTextDp);
    out += tabButton(141, 40, 96, 20, "Decomposição", "tab", "2", true, tab == 2, kTalentSmallestTextDp);
    out += tabButton(348, 40, 66, 20, "Atualizar", "arrange", "", true, false, kTalentSmallestTextDp);
    out += classBoxDiv(15, 60, 235, 170, "area");
    out += imageAt(kWorkPicture, 40, 70, 185, 105);
    // Filled by talentWorkCell() with the corner of each work cell before that cell is drawn.
    float cx = 0, cy = 0;
    if (tab == 0) {
        for (int k = 4; k >= 0; --k) {
            talentWorkCell(0, k, cx, cy);
            out += stoneCell(cx, cy, synthPicks[k], "unsynth", k);
        }
        // The level comes from the first work cell whose bag position still holds a stone. With
        // picks {0, 12, 13, 0, 0} it is the level of the stone at position 12; with no stone it
        // stays 0.
        int level = 0;
        for (int pick : synthPicks) {
            if (pick == 0 || stoneAt(pick).stone == 0) continue;
            level = jsonIntField(infoOf(stoneAt(pick).stone), "lv", 0);
            break;
        }
        const int cost = talentSynthesisCost(level);
        out += "<button class=\"btn hit\" data-act=\"symbol\" style=\"" + boxStyle(30, 190, 14, 14, 1) +
               "line-height:12dp; font-size:12dp;\">" + (useSymbol ? "x" : "") + "</button>";
        out += label(48, 188, 200, 18, kTalentSmallestTextDp, "#ffffff", "Use Símbolo de segmentação");
        // A cost of 0 or less leaves the caption out.
        if (cost > 0) out += label(30, 207, 100, 20, kTalentSmallestTextDp, "#fffa7a", "Consome " + std::to_string(cost));
        // Until every work cell holds a stone the request has nothing to send.
        out += markedInertIf(!cellsFilled(), tabButton(160, 207, 70, 20, "Síntese", "do", "", true, false,
                                                       kTalentSmallestTextDp));
    } else if (tab == 1) {
        for (int k = 1; k >= 0; --k) {
            talentWorkCell(1, k, cx, cy);
            out += stoneCell(cx, cy, resetPicks[k], "unreset", k);
        }
        out += markedInertIf(!cellsFilled(), tabButton(160, 198, 60, 20, "Reset", "do", "", true, false,
                                                       kTalentSmallestTextDp));
    } else {
        const BagStone picked = breakPos != 0 ? stoneAt(breakPos) : BagStone{};
        // False also when a position is still picked but its bag cell has become empty, so the
        // gain line goes and the buttons below are drawn disabled.
        const bool any = picked.stone != 0;
        talentWorkCell(2, 0, cx, cy);
        out += stoneCell(cx, cy, breakPos, "undel", 0);
        if (any) {
            // A stone worth 120 with a count of 3 shows 360; a stone without the field counts as
            // 0.
            const double gain = jsonNumOr(infoOf(picked.stone), "exp", 0) * breakCount;
            out += label(78, 145, 165, 20, kTalentSmallestTextDp, "#fffa7a", "Ganhar pontos: " + fmtThousands(gain));
        }
        out += label(20, 165, 225, 20, kTalentSmallestTextDp, "#fffa7a",
                     "Ponto Espiritual atual: " + fmtThousands(jsonNumOr(data, "points", 0)), "center");
        // The ids -1 and 1 are the steps by which the "num" action changes the count.
        out += tabButton(30, 196, 18, 20, "-", "num", "-1", any, false, kTalentSmallestTextDp);
        out += classBoxDiv(50, 196, 40, 20, "box");
        out += label(50, 196, 40, 20, kTalentSmallestTextDp, "#ffffff", std::to_string(breakCount), "center");
        out += tabButton(92, 196, 18, 20, "+", "num", "1", any, false, kTalentSmallestTextDp);
        out += tabButton(140, 198, 96, 20, "Decomposição", "do", "", any, false, kTalentSmallestTextDp);
    }
    out += classBoxDiv(15, 238, 233, 135, "area");
    // Eight whole 15 dp lines, none cut at the box's edge; the runtime draws
    // no scroll bar, so the rail and thumb are ours.
    out += "<div class=\"scr\" id=\"tb-rules\" style=\"" + boxStyle(20, 245, 224, 120, 1) +
           "\"><div class=\"inf\">" + nlToHtmlBr(talentBagRulesText()) + "</div></div>";
    // The rail is 2 dp shorter than the rules box at each end. Its ids must match those given to
    // placeScrollThumb() above.
    out += "<div class=\"rail\" id=\"tb-rail\" style=\"" + boxStyle(238, 247, 5, 116, 1) +
           "\"><div class=\"thumb\" id=\"tb-thumb\"></div></div>";
    out += classBoxDiv(253, 60, 175, 315, "area");
    const int pages = bagPageCount();
    // The page count can shrink after the page was chosen, so the page is brought back into range
    // before it is used. std::clamp needs at least one page here.
    bagPage = std::clamp(bagPage, 0, pages - 1);
    // On the third tab there is no pick array; the count of 0 keeps the loop below from reading
    // the null pointer.
    const int* picks = tab == 0 ? synthPicks : tab == 1 ? resetPicks : nullptr;
    const int pickCount = tab == 0 ? 5 : tab == 1 ? 2 : 0;
    for (int j = 27; j >= 0; --j) {
        // Positions start at 1 and a page has 28 cells. Page index 11 starts at 309, so its cell
        // 11 is position 320 and the later cells are skipped.
        const int position = bagPage * 28 + 1 + j;
        if (position > 320) continue;
        const BagStone stone = stoneAt(position);
        int taken = 0;
        // One position may sit in several work cells, and each pick uses up one stone: a pile of 3
        // picked twice shows 1 left, and a pile picked out entirely is drawn as an empty cell.
        for (int k = 0; k < pickCount; ++k) taken += picks[k] == position ? 1 : 0;
        const int left = stone.count - taken;
        const bool shown = left >= 1 && stone.stone != 0;
        // Four columns by seven rows: cell 27 is column 3, row 6, at 373.5 by 294 dp. The number
        // is drawn only for two or more stones, and an empty cell still carries its position as
        // id.
        out += slotCell(262.5f + 37.0f * static_cast<float>(j % 4), 66.0f + 38.0f * static_cast<float>(j / 4),
                        shown ? jsonString(infoOf(stone.stone), "icon") : std::string(),
                        shown ? stoneTip(stone.stone) : std::string(), "none", std::to_string(position),
                        shown && left >= 2 ? left : 0, true, j > 15, "");
    }
    out += tabButton(262, 343, 45, 18, "<", "bpage", "-1", bagPage > 0, false, kTalentSmallestTextDp);
    out += label(315, 343, 50, 18, kTalentSmallestTextDp, "#ffffff", std::to_string(bagPage + 1) + "/" + std::to_string(pages), "center");
    out += tabButton(373, 343, 45, 18, ">", "bpage", "1", bagPage + 1 < pages, false, kTalentSmallestTextDp);
    // Keeps the reader's place in the rules text across a rebuild. The loading page has no such
    // box and uses the plain setter.
    setRmlKeepingScroll(document, "dyn", out, "tb-rules");
}

}  // namespace qz
