/*
 * Builds RML strings for absolutely placed pieces, with no state of its own. Every piece takes its
 * position and size from boxStyleFixed1, and labels are escaped here, so callers pass plain text.
 * The colour, alignment and action strings go into the markup as they are. remainTextBox reuses
 * textBox and adds an id to the result.
 */
#include "character/LayoutMarkup.h"

#include <cstdlib>

#include "util/Escape.h"
#include "util/Format.h"

namespace qz {

namespace {

// Labels longer than this break at their middle blank.
constexpr std::size_t kOneLineLabelBytes = 11;

}  // namespace

std::string boxStyleFixed1(float x, float y, float w, float h) {
    return "left:" + formatDp(x, 1) + "; top:" + formatDp(y, 1) + "; width:" + formatDp(w, 1) +
           "; height:" + formatDp(h, 1) + ";";
}

std::string textBox(const std::string& text, float x, float y, float w, float h, float fontSize, const char* colour,
                    const char* align, bool wrap, bool bold) {
    // A wrapped text needs a pitch that follows the font (size 10 gives 12.5), while a single line
    // takes the whole box height and so sits in its vertical middle.
    const float lineHeight = wrap ? fontSize + 2.5f : h;
    return std::string("<div class=\"vt") + (wrap ? " vw" : "") + "\" style=\"" + boxStyleFixed1(x, y, w, h) +
           " line-height:" + formatDp(lineHeight, 1) + "; font-size:" + formatDp(fontSize, 1) + "; color:" + colour +
           "; text-align:" + align + ";" + (bold ? " font-weight:bold;" : " font-weight:normal;") + "\">" +
           escapeRml(text) + "</div>";
}

std::string smallActButton(const char* act, const std::string& label, float x, float y, float w, float h,
                           float fontSize) {
    float lineHeight = h - 2.0f;
    std::string shown = escapeRml(label);
    if (label.size() > kOneLineLabelBytes) {
        // Lengths are bytes, not characters. "Subir de nivel" has 14 bytes and middle 7; its
        // blanks at 5 and 8 lie 2 and 1 away, so it breaks after "Subir de". On a tie the earlier
        // blank stays.
        const std::size_t middle = label.size() / 2;
        std::size_t best = std::string::npos, bestDistance = 0;
        for (std::size_t i = 0; i < label.size(); ++i) {
            if (label[i] != ' ') continue;
            const std::size_t distance = i > middle ? i - middle : middle - i;
            if (best == std::string::npos || distance < bestDistance) best = i, bestDistance = distance;
        }
        // A long label without a blank stays on one line at the full line height.
        if (best != std::string::npos) {
            // The halves are escaped after the cut, so the cut cannot fall inside an entity and
            // the break tag stays markup.
            shown = escapeRml(label.substr(0, best)) + "<br/>" + escapeRml(label.substr(best + 1));
            lineHeight = (h - 6.0f) * 0.5f;
        }
    }
    return std::string("<button class=\"sbt hit\" data-act=\"") + act + "\" data-id=\"\" style=\"" +
           boxStyleFixed1(x, y, w, h) + " font-size:" + formatDp(fontSize, 1) + "; line-height:" +
           formatDp(lineHeight, 1) + ";\">" + shown + "</button>";
}

std::string remainTextBox(const std::string& text, float x, float y, float w, float h, float fontSize) {
    std::string box = textBox(text, x, y, w, h, fontSize, "#00ff00", "left", false, false);
    // The offset relies on textBox starting its result with exactly these five characters.
    box.insert(5, "id=\"st-remain\" ");  // right after "<div "
    return box;
}

}  // namespace qz
