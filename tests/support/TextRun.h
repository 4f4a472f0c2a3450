#pragma once
// A run of DejaVu Sans text as the interface's display list carries it, for
// tests that draw display lists of their own.
#include <string>

#include "rml/paint/DisplayList.h"
#include "rml/text/FontEngine.h"

namespace qz::test {

inline Rml::GlyphRunCommand textRun(Rml::FontEngine& fonts, const std::string& s, float x, float y, float size,
                                    Rml::Colourb colour, bool bold = false) {
    Rml::GlyphRunCommand g;
    g.face = fonts.getFontFaceHandle("DejaVu Sans", size, bold, false);
    g.sizePx = size;
    g.position = {x, y};
    g.text = s;
    g.colour = colour;
    return g;
}

}  // namespace qz::test
