/*
 * Builds RML strings for the VIP panels and keeps no state: the builders return text that the
 * caller appends to its own markup. Numbers go through fmtFloat2, so their format is the same
 * across builders. Labels given to vipButton and vipTextDiv are escaped here, while vipShadowText
 * inserts its content as it stands. vipJsonText is the way in for service values, which it reduces
 * to text, empty when there is nothing to show.
 */
#include "panels/vip/VipMarkup.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {

// Readers index this table directly, so a level has to be held to 0 to 9 first.
const VipLevel vipLevelTable[10] = {
    {"", "#ffffff"},
    {"Diamante branco", "#ffffff"},
    {"Diamante verde", "#00ff00"},
    {"Diamante azul", "#6fa8ff"},
    {"Diamante roxo", "#ff33ff"},
    {"Diamante laranja", "#fa5b05"},
    {"Diamante", "#f6dc8c"},
    {"Diamante vermelho", "#ff9a7a"},
    {"Diamante negro", "#9aa0ad"},
    {"Diamante colorido", "#eebb22"},
};

std::string vipButton(const std::string& text, float x, float y, float w, float h, const std::string& act,
                      const std::string& id, float fontSize, bool enabled) {
    std::string out = enabled ? "<button class=\"btn hit\" data-act=\"" + act + "\" data-id=\"" + id + "\""
                              : std::string("<button disabled=\"\" class=\"btn off\"");
    out += " style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h - 2) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp;\">" + escRml(text) + "</button>";
    return out;
}

std::string vipCloseButton(float panelWidth) {
    return "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:" + fmtFloat2(panelWidth - 30) +
           "dp; top:0dp;\"></button>";
}

std::string vipWebImage(const std::string& name) { return "web/fv-" + name + ".png"; }

std::string vipShadowText(const std::string& rml, float x, float y, float w, float h, float fontSize,
                          const char* align) {
    // A name from the player or the service has to be escaped by the caller before it gets here.
    return "<div class=\"tx sh\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp; text-align:" + align + ";\">" + rml + "</div>";
}

std::string vipTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                       const char* color, const char* align, const char* cls) {
    return std::string("<div class=\"tx ") + cls + "\" style=\"" + plainBoxStyle(x, y, w, h) +
           " line-height:" + fmtFloat2(h) + "dp; font-size:" + fmtFloat2(fontSize) + "dp; color:" + color +
           "; text-align:" + align + ";\">" + escRml(text) + "</div>";
}

std::string vipImgBox(const std::string& src, float x, float y, float w, float h) {
    return "<img src=\"" + src + "\" style=\"" + plainBoxStyle(x, y, w, h) + "\"/>";
}

std::string vipJsonText(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return "";
    auto it = obj.find(key);
    if (it == obj.end()) return "";
    if (it->is_string()) return jsonAsString(*it);
    if (!it->is_number()) return "";
    const double v = jsonAsDouble(*it);
    // isfinite comes first because an infinity equals its own floor. 3.0 is written "3", while 2.5
    // falls through and becomes "2.500000".
    if (std::isfinite(v) && v == std::floor(v)) {
        // Whole numbers beyond the 64-bit range saturate instead of overflowing.
        if (v >= 9.2233720368547758e18) return std::to_string(INT64_MAX);
        if (v <= -9.2233720368547758e18) return std::to_string(INT64_MIN);
        return std::to_string(static_cast<std::int64_t>(v));
    }
    // Reached by fractions and by values that are not finite; a double with a fraction is below
    // 2^53, so the text stays far shorter than the buffer.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

}  // namespace qz
