#pragma once
// Seams between the document layer and the program around it. The document
// layer measures text through FontEngineInterface while laying out; the
// program's font engine (FreeType) implements it and also draws the glyphs.
#include <cstdint>
#include <string>
#include <string_view>

namespace Rml {

using FontFaceHandle = std::uintptr_t;  // 0: no face

struct FontMetrics {
    float ascent = 0;      // pixels above the baseline
    float descent = 0;     // pixels below the baseline (positive)
    float lineHeight = 0;  // default line height in pixels
    float xHeight = 0;
};

class FontEngineInterface {
public:
    virtual ~FontEngineInterface() = default;
    // A face for the family at a pixel size; falls back to the default family
    // when the named one is unknown; 0 only when no font is loaded at all.
    virtual FontFaceHandle getFontFaceHandle(const std::string& family, float sizePx, bool bold, bool italic) = 0;
    virtual FontMetrics metrics(FontFaceHandle face) = 0;
    // Advance width of UTF-8 text in pixels, kerning included; `prior` is the
    // code point before the text (for kerning across runs), 0 when none.
    virtual float stringWidth(FontFaceHandle face, std::string_view utf8, char32_t prior = 0) = 0;
};

} // namespace Rml
