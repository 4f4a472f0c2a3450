// What the wardrobe moves on its own every frame: the fade (and, on a tab
// switch, the slide) of the tab content, the pulse of the daily mark, and
// the extraction result overlay whose cards turn over one after another.
// The overlay's content lives in "ov" and is rewritten every frame; its
// buttons live in "ovb" and are rewritten only when they change, so a press
// and its release land on the same element.
#include "panels/appearance/Modas.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Easing.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr double kPi = 3.14159265;

// The look of a result card by its rarity. The texts are never null, since the drawing code reads
// their first character or builds strings from them.
struct Tier {
    const char* name;
    const char* glow;  // empty: no glow
    const char* nameColour;
    const char* typeLine;
    const char* typeColour;
    bool typeBold;
};
// The overlay recognises this tier by its address, so tierOf has to return a reference to these
// objects and not a copy.
constexpr Tier kOrange = {"orange", "#ff8a2ed9", "#ffc27a", "LARANJA", "#ffb35c", true};
constexpr Tier kPurple = {"purple", "#c46bff73", "#e2b8ff", "Roxa", "#cdb98a", false};
// With an empty type line, the card shows just the suffix that tells a recipe from a fragment.
constexpr Tier kBlue = {"blue", "", "#f3ead2", "", "#cdb98a", false};

const Tier& tierOf(const json& card) {
    const double colour = jsonNumOr(card, "color", 0.0);
    return colour >= 4.0 ? kOrange : colour == 3.0 ? kPurple : kBlue;
}

// The source is escaped because it can be an icon path taken from the data; the extra style text
// goes in as given.
std::string img(const std::string& src, float x, float y, float w, float h, const std::string& extra = "") {
    return "<img src=\"" + escRml(src) + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + extra + "\"/>";
}

std::string styledDiv(float x, float y, float w, float h, const std::string& style, const std::string& inner = "") {
    return "<div style=\"" + boxStyle(x, y, w, h, 1.0f) + style + "\">" + inner + "</div>";
}

// A finite, non-negative number of seconds since the reveal began.
double sinceReveal(double now, double start) {
    // Differences that are not finite become 0. A start later than now gives a negative value:
    // animate clamps it, and flipOf shows the card's back for it.
    const double t = now - start;
    return std::isfinite(t) ? t : 0.0;
}

// Angle (degrees) and scale of a card `ti` seconds after its own start.
void flipOf(double ti, double& angle, double& scale) {
    // Doubling the time makes the whole turn last half a second: 0.35 s for the swing and 0.15 s
    // to settle. Before its start a card lies face down at 180 degrees.
    const double r = 2.0 * ti;
    if (r < 0.0) {
        angle = 180.0;
        scale = 1.0;
    } else if (r < 0.7) {
        const double v = cubicBezierEase(0.2, 0.8, 0.3, 1.2, r / 0.7);
        // Swings past the front to -8 degrees, while the scale grows from 0.85 to 1.06.
        angle = 180.0 - 188.0 * v;
        scale = 0.85 + 0.21 * v;
    } else if (r < 1.0) {
        const double v = cubicBezierEase(0.2, 0.8, 0.3, 1.2, (r - 0.7) / 0.3);
        // Starts where the swing ended, at -8 degrees and 1.06, so the card does not jump, and
        // ends at 0 and 1. A change to one piece's end values needs the other's start changed too.
        angle = 8.0 * v - 8.0;
        scale = 1.06 - 0.06 * v;
    } else {
        angle = 0.0;
        scale = 1.0;
    }
}

}  // namespace

// Rises fast and settles slowly at 1; animate drives both the fade and the slide with it.
double viewEase(double x) { return cubicBezierEase(0.22, 1.0, 0.36, 1.0, x); }

void Modas::animate() {
    if (!document) return;
    // Without a game the clock stands at 0, and the animations hold still.
    const double t = game ? game->gameTime : 0.0;
    if (Rml::Element* dyn = document->GetElementById("dyn")) {
        // The flag openFade picks a 0.32 s fade without movement; otherwise the fade takes 0.26 s
        // and slides up from 8 dp below.
        const double duration = openFade ? 0.32 : 0.26;
        const double c = std::clamp(sinceReveal(t, tabSwitchTime) / duration, 0.0, 1.0);
        if (c < 1.0) {
            const double e = viewEase(c);
            dyn->SetProperty("opacity", fmtFloat2(static_cast<float>(e)));
            dyn->SetProperty("top", fmtFloat2(openFade ? 0.0f : static_cast<float>((1.0 - e) * 8.0)) + "dp");
        } else {
            // Removing the properties at the end hands the element back to its style sheet instead
            // of leaving inline values on it. This runs on each later frame as well.
            dyn->RemoveProperty("opacity");
            dyn->RemoveProperty("top");
        }
    }
    // The mark exists just while the extraction tab draws it, so a missing element is normal.
    if (Rml::Element* daily = document->GetElementById("daily")) {
        // One pulse lasts 1.6 s: the scale is 1 at the start, 1.08 at the half and 1 again at the
        // end, so the repeat shows no jump.
        const double phase = std::fmod(std::isfinite(t) ? t : 0.0, 1.6) / 1.6;
        daily->SetProperty("transform",
                           "scale(" + fmtFloat2(static_cast<float>(1.0 + 0.08 * 0.5 * (1.0 - std::cos(2 * kPi * phase)))) +
                               ")");
    }
    updateExtractOverlay(t);
}

// Builds the whole overlay from the time since extractTime. No progress is stored between frames,
// so a new extraction restarts the show by setting that time.
void Modas::updateExtractOverlay(double now) {
    if (!document) return;
    Rml::Element* ov = document->GetElementById("ov");
    if (!ov) return;
    if (!overlayOpen) {
        // The test on "display" makes the cleanup run once and not on each frame while the overlay
        // is closed.
        if (ov->GetProperty("display") != "none") {
            ov->SetProperty("display", "none");
            setRmlById(document, "ov", "");
        }
        // overlayButtons holds the markup last written to "ovb". It must be emptied along with the
        // element, or the next opening could find equal text and leave the buttons hidden.
        if (!overlayButtons.empty()) {
            overlayButtons.clear();
            setRmlById(document, "ovb", "");
            setPropertyById(document, "ovb", "display", "none");
        }
        return;
    }
    ov->SetProperty("display", "block");

    // Read in place every frame: the result stays as it arrived.
    static const json kNoCards = json::array();
    // cards refers into extractResult, or to the static empty array when there is no list, so
    // neither may change before this function ends.
    const json* found = jsonFind(extractResult, "items");
    const json& cards = found && found->is_array() ? *found : kNoCards;
    const double oranges = jsonNumOr(extractResult, "oranges", 0.0);
    // The fraction is cut off: 0.9 counts as none. The flag adds the banner, the shake and the
    // box's orange class.
    const bool orange = std::trunc(oranges) >= 1.0;
    const std::size_t n = cards.size();
    // Up to three cards get 3 wide columns, a grid of 3 * 110 + 16 = 346 dp. From four on there
    // are 5 narrow ones, 452 dp.
    const bool small = n < 4;
    const int columns = small ? 3 : 5;
    const float cardW = small ? 110.0f : 84.0f;
    // Rounds up, so ten cards take two rows. The minimum of one matters for an empty result: rows
    // is unsigned, and rows - 1 below would wrap around from 0.
    const std::size_t rows = std::max<std::size_t>(1, (n + static_cast<std::size_t>(columns) - 1) / columns);
    const float gridH = 100.0f * static_cast<float>(rows);
    const float gaps = 8.0f * static_cast<float>(rows - 1);
    const float gridW = static_cast<float>(columns) * cardW + 8.0f * static_cast<float>(columns - 1);

    const float screenW = screenWidthDp(), screenH = screenHeightDp();
    const float boxW = std::min(0.94f * screenW, 560.0f);
    // The 29 are a top margin of 12 and the title's 17. A gap, the grid, another gap, the 26 dp
    // button row and the bottom margin follow, so one row without the banner gives 187. Changing a
    // height further down means changing it here.
    const float boxH = (orange ? 24.0f : 0.0f) + 29 + 10 + gridH + gaps + 10 + 26 + 10 + 2;
    float boxX = (screenW - boxW) / 2.0f;
    // A box taller than the screen starts 4 dp from the top, which keeps its title in view.
    const float boxY = std::max((screenH - boxH) / 2.0f, 4.0f);
    const double t = sinceReveal(now, extractTime);

    if (orange) {
        // The shake runs from 0.9 s to 1.35 s after the extraction.
        const double s = (t - 0.9) / 0.45;
        if (s >= 0.0 && s < 1.0) {
            static constexpr float kShake[6] = {0, -4, 4, -3, 2, 0};
            // Five steps between six offsets; the cap of 4 keeps k + 1 inside the table. At s =
            // 0.5 the position is 2.5, halfway from 4 to -3, so the box moves by 0.5 dp.
            const int k = std::min(static_cast<int>(std::floor(5 * s)), 4);
            const float f = static_cast<float>(5 * s - k);
            // Done before anything is placed: title, grid and buttons all take their x from boxX
            // and move along with the box.
            boxX += kShake[k] + (kShake[k + 1] - kShake[k]) * f;
        }
    }

    std::string out;
    out.reserve(12000);
    // The backdrop covers the screen, closes the overlay on a click and fades in over 0.18 s.
    out += "<div class=\"ovbg hit\" data-act=\"ovclose\" style=\"" + boxStyle(0, 0, screenW, screenH, 1.0f) +
           " opacity:" + fmtFloat2(static_cast<float>(std::min(t / 0.18, 1.0))) + ";\"></div>";
    out += std::string("<div class=\"rbox") + (orange ? " orange" : "") + "\" style=\"" +
           boxStyle(boxX, boxY, boxW, boxH, 1.0f) + "\"></div>";
    std::string label = jsonStr(extractResult, "label");
    if (label.empty()) label = "Extração";
    float y = boxY + 12;
    out += textDiv(boxX, y, boxW, 17, 14, "#ffe48a", label, "center", true, 1.0f, false, "");
    y += 17;
    if (orange) {
        y += 4;
        // Swells by up to 8 percent and back once a second.
        const double pulse = 1.0 + 0.08 * 0.5 * (1.0 - std::cos(2 * kPi * std::fmod(t, 1.0)));
        out += "<div class=\"tx\" style=\"" + boxStyle(boxX, y, boxW, 20, 1.0f) +
               " font-size:16dp; line-height:20dp; text-align:center; font-weight:bold; color:#fff1c9; transform: scale(" +
               fmtFloat2(static_cast<float>(pulse)) + ");\">* " + fmtNumber(std::trunc(oranges)) + " LARANJA! *</div>";
        y += 24;
    }
    const float y0 = y + 10;
    const float gridX = boxX + (boxW - gridW) / 2.0f;
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        static const json kNoCard = json::object();
        // An element that is not an object is drawn as an empty card with defaults, the blue tier
        // and one piece. The static object keeps the reference valid.
        const json& card = cards[i].is_object() ? cards[i] : kNoCard;
        const Tier& tier = tierOf(card);
        const double num = jsonNumOr(card, "num", 1.0);
        // Added before the card's side is known, so the summary shows the full number while cards
        // still lie face down.
        total += num;
        const float cellX = gridX + (cardW + 8) * static_cast<float>(i % static_cast<std::size_t>(columns));
        // The step is the card's 100 dp height plus the 8 dp gap that gaps counts.
        const float cellY = y0 + 108.0f * static_cast<float>(i / static_cast<std::size_t>(columns));
        // The cards start one after another, 0.14 s apart: the fifth begins at 0.12 + 0.56 = 0.68
        // s. Until then its ti is negative.
        const double ti = t - (0.12 + 0.14 * static_cast<double>(i));
        double angle = 0.0, scale = 1.0;
        flipOf(ti, angle, scale);
        // The turn is imitated by narrowing the image: the cosine gives the visible width, and its
        // sign tells the side. At 180 degrees it is -1, the back at full width.
        const double cosine = std::cos(angle * kPi / 180.0);
        const float h = static_cast<float>(100.0 * scale);
        const float w = static_cast<float>(std::fabs(cosine) * scale * cardW);
        // The card shrinks and grows around the middle of its cell, so the cells themselves stay
        // put.
        const float x = cellX + (cardW - w) / 2.0f;
        const float cy = cellY + (100.0f - h) / 2.0f;
        // A card showing its back gets no glow, text or effects.
        if (cosine < 0.0) {
            out += img("web/qzfx-back.png", x, cy, w, h);
            continue;
        }
        // The glow reaches 18 dp past each side of a full card and narrows with it during the
        // turn.
        if (*tier.glow)
            out += img("web/qzfx-glow.png", x - 18 * w / cardW, cy - 0.18f * h, w + 36 * w / cardW, h + 0.36f * h,
                       std::string(" image-color:") + tier.glow + ";");
        out += img(std::string("web/qzfx-front-") + tier.name + ".png", x, cy, w, h);
        // Texts wait until the card is at least 60 percent open, since their boxes take their
        // width from w and would be very narrow before that.
        if (w >= 0.6f * cardW) {
            // The card's texts at the legible size, stacked to fit its 100 dp:
            // a smaller icon, and the name and the type line each on up to two lines.
            const float top = cy + 3;
            if (const std::string icon = entryIconPath(card); !icon.empty())
                out += withTip(img(icon, x + w / 2 - 15, top, 30, 30), entryTipJson(card, -1));
            if (num > 1.0)
                out += textDiv(x + w - 40, cy + 4, 34, 13, 11, "#ffffff", "x" + fmtNumber(num), "right", true, 1.0f,
                               false, "");
            out += "<div class=\"tx\" style=\"" + boxStyle(x + 4, top + 32, w - 8, 25, 1.0f) +
                   " white-space:normal; text-align:center; font-size:11dp; line-height:12.5dp; font-weight:bold; color:" +
                   tier.nameColour + ";\">" + escRml(jsonStr(card, "name")) + "</div>";
            float line = top + 58;
            // The progress line appears for a need above zero, which also guards the division;
            // other cards go straight to the type line.
            if (jsonNumOr(card, "need", 0.0) > 0.0) {
                const double have = jsonNumOr(card, "have", 0.0), need = jsonNumOr(card, "need", 1.0);
                const double part = std::clamp(have / need, 0.0, 1.0);
                out += styledDiv(x + 0.1f * w, line, 0.8f * w, 4, " background-color:#00000099; border-radius:2dp;",
                                 styledDiv(0, 0, 0.8f * w * static_cast<float>(std::isfinite(part) ? part : 0.0), 4,
                                           " background-color:#8cf7a5; border-radius:2dp;"));
                const bool done = have >= need;
                out += textDiv(x, line + 3, w, 13, 11, done ? "#8cf7a5" : "#b9f5c8",
                               done ? std::string("Pronto p/ compor!") : fmtNumber(have) + "/" + fmtNumber(need),
                               "center", done, 1.0f, false, "");
                // Makes room for the progress line, so the type line moves down on the cards that
                // have one.
                line += 15;
            }
            // A card without a type counts as a recipe.
            const std::string suffix = jsonNumOr(card, "type", 1.0) == 2.0 ? " · Fragmento" : " · Receita";
            out += "<div class=\"tx\" style=\"" + boxStyle(x + 2, line, w - 4, 24, 1.0f) +
                   " white-space:normal; text-align:center; font-size:11dp; line-height:12dp; font-weight:" +
                   (tier.typeBold ? "bold" : "normal") + "; color:" + tier.typeColour + ";\">" +
                   escRml(std::string(tier.typeLine) + suffix) + "</div>";
        }
        if (&tier == &kOrange) {
            // The shine waits for the turn to finish, half a second after the card's start, and
            // then passes every 1.6 s. Its image moves from 0.25 to -2.75 card widths; being 2.5
            // wide, it has left on the left side when the pass ends.
            if (2.0 * ti >= 1.0 && ti - 0.5 >= 0.0) {
                const float p = static_cast<float>(std::fmod(ti - 0.5, 1.6));
                out += styledDiv(x, cy, w, h, " overflow:hidden; clip:always;",
                                 img("web/qzfx-shine.png", 0.25f * w - 3 * w * p / 1.6f, 0, 2.5f * w, h));
            }
            // The burst starts 0.35 s after the card's own start, as the swing ends, and lasts 0.7
            // s.
            const double q = (ti - 0.35) / 0.7;
            if (q >= 0.0 && q < 1.0) {
                // Fades in over the first 35 percent and out over the rest, reaching 1 where the
                // two parts meet.
                const double alpha = q < 0.35 ? q / 0.35 : 1.0 - (q - 0.35) / 0.65;
                // Grows from 0.3 to 1.6 times the base size: for 110 dp cards the base is 138, so
                // from about 41 to 221 dp, centred on the cell rather than on the turning card.
                const float z = static_cast<float>((1.3 * q + 0.3) * (std::max(100.0f, cardW) + 28.0f));
                out += img("web/qzfx-burst.png", cellX + cardW / 2 - z / 2, cellY + 50 - z / 2, z, z,
                           " opacity:" + fmtFloat2(static_cast<float>(alpha)) + ";");
            }
        }
    }

    std::string summary = fmtNumber(total) + " item(ns)";
    // Points and daily bonus are left out when they are 0 or missing.
    if (const double points = jsonNumOr(extractResult, "points", 0.0); points != 0.0)
        summary += " · <b style=\"color:#ffe58b; font-weight:bold;\">+" + fmtNumber(points) + " Pontos de Moda</b>";
    if (const double bonus = jsonNumOr(extractResult, "dailyBonus", 0.0); bonus != 0.0)
        summary += " <b style=\"color:#3a2400; background-color:#e8b544; font-weight:bold;\">&#160;bônus do dia +" +
                   fmtNumber(bonus) + "&#160;</b>";
    const float yb = y0 + gridH + gaps + 10;
    out += "<div class=\"tx rt\" style=\"" + boxStyle(boxX + 12, yb, boxW - 200, 26, 1.0f) +
           " font-size:11dp; line-height:26dp; color:#bfe8fb;\">" + summary + "</div>";
    // Written before the buttons, which go to their own element and are compared first.
    setRmlById(document, "ov", out);

    // Leaves 12 dp between the 44 dp button and the right edge of the box.
    const float bx = boxX + boxW - 56;
    std::string buttons = img("web/qzfx-btn-gold.png", bx, yb, 44, 26) +
                          textDiv(bx, yb, 44, 26, 11, "#2a1800", "OK", "center", true, 1.0f, false, "") +
                          hitButton(bx, yb, 44, 26, "ovclose", "", 1.0f);
    // Drawing again is offered only when neither the shown result nor the last request was the
    // free draw and a last kind is known.
    if (jsonStr(extractResult, "kind") != "free" && !lastExtractKind.empty() && lastExtractKind != "free")
        buttons += img("web/qzfx-btn-green.png", bx - 110, yb, 104, 26) +
                   textDiv(bx - 110, yb, 104, 26, 11, "#06260c", "Extrair de novo", "center", true, 1.0f, false, "") +
                   hitButton(bx - 110, yb, 104, 26, "ovagain", "", 1.0f);
    // The compared text contains the positions, so a moved box, after a change of screen size for
    // example, also rewrites the buttons.
    if (buttons != overlayButtons) {
        overlayButtons = buttons;
        setRmlById(document, "ovb", buttons);
        setPropertyById(document, "ovb", "display", "block");
    }
}

}  // namespace qz
