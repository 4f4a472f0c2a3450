// The target prompt of the battle command bar: the line that says what is
// aimed and the buttons of the possible targets.
#include "battle/TargetPrompt.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Utf8.h"

namespace qz {

// Sums 100, 96, 70, 66 have a span of 34 and gaps of 4, 26 and 4. The largest, 26, passes the
// limit max(4, 10.2), so the rows are {100, 96} and {70, 66}. Five sums spaced 5 apart have a span
// of 20 and a limit of 6, so they stay in one row.
std::vector<std::vector<TargetEntry>> targetRows(std::vector<TargetEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TargetEntry& a, const TargetEntry& b) { return a.sum > b.sum; });
    std::size_t cut = 0;
    if (entries.size() >= 2) {
        const float span = entries.front().sum - entries.back().sum;
        // Starts below zero so that the first gap is taken even when it is 0. With the strict
        // comparison, the first of several equal gaps wins.
        float largest = -1.0f;
        std::size_t at = 0;
        for (std::size_t k = 1; k < entries.size(); ++k) {
            const float drop = entries[k - 1].sum - entries[k].sum;
            if (drop > largest) {
                largest = drop;
                at = k;
            }
        }
        if (largest >= std::max(4.0f, 0.3f * span)) cut = at;
    }
    std::vector<std::vector<TargetEntry>> rows;
    // A cut of 0 means one row. An empty list also ends here and gives one empty row, so the
    // result has at least one row.
    if (cut == 0) {
        rows.push_back(std::move(entries));
    } else {
        rows.emplace_back(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(cut));
        rows.emplace_back(entries.begin() + static_cast<std::ptrdiff_t>(cut), entries.end());
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(), [](const TargetEntry& a, const TargetEntry& b) { return a.x < b.x; });
    return rows;
}

std::string targetButtonName(const std::string& name) {
    // The length is in bytes, not characters: "Esqueleto" with 9 stays whole, while "Esqueletos"
    // with 10 becomes "Esquele...".
    if (name.size() < 10) return name;
    return utf8PrefixBytes(name, 7) + "...";
}

float targetButtonLeft(int index, int count) {
    // Cards are 4 dp apart and the row is centred as a whole. Three cards are 182 dp wide, so
    // their lefts are 140.5, 202.5 and 264.5.
    const float width = kTargetCardDp * static_cast<float>(count) + 4.0f * static_cast<float>(count - 1);
    return 234.5f - width * 0.5f - 3.0f + (kTargetCardDp + 4.0f) * static_cast<float>(index);
}

float targetButtonTop(int row) { return 57.0f + 50.8f * static_cast<float>(row) - 3.0f; }

void Game::syncTargetPrompt() {
    BattleMembers& b = *battle;
    // The lower bound keeps the divisions from pixels to dp away from zero.
    const float ratio = std::max(ui->dpRatio(), 0.01f);
    const float w = static_cast<float>(renderer->pixelWidth()) / ratio;
    const float h = static_cast<float>(renderer->pixelHeight()) / ratio;

    std::string name;
    // The pet phase is tested first, so it decides the name whatever choiceMode holds.
    if (b.petPhase)
        name = "Mascote";
    else if (b.choiceMode == 2)
        name = "Capturar";
    else if (b.choiceMode <= 1)
        name = "Atacar";
    else
        name = b.choiceName;
    const std::string nameRml = "<span id=\"pname\">" + escapeRml(name) + "</span>";

    std::map<int, int> marked;
    int markedSide = 0;
    refreshAreaPreview(marked, markedSide);
    // Marked positions from the area preview switch the line from choosing a target to confirming
    // it with a second tap.
    setRmlById(b.battleDoc, "ptext",
               marked.empty() ? std::string(mobile ? "Toque n" : "Clique n") + "o alvo de " + nameRml
                              : nameRml + ": toque de novo no alvo para confirmar");

    const bool ownSide = pickTargetsAllies();
    const float cx = w * 0.5f, cy = h * 0.46f;
    std::vector<TargetEntry> entries;
    for (const auto& [position, c] : b.combatants) {
        // Positions from 10 up are the player's side. Fallen opponents are left out, but fallen
        // allies stay selectable; vanished combatants are skipped on both sides.
        if ((position >= 10) != ownSide || c.vanished || (!ownSide && c.dead)) continue;
        float x = 0.0f, y = 0.0f;
        battleSlotPos(c, x, y);
        // Spreads the places around a point at 50 % of the width and 46 % of the height, then
        // turns them into percent. In a window 1000 dp wide, x = 582 is 82 from the centre,
        // becomes 100 after the division by 0.82, and gives 60 %.
        const float xp = 100.0f * (cx + (x - cx) / 0.82f) / std::max(w, 1.0f);
        const float yp = 100.0f * (cy + (y - cy) / 0.82f) / std::max(h, 1.0f);
        entries.push_back({position, xp, xp + yp});
    }
    const auto rows = targetRows(std::move(entries));

    // A mark counts only for the battle sequence and pick key it was made with; a leftover from an
    // earlier choice is ignored.
    const bool markValid = b.targetMarkPos >= 0 && b.targetMarkSeq == b.battleSeq && b.targetMarkKey == battlePickKey();
    int selected = -1;
    if (markValid)
        selected = b.targetMarkPos;
    else if (b.choiceTarget >= 1 && !b.petPhase)
        selected = b.choiceTarget;
    std::string rml;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const int count = static_cast<int>(row.size());
        for (int i = 0; i < count; ++i) {
            const int position = row[static_cast<std::size_t>(i)].position;
            const auto found = b.combatants.find(position);
            if (found == b.combatants.end()) continue;
            const Combatant& c = found->second;
            const std::string icon = iconPath(c.iconCode);
            rml += "<button class=\"ic hit";
            if (position == selected) rml += " sel";
            rml += "\" data-act=\"t-pick\" data-id=\"" + std::to_string(position) + "\" style=\"left:" +
                   formatFixed1(targetButtonLeft(i, count)) + "dp; top:" +
                   formatFixed1(targetButtonTop(static_cast<int>(r))) + "dp;\">";
            if (!icon.empty()) rml += "<img src=\"" + escapeRml(icon) + "\"/>";
            rml += "<div class=\"in\">" + escapeRml(targetButtonName(c.name)) + "</div></button>";
        }
    }
    // The buttons are rebuilt only when their markup changes, so their elements survive the frames
    // in between.
    if (rml != b.ui.iconsRml) {
        b.ui.iconsRml = rml;
        setRmlById(b.battleDoc, "icons", rml);
    }

    // 234.5 is the same centre offset that targetButtonLeft uses; changing one alone would shift
    // the buttons against the window's middle.
    setPropertyById(b.battleDoc, "prompt", "left", formatFixed1(w * 0.5f - 3.0f - 234.5f) + "dp");
    // The limit is the lowest line the prompt may reach: 56 dp above the window's bottom, or
    // higher when a visible hotbar is in the way.
    float limit = h - 56.0f;
    if (hudDoc) {
        // The bar's top as drawn. Its block spans the whole screen; the bar
        // is the block's visible rows ("core"), which a zoomed head-up
        // display draws away from their layout boxes.
        if (Rml::Element* bar = hudDoc->GetElementById("b-hotbar"); bar && bar->IsVisible()) {
            // Stays negative until a visible row with a height is found; the bar's layout top is
            // used if none is. Both are in pixels, hence the division by the dp ratio below.
            float drawnTop = -1.0f;
            for (int i = 0; i < bar->GetNumChildren(); ++i) {
                Rml::Element* row = bar->GetChild(i);
                Rml::Rectanglef box;
                if (row->IsClassSet("core") && row->IsVisible(true) && Rml::Paint::elementScreenBox(row, box) &&
                    box.height > 0.0f && (drawnTop < 0.0f || box.y < drawnTop))
                    drawnTop = box.y;
            }
            const float top = (drawnTop >= 0.0f ? drawnTop : bar->GetAbsoluteTop()) / std::max(ui->dpRatio(), 0.5f);
            // A bar whose top lies within the first 40 dp is ignored, since staying above it would
            // push the prompt out of the window.
            if (top > 40.0f) limit = std::min(limit, top - 4.0f);
        }
    }
    // With h = 600 and no hotbar the limit is 544, so the top is 438.2 for one row and 387.4 for
    // two. The last row then lies at 492.2 either way, and a second row grows the prompt upward.
    float top = limit - 105.8f;
    if (rows.size() > 1) top -= 50.8f;
    setPropertyById(b.battleDoc, "prompt", "top", formatFixed1(top) + "dp");
}

}  // namespace qz
