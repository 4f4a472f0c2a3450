// The Forge lays its texts out with the panels' measure of the interface's
// face: the width of a text, cutting to a width with an ellipsis and word
// wrapping by measured width.
#include "panels/forge/Forge.h"

#include <cstdint>

#include "panels/PanelText.h"

namespace qz {

std::size_t Forge::nextCodePoint(const std::string& text, std::size_t at, std::uint32_t& cp) {
    return qz::nextCodePoint(text, at, cp);
}

float Forge::glyphWidth(std::uint32_t cp) { return glyphAdvance(cp); }

float Forge::textWidth(const std::string& text, float size) { return drawnTextWidth(text, size); }

std::string Forge::fitText(const std::string& text, float width, float size) { return fitDrawnText(text, width, size); }

std::vector<std::string> Forge::wrapText(const std::string& text, float width, float size) {
    return wrapDrawnText(text, width, size);
}

std::string Forge::squeezeSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace qz
