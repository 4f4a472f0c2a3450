// The star game's view and its effect layer. The view (rebuilt only when the
// panel is dirty) draws the combination rows, the records list, the points,
// the star field and the two counter buttons into "dyn"; the effect layer
// (every frame) draws the queue strip and the combo burst into "q", a pure
// function of the game clock and of what the last pick, combo and rebuild
// left behind.
#include "panels/events/NaturePower.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/NaturePowerRead.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;
namespace np = naturepower;

constexpr double kTwoPi = 6.283185307;
// The smallest text a player reads on this panel: it is drawn at about 1.17
// times its size at 1280 x 720 and at 800 x 600, so 9.5 dp stays above 11
// and 9 pixels there.
constexpr float kSmallFont = 9.5f;
// The records list: its text at the small size, each byte about 0.64 of the
// font wide in design units, lines 17 design units apart.
constexpr float kRecordByteWidth = 6.06f;
// buildView uses this both as the line height of the text and, times lineCount, as the height of a
// record's box. The two must agree, or records would overlap or drift apart.
constexpr float kRecordLine = 17.0f;
// The width lineCount wraps at. The record boxes in buildView are given the same 246, so a change
// here has to be made there too.
constexpr float kRecordWidth = 246.0f;
// Height of the visible window on the list; it also sets how far the list can scroll.
constexpr float kRecordBoxHeight = 126.0f;
// Left edges of the five queue slots, 52 units apart. A slot is 34 units wide, so its centre is at
// x + 17, and effectsMarkup scales it about that point.
constexpr float kSlotX[5] = {16, 68, 120, 172, 224};
// A combination row: the queue holds five elements, so no combination is
// longer; its slots are 26 units at a pitch of 29, so that five of them
// leave room for the award and the reveal control on the same row.
constexpr int kMaxCombination = 5;
constexpr float kSlotPitch = 29.0f;
constexpr float kSlotSide = 26.0f;
// The centre line of the queue strip, not its top: a slot at rest reaches from 236 to 270.
constexpr float kStripY = 253.0f;

// Scales without adding the panel's offset. It is for boxes inside "rec", which designBox has
// already placed; adding the offset again would shift the records.
std::string localBox(float x, float y, float w, float h) {
    const float u = NaturePower::kUnit;
    return boxStyle(u * x, u * y, u * w, u * h, 1.0f);
}

// The design square of side s centred on (cx, cy).
std::string square(float cx, float cy, float s) { return NaturePower::designBox(cx - s / 2, cy - s / 2, s, s); }

std::string opacityStyle(double a) { return " opacity:" + fmtFloat2(static_cast<float>(a)) + ";"; }

// The box is in design units but the font size is in dp and is not scaled here, so a caller with a
// size in design units multiplies it by kUnit itself.
std::string designText(float x, float y, float w, float h, float fontDp, const char* colour, const std::string& text,
                       const char* align, bool bold, const char* extra) {
    const float u = NaturePower::kUnit;
    return textDiv(NaturePower::kOffsetX + u * x, NaturePower::kOffsetY + u * y, u * w, u * h, fontDp, colour, text,
                   align, bold, 1.0f, false, extra);
}

bool contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

std::string NaturePower::designBox(float x, float y, float w, float h) {
    return boxStyle(kOffsetX + kUnit * x, kOffsetY + kUnit * y, kUnit * w, kUnit * h, 1.0f);
}

std::string NaturePower::designHitButton(float x, float y, float w, float h, const std::string& act,
                                         const std::string& id) {
    return hitButton(kOffsetX + kUnit * x, kOffsetY + kUnit * y, kUnit * w, kUnit * h, act, id, 1.0f);
}

std::string NaturePower::elementIcon(const json& list, std::int32_t id, bool selectedLook) {
    if (!list.is_array()) return {};
    for (const json& e : list)
        if (np::idAt(e, "id") == id) return iconPath(np::codeText(e, selectedLook ? "rcSel" : "rc"));
    return {};
}

// Tries the longest tail first, so the first equal one is the answer. Queue {4, 7, 2} against {9,
// 7, 2}: three ids differ at 4 and 9, two are equal, and the result is 2. An empty list on either
// side gives 0.
int NaturePower::suffixMatch(const std::vector<std::int32_t>& queue, const std::vector<std::int32_t>& ids) {
    const std::size_t most = std::min(queue.size(), ids.size());
    for (std::size_t n = most; n >= 1; --n)
        if (std::equal(queue.end() - static_cast<std::ptrdiff_t>(n), queue.end(),
                       ids.end() - static_cast<std::ptrdiff_t>(n)))
            return static_cast<int>(n);
    return 0;
}

int NaturePower::lineCount(const std::string& text) {
    // An estimate from the bytes, not a measurement: 50 bytes * 6.06 / 246 is about 1.23, so 2
    // lines. An accented letter takes two bytes in UTF-8 and counts twice, which errs towards a
    // taller box.
    const float lines = std::ceil(static_cast<float>(text.size()) * kRecordByteWidth / kRecordWidth);
    return std::max(1, static_cast<int>(std::fmin(lines, 1e6f)));
}

// Takes dp directly, unlike the design helpers around it. A disabled button differs in its colours
// and picture and, above all, gets no hit button, so a press on it sends no action.
std::string NaturePower::counterButton(float x, const std::string& label, int count, int free, int cost,
                                       bool enabled, const std::string& act) {
    std::string out = imgBoxStyle(enabled ? "web/np-btn.png" : "web/np-btn-off.png", x - 2, 342.6f, 96.6f, 40.7f, "");
    out += textDiv(x, 350.0f, 92.6f, 14.0f, 11.969008f, enabled ? "#4a2a08" : "#3a3f49", label, "center", true, 1.0f,
                   false, enabled ? " font-effect: shadow(0 1dp #fff4d2a6);" : "");
    // Goes into the markup unescaped, because the cost needs its own span. That holds as long as
    // it is built from integers and fixed text alone.
    std::string line = std::to_string(count) + "/" + std::to_string(free);
    if (cost < 1)
        line += " grátis";
    else
        line += " · <span style=\"color:" + std::string(enabled ? "#9a1f08" : "#7a3a2a") +
                "; font-weight:bold;\">" + std::to_string(cost) + " ouro</span>";
    out += "<div class=\"tx rt\" style=\"" + boxStyle(x, 364.0f, 92.6f, 12.0f, 1.0f) +
           " font-size:" + fmtFloat2(kSmallFont) + "dp; line-height:12dp; text-align:center; font-weight:bold; color:" +
           (enabled ? "#6a3f12" : "#4c515b") + ";\">" + line + "</div>";
    if (enabled) out += hitButton(x, 344.6f, 92.6f, 36.7f, act, "", 1.0f);
    return out;
}

// Besides returning the markup, this leaves behind what the effect layer reads: the elements, the
// queue and the length of the near match. It also drops a selection that is no longer lit and
// clamps the scroll, so it belongs to a rebuild and not to every frame.
std::string NaturePower::buildView() {
    const json elements = jsonArrayOrEmpty(data.is_object() && data.contains("elements") ? data["elements"] : json());
    // Without elements the panel is either still loading or was refused. A missing flag counts as
    // true and keeps the loading text; a false one shows the service's message if there is one.
    // This markup has no "q", so renderEffects then draws nothing.
    if (elements.empty()) {
        std::string text = "Carregando o poder da natureza...";
        if (!jsonFlagOr(data, "flag", true)) {
            const std::string message = jsonStr(data, "message");
            if (!message.empty()) text = message;
        }
        return textDiv(20, 180, 580, 20, 14, "#ffd0a0", text, "center", false, 1.0f, false, "") +
               hitButton(588, 2, 29, 28, "close", "", 1.0f);
    }
    const auto listOf = [this](const char* key) {
        // The key is tested first because indexing a non-const JSON object by a missing key would
        // add it to the kept document.
        return np::idList(data.contains(key) ? data[key] : json());
    };
    const std::vector<std::int32_t> queue = listOf("starsNow");
    const std::vector<std::int32_t> lit = listOf("starsToPick");
    // A star picked or re-rolled away cannot stay selected; clearing it here also disables the
    // collect button drawn further down.
    if (selectedStar != 0 && !contains(lit, selectedStar)) selectedStar = 0;
    const std::string chest = iconImagePath(np::codeText(data, "chestResCode"));

    std::string out;
    out.reserve(8192);
    // The combination rows.
    float y = 33.0f;
    int maxMatch = 0;
    const json formula = jsonArrayOrEmpty(data.contains("formula") ? data["formula"] : json());
    for (const json& row : formula) {
        // Held to the row's five slots, so a larger size cannot draw over the award and the reveal
        // control.
        const int size = std::clamp(np::clampedInt(np::finite(row, "size", 0.0)), 0, kMaxCombination);
        const bool revealed = jsonBoolStrict(row, "revealed");
        const bool completed = jsonBoolStrict(row, "completed");
        const std::vector<std::int32_t> ids = np::idList(row.is_object() && row.contains("elements") ? row["elements"]
                                                                                                     : json());
        // Only a revealed, unfinished row is compared with the queue, so neither its colour nor
        // the pulsing strip gives away a hidden combination.
        const int match = revealed && !completed && !ids.empty() ? suffixMatch(queue, ids) : 0;
        maxMatch = std::max(maxMatch, match);
        const char* rowClass = completed ? "row done" : match >= 1 ? "row prog" : "row";
        out += "<div class=\"" + std::string(rowClass) + "\" style=\"" + designBox(10, y, 282, 30) + "\"></div>";
        if (!chest.empty())
            out += "<img src=\"" + escRml(chest) + "\" style=\"" + designBox(14, y + 2, 26, 26) + "\"/>";
        for (int i = 0; i < size; ++i) {
            const float sx = 45.0f + kSlotPitch * static_cast<float>(i);
            // A slot shows its element when the row is revealed and the list reaches that far; a
            // list shorter than the size leaves question marks at the end.
            if (revealed && i < static_cast<int>(ids.size())) {
                // The match is marked at the end of the row: with a size of 4 and a match of 2,
                // slots 2 and 3 light up.
                const bool prog = match >= 1 && i >= size - match;
                out += "<div class=\"" + std::string(prog ? "sl prog" : "sl") + "\" style=\"" +
                       designBox(sx, y + 2, kSlotSide, kSlotSide) + "\"></div>";
                const std::string icon = elementIcon(elements, ids[static_cast<std::size_t>(i)], false);
                if (!icon.empty())
                    out += "<img src=\"" + escRml(icon) + "\" style=\"" + designBox(sx - 2.5f, y - 0.5f, kSlotSide + 5, kSlotSide + 5) + "\"/>";
            } else {
                out += "<div class=\"sl q\" style=\"" + designBox(sx, y + 2, kSlotSide, kSlotSide) + "\"></div>";
                out += designText(sx, y + 2, kSlotSide, kSlotSide, 13.564876f, "#9fb2e0", "?", "center", true,
                                  " font-effect: shadow(0 1dp #000);");
            }
        }
        out += designText(186, y, 45, 30, 12 * kUnit, "#ffd86a", "+" + fmtNumber(np::shown(row, "award", 0.0)),
                          "right", true, " font-effect: shadow(0 1dp #000);");
        // Completed comes before revealed, since a finished row may be both.
        const std::string label = completed  ? "✓ Feito"
                                  : revealed ? "Visto"
                                             : "Ver (" + fmtNumber(np::shown(row, "peekCost", 0.0)) + ")";
        out += "<div class=\"pk\" style=\"" + designBox(233, y + 6, 57, 18) +
               (revealed || completed ? " opacity:0.45;" : "") + "\"></div>";
        out += designText(233, y + 6, 57, 18, kSmallFont, "#ffe9a6", label, "center", true, "");
        // The reveal control works only while there is something to reveal. Its id is the row's
        // "fid", which action passes on to lookFormula.
        if (!revealed && !completed)
            out += designHitButton(233, y + 6, 57, 18, "peek",
                                   std::to_string(np::clampedInt(np::finite(row, "fid", 0.0))));
        // Rows are 30 units high with a gap of 3. Six of them end at 33 + 5 * 33 + 30 = 228, just
        // above the queue strip, which starts at 236.
        y += 33.0f;
    }
    // The effect layer works from these copies and not from `data`, so the strip and the rows come
    // from the same rebuild.
    elementList = elements;
    starsNow = queue;
    nearCount = maxMatch;

    // The effect layer's host, filled every frame.
    out += "<div id=\"q\" style=\"left:0; top:0; width:620dp; height:410dp;\"></div>";

    // The records list, scrolled by dragging.
    const json records = jsonArrayOrEmpty(data.contains("award_record") ? data["award_record"] : json());
    const std::string lineStyle = " white-space:normal; font-size:" + fmtFloat2(kSmallFont) +
                                  "dp; line-height:" + fmtFloat2(kRecordLine * kUnit) + "dp; color:";
    std::string lines;
    float top = 0.0f;
    if (records.empty()) {
        lines = "<div class=\"tx\" style=\"" + localBox(2, 2 - recordScroll, 246, 2 * kRecordLine) + lineStyle +
                "#9fb4cf;\">Seja o primeiro a completar uma combinacao hoje!</div>";
    } else {
        for (const json& record : records) {
            std::string name = jsonStr(record, "name");
            if (name.empty()) name = "Alguem";
            const bool first = jsonBoolStrict(record, "first");
            std::string text = " completou a combinacao de " + fmtNumber(np::shown(record, "layer", 0.0)) +
                               " elementos";
            if (first) text += " — que sortudo!";
            // Measured on the plain name and text, before escaping and tags, which would add bytes
            // the player does not see.
            const float h = static_cast<float>(lineCount(name + text)) * kRecordLine;
            lines += "<div class=\"tx rt\" style=\"" + localBox(2, top + 2 - recordScroll, 246, h) + lineStyle +
                     "#cfe0ff;\"><b style=\"font-weight:bold; color:" + (first ? "#ffd23a" : "#ffe08a") + ";\">" +
                     escRml(name) + "</b>" + escRml(text) + "</div>";
            top += h + 2;
        }
    }
    // Has to come after the loop, when `top` holds the full height of the list. A list 300 units
    // high can scroll by 300 - 126 = 174; one that fits in the box is held at 0.
    recordScroll = std::clamp(recordScroll, 0.0f, std::max(top - kRecordBoxHeight, 0.0f));
    out += "<div id=\"rec\" style=\"" + designBox(16, 314, 252, kRecordBoxHeight) + "\">" + lines + "</div>";

    // The points.
    out += "<div class=\"tx rt\" style=\"" + designBox(292, 12, 200, 18) + " font-size:" + fmtFloat2(15 * kUnit) +
           "dp; line-height:" + fmtFloat2(18 * kUnit) +
           "dp; color:#ffe08a; font-weight:bold; font-effect: shadow(0 1dp #000);\"><span style=\"color:#bcd0ff; "
           "font-weight:normal; font-size:" +
           fmtFloat2(13 * kUnit) + "dp;\">Ponto NP&#160;&#160;</span>" + fmtNumber(np::shown(data, "award", 0.0)) +
           "</div>";
    out += designHitButton(626, 10, 79, 42, "rules", "");

    // The star field: the lit stars, later ones above earlier ones.
    for (const json& e : elements) {
        const std::int32_t id = np::idAt(e, "id");
        // Unlit elements are not drawn and cannot be pressed, though they are still needed in the
        // list for the icons of rows and queue.
        if (!contains(lit, id)) continue;
        // The service places a star by its corner; half of the 56-unit press area gives the centre
        // that the icon, ring and button share.
        const float cx = np::place(e, "x") + 28.0f;
        const float cy = np::place(e, "y") + 28.0f;
        const std::string icon = iconPath(np::codeText(e, "rcSel"));
        if (!icon.empty())
            out += "<img src=\"" + escRml(icon) + "\" style=\"" + designBox(cx - 30.2f, cy - 30.2f, 60.5f, 60.5f) +
                   "\"/>";
        if (id == selectedStar)
            out += "<div class=\"ring\" style=\"" + designBox(cx - 31, cy - 31, 62, 62) + "\"></div>";
        out += designHitButton(cx - 28, cy - 28, 56, 56, "node", std::to_string(id));
    }
    out += counterButton(318.6f, "Atualizar", np::count(data, "refreshCount"), np::count(data, "freeRefresh"),
                         np::count(data, "refreshCost"), true, "refresh");
    // Refreshing is enabled at all times, collecting only with a star selected, matching the test
    // in action.
    out += counterButton(428.8f, "Coletar", np::count(data, "pickCount"), np::count(data, "freePick"),
                         np::count(data, "pickCost"), selectedStar != 0, "collect");
    out += hitButton(588, 2, 29, 28, "close", "", 1.0f);
    return out;
}

// Turns the clock into one frame: nothing is stepped from frame to frame, so a skipped frame does
// no harm. For each slot, k scales it, j shifts it in design units and a fades it.
std::string NaturePower::effectsMarkup(double now) {
    // Moving the start along with the clock keeps the age constant, which freezes the combo at
    // that moment.
    if (fakeComboAge >= 0.0) comboStart = now - fakeComboAge;
    const double age = now - comboStart;
    // The initial start of -10 makes the age at least 10 from time 0 on, so no combo plays before
    // the first real one.
    const bool running = age >= 0.0 && age < kComboSeconds;
    const bool late = running && age >= 0.64;
    // While a combo runs, its own slots are shown: they still hold the consumed elements, which a
    // newer document's queue may already have lost.
    const std::vector<std::int32_t>& slots = running ? comboSlots : starsNow;
    const int filled = static_cast<int>(std::count_if(slots.begin(), slots.end(), [](std::int32_t v) { return v; }));
    const double comboPhase = std::fmod(age, 1.0) * kTwoPi;
    const double nearPhase = std::fmod(now, 1.6) / 1.6 * kTwoPi;

    std::string out;
    out.reserve(2048);
    for (int d = 0; d < 5; ++d) {
        const float x = kSlotX[d];
        const std::int32_t id = d < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(d)] : 0;
        std::string cls = "qs";
        double k = 1.0, j = 0.0, a = 1.0;
        if (running) {
            // Slots before comboQueueLen stayed in the queue and keep still; only the consumed
            // ones after them are animated.
            if (d >= comboQueueLen && id != 0) {
                cls += " combo";
                if (!late) {
                    // A pulse from 1 up to 1.22 and back over one second: at age 0.5 the cosine is
                    // -1, which gives 1 + 2 * 0.22 * 0.5.
                    k = 1.0 + (1.0 - std::cos(comboPhase)) * 0.22 * 0.5;
                } else {
                    // The last 0.45 s of the combo, from 0.64 to 1.09, as a progress from 0 to 1.
                    // The scale first swells from 1.22 to 1.5, reached at 0.55 because 0.55
                    // squared is 0.3025.
                    const double l = std::min((age - 0.64) / 0.45, 1.0);
                    if (l < 0.55) {
                        k = 1.22 + 0.28 * l * l / 0.3025;
                    } else {
                        // Then the element shrinks from 1.5 to 0.1 while it rises 26 units and
                        // fades out.
                        const double t = (l - 0.55) / 0.45;
                        k = 1.5 - 1.4 * t;
                        j = -26.0 * t;
                        a = 1.0 - t;
                    }
                }
            }
        } else if (id != 0 && nearCount > 0 && d >= filled - nearCount && d < filled) {
            // The last nearCount filled slots pulse, by up to 12 percent every 1.6 s: with 4
            // filled and a match of 2, slots 2 and 3. This branch comes before the pick's pop-in,
            // so a slot in the match pulses instead of popping.
            cls += " near";
            k = 1.0 + (1.0 - std::cos(nearPhase)) * 0.12 * 0.5;
        } else if (d == pickSlot) {
            const double u = (now - pickTime) / kPickSeconds;
            if (u >= 0.0 && u < 1.0) {
                const double n = (1.0 - u) * (1.0 - u) * (1.0 - u);
                // Grows fast from 0.15 to 1.18 at u = 0.7, then settles back to 1. The divisor is
                // the value of 1 - n at 0.7, which is 0.973, so that both halves meet at 1.18.
                k = u < 0.7 ? (1.0 - n) * 1.03 / (1.0 - 0.3 * 0.3 * 0.3) + 0.15 : 1.18 - (u - 0.7) * 0.18 / 0.3;
                a = std::min(u / 0.7, 1.0);
            }
        }
        const float cy = kStripY + static_cast<float>(j);
        const std::string opacity = opacityStyle(a);
        out += "<div class=\"" + cls + "\" style=\"" + square(x + 17, cy, 34.0f * static_cast<float>(k)) + opacity +
               "\"></div>";
        if (id != 0) {
            const std::string icon = elementIcon(elementList, id, false);
            if (!icon.empty())
                out += "<img src=\"" + escRml(icon) + "\" style=\"" +
                       square(x + 17, cy, 30.6f * static_cast<float>(k)) + opacity + "\"/>";
        } else {
            // An empty slot shows a dot. Its box is written in dp: the top is 35 + 0.7979339 *
            // (253 - 17), about 223.31, and the side is 34 units, so it follows kStripY and the
            // slot size only by hand.
            out += textDiv(x * kUnit + kOffsetX, 223.3124f, 27.129751f, 27.129751f, 14.36281f, "#00000066", "·",
                           "center", true, 1.0f, false, "");
        }
    }
    // The burst is centred on the strip and outlasts the slots' animation by a moment, 1.1 s
    // against 1.09. Its parts are timed by age alone.
    if (running || (age >= 0.0 && age < kBurstSeconds)) {
        if (age < 0.6) {
            // The spark grows from 45 to 240 units in 0.6 s while it fades.
            const double t = age / 0.6;
            out += "<img src=\"web/npfx-spark.png\" style=\"" +
                   square(154, 254, static_cast<float>((1.3 * t + 0.3) * 150)) + opacityStyle((1 - t) * 0.95) + "\"/>";
        }
        // Two rings, the second 0.12 s behind the first, each lasting 0.7 s. The squared term lets
        // them open quickly and slow down, from 8 to 168 units.
        for (double start : {0.0, 0.12}) {
            const double u = (age - start) / 0.7;
            if (u < 0.0 || u >= 1.0) continue;
            const double p = 1.0 - (1.0 - u) * (1.0 - u);
            out += "<img src=\"web/npfx-ring.png\" style=\"" + square(154, 254, static_cast<float>((4 * p + 0.2) * 40)) +
                   opacityStyle(1 - p) + "\"/>";
        }
        if (age < 1.0) {
            // The caption's vertical shift in units, font scale and opacity. It rises into place
            // and grows to 1.15 in 0.25 s, shrinks to 1 by 0.7 s, then lifts to -22 and fades by 1
            // s.
            double d = 0, c = 1, o = 1;
            if (age < 0.25) {
                const double v = 4 * age;
                d = 10 - 10 * v, c = 0.6 + 0.55 * v, o = v;
            } else if (age < 0.7) {
                const double v = (age - 0.25) / 0.45;
                d = -6 * v, c = 1.15 - 0.15 * v;
            } else {
                const double v = (age - 0.7) / 0.3;
                d = -6 - 16 * v, o = 1 - v;
            }
            std::string text = "COMBO " + std::to_string(comboSize) + "!";
            // A multiplier of 1 is left out: size 3, multiplier 2 and award 360 read "COMBO 3! x2
            // +360".
            if (comboMult > 1) text += " x" + fmtNumber(comboMult);
            text += " +" + fmtNumber(comboAward);
            out += textDiv(23.391737f, static_cast<float>((239 + d) * kUnit + kOffsetY), 239.38016f, 23.938017f,
                           static_cast<float>(19 * c * kUnit), "#fff3b0", text, "center", true, 1.0f, false,
                           opacityStyle(o).c_str());
        }
    }
    return out;
}

void NaturePower::renderEffects() {
    // "q" is part of what buildView makes, so it is absent before the first rebuild and while the
    // loading text is shown.
    if (!document || !document->GetElementById("q")) return;
    setRmlById(document, "q", effectsMarkup(game ? game->gameTime : 0.0));
}

void NaturePower::render() {
    // The rebuild goes first: it creates "q" inside "dyn" and renews the state the effects read,
    // so the effects drawn after it fill the new element in the same frame.
    if (dirty) {
        dirty = false;
        setRmlById(document, "dyn", buildView());
    }
    renderEffects();
}

}  // namespace qz
