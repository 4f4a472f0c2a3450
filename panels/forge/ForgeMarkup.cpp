// The markup builders every Forge page shares: graphics, quality colours,
// the 34 dp item cells, framed boxes, buttons, labels, wrapped and rich
// text, the clip of the work area, and the item readers they rely on.
#include "panels/forge/Forge.h"

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qz {

namespace {

using json = nlohmann::json;

std::string fixed2(double v) {
    // The 48 bytes hold any size or position these pages use; snprintf cuts a longer number
    // instead of writing past the buffer.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The icon's asset path with the item's colour filter, unless the path is
// empty or already filtered.
std::string huedIconPath(const std::string& url, const json& item) {
    if (url.empty() || url.find("#cf=") != std::string::npos) return url;
    return url + itemIconHueSuffix(item);
}

// The chat link the cell's icon carries: an instance's own link when the item
// names its instance, else the template's.
std::string linkTokenOf(const json& item) {
    return item.is_object() && item.contains("instanceId") ? itemLinkTokenFromJson(item) : itemLinkFromJson(item);
}

// Null, or an empty object, array or text: no item in the slot.
bool isBlank(const json& item) {
    if (item.is_null()) return true;
    if (item.is_string()) return jsonAsString(item).empty();
    // A number or a boolean is not blank, so slotCell would still try to draw it as an item.
    return (item.is_object() || item.is_array()) && item.empty();
}

// One cell unit in dp: 22.4 units span the 34 dp cell, so a unit is about 1.52 dp. The positions
// inside bagCell are given in these units.
constexpr float kCellUnit = 34.0f / 22.4f;

}  // namespace

// Tries the keys in order and returns the first that reads as a number. NaN serves as the mark for
// "not there", so a stored 0 still counts and ends the search, while a missing key moves on to the
// next one.
double Forge::readNum(const json& item, std::initializer_list<const char*> keys, double fallback) {
    for (const char* key : keys) {
        const double v = jsonNumOr(item, key, std::numeric_limits<double>::quiet_NaN());
        if (!std::isnan(v)) return v;
    }
    return fallback;
}

std::int64_t Forge::wholeNumber(double v) {
    // The integer part, held to the 64-bit range (a server number may be
    // anything, and converting an out-of-range double is undefined).
    if (std::isnan(v)) return 0;
    // As a double this constant rounds up to 2^63, one past the largest 64-bit value, so >= is
    // needed to catch it. Infinity is caught here too.
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int64_t>(v);
}

// Goes through the 64-bit value first and narrows only after clamping, so 3e9 becomes 2147483647
// instead of wrapping to a negative number.
int Forge::wholeInt(double v) {
    const std::int64_t n = wholeNumber(v);
    return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The order of the keys matters: "id" comes last because elsewhere in the Forge it is read as an
// instance's id. An item with none of the three gives 0.
std::int64_t Forge::itemTemplateId(const json& item) {
    return wholeNumber(readNum(item, {"templateId", "itemId", "id"}, 0));
}

// An item that names no count is a single piece, hence the fallback of 1; a stored 0 stays 0.
int Forge::itemStackCount(const json& item) { return wholeInt(readNum(item, {"stackNum", "count", "num"}, 1)); }

int Forge::itemQuality(const json& item) { return wholeInt(readNum(item, {"color", "colorCode", "quality"}, 0)); }

// Any quality outside 1 to 6 gives an empty text, which the cell builders take as "draw no
// coloured border".
std::string Forge::qualityColor(int quality) {
    switch (quality) {
        case 1: return "#1aff1a";
        case 2: return "#1f6bff";
        case 3: return "#c03bff";
        case 4: return "#ff6a00";
        case 5: return "#ff2020";
        case 6: return "#f4f7ff";
        default: return {};
    }
}

std::string Forge::fgImgBox(const std::string& name, float x, float y, float w, float h, const std::string& extra) {
    return styledImgBox("web/fg-" + name + ".png", x, y, w, h, extra);
}

// The size is in text units of 0.62 dp, so 1 gives a shadow 0.62 dp down. The leading space lets
// the result be appended to a style that is already begun.
std::string Forge::textShadow(float size) { return " font-effect: shadow(0dp " + fixed2(size * 0.62) + "dp #000000);"; }

// Returns an empty text when the item has no icon code; slotCell relies on that to decide whether
// its placeholder is shown. The link is put around the image first and the tooltip around both.
std::string Forge::itemIcon(const json& item, float x, float y, float size, const std::string& extra) {
    const std::string code = jsonStr(item, "iconCode");
    if (code.empty()) return {};
    std::string img = "<img src=\"" + escRml(huedIconPath(iconPath(code), item)) + "\" style=\"" +
                      plainBoxStyle(x, y, size, size) + extra + "\"/>";
    return withTip(withItemLink(std::move(img), linkTokenOf(item)), item);
}

// Builds the cell from back to front: frame, quality border, icon, count, badge, and the click
// area last so that it lies over the rest. Besides returning markup it adds an entry to listCells,
// so building the same cell twice records it twice.
std::string Forge::bagCell(const json& item, float x, float y, bool dim, const std::string& act, const std::string& id,
                           const std::string& countText) {
    const std::string e = dim ? " opacity:0.6;" : "";
    std::string m = fgImgBox("aux-slot", x, y, 34, 34, e);
    const std::string colour = qualityColor(itemQuality(item));
    if (!colour.empty())
        m += "<div class=\"qb\" style=\"" + plainBoxStyle(x, y, 34, 34) + " border-color:" + colour + ";" + e + "\"></div>";
    // The icon is centred: 3 units of margin on both sides and 16.4 units of icon make up the 22.4
    // units of the cell.
    m += itemIcon(item, x + 3 * kCellUnit, y + 3 * kCellUnit, 16.4f * kCellUnit, e);
    if (!countText.empty()) {
        // The width grows by 2 units per byte of text, with a floor of 8.6 units. "99" needs 7.5
        // and gets the floor, about 13.1 dp; "999" gets 9.5 units, about 14.4 dp. The right edge
        // stays 1.5 units inside the cell, so longer counts grow to the left.
        const float w = std::max(2.0f * static_cast<float>(countText.size()) + 3.5f, 8.6f) * kCellUnit;
        m += "<div class=\"em\" style=\"" + plainBoxStyle(x + 34 - 1.5f * kCellUnit - w, y + 15 * kCellUnit, w, 6 * kCellUnit) +
             " font-size:5.65dp; line-height:6.98dp;" + e + "\">" + escRml(countText) + "</div>";
    }
    // The badge is left at full opacity, unlike the rest of a dimmed cell, so it stays readable.
    if (dim)
        m += "<div class=\"badge\" style=\"" + plainBoxStyle(x + 16.7f * kCellUnit, y + 17.9f * kCellUnit, 4.2f * kCellUnit, 3.5f * kCellUnit) +
             " font-size:5.27dp; line-height:5.31dp;\">B</div>";
    m += hitButton(x, y, 34, 34, act, id, 1);
    const std::string code = jsonStr(item, "iconCode");
    // The recorded rectangle must match the one given to hitButton above; an item without an icon
    // code is recorded with an empty path.
    listCells.push_back({act, id, code.empty() ? std::string() : iconImagePath(code), x, y, 34, 34});
    return m;
}

// Unlike bagCell it adds no click area and records nothing, so a caller that wants the slot
// clickable has to add that itself.
std::string Forge::slotCell(const std::string& frameName, const json& item, float x, float y, float opacity,
                            const std::string& placeholder) {
    const std::string e = opacity < 1 ? " opacity:" + fixed2(opacity) + ";" : "";
    std::string m = fgImgBox(frameName, x, y, 34, 34, e);
    std::string icon;
    if (!isBlank(item)) {
        const std::string colour = qualityColor(itemQuality(item));
        if (!colour.empty())
            m += "<div class=\"qb\" style=\"" + plainBoxStyle(x, y, 34, 34) + " border-color:" + colour + ";" + e + "\"></div>";
        icon = itemIcon(item, x + 3, y + 3, 28, e);
        m += icon;
    }
    // This tests the icon and not the item, so an item without an icon code also shows the
    // placeholder, inside its quality border.
    if (icon.empty() && !placeholder.empty()) {
        // Wrapped as drawn (bold, raised to the smallest size) inside the
        // cell, in as many lines as its height holds; what a line cannot
        // hold is cut.
        const float drawn = std::max(6.82f, kMinFontDp);
        // If the smallest size does not raise it, the text is 6.82 dp with a pitch of about 7.64
        // dp, and 34 dp then holds 4 lines.
        const float pitch = drawn * 1.12f;
        const float inner = 32 / kBoldWidth;
        const std::size_t most = static_cast<std::size_t>(34 / pitch);
        const std::vector<std::string> lines = fitDrawnLines(placeholder, inner, drawn, most);
        // Centres the block vertically: two lines at that pitch take about 15.3 dp and start about
        // 9.4 dp below the cell's top. The 11 units passed on the next line are the same 6.82 dp
        // (11 x 0.62) used for measuring, so change both together.
        const float y0 = y + (34 - pitch * static_cast<float>(lines.size())) / 2;
        m += textLines(x, y0, 34, pitch, 11, "#fff076", lines, "center", true, textShadow(1));
    }
    return m;
}

// The background goes into the style as it stands, so it must be a valid colour value.
std::string Forge::frameBox(float x, float y, float w, float h, const std::string& background) {
    return "<div class=\"qb\" style=\"" + plainBoxStyle(x, y, w, h) + " border-color:#b99a52; background-color:" +
           background + ";\"></div>";
}

// Draws the chip only; the active flag changes its three colours and adds no click area.
std::string Forge::pageChip(float x, float y, bool active, const std::string& glyph) {
    const char* c1 = active ? "#e5bd5e" : "#4a4f60";
    const char* c2 = active ? "#2a2440" : "#141826";
    const char* c3 = active ? "#ffe9a6" : "#5c6270";
    return "<div style=\"" + plainBoxStyle(x, y, 20, 11) + " border-width:0.8dp; border-color:" + c1 +
           "; border-radius:2.5dp; background-color:" + c2 + ";\"></div>" +
           textDiv(x, y, 20, 11, 9.5f, c3, glyph, "center", true, 1, false, "");
}

std::string Forge::actionButton(float x, float y, float w, const std::string& labelText, bool enabled,
                                const std::string& act) {
    std::string m = "<div class=\"qb\" style=\"" + plainBoxStyle(x, y, w, 26) +
                    (enabled ? " border-color:#e5bd5e; background-color:#2a2440;"
                             : " border-color:#4a4f60; background-color:#141826;") +
                    "\"></div>";
    // Measured as drawn: bold, raised to the smallest size; a word wider
    // than the face is cut.
    const float drawn = std::max(8.06f, kMinFontDp);
    // The face keeps 3 dp free on each side, hence w - 6. Wrapping breaks only the text into
    // lines, so each line is fitted again afterwards.
    std::vector<std::string> lines = wrapText(labelText, (w - 6) / kBoldWidth, drawn);
    for (std::string& line : lines) line = fitText(line, (w - 6) / kBoldWidth, drawn);
    // Lines are 9 dp apart and centred in the 26 dp face: one line starts 8.5 dp down, two start 4
    // dp down. The 13 units here equal the 8.06 dp measured above.
    m += textLines(x, y + (26 - 9.0f * static_cast<float>(lines.size())) / 2, w, 9, 13,
                   enabled ? "#ffe9a6" : "#6b7284", lines, "center", true, "");
    if (enabled) m += hitButton(x, y, w, 26, act, "", 1);  // a disabled button has no click area at all
    return m;
}

// Opens two boxes and closes neither, so the caller must append two closing div tags after its
// content. The inner box is shifted back by the clip's own offset, which lets children keep page
// coordinates: one placed at 120.1, 60.4 lands on the clip's top left corner.
std::string Forge::workAreaClip() {
    return "<div class=\"clip\" style=\"" + plainBoxStyle(120.1f, 60.4f, 362.6f, 339.2f) + "\"><div style=\"" +
           plainBoxStyle(-120.1f, -60.4f, 648, 410) + "\">";
}

// Stacks one text box per line, each a pitch lower than the last; an empty list gives an empty
// text. The size comes in units of 0.62 dp, so 15 units are drawn as 9.3 dp, and callers must wrap
// their text at that same size.
std::string Forge::textLines(float x, float y, float w, float pitch, float units, const std::string& colour,
                             const std::vector<std::string>& lines, const char* align, bool bold,
                             const std::string& extra) {
    std::string m;
    for (std::size_t i = 0; i < lines.size(); ++i)
        m += textDiv(x, y + static_cast<float>(i) * pitch, w, pitch, units * 0.62f, colour.c_str(), lines[i], align, bold,
                     1, false, extra.c_str());
    return m;
}

// Here x is the middle of the label and not its left edge: x = 200 with w = 100 covers 150 to 250.
// The 9.3 dp used for measuring is the 15 units passed to textLines.
std::string Forge::centerLabel(float x, float y, float w, const std::string& text, const std::string& colour) {
    // Bold: measured against the width its wider letters leave.
    std::vector<std::string> lines = wrapText(text, w / kBoldWidth, 9.3f);
    for (std::string& line : lines) line = fitText(line, w / kBoldWidth, 9.3f);
    return textLines(x - w / 2, y, w, 10, 15, colour, lines, "center", true, textShadow(1));
}

// Takes its size in dp, not in units, and centres at most two lines in the height h.
std::string Forge::boldLines(float x, float y, float w, float h, float size, const char* colour,
                             const std::string& text, const char* align, const std::string& extra) {
    const float drawn = std::max(size, kMinFontDp);
    std::vector<std::string> lines = wrapText(text, w / kBoldWidth, drawn);
    if (lines.size() > 2) {
        // Everything after the first line is joined again and cut to one line's width, so four
        // wrapped lines become the first line plus as much of the other three as fits.
        std::string rest = lines[1];
        for (std::size_t i = 2; i < lines.size(); ++i) rest += " " + lines[i];
        lines = {lines[0], fitText(rest, w / kBoldWidth, drawn)};
    }
    const float pitch = drawn * 1.12f;
    const float top = y + (h - pitch * static_cast<float>(lines.size())) / 2;
    std::string m;
    for (std::size_t i = 0; i < lines.size(); ++i)
        m += textDiv(x, top + pitch * static_cast<float>(i), w, pitch, size, colour, lines[i], align, true, 1, false,
                     extra.c_str());
    return m;
}

// Nothing limits the number of lines, and each takes 9 dp, so the caller has to leave enough
// height below y.
std::string Forge::infoText(float x, float y, float w, const std::string& text, const char* align) {
    // Wrapped at the size it is drawn at, raised to the smallest one.
    return textLines(x, y, w, 9, 13, "#6fd0ff", wrapText(text, w, std::max(8.06f, kMinFontDp)), align, false, "");
}

// Copies the tags through and puts each run of text outside a span into a span of class "in". For
// example a<span>b</span>c keeps b as it is and wraps a and c separately. The markup must already
// be escaped, since any < is taken as the start of a tag.
std::string Forge::richText(float x, float y, float w, float lineHeight, float units, const std::string& markup,
                            const std::string& colour, const char* align, bool bold) {
    std::string out, pending;
    int depth = 0;
    auto flush = [&] {
        if (pending.empty()) return;
        out += depth != 0 ? pending : "<span class=\"in\">" + pending + "</span>";
        pending.clear();
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') {
            pending.push_back(markup[i]);
            continue;
        }
        // The text before the tag must be written before the tag itself, and before depth changes,
        // because flush decides on wrapping by the depth the text stood at.
        flush();
        const std::size_t close = markup.find('>', i);
        if (close == std::string::npos) {
            out += markup.substr(i);  // an unclosed tag: the rest as it stands
            pending.clear();
            break;
        }
        const std::string tag = markup.substr(i, close - i + 1);
        out += tag;
        // Only spans change the depth; tags such as br or img are copied and leave it alone.
        if (tag.rfind("<span", 0) == 0) ++depth;
        else if (tag == "</span>") --depth;
        i = close;
    }
    // Writes the text that follows the last tag, which no later tag would flush.
    flush();
    // The height of 60 dp is only nominal: overflow is visible, so longer text runs on below it.
    return "<div class=\"tx\" style=\"" + plainBoxStyle(x, y, w, 60) + " line-height:" + fixed2(lineHeight) +
           "dp; font-size:" + fixed2(units * 0.62) + "dp; color:" + colour + "; text-align:" + align +
           "; white-space:normal; overflow:visible;" + (bold ? " font-weight:bold;" : "") + "\">" + out + "</div>";
}

// Converts units to dp for a single text box, so 13 units become 8.06 dp.
std::string Forge::label(float x, float y, float w, float h, float units, const char* colour, const std::string& text,
                         const char* align, bool bold, const std::string& extra) {
    return textDiv(x, y, w, h, units * 0.62f, colour, text, align, bold, 1, false, extra.c_str());
}

}  // namespace qz
