// The synthesis and jewel tabs: one stack picked from the side list, how many
// units go into one attempt, the chance, and the requests that synthesise or
// upgrade once or as often as the stack allows; with the clipped help text
// both pages show at their top.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace qz {

namespace {

using json = nlohmann::json;

// A text label of these pages: bold, one line, shadowed.
std::string pageLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                      const char* align) {
    // The shadow is kept in a local string because textDiv takes it as a plain character pointer,
    // which has to stay valid during the call.
    const std::string shadow = Forge::textShadow(1);
    return textDiv(x, y, w, h, size, colour, text, align, true, 1, false, shadow.c_str());
}

// The stepper of units per attempt: its two images in a clip, the value and
// the two click areas.
std::string stepper(float x, float y, int qty, const char* act) {
    // The images are 26 tall but the clip is 16.1, so their lower part is cut off. Minus looks off
    // at 2 and plus at 5, the ends of the range the pages clamp to.
    std::string m = "<div class=\"clip\" style=\"" + boxStyle(x, y, 60, 16.1f, 1) + "\">" +
                    Forge::fgImgBox(qty < 3 ? "qty-minus-off" : "qty-minus-on", 1, 1, 14.9f, 26, "") +
                    Forge::fgImgBox(qty > 4 ? "qty-plus-off" : "qty-plus-on", 44, 1, 14.9f, 26, "") + "</div>";
    m += pageLabel(x + 15, y + 1, 30, 14, 10.54f, "#ffffff", std::to_string(qty), "center");
    // Both click areas stay active at the ends of the range too, so the "off" image alone does not
    // stop a click. The pages clamp the quantity again before they draw it.
    m += hitButton(x, y, 16, 16, act, "-1", 1);
    m += hitButton(x + 44, y, 16, 16, act, "1", 1);
    return m;
}

// The picked stack in a 34 dp slot: border, icon and count.
std::string pickedInSlot(Forge& forge, const json& item, float x, float y, const char* fallbackBorder) {
    std::string m;
    std::string colour = Forge::qualityColor(Forge::itemQuality(item));
    // A quality without a colour takes the caller's fallback. The synthesis page passes an empty
    // one and gets no border at all, while the jewel page passes a fixed colour.
    if (colour.empty()) colour = fallbackBorder;
    if (!colour.empty())
        m += "<div class=\"qb\" style=\"" + boxStyle(x, y, 34, 34, 1) + " border-color:" + colour + ";\"></div>";
    // The icon is inset by 3 on each side, so 28 fills the 34 of the slot. The count is drawn
    // after it and lies on top, and only for stacks of two or more.
    m += forge.itemIcon(item, x + 3, y + 3, 28, "", 0, 0, true);
    const int count = Forge::wholeInt(jsonNumOr(item, "stackNum", 0));
    if (count > 1) m += pageLabel(x, y + 23, 32, 10, 7.44f, "#ffffff", std::to_string(count), "right");
    return m;
}

}  // namespace

// Estimates how many lines the help text takes at 98 characters a line, then picks a size between
// 6.6 and 10.2 that should fit the height. At a height of 62, six lines need 58.4 and keep 10.2;
// seven need 67.8 and shrink to about 9.33; from ten lines on the lower limit holds.
float Forge::helpFontSize(const std::string& text, float height) {
    int lines = 0;
    long count = 0;
    bool inTag = false;
    auto close = [&] {
        // Rounds up, so 99 characters count as two lines. An empty line between two breaks still
        // takes up one line, hence the minimum of 1.
        lines += std::max(1, static_cast<int>(std::ceil(static_cast<double>(count) / 98.0)));
        count = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            // A break ends the line before its tag is skipped like the others; the prefix test
            // accepts both "<br>" and "<br/>".
            if (text.compare(i, 3, "<br") == 0) close();
            inTag = true;
            continue;
        }
        // UTF-8 continuation bytes (0x80 to 0xBF) are left out, so an accented letter such as "ã"
        // counts once and not twice.
        if (c < 0x80 || c > 0xBF) ++count;
    }
    // The last line has no break after it and must be closed here; an empty text therefore counts
    // as one line.
    close();
    const float needed = static_cast<float>(lines) * 9.4f + 2;
    if (height >= needed) return 10.2f;
    return std::max(height * 10.2f / needed, 6.6f);
}

// The size is computed from the same height less 8 that the clip gets, so both must change
// together. The line height of 0.92 times the size gives about 9.4 at 10.2, the figure
// helpFontSize reckons with. Text that is still too long at the smallest size is cut by the clip.
std::string Forge::helpTextBox(const std::string& key, float x, float y, float width, float height) {
    const std::string& text = helpText(key);
    const float size = helpFontSize(text, height - 8);
    return "<div class=\"clip\" style=\"" + boxStyle(x + 6, y + 4, width - 26, height - 8, 1) + "\">" +
           richText(0, 0, width - 26, size * 0.92f, size, text, "#f2e6bd", "left", false) + "</div>";
}

std::string Forge::synthTabView() {
    const json candidates = synthMaterials();
    const json picked = pickFrom(candidates, false);
    // Clamped before the stepper, the chance and the enabled test read it, so that all three show
    // the same quantity.
    mixQty = std::clamp(mixQty, 2, 5);
    std::string m = helpTextBox("mix", 16.7f, 66.7f, 460, 70);
    m += pageLabel(182, 164, 140, 14, 10.54f, "#ffe9a6", "Materiais sintéticos", "center");
    m += fgImgBox("synth-slot", 232, 180, 34, 34, "");
    dropTargets.push_back({"mat", "", 232, 180, 34, 34});
    if (!picked.is_null()) m += pickedInSlot(*this, picked, 232, 180, "");
    m += pageLabel(142, 288, 106, 14, 10.54f, "#ffe9a6", "Materiais base", "center");
    m += pageLabel(249, 288, 116, 14, 10.54f, "#ffe9a6", "Chance de sucesso", "center");
    m += stepper(165, 307, mixQty, "qty");
    const double bonus = jsonNumOr(jsonObjectAt(data, "character"), "synthVipBonus", 0);
    const bool vip = !picked.is_null() && wholeInt(jsonNumOr(picked, "color", 0)) == 4;
    // Items of colour 4 get 6 points per unit on top of the character's bonus, the others 20 per
    // unit. With 3 units and a bonus of 10 that is 28% against 60%.
    const double chance = std::clamp(vip ? bonus + 6.0 * mixQty : 20.0 * mixQty, 0.0, 100.0);
    m += pageLabel(282, 308, 50, 14, 10.54f, "#ffffff", fmtNumber(chance) + "%", "center");
    // The same conditions as in startMix, so the buttons look active just when a click would send
    // something. Keep the two in step.
    const bool enabled = !picked.is_null() && !mixPending && wholeInt(jsonNumOr(picked, "stackNum", 0)) >= mixQty;
    m += fgImgBox(enabled ? "btn-mixall-on" : "btn-mixall-off", 148.5f, 356, 72.9f, 26, "");
    // The click areas stay in both states; without a stack that holds the
    // units they have nothing to send and carry the disabled mark.
    m += markedInertIf(!enabled, hitButton(148.5f, 356, 72.9f, 26, "mixall", "", 1));
    m += fgImgBox(enabled ? "btn-mixone-on" : "btn-mixone-off", 277.9f, 356, 44.2f, 26, "");
    m += markedInertIf(!enabled, hitButton(277.9f, 356, 44.2f, 26, "mixone", "", 1));
    m += itemListView(candidates, "Material");
    return m;
}

// Builds the item a jewel turns into, or null when there is no jewel or it names no successor.
// jewelTabView draws it as the result, and startJewelUpgrade refuses to send without it.
json Forge::nextJewel(const json& jewel) const {
    if (jewel.is_null()) return nullptr;
    const std::int64_t next = wholeNumber(readNum(jewel, {"nextJewelTid", "nextJewelId"}, 0));
    if (next <= 0) return nullptr;
    json out = jsonAsObject(jsonObjectAt(jsonObjectAt(data, "materialTemplates"), std::to_string(next)));
    for (const json& m : materialItems())
        if (wholeNumber(jsonNumOr(m, "templateId", 0)) == next) {
            // An item of the same template that is present among the materials overrides the
            // template's name, icon and colour. The loop does not stop at a match, so the last one
            // counts.
            out["name"] = jsonStr(m, "name");
            out["iconCode"] = jsonStr(m, "iconCode");
            out["color"] = jsonNumOr(m, "color", 0);
        }
    // Set last, so the ids are the successor's whatever the template entry held. A name still
    // empty becomes, for id 123, "Gema 123".
    out["templateId"] = next;
    out["itemId"] = next;
    if (jsonStr(out, "name").empty()) out["name"] = "Gema " + std::to_string(next);
    return out;
}

std::string Forge::jewelTabView() {
    const json candidates = jewelItems();
    const json picked = pickFrom(candidates, false);
    const json result = nextJewel(picked);
    std::string m = helpTextBox("jewelup", 16.7f, 66.7f, 460, 67.7f);
    m += pageLabel(68, 205, 170, 14, 10.54f, "#ffe9a6", "Gema para ser aprimorada", "center");
    m += pageLabel(303, 205, 120, 14, 10.54f, "#ffe9a6", "Resultado", "center");
    m += pageLabel(50, 332, 88, 14, 10.54f, "#ffe9a6", "Materiais base", "right");
    m += pageLabel(282, 332, 116, 14, 10.54f, "#ffe9a6", "Chance de sucesso", "right");
    m += fgImgBox("gem-slot", 127, 242, 34, 34, "");
    dropTargets.push_back({"mat", "", 127, 242, 34, 34});
    if (!picked.is_null()) m += pickedInSlot(*this, picked, 127, 242, "#ffe264eb");
    m += fgImgBox("gem-slot", 340, 241, 34, 34, "");
    if (!result.is_null()) {
        std::string colour = qualityColor(itemQuality(result));
        if (colour.empty()) colour = "#ffe264eb";
        m += "<div class=\"qb\" style=\"" + boxStyle(340, 241, 34, 34, 1) + " border-color:" + colour + ";\"></div>";
        m += itemIcon(result, 343, 244, 28, "", 0, 0, true);
    }
    gemQty = std::clamp(gemQty, 2, 5);
    m += stepper(143, 331, gemQty, "gemqty");
    // Each unit adds 20 points: 2 units give 40%, 5 give 100%.
    m += pageLabel(404, 332, 50, 14, 10.54f, "#ffffff", std::to_string(std::clamp(gemQty * 20, 0, 100)) + "%", "left");
    // Besides a free request and a large enough stack, a successor is needed: a jewel at the end
    // of its chain leaves both buttons off.
    const bool enabled = !picked.is_null() && !result.is_null() && !jewelPending &&
                         wholeInt(jsonNumOr(picked, "stackNum", 0)) >= gemQty;
    m += fgImgBox(enabled ? "btn-aprimall-on" : "btn-aprimall-off", 221.8f, 316, 52.4f, 26, "");
    m += markedInertIf(!enabled, hitButton(221.8f, 316, 52.4f, 26, "jewelall", "", 1));
    m += fgImgBox(enabled ? "btn-aprim-on" : "btn-aprim-off", 225.2f, 355, 45.6f, 26, "");
    m += markedInertIf(!enabled, hitButton(225.2f, 355, 45.6f, 26, "jewelone", "", 1));
    m += itemListView(candidates, "Joia");
    return m;
}

// Checks everything again, because the click areas stay on the page while the buttons look
// disabled.
void Forge::startMix(bool all) {
    const json picked = pickFrom(synthMaterials(), false);
    const int units = std::clamp(mixQty, 2, 5);
    if (picked.is_null() || mixPending || wholeInt(jsonNumOr(picked, "stackNum", 0)) < units) return;
    // Set before the request goes out, so a second click meanwhile returns at the check above
    // instead of sending again.
    mixPending = true;
    sendRpc(all ? "materialMixAll" : "materialMixOne", json::array({nullptr, units, pickedItem}));
}

// Works like startMix, with its own pending flag and quantity, so the two pages do not block each
// other. The null check comes first, so the later tests only ever see a real stack.
void Forge::startJewelUpgrade(bool all) {
    const json picked = pickFrom(jewelItems(), false);
    const int units = std::clamp(gemQty, 2, 5);
    if (picked.is_null() || jewelPending || nextJewel(picked).is_null() ||
        wholeInt(jsonNumOr(picked, "stackNum", 0)) < units)
        return;
    jewelPending = true;
    sendRpc(all ? "jewelUpdateAll" : "jewelUpdateOne", json::array({nullptr, units, pickedItem}));
}

}  // namespace qz
