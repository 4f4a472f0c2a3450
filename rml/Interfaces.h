#pragma once
// Seams between the document layer and the program around it. The document
// layer measures text through FontEngineInterface while laying out; the
// program's font engine (FreeType) implements it and also draws the glyphs.
#include <cmath>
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
    // The pixel size the face's advances are measured at (sizes a little
    // apart share one face); 0 when they are those of whatever size is asked.
    virtual float faceSize(FontFaceHandle) { return 0; }
    // The width of text set at exactly `sizePx` with `face`: its advances
    // scaled from the face's size to that one. Text keeps one width at every
    // size it is set or drawn at (a zoomed window draws it from the face of
    // another size), where the face's own advances would differ by the step
    // between the sizes faces are kept at.
    float textWidth(FontFaceHandle face, float sizePx, std::string_view utf8, char32_t prior = 0) {
        const float w = stringWidth(face, utf8, prior);
        const float at = faceSize(face);
        return at > 0 && sizePx > 0 && std::isfinite(sizePx) ? w * (sizePx / at) : w;
    }
};

} // namespace Rml
