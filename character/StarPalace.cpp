// The star palace tab: the wheel of the twelve constellations with the glow
// of those that could be raised now, the practice animation, the texts of
// the selected constellation and the action buttons; and the 50 ms tick that
// animates them in place between rebuilds of the sheet.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "character/StarModel.h"
#include "character/LayoutMarkup.h"

#include <cmath>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "world/scene/SceneHelpers.h"
#include "util/Format.h"

namespace qz {

namespace {

// Seconds of the running practice left, shown never below one second.
std::string starRemainText(double finishDate, double now) {
    // Both times are milliseconds since the epoch, so the difference is divided down to seconds.
    const double left = (finishDate - now) / 1000.0;
    // The negated test sends NaN, overdue dates and everything under two seconds to 1. Larger
    // values are cut to whole seconds, so 2900 ms shows 2, and the cap keeps the cast within
    // range.
    const long long r = !(left >= 2.0) ? 1 : (left > 9e15 ? 9000000000000000LL : static_cast<long long>(left));
    return durationText(r);
}

}  // namespace

// L and T are the wheel's top left corner and c scales the layout. The elements named "stg" and
// "stl" plus a number are the contract with starPalaceTick, which finds them by id, so both
// functions must change together.
std::string Game::starPalaceMarkup(float L, float T, float c) {
    CharacterState& cs = *characterState;
    const json& stars = cs.starsData;
    const double now = nowMs();
    bool animated = false;
    std::string out;
    out.reserve(16384);
    out += "<div class=\"piece\" style=\"" + boxStyleFixed1(L, T, 285.0f * c, 385.0f * c) +
           " decorator: image(img/star/luopan.png fill);\"></div>";

    const int palace = totalStarLevel(stars);
    const float silver = statByNames(*this, {"money"}, 0.0f);
    int running = 0;
    // Taken once, so that all glows pulse together and match what the tick computes from the same
    // clock.
    const std::string alpha = formatFixed1(pulseAlpha(gameTime));
    const int frame = starFrameIndex(gameTime);
    for (int i = 1; i <= 12; ++i) {
        // P and Q are the constellation's centre; the boxes below subtract half their own size
        // from it.
        const float P = c * kStarWheelPoints[static_cast<std::size_t>(i)].x + L;
        const float Q = c * kStarWheelPoints[static_cast<std::size_t>(i)].y + T;
        const StarEntry e = starEntry(stars, i);
        const std::string id = std::to_string(i);

        // At level 12 there is no next row, so the constellation never glows.
        const StarLevel* next = starLevelRow(nextStarTid(i, e.tid));
        // All three conditions of the next level must hold. Level 1 of Touro needs palace level 2,
        // player level 80 and 4500 silver. A practice already running does not suppress the glow.
        if (next && palace >= next->palaceLevel && playerLevel >= next->playerLevel &&
            silver >= static_cast<float>(next->silverCost)) {
            animated = true;
            // Half sizes of the outer and inner ring. The inner one is placed at s - d within the
            // outer box, which puts both on the same centre.
            const float s = 15.0f * c, d = 11.5f * c;
            out += "<div id=\"stg" + id + "\" class=\"piece\" style=\"" + boxStyleFixed1(P - s, Q - s, 2 * s, 2 * s) +
                   " opacity:" + alpha + ";\">";
            // The width gives up 6 for the 3dp border on both sides, so the ring still fills the
            // box of 2 * s.
            out += "<div class=\"piece\" style=\"" + boxStyleFixed1(0, 0, 2 * s - 6, 2 * s - 6) +
                   " border:3dp #ffea0070; border-radius:" + formatFixed1(s) + "dp;\"></div>";
            out += "<div class=\"piece\" style=\"" + boxStyleFixed1(s - d, s - d, 2 * d - 4, 2 * d - 4) +
                   " border:2dp #ffea00; border-radius:" + formatFixed1(d) +
                   "dp; background-color:#ffea0040;\"></div>";
            out += "</div>";
        }
        // Only the first running constellation gets the animation, since a second set would repeat
        // the same ids.
        if (e.finishDate > 0 && running == 0) {
            running = i;
            animated = true;
            // All twenty frames are written and all but one hidden, so the tick can animate by
            // switching display without rebuilding the sheet.
            for (int k = 1; k <= 20; ++k)
                out += "<img id=\"stl" + std::to_string(k) + "\" class=\"piece\" src=\"img/star/icon-l-" +
                       std::to_string(k) + ".png\" style=\"" +
                       boxStyleFixed1(P - 14.5f * c, Q - 14.0f * c, 29.0f * c, 28.0f * c) +
                       (k == frame ? "" : " display:none;") + "\"/>";
        }
        out += "<img class=\"piece\" src=\"img/star/icon-";
        out += i == cs.starSel ? "c" : "n";
        out += ".png\" style=\"" + boxStyleFixed1(P - 9.0f * c, Q - 9.0f * c, 18.0f * c, 18.0f * c) + "\"/>";
        // The click area is 22 units wide around an 18 unit icon, which makes it easier to hit.
        out += "<button class=\"hit\" data-act=\"star\" data-id=\"" + id + "\" data-startip=\"" + id + "\" style=\"" +
               boxStyleFixed1(P - 11.0f * c, Q - 11.0f * c, 22.0f * c, 22.0f * c) + "\"/>";
    }

    if (running > 0) {
        const StarEntry re = starEntry(stars, running);
        // The icon in the middle is that of the level being practised, which is the one after the
        // current level.
        if (const StarLevel* R = starLevelRow(nextStarTid(running, re.tid))) {
            const float h = 22.0f * c;
            // 142.5 is half of the wheel's width of 285, so the box is centred on the wheel.
            const std::string B = boxStyleFixed1(L + 142.5f * c - h, T + 142.5f * c - h, 2 * h, 2 * h);
            const std::string path = iconPath(R->iconCode);
            // Without an icon path only the picture is left out; the button below still selects
            // the running constellation.
            if (!path.empty()) out += "<img class=\"piece\" src=\"" + escapeRml(path) + "\" style=\"" + B + "\"/>";
            out += "<button class=\"hit\" data-act=\"star\" data-id=\"" + std::to_string(running) + "\" style=\"" + B +
                   "\"/>";
        }
    }

    const int sel = cs.starSel;
    double qual = 1.0;
    std::string levelText, desc, remainText;
    StarEntry selected;
    if (sel >= 1) {
        selected = starEntry(stars, sel);
        qual = selected.addition;
        // At level 0 there is no current row, so the name and description come from the level-1
        // row.
        if (const StarLevel* U = starLevelRow(selected.tid)) {
            levelText = std::string(U->name) + " Lv." + std::to_string(U->level);
            desc = U->description;
        } else if (const StarLevel* V = starLevelRow(nextStarTid(sel, selected.tid))) {
            levelText = std::string(V->name) + " Lv.0";
            desc = V->description;
        }
    }
    // The largest double printed with two decimals takes 312 characters, plus a sign and the
    // terminator, so the text always fits.
    char qualText[352];
    std::snprintf(qualText, sizeof qualText, "%.2f", qual);
    const char* qualColour = kQualityColors[static_cast<std::size_t>(qualityTier(qual))];
    // Belongs to the running practice, even when another constellation is selected.
    if (running > 0) remainText = starRemainText(starEntry(stars, running).finishDate, now);
    // With a selection only that constellation decides; without one, any running practice does. If
    // Touro is running and Áries is selected, the start button shows, and beginStarLvUp answers it
    // with an alert.
    const bool showStart = !(sel > 0 ? selected.finishDate > 0 : running > 0);

    out += textBox("Palacio Estelar Level:", L + 100 * c, T + 10 * c, 154 * c, 18 * c, 9.5f * c, "#ffffff", "right",
                   false, false);
    out += textBox(std::to_string(palace), L + 256 * c, T + 10 * c, 28 * c, 18 * c, 11 * c, "#00ff00", "left", false,
                   true);
    if (sel >= 1) {
        out += textBox(levelText, L + 10 * c, T + 292 * c, 90 * c, 18 * c, 10 * c, "#ffffff", "left", false, true);
        out += textBox("Qualificação Estelar:", L + 78 * c, T + 292 * c, 85 * c, 18 * c, 8 * c, "#ffffff", "right",
                       false, false);
        out += textBox(qualText, L + 165 * c, T + 292 * c, 50 * c, 18 * c, 11 * c, qualColour, "left", false, true);
        out += textBox(desc, L + 10 * c, T + 315 * c, 195 * c, 60 * c, 9.5f * c, "#fff4b4", "left", true, false);
    }
    if (running > 0) {
        out += textBox("Tempo restante:", L + 10 * c, T + 267 * c, 75 * c, 18 * c, 10 * c, "#ffffff", "left", false,
                       false);
        out += remainTextBox(remainText, L + 83 * c, T + 267 * c, 200 * c, 18 * c, 9.5f * c);
    }

    const float bx = L + 203 * c, bw = 72 * c, bh = 24 * c, bf = 8.4f * c;
    if (running > 0) out += smallActButton("s-speed", "Absorção acelerada", bx, T + 262 * c, bw, bh, bf);
    if (showStart) out += smallActButton("s-up", "Comece a praticar", bx, T + 296 * c, bw, bh, bf);
    else out += smallActButton("s-cancel", "Cancelar prática", bx, T + 296 * c, bw, bh, bf);
    out += smallActButton("s-qual", "qualificação de atualização", bx, T + 324 * c, bw, bh, bf);
    out += smallActButton("s-effects", "visão geral do efeito", bx, T + 352 * c, bw, bh, bf);

    // This button has a fixed size of 66 by 24 that c does not scale; subtracting 33 and 12 keeps
    // it centred on the wheel at any scale.
    out += "<button class=\"sbt hit\" data-act=\"awaken\" data-id=\"\" style=\"z-index:6; " +
           boxStyleFixed1(L + 142.5f * c - 33, T + 142.5f * c - 12, 66, 24) +
           " font-size:9dp; line-height:23.0dp; padding:0; white-space:nowrap;\">" + escapeRml("Despertar") +
           "</button>";

    // Arms the tick only if something glows or runs; 0 switches it off until a later rebuild.
    cs.starPalaceTickAt = animated ? gameTime + 0.05 : 0.0;
    return out;
}

// Changes the existing elements in place and arms itself again, so it goes on every 50 ms until
// starPalaceMarkup writes 0. Which constellations glow is decided only by a rebuild.
void Game::starPalaceTick() {
    CharacterState& cs = *characterState;
    if (!(cs.starPalaceTickAt > 0 && cs.starPalaceTickAt <= gameTime) || !cs.charDoc) return;
    cs.starPalaceTickAt = gameTime + 0.05;
    const std::string alpha = formatFixed1(pulseAlpha(gameTime));
    const int frame = starFrameIndex(gameTime);
    int running = 0;
    for (int i = 1; i <= 12; ++i) {
        // Sent for all twelve, although only the glowing constellations were given such an
        // element.
        setPropertyById(cs.charDoc, "stg" + std::to_string(i), "opacity", alpha);
        // The lowest running starType, the same choice as in the markup, so the frames and the
        // remaining time belong to one practice.
        if (running == 0 && starEntry(cs.starsData, i).finishDate > 0) running = i;
    }
    // Without a practice there are no frames and no remaining time to update, only the glows
    // above.
    if (running == 0) return;
    for (int k = 1; k <= 20; ++k)
        setPropertyById(cs.charDoc, "stl" + std::to_string(k), "display", k == frame ? "block" : "none");
    setTextById(cs.charDoc, "st-remain", starRemainText(starEntry(cs.starsData, running).finishDate, nowMs()));
}

}  // namespace qz
