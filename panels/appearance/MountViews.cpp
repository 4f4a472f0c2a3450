// The mount window's markup pieces and its first two tabs: the owned
// appearances with the selected mount and its attribute summary, and the
// level, experience and feeding.
#include "panels/appearance/MountPanel.h"

#include <algorithm>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The order is a contract with the data: index i here names entry i of "flat", "pct",
// "levelStats", "nextStats", "orderPct", "nextOrderPct", "dressFlat" and "dressPct". Reordering
// the names would mislabel the numbers.
constexpr const char* kStatNames[6] = {"Limite de vida", "Ataque físico", "Ataque mágico",
                                       "Defesa física", "Defesa mágica", "Resist. a debuff"};

std::string style(float x, float y, float w, float h) { return plainBoxStyle(x, y, w, h); }

}  // namespace

// An index out of range gives an empty string and not null, because callers build a std::string
// from the result.
const char* mountStatName(int i) { return i >= 0 && i < 6 ? kStatNames[i] : ""; }

// The line height equals the box height, which centres a single line vertically; text that wraps
// would run out of the box. The text is escaped here, so pass it raw. Colour and align go in
// unchanged and must be valid style values.
std::string mountText(const std::string& text, float x, float y, float w, float h, const char* colour, float fontSize,
                      const char* align) {
    return "<div class=\"tx sh\" style=\"" + style(x, y, w, h) + " line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp; color:" + colour + "; text-align:" + align + ";\">" +
           escRml(text) + "</div>";
}

// A disabled button keeps its place, look class and id but gets an empty data-act, so a click on
// it names no action. The line height is 3 dp less than the box: 17 for a height of 20.
std::string mountButton(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                        float w, bool enabled, float h) {
    return "<button class=\"btn hit" + std::string(enabled ? "" : " off") + "\" data-act=\"" +
           (enabled ? escRml(act) : std::string()) + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           style(x, y, w, h) + " line-height:" + fmtFloat2(h - 3.0f) + "dp; font-size:10dp;\">" + escRml(label) +
           "</button>";
}

// Only the label is escaped. The action and id are written as given, so pass plain words or
// digits, as the callers do.
std::string mountLink(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                      float w) {
    return "<button class=\"link hit\" data-act=\"" + act + "\" data-id=\"" + id + "\" style=\"" +
           style(x, y, w, 18) + "\">" + escRml(label) + "</button>";
}

// Without a path no element is made at all, so an unknown icon leaves an empty space and not a
// broken image.
std::string mountImage(const std::string& path, float x, float y, float w, float h) {
    if (path.empty()) return {};
    return "<img src=\"" + escRml(path) + "\" style=\"" + style(x, y, w, h) + "\"/>";
}

std::string mountArea(float x, float y, float w, float h) {
    return "<div class=\"area\" style=\"" + style(x, y, w, h) + "\"></div>";
}

// The fill is a share of the width inside a 1 dp border: value 30 of 120 in a bar 222 wide gives
// 0.25 * 220 = 55 dp. A maximum of 0 or less gives an empty bar, which avoids the division.
std::string mountXpBar(float x, float y, float w, double value, double maximum, const std::string& label) {
    const double ratio = maximum > 0.0 ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
    // clamp lets NaN through because its comparisons are all false, so NaN is turned into 0 here.
    // The outer max keeps the width from going negative in a bar under 2 dp wide.
    const float fill = std::max(0.0f, (w - 2.0f) * static_cast<float>(std::isnan(ratio) ? 0.0 : ratio));
    // The label comes last among the siblings so that it is drawn over the fill.
    return "<div class=\"xpbar\" style=\"" + style(x, y, w, 14) + "\"></div><div class=\"xpfill\" style=\"" +
           style(x + 1, y + 1, fill, 12) + "\"></div>" + mountText(label, x, y, w, 14, "#ffffff", 9, "center");
}

// Both buttons are off while the game clock is before busyUntil. Apart from that, mounting needs a
// skin from pickRideSkin and resting needs a mount being ridden. Without a game the wait does not
// apply.
std::string MountPanel::buildRideButtons(float rideX, float restX, float y, float w) {
    const bool busy = game && game->gameTime < busyUntil;
    const bool canRide = !busy && pickRideSkin() != nullptr;
    const bool canRest = !busy && isRiding();
    return mountButton("ride", "", "Montar", rideX, y, w, canRide, 20) +
           mountButton("rest", "", "Descansar", restX, y, w, canRest, 20);
}

// Draws three columns: the owned appearances, the picked mount with its buttons, and two attribute
// summaries. The middle column follows pickRideSkin, so it has a separate text for when that finds
// nothing.
std::string MountPanel::buildInfoView() {
    const json* sel = pickRideSkin();
    std::string out = mountArea(26, 80, 100, 320) + mountText("Lista", 26, 90, 100, 20, "#e6a84d", 13, "center");
    out += "<div class=\"list hit\" style=\"" + plainBoxStyle(31, 120, 92, 248) + "\">";
    // Clamped to the same integer type as the row ids below, so the two compare exactly.
    const std::int64_t equip = clampToInt<std::int64_t>(jsonNumOr(data, "equip", 0.0));
    // Counts drawn rows, not list positions, so skipped appearances leave no gap. Rows are 31 dp
    // apart: the third drawn one sits at 62.
    int k = 0;
    for (const json& s : skins()) {
        if (!s.is_object() || !jsonIsTrue(s, "owned")) continue;
        const std::int64_t id = clampToInt<std::int64_t>(jsonNumOr(s, "id", 0.0));
        std::string name = jsonStr(s, "name");
        // The equipped id alone is not enough for the mark; the player must also be riding.
        if (isRiding() && id == equip) name += " (montando)";
        // The highlight follows selectedSkin, the player's choice, and is independent of the
        // riding mark. Positions are relative to the list box opened above.
        out += "<button class=\"row hit" + std::string(id == selectedSkin ? " on" : "") +
               "\" data-act=\"skin\" data-id=\"" + std::to_string(id) + "\" style=\"" +
               plainBoxStyle(0, 31.0f * static_cast<float>(k), 90, 30) + "\">" + escRml(name) + "</button>";
        ++k;
    }
    out += "</div>";
    out += mountArea(128, 80, 197, 320) + mountText("Montaria", 128, 90, 197, 20, "#e6a84d", 13, "center");
    // An expireEpoch of 0, or none, means no end date. This one test drives both the expiry line
    // and the renew button, and it checks sel first because sel may be null.
    const bool expiring = sel && jsonNumOr(*sel, "expireEpoch", 0.0) > 0.0;
    if (sel) {
        out += mountText("Lv." + fmtStat(jsonNumOr(data, "level", 0.0)) + "  ·  " + jsonStr(*sel, "name"), 138, 122,
                         180, 20, "#ffffff", 11, "left");
        if (expiring)
            out += mountText(mountExpiryText(jsonNumOr(*sel, "expireEpoch", 0.0)), 138, 142, 185, 20, "#4ce86a", 10,
                             "left");
        out += mountImage(iconPath(jsonStr(*sel, "iconCode")), 138, 166, 180, 180);
    } else {
        out += mountText("Você ainda não tem montaria.", 132, 228, 189, 20, "#9aa4b8", 11, "center");
        out += mountText("Veja a aba Aparência.", 132, 248, 189, 20, "#9aa4b8", 11, "center");
    }
    // The same wait as in buildRideButtons, repeated because this row has its own widths and
    // leaves the middle for the renew button.
    const bool busy = game && game->gameTime < busyUntil;
    out += mountButton("ride", "", "Montar", 135, 370, 56, sel && !busy, 20);
    if (expiring) out += mountButton("renew", "", "Renovar", 198, 370, 56, true, 20);
    out += mountButton("rest", "", "Descansar", 261, 370, 58, !busy && isRiding(), 20);
    out += mountArea(330, 80, 165, 155) + mountText("Propriedades básicas", 330, 88, 165, 20, "#e6a84d", 13, "center");
    out += mountArea(330, 243, 165, 155) + mountText("Bônus de propriedade", 330, 251, 165, 20, "#e6a84d", 13, "center");
    // Flat bonuses: the level's share comes first and the appearances' share follows in brackets,
    // as in "+120(+30)". They are shown side by side, not summed.
    for (int i = 0; i < 6; ++i)
        out += mountText(std::string(mountStatName(i)) + " +" + fmtStat(jsonArrayNumAt(data, "levelStats", i)) + "(+" +
                             fmtStat(jsonArrayNumAt(data, "dressFlat", i)) + ")",
                         338, 110.0f + 20.0f * static_cast<float>(i), 156, 20, "#5fd8e8", 10, "left");
    // The same layout for percentages, with the order's share before the bracket and the
    // appearances' share inside it.
    for (int i = 0; i < 6; ++i)
        out += mountText(std::string(mountStatName(i)) + " +" + fmtStat(jsonArrayNumAt(data, "orderPct", i)) + "%(+" +
                             fmtStat(jsonArrayNumAt(data, "dressPct", i)) + "%)",
                         338, 273.0f + 20.0f * static_cast<float>(i), 156, 20, "#5fd8e8", 10, "left");
    return out;
}

// Shows the mount on the left, and the level's attributes, experience and feeding on the right. It
// also reads the short-lived feeding result (expText, expCrit, expShownUntil), which is panel
// state and not part of the document.
std::string MountPanel::buildGrowthView() {
    const json* sel = pickRideSkin();
    const double exp = jsonNumOr(data, "exp", 0.0), expNeed = jsonNumOr(data, "expNeed", 0.0);
    const double level = jsonNumOr(data, "level", 0.0), levelCap = jsonNumOr(data, "levelCap", 0.0);
    std::string out = mountArea(26, 80, 190, 318) + mountText("Visão geral", 26, 90, 190, 20, "#e6a84d", 13, "center");
    out += mountText("Lv." + fmtStat(level), 26, 112, 190, 20, "#ffffff", 12, "center");
    if (sel) out += mountImage(iconPath(jsonStr(*sel, "iconCode")), 32.5f, 147, 175, 160);
    out += buildRideButtons(56, 126, 358, 60);
    out += mountArea(218, 80, 272, 180);
    out += mountText("Nível atual", 238, 90, 120, 20, "#e6a84d", 12, "left");
    out += mountText("Próximo nível", 370, 90, 116, 20, "#e6a84d", 12, "left");
    for (int i = 0; i < 6; ++i)
        out += mountText(std::string(mountStatName(i)) + " +" + fmtStat(jsonArrayNumAt(data, "levelStats", i)), 230,
                         118.0f + 20.0f * static_cast<float>(i), 138, 20, "#5fd8e8", 10, "left");
    // Without next-level numbers the column stays blank under its heading, where a row of zeros
    // would read as a loss.
    const json* next = jsonFind(data, "nextStats");
    if (next && next->is_array() && !next->empty())
        for (int i = 0; i < 6; ++i)
            out += mountText(std::string(mountStatName(i)) + " +" + fmtStat(jsonArrayNumAt(data, "nextStats", i)), 366,
                             118.0f + 20.0f * static_cast<float>(i), 122, 20, "#5fd8e8", 10, "left");
    out += mountArea(218, 268, 272, 130);
    out += mountText("Experiência " + fmtStat(exp), 248, 286, 130, 18, "#ffffff", 11, "left");
    out += mountText("limite da ordem: Lv." + fmtStat(levelCap), 360, 286, 110, 18, "#9aa4b8", 9, "right");
    // At the cap the bar is drawn empty with its own label, whatever experience is stored. A
    // document missing both numbers lands here too, since 0 >= 0.
    if (level >= levelCap)
        out += mountXpBar(248, 308, 222, 0, expNeed, "no limite");
    else
        out += mountXpBar(248, 308, 222, exp, expNeed, fmtStat(exp) + " / " + fmtStat(expNeed));
    // The feeding result shows while the clock is before expShownUntil. The test runs only during
    // a rebuild, so the line disappears at the first rebuild after that time, not by itself.
    if (game && game->gameTime < expShownUntil)
        out += mountText(expText + (expCrit ? " (crítico!)" : ""), 248, 323, 222, 15, expCrit ? "#ff6a5a" : "#4ce86a",
                         10, "center");
    // The id tells the two feed actions apart: 1 for a single feeding, 2 for ten. Both stay
    // enabled, as this view does not compare the potion count.
    out += mountButton("feed", "1", "Alimentar", 282, 340, 64, true, 20);
    out += mountButton("feed", "2", "Alimentar x10", 358, 340, 78, true, 20);
    out += mountText("Poções de montaria: " + fmtStat(jsonNumOr(data, "have3804", 0.0)), 248, 366, 160, 20, "#ff5a4a", 11,
                     "left");
    // The id picks the rules text by tab: 0 here, 1 on the evolution tab, 2 in the shop.
    out += mountLink("rules", "0", "Regras", 434, 367, 48);
    return out;
}

}  // namespace qz
