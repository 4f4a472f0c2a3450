/*
 * Builds the pet window's markup by appending small fixed elements to a string the caller owns, so
 * call order is element order. Most builders format their opening tag through one bounded buffer
 * and append free text separately, which keeps long text out of that buffer. Whether text is
 * escaped differs between builders: text boxes and hit buttons escape it, while value and caption
 * labels and the "btn" button take it as ready markup. Numbers are formatted here too, and a
 * quality colour is chosen from the pet record.
 */
#include "panels/pets/PetMarkup.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "panels/pets/PetData.h"
#include "util/Escape.h"

namespace qz {

namespace {

// Appends printf output; the formats here are short and fixed, so one
// buffer of 640 bytes holds any of them.
template <class... Args>
void appendPetMarkup(std::string& out, const char* format, Args... args) {
    char text[640];
    const int n = std::snprintf(text, sizeof text, format, args...);
    // snprintf returns the length the full text would have had, so a cut text must be appended by
    // the buffer's size less its terminator, 639 characters.
    if (n > 0) out.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
}

// Halves away from zero, held inside the range a long long can print.
long long roundedPetInteger(double value) {
    if (!std::isfinite(value)) return 0;
    const double r = std::round(value);
    // The limits are tested before the cast, which would be undefined for a double outside the
    // range of long long.
    if (r >= 9.2e18) return 9200000000000000000LL;
    if (r <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(r);
}

}  // namespace

std::string numText(double value, int precision) {
    char text[64];
    // NaN and infinities fail this test and reach the integer branch, where they print as 0.
    if (precision > 0 && std::isfinite(value) && std::fabs(value - std::round(value)) > 1e-6)
        std::snprintf(text, sizeof text, "%.*f", precision, value);
    else
        std::snprintf(text, sizeof text, "%lld", roundedPetInteger(value));
    return text;
}

std::string dpText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fdp", value);
    return text;
}

void petBtn(std::string& out, const char* act, const std::string& id, double left, double top, double width) {
    // A box at left 100 with width 50 becomes left 98 and width 54, a margin of 2 dp on both
    // sides.
    appendPetMarkup(out, "<button class=\"btn hit\" data-act=\"%s\" data-id=\"%s\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp;\"/>",
            act, id.c_str(), left - 2.0, top - 2.0, width + 4.0);
}

void petValDiv(std::string& out, double left, double top, double width, const std::string& text) {
    appendPetMarkup(out, "<div class=\"val\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp;\">", left, top, width);
    out += text;
    out += "</div>";
}

void petLblDiv(std::string& out, double left, double top, double width, const std::string& text) {
    appendPetMarkup(out, "<div class=\"lbl\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp;\">", left, top, width);
    out += text;
    out += "</div>";
}

void petTextDiv(std::string& out, double left, double top, double width, double height, double fontSize,
                const char* colour, const char* align, const std::string& text, const char* extraStyle) {
    // The height is passed twice, the second time as the line height, which centres a single line
    // vertically.
    appendPetMarkup(out,
            "<div class=\"tx\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp; height:%.1fdp; line-height:%.1fdp; "
            "font-size:%.1fdp; color:%s; text-align:%s;%s\">",
            left, top, width, height, height, fontSize, colour, align, extraStyle ? extraStyle : "");
    out += escapeRml(text);
    out += "</div>";
}

void petPieceImg(std::string& out, const char* name, double left, double top, double width, double height) {
    appendPetMarkup(out, "<img class=\"piece\" src=\"web/%s.png\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp; height:%.1fdp;\"/>",
            name, left, top, width, height);
}

void petHitButton(std::string& out, const char* act, const std::string& id, double left, double top, double width,
                  double height) {
    // Joined as strings instead of through the buffer, so the length of the id has no limit.
    out += "<button class=\"hit\" data-act=\"";
    out += act;
    out += "\" data-id=\"" + escapeRml(id) + "\" style=\"left:" + numText(left, 1) + "dp; top:" + numText(top, 1) +
           "dp; width:" + numText(width, 1) + "dp; height:" + numText(height, 1) + "dp;\"/>";
}

std::string petQualityColor(const nlohmann::json& pet) {
    double q = petValue(pet,
                        {"nameColor", "qualityCode", "qualityType", "qLevel", "quality", "q", "petQLevel",
                         "petQualityType", "petQuality", "colorCode", "color", "petColor", "c"},
                        -100.0);
    // Rounding comes before the comparisons, so a quality of 2.6 counts as 3 and the missing mark
    // still matches exactly.
    q = static_cast<double>(roundedPetInteger(q));
    if (q == -100.0) {
        const double g = petValue(
            pet, {"growBase", "growRate", "qualityBase", "growRateTotal", "qualityTotal", "qualityFinal"}, 0.0);
        // Growth stands in for the absent quality: 1.45 gives 2, anything above 2.0 gives 5 and so
        // the last colour, and no growth at all gives 0.
        q = g <= 1.1 ? 0 : g <= 1.3 ? 1 : g <= 1.6 ? 2 : g <= 2.0 ? 3 : 5;
    }
    if (q < 0) return "#5ec7ff";
    if (q == 0) return "#f6fbff";
    if (q == 1) return "#6eff8a";
    if (q == 2) return "#5ec7ff";
    if (q == 3) return "#d476ff";
    return "#ffad3d";
}

}  // namespace qz
