// Buff badges: icon or initial, harmful frame, rounds or infinity counter.
#include "battle/BuffBadges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {
namespace {

// printf into the end of `out`.
template <typename... Args>
void appendf(std::string& out, const char* format, Args... args) {
    // The buffer bounds one call to 255 characters of text; a longer result is cut there, so long
    // strings such as icon paths are added to the output directly.
    char buf[256];
    // snprintf returns the length the whole text would need, which can exceed the buffer, hence
    // the cap before appending. A negative result means a formatting error and appends nothing.
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    if (n > 0) out.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}

// The icon code as text: a string as it stands, anything else as the
// integer part of its number.
std::string buffIconCode(const nlohmann::json& buff) {
    const nlohmann::json* code = jsonFind(buff, "iconCode");
    if (!code) return "0";
    if (code->is_string()) return jsonAsString(*code);
    return std::to_string(jsonAsInt64(*code, 0, kJsonLoose));
}

// The first character of `text`: its lead byte and the continuation bytes after it.
std::string firstCharacter(const std::string& text) {
    // Continuation bytes have the bit pattern 10xxxxxx. For a name starting with the bytes C3 A9
    // the end moves from 1 to 2, so a two-byte letter is not split. Empty text gives an empty
    // result.
    std::size_t end = text.empty() ? 0 : 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(0, end);
}

}  // namespace

std::string buffBadgesMarkup(const nlohmann::json& buffs, float centreX, float top, float scale, bool full,
                             float screenWidthDp, std::vector<BuffRect>* rects) {
    if (!buffs.is_array() || buffs.empty()) return {};
    const float s = scale;
    // Width available to one row in dp; only the full layout depends on the screen.
    const float W = full ? screenWidthDp * 0.82f : 80.0f * s;
    const float S = (full ? 30.0f : 18.0f) * s;
    const float G = (full ? 5.0f : 2.0f) * s;
    const float radius = (full ? 6.0f : 4.0f) * s;
    const float I = (full ? 26.0f : 16.0f) * s;
    const float initialFont = (full ? 14.0f : 10.0f) * s;
    const float counterRight = (full ? -4.0f : -3.0f) * s;
    const float counterBottom = (full ? -5.0f : -4.0f) * s;
    const float counterFont = (full ? 11.0f : 9.0f) * s;
    const float counterPad = (full ? 3.0f : 2.0f) * s;
    const float counterRadius = (full ? 7.0f : 6.0f) * s;
    const float N = (full ? 11.0f : 9.0f) * s;
    // Pitch from one badge to the next, in both directions: 20 in the compact layout and 35 in the
    // full one at scale 1.
    const float P = G + S;

    const long long n = static_cast<long long>(buffs.size());
    // A row of k badges has k - 1 gaps, so one gap is added to the width before dividing. Compact
    // at scale 1: (80 + 2) / 20 = 4.1, so 4 badges fit.
    const double perRow = P > 0.0f ? std::floor((W + G) / P) : 1.0;
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined. R is at least 1, which the divisions below rely on.
    const long long R = std::isfinite(perRow) ? std::max(1LL, static_cast<long long>(std::clamp(perRow, 1.0, 1e9)))
                                              : 1LL;
    // Rounds up: 5 badges at 4 per row give (5 + 3) / 4 = 2 rows.
    const long long rows = (n + R - 1) / R;

    std::string out;
    out.reserve(static_cast<std::size_t>(n) * 260);
    for (long long i = 0; i < n; ++i) {
        const nlohmann::json& buff = buffs[static_cast<std::size_t>(i)];
        const long long row = i / R, column = i % R;
        // Number of badges in this row, so that a short last row is centred by itself: with n = 5
        // and R = 4, row 1 holds 1.
        const long long m = std::min(n - R * row, R);
        const float left = centreX - (static_cast<float>(m - 1) * G + static_cast<float>(m) * S) * 0.5f +
                           static_cast<float>(column) * P;
        // The full layout grows downward from top. The compact one fills from the bottom: with two
        // rows, row 0 lies at top + P and the remainder above it at top.
        const float rowTop =
            full ? top + P * static_cast<float>(row) : top + P * static_cast<float>(rows - row - 1);
        // Entries are appended in drawing order; the list is not cleared here, so that is up to
        // the caller.
        if (rects) rects->push_back({left, rowTop, S, S, buff});

        const std::string icon = iconPath(buffIconCode(buff));
        std::string counter;
        // A permanent buff shows the infinity image whatever its rounds say. With no rounds left,
        // the counter stays empty and its box is left out.
        if (jsonBool(buff, "permanent")) {
            counter = "<img src=\"web/inf.png\" style=\"position:relative; display:inline-block; width:" +
                      formatFixed1(N * 1.4f) + "dp; height:" + formatFixed1(N * 0.7f) + "dp;\"/>";
        } else if (const double rounds = jsonDouble(buff, "rounds"); rounds > 0.0) {
            counter = std::to_string(jsonInt64(buff, "rounds"));
        }

        out += jsonBool(buff, "negative") ? "<div class=\"bf neg\" style=\"" : "<div class=\"bf\" style=\"";
        appendf(out, "left:%.2fdp; top:%.2fdp; width:%.2fdp; height:%.2fdp; border-width:%.2fdp; border-radius:%.2fdp;",
                static_cast<double>(left), static_cast<double>(rowTop), static_cast<double>(S),
                static_cast<double>(S), static_cast<double>(std::max(s, 0.4f)), static_cast<double>(radius));
        out += "\">";
        if (!icon.empty()) {
            // Centres the icon in the tile, less s for the border, which offsets the content. At
            // scale 1 the full layout gives (30 - 26) / 2 - 1 = 1.
            const double a = (S - I) * 0.5f - s;
            out += "<img src=\"" + escapeRml(icon) + "\" style=\"";
            appendf(out, "left:%.2fdp; top:%.2fdp; width:%.2fdp; height:%.2fdp;", a, a, static_cast<double>(I),
                    static_cast<double>(I));
            out += "\"/>";
        } else if (const std::string name = jsonString(buff, "name"); !name.empty()) {
            out += "<div class=\"bl\" style=\"";
            appendf(out, "width:%.2fdp; line-height:%.2fdp; font-size:%.2fdp;", static_cast<double>(S),
                    static_cast<double>(S), static_cast<double>(initialFont));
            out += "\">" + escapeRml(firstCharacter(name)) + "</div>";
        }
        if (!counter.empty()) {
            out += "<div class=\"bb\" style=\"";
            appendf(out, "right:%.2fdp; bottom:%.2fdp; font-size:%.2fdp; padding:0 %.2fdp; border-radius:%.2fdp;",
                    static_cast<double>(counterRight), static_cast<double>(counterBottom),
                    static_cast<double>(counterFont), static_cast<double>(counterPad),
                    static_cast<double>(counterRadius));
            // The counter goes in unescaped because it may be the image markup built above;
            // otherwise it is only a number.
            out += "\">" + counter + "</div>";
        }
        out += "</div>";
    }
    return out;
}

std::string Game::buffBadgesRml(const json& buffs, float centreX, float top, float scale, bool full,
                                std::vector<BuffRect>* rects) {
    // Stays 0 for the compact layout, which ignores it. A full layout without a renderer also
    // passes 0, and the markup then falls back to one badge per row.
    float widthDp = 0.0f;
    if (full && renderer) {
        // Converts pixels to dp: 1080 pixels at a ratio of 2 are 540 dp. A ratio that is not
        // positive counts as 1.
        const float ratio = ui ? ui->dpRatio() : 1.0f;
        widthDp = static_cast<float>(renderer->pixelWidth()) / (ratio > 0.0f ? ratio : 1.0f);
    }
    return buffBadgesMarkup(buffs, centreX, top, scale, full, widthDp, rects);
}

}  // namespace qz
