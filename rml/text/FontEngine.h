#pragma once
// FreeType font engine of the document layer: font files by family and
// weight, sized faces, metrics, advances with kerning, and glyph bitmaps
// (plain, outlined, blurred) packed into GlyphAtlas pages for drawing.
// Used on the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rml/Interfaces.h"
#include "rml/text/GlyphAtlas.h"

namespace Rml {

// One glyph ready to draw: a screen rectangle and its place on an atlas page.
struct GlyphQuad {
    int page = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The raster variant of a run: `outline` grows the glyph shape by that many
// pixels (font-effect outline and glow), `blur` softens it with a Gaussian of
// that radius (glow, blurred shadow). Both 0 for plain text.
struct GlyphVariant {
    float outline = 0;
    float blur = 0;
};

class FontEngine : public FontEngineInterface {
public:
    FontEngine();
    ~FontEngine() override;
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // Registers one font file under the family and style that the file itself
    // names. False (logged) when FreeType cannot open it.
    bool loadFontFile(const std::string& path);
    // Loads every .ttf/.otf file of a folder (sorted by name); the number loaded.
    int loadFontFolder(const std::string& folder);
    // The interface fonts: the faces of `uiDir` + "fonts/"; "Verdana" when
    // present there, else DejaVu Sans from the system font folder. Returns
    // the default family chosen, empty when no font could be loaded.
    std::string loadInterfaceFonts(const std::string& uiDir,
                                   const std::string& systemDejaVuDir = "/usr/share/fonts/truetype/dejavu/");

    bool hasFamily(const std::string& family) const;
    // The family that supplies characters a face lacks (empty: none).
    void setFallbackFamily(const std::string& family) { fallbackFamily_ = family; }
    const std::string& fallbackFamily() const { return fallbackFamily_; }
    void setDefaultFamily(const std::string& family);
    const std::string& defaultFamily() const { return defaultFamily_; }

    // FontEngineInterface
    FontFaceHandle getFontFaceHandle(const std::string& family, float sizePx, bool bold, bool italic) override;
    FontMetrics metrics(FontFaceHandle face) override;
    float stringWidth(FontFaceHandle face, std::string_view utf8, char32_t prior = 0) override;
    float faceSize(FontFaceHandle face) override;

    // The face of the same file and style as `face` at another pixel size:
    // text drawn enlarged or reduced is rasterised at the size it is drawn,
    // not at its layout size and then stretched. 0 when `face` is unknown.
    FontFaceHandle resized(FontFaceHandle face, float sizePx);

    // Kerning between two code points in pixels (0 when the face has none).
    float kerning(FontFaceHandle face, char32_t left, char32_t right);
    // Advance of one code point in pixels.
    float advance(FontFaceHandle face, char32_t cp);

    // Appends one quad per visible glyph of the text, the pen starting at x
    // on the baseline y; returns the pen advance (kerning included), which
    // equals stringWidth. Glyphs are rasterised on first use.
    float generateGlyphs(FontFaceHandle face, std::string_view utf8, float x, float baseline,
                         const GlyphVariant& variant, std::vector<GlyphQuad>& out, char32_t prior = 0);
    // The glyphs of a run laid out with `face` at `sizePx` (textWidth) and
    // drawn zoomed by `scale` (1: as laid out), the pen starting at the
    // screen point x on the baseline y. A zoomed run is rasterised at the
    // size it is drawn (a small raster stretched loses the tails of g, j, p,
    // q and y and blurs the rest). Each glyph stands where the zoom puts its
    // laid-out place, so that the run keeps its laid-out width times
    // `scale`; returns that pen advance on screen.
    float generateRunGlyphs(FontFaceHandle face, float sizePx, float scale, std::string_view utf8, float x,
                            float baseline, const GlyphVariant& variant, std::vector<GlyphQuad>& out,
                            char32_t prior = 0);

    // Called before a frame's first generateGlyphs: an atlas that filled up
    // in the last frame is emptied here, between frames. Emptied in the
    // middle of a frame, it would leave the quads of the runs already drawn
    // pointing at places that the glyphs after them then take.
    void beginFrame();

    GlyphAtlas& atlas() { return atlas_; }
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    struct FontFile;
    struct SizedFace;
    struct GlyphMetrics;
    struct GlyphBitmap;

    SizedFace* sized(FontFaceHandle face);
    FontFaceHandle sizedFace(FontFile* file, float sizePx, bool bold, bool italic);
    const GlyphMetrics& glyphMetrics(SizedFace& f, char32_t cp);
    const GlyphBitmap* glyphBitmap(SizedFace& f, char32_t cp, const GlyphVariant& variant);
    bool rasterise(SizedFace& f, unsigned glyphIndex, int outline8, int blur8, GlyphBitmap& out);
    // The glyphs of `drawn`, each placed where the advances and kerning of
    // `laidOut` times `scale` put it.
    float placeGlyphs(FontFaceHandle drawn, FontFaceHandle laidOut, float scale, std::string_view utf8, float x,
                      float baseline, const GlyphVariant& variant, std::vector<GlyphQuad>& out, char32_t prior);
    void dropGlyphBitmaps();

    void* library_ = nullptr;  // FT_Library
    std::vector<std::unique_ptr<FontFile>> files_;
    std::vector<std::unique_ptr<SizedFace>> faces_;
    std::unordered_map<std::string, FontFaceHandle> faceIndex_;
    std::unordered_map<std::uint64_t, FontFaceHandle> resized_;  // (face, quarter pixels) -> face
    std::string defaultFamily_;
    std::string fallbackFamily_;
    GlyphAtlas atlas_;
};

} // namespace Rml
