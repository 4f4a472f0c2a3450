// The markup pieces both talent views draw with: images, cells, stone tips
// and the talent slot tip, and the colour and bonus tables they read.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetTalent.h"
#include "panels/petgrowth/TalentBase.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A span in the colour; the text escaped, its newlines as line breaks.
std::string colorSpan(const std::string& colour, const std::string& text) {
    return "<span style=\"color:" + colour + ";\">" + nlToHtmlBr(text) + "</span>";
}

// The fallback is 0, so a tip built from a record without the key still shows a number.
std::string intText(const json& record, const char* key) { return std::to_string(jsonIntField(record, key, 0)); }

}  // namespace

// The index is clamped to the table, so a colour number from a record or a page cannot read
// outside it: 7 gives the last entry, -1 the first. The upper bound of the clamp has to move along
// when a colour is added.
const char* talentColour(int index) {
    static const char* const kColours[] = {"#c9d6ea", "#7dff8a", "#6fc3ff", "#d79bff", "#ffb04a"};
    return kColours[std::clamp(index, 0, 4)];
}

// The thresholds are tested from the highest down and the first match wins: 699 gives 6, 700 gives
// 8. In rising order, 850 would stop at the first test and give 2.
int talentEnergyBonus(int energy) {
    if (energy >= 850) return 10;
    if (energy >= 700) return 8;
    if (energy >= 400) return 6;
    if (energy >= 200) return 4;
    if (energy >= 100) return 2;
    return 0;
}

std::string TalentBase::imageAt(const std::string& code, float x, float y, float w, float h) const {
    if (code.empty()) return {};
    return "<img src=\"" + escRml(iconPath(code)) + "\" style=\"" + boxStyle(x, y, w, h, 1) + "\"/>";
}

// The tip must arrive as finished markup, as stoneTip and talentTip build it: it is inserted
// without escaping, unlike the image paths.
std::string TalentBase::slotCell(float x, float y, const std::string& icon, const std::string& tip,
                                 const std::string& act, const std::string& id, int count, bool tipLeft,
                                 bool tipAbove, const std::string& frame, bool inert) const {
    std::string out = "<div class=\"ts slot\" style=\"" + boxStyle(x, y, 34, 34, 1) + "\">";
    // A frame that is the same image as the icon is left out, so it is not drawn twice.
    if (!frame.empty() && frame != icon) out += "<img src=\"" + escRml(iconPath(frame)) + "\"/>";
    if (!icon.empty()) out += "<img src=\"" + escRml(iconPath(icon)) + "\"/>";
    if (count > 0) out += "<div class=\"num\">" + std::to_string(count) + "</div>";
    // The act and id are the view's own literals and numbers.
    out += markedInertIf(inert, "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + id + "\"></button>");
    if (!tip.empty()) {
        // The cell is 34 dp wide, so 38 dp starts the tip 4 dp past its right edge.
        out += std::string("<div class=\"tip\" style=\"") + (tipLeft ? "left:-212dp;" : "left:38dp;") +
               (tipAbove ? " bottom:0dp;" : " top:0dp;") + "\">" + tip + "</div>";
    }
    return out + "</div>";
}

std::string TalentBase::stoneTip(std::int64_t stone) const {
    const json record = infoOf(stone);
    if (record.empty()) return {};
    return colorSpan(talentColour(jsonIntField(record, "color", 0)), jsonString(record, "name")) + "<br/>" +
           colorSpan("#ababab", "Nível: " + intText(record, "lv")) + "<br/>" + nlToHtmlBr(jsonString(record, "desc"));
}

// From index 10 up, a stone set in the slot takes over the whole tip; without one, the slot falls
// through to the talent text below.
std::string PetTalent::talentTip(int index) const {
    const std::string key = slotKey(index);
    if (index >= 10) {
        const std::int64_t stone = slotRef("inTal", key);
        if (stone != 0) return stoneTip(stone);
    }
    const std::int64_t learned = slotRef("tal", key);
    // A slot with nothing learned is described by its "empty" record instead.
    const json current = infoOf(learned != 0 ? learned : slotRef("empty", key));
    const json next = infoOf(slotRef("next", key));
    std::string out = colorSpan(talentColour(page), jsonString(current, "name")) + "<br/>" +
                      colorSpan("#ababab", "Nível: " + intText(current, "lv")) + "<br/>" +
                      nlToHtmlBr(jsonString(current, "desc"));
    // No record for the next level counts as the highest level reached, so the requirements below
    // are left out.
    if (next.empty()) return out + "<br/>" + nlToHtmlBr("Atingiu o nível máximo");
    const double needLevel = jsonNumOr(next, "rlv", 0);
    // The level requirement turns red while the level is too low: 29 against 30 is red, 30 is
    // white. A missing level counts as 0.
    out += "<br/>" + colorSpan("#ffffff", "Próximo nível:") + "<br/>" + nlToHtmlBr(jsonString(next, "desc")) +
           "<br/>" + colorSpan("#ffffff", "Condições de atualização:") + "<br/>" +
           colorSpan(jsonNumOr(data, "level", 0) < needLevel ? "#ff0000" : "#ffffff",
                     "Nível de personagem " + intText(next, "rlv"));
    const double cost = jsonNumOr(next, "upExp", 0);
    if (cost > 0) out += "<br/>" + colorSpan("#ffffff", "Pontos espirituais: " + fmtThousands(cost));
    return out;
}

}  // namespace qz
