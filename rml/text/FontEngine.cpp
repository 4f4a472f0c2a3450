#include "rml/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "rml/text/GlyphBlur.h"
#include "rml/text/Utf8.h"

namespace Rml {

struct FontEngine::FontFile {
    FT_Face face = nullptr;
    std::string family;     // as the file names it
    std::string familyKey;  // lower case
    bool bold = false;
    bool italic = false;
    int weight = 400;  // OS/2 weight class
    std::string path;
};

struct FontEngine::GlyphMetrics {
    unsigned index = 0;
    float advance = 0;
    SizedFace* owner = nullptr;  // the face that draws it (the fallback face for missing glyphs)
};

struct FontEngine::GlyphBitmap {
    bool empty = true;  // nothing to draw (space) or did not fit
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;  // place on the page
    int left = 0, top = 0;           // bitmap top-left relative to the pen on the baseline
};

struct FontEngine::SizedFace {
    FontFile* file = nullptr;
    FT_Size size = nullptr;
    float px = 0;
    bool synthBold = false;
    bool synthItalic = false;
    FontMetrics metrics;
    std::unordered_map<char32_t, GlyphMetrics> glyphs;
    std::unordered_map<std::uint64_t, GlyphBitmap> bitmaps;
    std::unordered_map<std::uint64_t, float> kerns;
    bool bold = false, italic = false;        // as asked
    FontFaceHandle fallback = 0;              // resolved on the first missing glyph
    bool fallbackResolved = false;
};

namespace {

FT_Library lib(void* p) { return static_cast<FT_Library>(p); }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimFamily(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (std::isspace(static_cast<unsigned char>(s[a])) || s[a] == '"' || s[a] == '\'')) ++a;
    while (b > a && (std::isspace(static_cast<unsigned char>(s[b - 1])) || s[b - 1] == '"' || s[b - 1] == '\'')) --b;
    return std::string(s.substr(a, b - a));
}

// Sizes are kept to a quarter pixel so fractional dp sizes share faces.
float quantiseSize(float px) {
    if (!(px > 0)) px = 1;
    px = std::clamp(px, 1.0f, 512.0f);
    return std::round(px * 4.0f) / 4.0f;
}

// The ASCII character a full-width form stands for (U+FF01-U+FF5E, and the
// ideographic space U+3000); 0 for any other code point.
char32_t narrowForm(char32_t cp) {
    if (cp >= 0xFF01 && cp <= 0xFF5E) return cp - 0xFF01 + 0x21;
    if (cp == 0x3000) return U' ';
    return 0;
}

} // namespace

FontEngine::FontEngine() {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
        SDL_Log("UI: FreeType não iniciou");
        l = nullptr;
    }
    library_ = l;
}

FontEngine::~FontEngine() {
    faces_.clear();  // FT_Done_Face releases the sizes
    for (auto& f : files_) {
        if (f->face) FT_Done_Face(f->face);
    }
    files_.clear();
    if (library_) FT_Done_FreeType(lib(library_));
}

bool FontEngine::loadFontFile(const std::string& path) {
    if (!library_) return false;
    FT_Face face = nullptr;
    FT_Error err = FT_New_Face(lib(library_), path.c_str(), 0, &face);
    if (err != 0 || !face) {
        SDL_Log("UI: fonte não carregada %s (erro %d)", path.c_str(), static_cast<int>(err));
        return false;
    }
    if (!FT_IS_SCALABLE(face) || !face->family_name) {
        SDL_Log("UI: fonte não escalável ignorada %s", path.c_str());
        FT_Done_Face(face);
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    auto file = std::make_unique<FontFile>();
    file->face = face;
    file->family = face->family_name;
    file->familyKey = lower(file->family);
    file->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    file->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF)
        file->weight = os2->usWeightClass;
    else
        file->weight = file->bold ? 700 : 400;
    file->path = path;
    files_.push_back(std::move(file));
    if (defaultFamily_.empty()) defaultFamily_ = files_.back()->family;
    return true;
}

int FontEngine::loadFontFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string ext = lower(entry.path().extension().string());
        if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    int n = 0;
    for (const auto& p : paths) n += loadFontFile(p) ? 1 : 0;
    return n;
}

std::string FontEngine::loadInterfaceFonts(const std::string& uiDir, const std::string& systemDejaVuDir) {
    std::string fontsDir = uiDir;
    if (!fontsDir.empty() && fontsDir.back() != '/' && fontsDir.back() != '\\') fontsDir += '/';
    fontsDir += "fonts/";
    loadFontFolder(fontsDir);
    // DejaVu Sans is loaded in any case: the default family without Verdana,
    // and the fallback for characters Verdana lacks.
    std::string dir = systemDejaVuDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (!hasFamily("DejaVu Sans")) {
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}) {
            std::error_code ec;
            if (std::filesystem::exists(dir + name, ec)) loadFontFile(dir + name);
        }
    }
    if (hasFamily("DejaVu Sans")) fallbackFamily_ = "DejaVu Sans";
    if (hasFamily("Verdana")) {
        setDefaultFamily("Verdana");
        return "Verdana";
    }
    if (hasFamily("DejaVu Sans")) {
        setDefaultFamily("DejaVu Sans");
        return "DejaVu Sans";
    }
    if (files_.empty()) SDL_Log("UI: nenhuma fonte encontrada em %s", fontsDir.c_str());
    return std::string();
}

bool FontEngine::hasFamily(const std::string& family) const {
    std::string key = lower(trimFamily(family));
    for (const auto& f : files_)
        if (f->familyKey == key) return true;
    return false;
}

void FontEngine::setDefaultFamily(const std::string& family) {
    if (hasFamily(family)) defaultFamily_ = trimFamily(family);
}

FontFaceHandle FontEngine::getFontFaceHandle(const std::string& family, float sizePx, bool bold, bool italic) {
    if (files_.empty()) return 0;
    // A family list ("Verdana, sans-serif"): the first one we have wins.
    std::string key;
    std::string_view rest = family;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string candidate = lower(trimFamily(rest.substr(0, comma)));
        if (!candidate.empty() && hasFamily(candidate)) {
            key = candidate;
            break;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (key.empty()) key = lower(defaultFamily_);

    // Best file: exact style, then matching weight, then matching slant, then any.
    FontFile* best = nullptr;
    int bestScore = -100000;
    for (const auto& f : files_) {
        if (f->familyKey != key) continue;
        // Weight first, then slant, then the weight class nearest to the
        // asked one (a Book face over an ExtraLight one of the same family).
        int score = (f->bold == bold ? 4000 : 0) + (f->italic == italic ? 2000 : 0) -
                    std::abs(f->weight - (bold ? 700 : 400));
        if (score > bestScore) {
            bestScore = score;
            best = f.get();
        }
    }
    if (!best) best = files_.front().get();
    return sizedFace(best, sizePx, bold, italic);
}

FontFaceHandle FontEngine::resized(FontFaceHandle face, float sizePx) {
    if (face == 0 || face > faces_.size()) return 0;
    // Asked for every zoomed run of every frame: found by number, not by
    // the face key's text.
    const std::uint64_t key = (static_cast<std::uint64_t>(face) << 16) |
                              static_cast<std::uint64_t>(quantiseSize(sizePx) * 4.0f);
    if (auto it = resized_.find(key); it != resized_.end()) return it->second;
    const SizedFace& f = *faces_[face - 1];
    const FontFaceHandle handle = sizedFace(f.file, sizePx, f.bold, f.italic);
    resized_.emplace(key, handle);
    return handle;
}

FontFaceHandle FontEngine::sizedFace(FontFile* best, float sizePx, bool bold, bool italic) {
    bool synthBold = bold && !best->bold;
    bool synthItalic = italic && !best->italic;
    float px = quantiseSize(sizePx);

    std::size_t fileIndex = 0;
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (files_[i].get() == best) fileIndex = i;
    std::string faceKey = std::to_string(fileIndex) + '|' + std::to_string(static_cast<int>(px * 4)) + '|' +
                          (synthBold ? 'b' : '-') + (synthItalic ? 'i' : '-');
    auto it = faceIndex_.find(faceKey);
    if (it != faceIndex_.end()) return it->second;

    auto sf = std::make_unique<SizedFace>();
    sf->file = best;
    sf->px = px;
    sf->synthBold = synthBold;
    sf->synthItalic = synthItalic;
    sf->bold = bold;
    sf->italic = italic;
    FT_Face face = best->face;
    if (FT_New_Size(face, &sf->size) != 0) return 0;
    FT_Activate_Size(sf->size);
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(px * 64.0f)), 72, 72);

    // Metrics from the design units, unrounded, so that layout scales
    // smoothly with fractional sizes.
    float scale = px / static_cast<float>(face->units_per_EM);
    sf->metrics.ascent = static_cast<float>(face->ascender) * scale;
    sf->metrics.descent = -static_cast<float>(face->descender) * scale;
    sf->metrics.lineHeight = static_cast<float>(face->height) * scale;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sxHeight > 0) {
        sf->metrics.xHeight = static_cast<float>(os2->sxHeight) * scale;
    } else {
        FT_UInt xi = FT_Get_Char_Index(face, 'x');
        if (xi && FT_Load_Glyph(face, xi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            sf->metrics.xHeight = static_cast<float>(face->glyph->metrics.horiBearingY) / 64.0f;
        else
            sf->metrics.xHeight = px * 0.5f;
    }
    faces_.push_back(std::move(sf));
    FontFaceHandle handle = faces_.size();
    faceIndex_[faceKey] = handle;
    return handle;
}

FontEngine::SizedFace* FontEngine::sized(FontFaceHandle face) {
    if (face == 0 || face > faces_.size()) return nullptr;
    SizedFace* f = faces_[face - 1].get();
    FT_Activate_Size(f->size);
    return f;
}

FontMetrics FontEngine::metrics(FontFaceHandle face) {
    SizedFace* f = sized(face);
    return f ? f->metrics : FontMetrics{};
}

const FontEngine::GlyphMetrics& FontEngine::glyphMetrics(SizedFace& f, char32_t cp) {
    auto it = f.glyphs.find(cp);
    if (it != f.glyphs.end()) return it->second;
    GlyphMetrics gm;
    gm.owner = &f;
    if (cp >= 0x20 && cp != 0x7F) {
        FT_Face face = f.file->face;
        gm.index = FT_Get_Char_Index(face, cp);
        if (gm.index == 0) {
            // A character the face lacks is taken from the fallback family
            // (DejaVu Sans covers far more than Verdana) at the same size.
            if (!f.fallbackResolved) {
                f.fallbackResolved = true;
                if (!fallbackFamily_.empty() && lower(fallbackFamily_) != f.file->familyKey)
                    f.fallback = getFontFaceHandle(fallbackFamily_, f.px, f.bold, f.italic);
            }
            if (f.fallback) {
                SizedFace* fb = faces_[f.fallback - 1].get();
                unsigned fi = FT_Get_Char_Index(fb->file->face, cp);
                if (fi) {
                    GlyphMetrics other = glyphMetrics(*fb, cp);
                    return f.glyphs.emplace(cp, other).first->second;
                }
            }
            // The full-width forms of the ASCII marks and letters (texts
            // typed with an East Asian keyboard) that neither face has are
            // drawn as the ASCII characters they stand for, not as boxes.
            if (const char32_t narrow = narrowForm(cp)) {
                GlyphMetrics other = glyphMetrics(f, narrow);
                return f.glyphs.emplace(cp, other).first->second;
            }
        }
        FT_Activate_Size(f.size);
        if (FT_Load_Glyph(face, gm.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            gm.advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
            // FT_GlyphSlot_Embolden widens the outline by ppem / 24.
            if (f.synthBold) gm.advance += f.px / 24.0f;
        }
    }
    return f.glyphs.emplace(cp, gm).first->second;
}

float FontEngine::advance(FontFaceHandle face, char32_t cp) {
    SizedFace* f = sized(face);
    return f ? glyphMetrics(*f, cp).advance : 0.0f;
}

float FontEngine::kerning(FontFaceHandle face, char32_t left, char32_t right) {
    SizedFace* f = sized(face);
    if (!f || !left || !right || !FT_HAS_KERNING(f->file->face)) return 0;
    std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    auto it = f->kerns.find(key);
    if (it != f->kerns.end()) return it->second;
    const GlyphMetrics& lm = glyphMetrics(*f, left);
    const GlyphMetrics& rm = glyphMetrics(*f, right);
    unsigned li = lm.owner == f ? lm.index : 0;
    unsigned ri = rm.owner == f ? rm.index : 0;
    float k = 0;
    FT_Vector v{0, 0};
    FT_Activate_Size(f->size);
    if (li && ri && FT_Get_Kerning(f->file->face, li, ri, FT_KERNING_UNFITTED, &v) == 0)
        k = static_cast<float>(v.x) / 64.0f;
    f->kerns.emplace(key, k);
    return k;
}

float FontEngine::faceSize(FontFaceHandle face) {
    return face == 0 || face > faces_.size() ? 0.0f : faces_[face - 1]->px;
}

float FontEngine::stringWidth(FontFaceHandle face, std::string_view utf8, char32_t prior) {
    SizedFace* f = sized(face);
    if (!f) return 0;
    float width = 0;
    std::size_t pos = 0;
    char32_t prev = prior;
    while (pos < utf8.size()) {
        char32_t cp = decodeUtf8(utf8, pos);
        if (prev) width += kerning(face, prev, cp);
        width += glyphMetrics(*f, cp).advance;
        prev = cp;
    }
    return width;
}

bool FontEngine::rasterise(SizedFace& f, unsigned glyphIndex, int outline8, int blur8, GlyphBitmap& out) {
    FT_Face face = f.file->face;
    FT_Activate_Size(f.size);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (f.synthBold) FT_GlyphSlot_Embolden(face->glyph);
    if (f.synthItalic) FT_GlyphSlot_Oblique(face->glyph);

    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0, left = 0, top = 0;
    auto copyBitmap = [&](const FT_Bitmap& bm, int l, int t) {
        w = static_cast<int>(bm.width);
        h = static_cast<int>(bm.rows);
        left = l;
        top = t;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const unsigned char* src = bm.buffer + row * pitch;
                std::uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? (((src[col >> 3] >> (7 - (col & 7))) & 1) ? 255 : 0)
                                     : src[col];
                pixels[static_cast<std::size_t>(row * w + col)] = v;
            }
    };

    if (outline8 > 0) {
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(lib(library_), &stroker) != 0) {
            FT_Done_Glyph(glyph);
            return false;
        }
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline8) * 8, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The outside border alone, filled, is the glyph grown by the radius.
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
        FT_Stroker_Done(stroker);
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(glyph);
            return false;
        }
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        copyBitmap(bg->bitmap, bg->left, bg->top);
        FT_Done_Glyph(glyph);
    } else {
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
        copyBitmap(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top);
    }
    if (blur8 > 0 && w > 0 && h > 0) {
        int pad = 0;
        pixels = blurCoverage(pixels, w, h, static_cast<float>(blur8) / 8.0f, pad);
        w += 2 * pad;
        h += 2 * pad;
        left -= pad;
        top += pad;
    }
    out = GlyphBitmap{};
    out.left = left;
    out.top = top;
    if (w <= 0 || h <= 0) return true;  // empty glyph: nothing to place
    AtlasSlot slot = atlas_.add(pixels.data(), w, h, w);
    // A full atlas takes the frame's further glyphs on pages past its limit
    // and is emptied by beginFrame; only past those too is it emptied now.
    if (slot.page < 0) slot = atlas_.add(pixels.data(), w, h, w, true);
    if (slot.page < 0) {
        dropGlyphBitmaps();
        slot = atlas_.add(pixels.data(), w, h, w);
        if (slot.page < 0) return true;  // larger than a page: not drawn
    }
    out.empty = false;
    out.page = slot.page;
    out.x = slot.x;
    out.y = slot.y;
    out.w = w;
    out.h = h;
    return true;
}

namespace {
// Frames (about 30 s at 60 frames a second) after which a glyph page that no
// frame drew is given back. The text of windows opened once, and above all
// that of windows zoomed while they open and close (rasterised at every
// size they pass through), would otherwise hold pages until the atlas fills
// and is emptied, up to all of them, for text no longer on screen.
constexpr std::uint64_t kGlyphPageIdleFrames = 1800;
} // namespace

void FontEngine::beginFrame() {
    if (atlas_.pastLimit()) dropGlyphBitmaps();
    atlas_.nextFrame();
    const std::vector<int> idle = atlas_.releaseIdle(kGlyphPageIdleFrames);
    if (idle.empty()) return;
    // The glyphs placed on those pages are rasterised again when next drawn.
    for (auto& f : faces_) {
        for (auto it = f->bitmaps.begin(); it != f->bitmaps.end();) {
            if (!it->second.empty && std::find(idle.begin(), idle.end(), it->second.page) != idle.end())
                it = f->bitmaps.erase(it);
            else
                ++it;
        }
    }
}

void FontEngine::dropGlyphBitmaps() {
    atlas_.clear();
    for (auto& f : faces_) f->bitmaps.clear();
}

const FontEngine::GlyphBitmap* FontEngine::glyphBitmap(SizedFace& f, char32_t cp, const GlyphVariant& variant) {
    const GlyphMetrics& gm = glyphMetrics(f, cp);
    if (cp < 0x20 || cp == 0x7F) return nullptr;
    if (gm.owner && gm.owner != &f) return glyphBitmap(*gm.owner, cp, variant);
    int outline8 = std::clamp(static_cast<int>(std::lround(variant.outline * 8.0f)), 0, 255);
    int blur8 = std::clamp(static_cast<int>(std::lround(variant.blur * 8.0f)), 0, 255);
    std::uint64_t key = static_cast<std::uint64_t>(gm.index) | (static_cast<std::uint64_t>(outline8) << 32) |
                        (static_cast<std::uint64_t>(blur8) << 40);
    auto it = f.bitmaps.find(key);
    if (it != f.bitmaps.end()) return &it->second;
    GlyphBitmap bm;
    if (!rasterise(f, gm.index, outline8, blur8, bm)) bm = GlyphBitmap{};
    return &f.bitmaps.emplace(key, bm).first->second;
}

float FontEngine::generateGlyphs(FontFaceHandle face, std::string_view utf8, float x, float baseline,
                                 const GlyphVariant& variant, std::vector<GlyphQuad>& out, char32_t prior) {
    return placeGlyphs(face, face, 1.0f, utf8, x, baseline, variant, out, prior);
}

float FontEngine::generateRunGlyphs(FontFaceHandle face, float sizePx, float scale, std::string_view utf8, float x,
                                    float baseline, const GlyphVariant& variant, std::vector<GlyphQuad>& out,
                                    char32_t prior) {
    // A face serves the sizes a quarter pixel around its own: the laid-out
    // advances are its own scaled to the run's size. Drawn zoomed from the
    // face of the drawn size, whose own advances differ from those scaled
    // (sizes kept to a quarter pixel, each face's kerning), a run would
    // reach over its laid-out end by as much as a space into the element
    // beside it: each glyph keeps its laid-out place, zoomed.
    const float at = faceSize(face);
    const float k = (at > 0 && sizePx > 0 && std::isfinite(sizePx) ? sizePx / at : 1.0f) * scale;
    const bool zoomed = std::fabs(scale - 1.0f) > 1e-3f && sizePx * scale >= 1.0f;
    const FontFaceHandle drawn = zoomed ? resized(face, sizePx * scale) : face;
    return drawn ? placeGlyphs(drawn, face, k, utf8, x, baseline, variant, out, prior) : 0.0f;
}

float FontEngine::placeGlyphs(FontFaceHandle drawn, FontFaceHandle laidOut, float scale, std::string_view utf8,
                              float x, float baseline, const GlyphVariant& variant, std::vector<GlyphQuad>& out,
                              char32_t prior) {
    SizedFace* f = sized(drawn);
    SizedFace* place = sized(laidOut);
    if (!f || !place) return 0;
    float pen = x;
    float by = std::round(baseline);
    std::size_t pos = 0;
    char32_t prev = prior;
    const float inv = 1.0f / static_cast<float>(atlas_.pageSize());
    while (pos < utf8.size()) {
        char32_t cp = decodeUtf8(utf8, pos);
        if (prev) pen += kerning(laidOut, prev, cp) * scale;
        const GlyphBitmap* bm = glyphBitmap(*f, cp, variant);
        if (bm && !bm->empty) {
            atlas_.markDrawn(bm->page);
            GlyphQuad q;
            q.page = bm->page;
            q.x0 = std::round(pen) + static_cast<float>(bm->left);
            q.y0 = by - static_cast<float>(bm->top);
            q.x1 = q.x0 + static_cast<float>(bm->w);
            q.y1 = q.y0 + static_cast<float>(bm->h);
            q.u0 = static_cast<float>(bm->x) * inv;
            q.v0 = static_cast<float>(bm->y) * inv;
            q.u1 = static_cast<float>(bm->x + bm->w) * inv;
            q.v1 = static_cast<float>(bm->y + bm->h) * inv;
            out.push_back(q);
        }
        pen += glyphMetrics(*place, cp).advance * scale;
        prev = cp;
    }
    return pen - x;
}

} // namespace Rml
