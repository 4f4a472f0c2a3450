/*
 * Builds the markup for the workshop's labels, buttons and checkboxes, fitting each text into its
 * box before the layout engine sees it. Everything rests on an estimated text width: labels
 * shrink, then break into two lines, then are cut with an ellipsis, while buttons shrink, then
 * widen, then break. The functions keep no state and return strings. Texts and button ids are
 * escaped here, but colours, class names and action names go in as given.
 */
#include "panels/wings/WingMarkup.h"

#include <algorithm>
#include <cstdlib>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"

namespace qz {
namespace {

// Width of an ASCII character as a share of the font size. These are rough averages, so fits are
// approximate; 'I', 'M' and 'W' are listed because the general value of 0.7 for capitals would be
// far off.
float glyphFactor(unsigned char c) {
    switch (c) {
    case ' ': case '!': case '\'': case ',': case '.': case ':': case 'I': case 'i': case 'j': case 'l':
        return 0.3f;
    case '(': case ')': case '/': case 'f': case 'r': case 't':
        return 0.42f;
    case 'M': case 'W':
        return 1.05f;
    case 'm': case 'w':
        return 0.92f;
    default:
        return c >= 'A' && c <= 'Z' ? 0.7f : 0.6f;
    }
}

std::string num(float v) { return fmtFloat2(v); }

// The smallest a button's label is drawn at, on one line or two: the wing
// panels are drawn at the scale that shows 11 dp at the floor of the window.
constexpr float kButtonMinFont = 11.0f;

}  // namespace

// Walks the UTF-8 bytes and counts each character once, at its lead byte. "Não" gives 0.7 + 0.6 +
// 0.6 = 1.9, so 19 dp at size 10, and 8 percent more in bold. The result grows in proportion to
// fontSize, which the fitting code below depends on.
float estimateTextWidth(const std::string& text, float fontSize, bool bold) {
    float units = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation bytes belong to their lead byte
        if (c == 0xEF && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC)
            units += 1.0f;  // full-width forms
        else if (c >= 0x80)
            units += 0.6f;
        else
            units += glyphFactor(c);
    }
    return units * fontSize * (bold ? 1.08f : 1.0f);
}

// Distances are in bytes, and of two equally near spaces the earlier wins. "Síntese da Asa" has 15
// bytes and its middle at 7, so the space at 8 beats the one at 11. A space at either end can
// leave one half empty; without any space the outputs stay untouched.
bool splitAtMiddleSpace(const std::string& text, std::string& first, std::string& second) {
    const std::size_t middle = text.size() / 2;
    std::size_t best = std::string::npos, bestDistance = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') continue;
        const std::size_t d = i > middle ? i - middle : middle - i;
        if (best == std::string::npos || d < bestDistance) best = i, bestDistance = d;
    }
    if (best == std::string::npos) return false;
    first = text.substr(0, best);
    second = text.substr(best + 1);
    return true;
}

std::string wingLabel(float x, float y, float w, float h, const std::string& text, const char* color,
                      const char* align, float fontSize, bool bold, float minFont) {
    const float avail = w - 2.0f;
    const float width = estimateTextWidth(text, fontSize, bold);
    float f = fontSize;
    std::string shown = text, first, second;
    bool twoLines = false;
    if (width > avail) {
        // Width is proportional to font size, so one division gives the exact fit: 125 dp of text
        // at size 12 in 100 dp gives 9.6.
        const float fit = avail * fontSize / width;
        if (fit >= minFont) {
            f = fit;
        } else {
            bool done = false;
            // Two lines need room for twice the smallest font at 1.15 line height. With a minimum
            // of 9.5 that is 21.85 dp, so the 18 dp labels of lineLabel() never break and go
            // straight to the ellipsis.
            if (h >= minFont * 2.0f * 1.15f && splitAtMiddleSpace(text, first, second)) {
                // Measured at size 1, so that dividing the available width by it gives the font
                // size at which the longer half fits.
                const float widest = std::max(estimateTextWidth(second, 1.0f, bold), estimateTextWidth(first, 1.0f, bold));
                const float two = std::min({fontSize, widest > 0.0f ? avail / widest : fontSize, h / 2.3f});
                // Two lines may go 10 percent below minFont, as whole words are preferred to a cut
                // text.
                if (two >= minFont * 0.9f) f = two, twoLines = done = true;
            }
            if (!done) {
                shown = ellipsizeText(text, avail, minFont);
                f = minFont;
            }
        }
    }
    std::string style = plainBoxStyle(x, y, w, h) + " font-size:" + num(f) + "dp; color:" + color +
                        "; text-align:" + align + ";" + (bold ? " font-weight:bold;" : "");
    if (twoLines)
        return "<div class=\"lab wrap\" style=\"" + style + " line-height:" + num(h * 0.5f) + "dp;\">" +
               escRml(first) + "<br/>" + escRml(second) + "</div>";
    return "<div class=\"lab\" style=\"" + style + " line-height:" + num(h) + "dp;\">" + escRml(shown) + "</div>";
}

std::string lineLabel(float x, float y, const std::string& text, float w, const char* color, const char* align,
                      float fontSize) {
    // Of the 4 dp added, wingLabel() takes 2 as its margin, so a label measured here keeps its
    // full font size.
    if (w <= 0.0f) w = estimateTextWidth(text, fontSize, false) + 4.0f;
    return wingLabel(x, y, w, 18.0f, text, color, align, fontSize, false, 9.5f);
}

std::string wingButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, bool enabled, const std::string& cls, float maxW) {
    maxW = std::max(maxW, w);
    float height = cls == "cybtn" ? 20.0f : 23.0f;
    float f = 12.0f, e = w;
    bool twoLines = false;
    std::string first, second;
    const float need = estimateTextWidth(label, 12.0f, true) + 10.0f;
    if (w < need) {
        // 10 dp of the width are padding. A label 72 dp wide at size 12 in a 78 dp button gets 68
        // * 12 / 72, about 11.3; in 70 dp it would get 10 and is held at 11.
        f = std::max(kButtonMinFont, (w - 10.0f) * 12.0f / (need - 10.0f));
        const float n = estimateTextWidth(label, f, true) + 10.0f;
        if (w >= n) {
            e = w;
        } else {
            // At the smallest font the button grows instead, up to maxW, and the label is broken
            // only if even that is too narrow.
            e = std::min(n, maxW);
            // A label whose only space ends it ("síntese ") stays on one line.
            if (n > e && splitAtMiddleSpace(label, first, second) && !first.empty() && !second.empty()) {
                const float widest = std::max(estimateTextWidth(second, 1.0f, true), estimateTextWidth(first, 1.0f, true));
                f = std::min(11.0f, std::max(kButtonMinFont, widest > 0.0f ? (e - 10.0f) / widest : 11.0f));
                height = 30.0f;
                twoLines = true;
            }
        }
    }
    // Growth is shared between both sides so the button stays centred on its place: from 70 to 76
    // dp it starts 3 dp further left.
    const float left = x - (e - w) * 0.5f;
    std::string out = "<div class=\"" + cls + (twoLines ? " two" : "") + (enabled ? " hit" : " off") +
                      "\" data-act=\"" + (enabled ? act : std::string("noop")) + "\" data-id=\"" + escRml(id) +
                      "\" style=\"" + plainBoxStyle(left, y, e, height) + " font-size:" + num(f) + "dp;";
    if (twoLines) out += " line-height:" + num(f + 2.0f) + "dp; padding-top:1dp;";
    out += "\">";
    out += twoLines ? escRml(first) + "<br/>" + escRml(second) : escRml(label);
    // An off button takes no click: it says so to whatever reads the document.
    return markedInertIf(!enabled, out + "</div>");
}

std::string wingCheckbox(float x, float y, bool on, const std::string& act, const std::string& label, float labelW,
                         const char* color) {
    // Without a label the click area is just the 18 dp of the box; otherwise it covers the label
    // too, measured from the text when no width is given.
    if (label.empty()) labelW = 0.0f;
    else if (labelW <= 0.0f) labelW = estimateTextWidth(label, 12.0f, false) + 4.0f;
    std::string out = "<div class=\"hit\" data-act=\"" + act + "\" data-id=\"\" style=\"" +
                      plainBoxStyle(x, y, labelW + 18.0f, 16.0f) + "\"><div class=\"cb" + (on ? " on" : "") +
                      "\" style=\"left:1dp; top:1dp;\"></div>";
    if (!label.empty()) out += wingLabel(18.0f, -1.0f, labelW, 18.0f, label, color, "left", 12.0f, false, 9.5f);
    return out + "</div>";
}

}  // namespace qz
