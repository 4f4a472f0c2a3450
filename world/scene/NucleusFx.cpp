// The core-effect drawer: the procedural solar core, the radiant halo with
// its aura flames, the preview glow, the sprite-sheet kinds, and the
// radial-gradient textures the glows are drawn with. Everything is a pure
// function of the time it is given; the one lasting state is the texture
// cache, one texture per key for the life of the renderer's device.
#include "world/scene/NucleusFx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "app/render/Renderer.h"
#include "game/Game.h"

namespace qz {

namespace {

constexpr float kPi = 3.14159265358979f;
// About 137.5 degrees in radians. Stepping by this angle spreads successive sparks round a circle
// without lining them up in spokes.
constexpr float kGolden = 2.39996f;
// Each gradient texture has this many pixels on a side, whatever size it is drawn at; glowSprite
// stretches it over its quad.
constexpr int kGradientSide = 64;

// Goes between the file suffix and the cell part of the keys built in sheet(), so changing it
// changes the keys of all three packs at once.
constexpr const char* kSheetVersion = "?v=real-pack-smooth-alpha-v2-20260525";

// One sheet-drawn kind. The side is the width of its own coordinate box, which drawKind maps to
// the requested size: a size of 118 with a side of 236 gives a scale of 0.5. The letter goes into
// the cell keys and also picks opacities and blending in sheet().
struct SheetKind {
    char letter;
    float side;
    double rate;  // cells per second
    const char* folder;
    const char* suffix;
    bool music;
};

// Returns null for a kind without a sheet, which drawKind takes as the sign to draw the procedural
// core. The rows are static, so the pointer stays valid after the call.
const SheetKind* sheetKind(const std::string& kind) {
    static const SheetKind aura{'a', 236.0f, 8.5, "/assets/vfx/super_aura_pack/spritesheets_png/", "_sheet_alpha.png",
                                false};
    static const SheetKind reaper{'r', 274.0f, 8.5, "/assets/vfx/ceifeiros_orbitando_pack/spritesheets_fhd_png/",
                                  "_sheet_alpha.png", false};
    static const SheetKind music{
        'm', 260.0f, 7.5, "/assets/vfx/partituras_musicais_transparent_pack/spritesheets_transparentes/", ".png", true};
    if (kind == "super-aura") return &aura;
    if (kind == "reaper-orbit") return &reaper;
    if (kind == "music-orbit") return &music;
    return nullptr;
}

// Sheet name of an attribute code; unknown codes (and black in the music
// pack, which has no black sheet) use the AGI sheet.
std::pair<std::string, std::string> sheetName(const std::string& attribute, bool music) {
    static const std::map<std::string, std::string> namesA = {{"STR", "STR_red"},
                                                              {"VIT", "VIT_green"},
                                                              {"AGI", "AGI_yellow"},
                                                              {"INT", "INT_blue"},
                                                              {"SABEDORIA", "SABEDORIA_pink"},
                                                              {"BLACK", "PRETA_black"}};
    static const std::map<std::string, std::string> namesMusic = {{"STR", "STR_vermelho"},
                                                                  {"VIT", "VIT_verde"},
                                                                  {"AGI", "AGI_amarelo"},
                                                                  {"INT", "INT_azul"},
                                                                  {"SABEDORIA", "Sabedoria_rosa"}};
    const auto& names = music ? namesMusic : namesA;
    const auto it = names.find(attribute);
    if (it != names.end()) return {attribute, it->second};
    // The code is replaced together with the name. BLACK in the music pack comes back as AGI, so
    // sheet() no longer sees it as black and blends it like the light colours.
    return {"AGI", music ? "AGI_amarelo" : "AGI_yellow"};
}

// Rounds to the nearest step, while whiteWithAlpha below cuts off: 0.5 becomes 128 here and 127
// there.
std::uint8_t alphaByte(float a) {
    return static_cast<std::uint8_t>(static_cast<int>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// Red sits in the lowest byte and alpha in the highest. line() depends on this when it takes the
// alpha out of a colour and puts a new one in. Only three bytes are read from the colour.
std::uint32_t rgba(const std::uint8_t* rgb, std::uint8_t a) {
    return static_cast<std::uint32_t>(rgb[0]) | (static_cast<std::uint32_t>(rgb[1]) << 8) |
           (static_cast<std::uint32_t>(rgb[2]) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

std::uint32_t rgba(int r, int g, int b, std::uint8_t a) {
    const std::uint8_t c[3] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    return rgba(c, a);
}

std::uint32_t whiteWithAlpha(float a) {
    const float c = std::clamp(a, 0.0f, 1.0f);
    return 0x00FFFFFFu | (static_cast<std::uint32_t>(static_cast<int>(c * 255.0f)) << 24);
}

// Colour channels come in as 0 to 255 and are stored as fractions, while the alpha is already a
// fraction. The colour is not multiplied by alpha here; gradientTexture does that after sampling.
ColorStop stop(float position, int r, int g, int b, float a) {
    return {position, static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

ColorStop stop(float position, const std::uint8_t* rgb, float a) { return stop(position, rgb[0], rgb[1], rgb[2], a); }

// The stops are built once and kept inside the returned function. The palette ramps further down
// instead build theirs at each call, which is once per pixel, but only while a texture is being
// made.
RampFn fixedRamp(std::vector<ColorStop> stops) {
    return [ramp = ColorRamp{std::move(stops)}](float t, float* out) { ramp.sample(t, out[0], out[1], out[2], out[3]); };
}

// The palette's glow textures, looked up once per palette instead of by key
// text on every draw.
struct PaletteTextures {
    // Core, main and accent as three bytes each, then the dark flag, as filled in by paletteId.
    std::array<std::uint8_t, 10> id{};
    // These point into GradientCache::textures. A dark palette leaves spark, starGlow and starCore
    // null and a light one leaves starDarkRim null; glowSprite skips a null texture.
    const GpuTexture* burst = nullptr;
    const GpuTexture* spark = nullptr;
    const GpuTexture* starGlow = nullptr;
    const GpuTexture* starCore = nullptr;
    const GpuTexture* starDarkRim = nullptr;
};

struct GradientCache {
    // Serial of the device the textures belong to. It changes only in gradientTexture, which
    // empties both containers at the same moment, because the palette sets hold pointers into the
    // texture map.
    std::uint64_t device = 0;
    // A std::map does not move its entries when others are added, so the pointers handed out stay
    // good until the map is cleared. A container that relocates its elements would break them.
    std::map<std::string, GpuTexture> textures;
    std::vector<PaletteTextures> palettes;
};

// One cache shared by all NucleusFx objects. drawCoreEffect makes a new object for each draw, so a
// cache held in the object would rebuild the textures every time.
GradientCache& gradientCache() {
    static GradientCache cache;
    return cache;
}

std::array<std::uint8_t, 10> paletteId(const NucleusPalette& p) {
    return {p.core[0], p.core[1], p.core[2], p.main[0], p.main[1], p.main[2], p.accent[0], p.accent[1], p.accent[2],
            static_cast<std::uint8_t>(p.dark ? 1 : 0)};
}

// The index must be 0 to 4 and in step with the switch in fixedTexture: 0 is used by previewGlow,
// 1 by radiant, 2 by dark sparks, 3 and 4 by dark stars. Static strings spare building a key for
// each lookup.
const std::string& fixedKey(int which) {
    static const std::string keys[] = {"preview-glow", "natal-halo", "spark-dark", "star-dark-shadow",
                                       "star-dark-core"};
    return keys[which];
}

const GpuTexture* fixedTexture(NucleusFx& fx, int which) {
    // Looked up by key only; the ramps are built the one time a texture is made.
    GradientCache& cache = gradientCache();
    // The device has to match before the map is searched, since after a change it still holds
    // textures of the old device. On a mismatch control falls through to gradientTexture, which
    // empties the cache first.
    if (fx.renderer && cache.device == fx.renderer->deviceSerial()) {
        const auto it = cache.textures.find(fixedKey(which));
        if (it != cache.textures.end()) return &it->second;
    }
    switch (which) {
    case 0:
        // Constant out to 0.226 of the radius, and fully transparent from 0.962 on, so the glow
        // ends just inside the rim.
        return fx.gradientTexture(fixedKey(0),
                                  fixedRamp({stop(0, 255, 239, 119, 0.18f), stop(0.226f, 255, 239, 119, 0.18f),
                                             stop(0.481f, 64, 235, 255, 0.16f), stop(0.962f, 64, 235, 255, 0),
                                             stop(1, 64, 235, 255, 0)}),
                                  0, 0, 0);
    case 1:
        return fx.gradientTexture(fixedKey(1),
                                  fixedRamp({stop(0, 255, 250, 210, 0.95f), stop(0.12f, 255, 226, 120, 0.62f),
                                             stop(0.38f, 255, 190, 60, 0.2f), stop(1, 255, 160, 40, 0)}),
                                  0, 0, 0);
    case 2:
        return fx.gradientTexture(fixedKey(2),
                                  fixedRamp({stop(0, 255, 255, 255, 0.95f), stop(0.28f, 220, 226, 255, 0.72f),
                                             stop(0.72f, 110, 120, 170, 0.24f), stop(1, 30, 34, 58, 0)}),
                                  0, 0, 0);
    case 3:
        return fx.gradientTexture(
            fixedKey(3), fixedRamp({stop(0, 0, 0, 0, 0.98f), stop(0.64f, 3, 3, 7, 0.92f), stop(1, 0, 0, 0, 0)}), 0, 0,
            0);
    default:
        // The alpha is still 0.96 at the rim, so the disc has a firm outline softened only by the
        // edge term in gradientTexture. The focal point moves the lightest spot towards the top
        // left.
        return fx.gradientTexture(
            fixedKey(4), fixedRamp({stop(0, 46, 46, 58, 0.98f), stop(0.34f, 8, 8, 12, 0.98f), stop(1, 0, 0, 0, 0.96f)}),
            0, -0.18f, -0.22f);
    }
}

RampFn starDarkRimRamp(const NucleusPalette& p) {
    // The palette is captured by value because the returned function outlives the reference passed
    // in.
    return [p](float t, float* out) {
        const ColorRamp ramp{{stop(0, 255, 255, 255, 0), stop(0.22f, p.core, 0.74f), stop(0.48f, 205, 214, 255, 0.4f),
                              stop(1, 80, 88, 130, 0)}};
        ramp.sample(t, out[0], out[1], out[2], out[3]);
    };
}

// Returns a copy, as a later push_back may move the sets inside the vector. The texture pointers
// in the copy are not affected by that.
PaletteTextures paletteTextures(NucleusFx& fx, const NucleusPalette& p) {
    GradientCache& cache = gradientCache();
    const auto id = paletteId(p);
    // A linear search is enough: nucleusPalette has only six different palettes to give.
    if (fx.renderer && cache.device == fx.renderer->deviceSerial())
        for (const PaletteTextures& set : cache.palettes)
            if (set.id == id) return set;
    PaletteTextures set;
    set.id = id;
    // This call also moves the cache to the renderer's device if that has changed, so the device
    // test at the end can pass where the one above failed.
    set.burst = fx.gradientTexture(paletteKey("burst", p), burstRamp(p), 0, 0, 0);
    if (p.dark) {
        // star() draws the rim at 2.15 times the star radius, so this inner value of about 0.326
        // starts the ramp at 0.7 star radii. Further in, the ramp stays at its first stop, which
        // is transparent.
        set.starDarkRim = fx.gradientTexture(paletteKey("star-dark-rim", p), starDarkRimRamp(p), 0.7f / 2.15f, 0, 0);
    } else {
        set.spark = fx.gradientTexture(paletteKey("spark", p), sparkRamp(p), 0, 0, 0);
        set.starGlow = fx.gradientTexture(paletteKey("star-glow", p), starGlowRamp(p), 0, 0, 0);
        set.starCore = fx.gradientTexture(paletteKey("star-core", p), starCoreRamp(p), 0, -0.18f, -0.2f);
    }
    // Without a renderer nothing was made and nothing is remembered.
    if (fx.renderer && cache.device == fx.renderer->deviceSerial()) cache.palettes.push_back(set);
    return set;
}

}  // namespace

NucleusPalette nucleusPalette(const std::string& code) {
    struct Row {
        const char* code;
        NucleusPalette palette;
    };
    static const Row kRows[] = {
        {"BLACK", {{0xf4, 0xf7, 0xff, 255}, {0x05, 0x05, 0x06, 255}, {0x1a, 0x1a, 0x22, 255}, true}},
        {"STR", {{0xff, 0xe9, 0xe3, 255}, {0xff, 0x2b, 0x12, 255}, {0xff, 0x70, 0x54, 255}, false}},
        {"VIT", {{0xef, 0xff, 0xde, 255}, {0x4c, 0xff, 0x00, 255}, {0x37, 0xe8, 0x8b, 255}, false}},
        {"INT", {{0xe8, 0xfb, 0xff, 255}, {0x15, 0x96, 0xff, 255}, {0x6e, 0xe7, 0xff, 255}, false}},
        {"SABEDORIA", {{0xff, 0xe4, 0xf8, 255}, {0xff, 0x2b, 0xbd, 255}, {0xa8, 0x6c, 0xff, 255}, false}},
    };
    for (const Row& row : kRows)
        if (code == row.code) return row.palette;
    // The gold palette serves AGI, which has no row of its own, as well as any code not listed.
    return {{0xff, 0xf8, 0xb5, 255}, {0xff, 0xd7, 0x00, 255}, {0xff, 0x9f, 0x1c, 255}, false};
}

// Stops must be in ascending order of position. Positions before the first or after the last stop
// take that stop's colour, and a ramp without stops gives transparent black.
void ColorRamp::sample(float x, float& r, float& g, float& b, float& a) const {
    if (stops.empty()) {
        r = g = b = a = 0.0f;
        return;
    }
    const ColorStop* c = &stops.back();
    if (x <= stops.front().position) {
        c = &stops.front();
    } else {
        for (std::size_t i = 1; i < stops.size(); ++i) {
            // The first stop at or past x closes the segment. In the spark ramp x = 0.48 lies
            // between the stops at 0.24 and 0.72, so f is 0.5 and the alpha is halfway from 0.95
            // to 0.48, about 0.715.
            if (x > stops[i].position) continue;
            const ColorStop& p = stops[i - 1];
            const ColorStop& q = stops[i];
            // The lower limit keeps the division finite when two stops lie almost on top of each
            // other.
            const float f = (x - p.position) / std::max(q.position - p.position, 0.00001f);
            r = p.r + (q.r - p.r) * f;
            g = p.g + (q.g - p.g) * f;
            b = p.b + (q.b - p.b) * f;
            a = p.a + (q.a - p.a) * f;
            return;
        }
    }
    r = c->r, g = c->g, b = c->b, a = c->a;
}

std::string paletteKey(const char* name, const NucleusPalette& p) {
    // The palette part takes 23 characters, which leaves 40 for the name and one for the
    // terminator. A longer name would cut palette digits off the end, and different palettes could
    // then share one key and one texture.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s-%02x%02x%02x-%02x%02x%02x-%02x%02x%02x-%d", name, p.core[0], p.core[1], p.core[2],
                  p.main[0], p.main[1], p.main[2], p.accent[0], p.accent[1], p.accent[2], p.dark ? 1 : 0);
    return buf;
}

RampFn burstRamp(const NucleusPalette& p) {
    return [p](float t, float* out) {
        // The middle stop of a dark palette uses the accent, because the main colour of BLACK is
        // almost black and would add next to nothing when the burst is drawn additively.
        const ColorRamp ramp{{stop(0, p.core, p.dark ? 0.08f : 0.14f),
                              p.dark ? stop(0.38f, p.accent, 0.04f) : stop(0.38f, p.main, 0.07f),
                              stop(1, p.accent, 0)}};
        ramp.sample(t, out[0], out[1], out[2], out[3]);
    };
}

RampFn sparkRamp(const NucleusPalette& p) {
    return [p](float t, float* out) {
        const ColorRamp ramp{
            {stop(0, 255, 255, 255, 1), stop(0.24f, p.core, 0.95f), stop(0.72f, p.main, 0.48f), stop(1, p.accent, 0)}};
        ramp.sample(t, out[0], out[1], out[2], out[3]);
    };
}

RampFn starGlowRamp(const NucleusPalette& p) {
    return [p](float t, float* out) {
        const ColorRamp ramp{
            {stop(0, 255, 255, 255, 1), stop(0.18f, p.core, 0.96f), stop(0.48f, p.main, 0.72f), stop(1, p.accent, 0)}};
        ramp.sample(t, out[0], out[1], out[2], out[3]);
    };
}

RampFn starCoreRamp(const NucleusPalette& p) {
    return [p](float t, float* out) {
        // Ends at an alpha of 0.58 instead of fading out, so the core keeps a visible disc shape
        // on top of the star glow.
        const ColorRamp ramp{{stop(0, 255, 255, 255, 1), stop(0.32f, p.core, 0.98f), stop(0.78f, p.main, 0.92f),
                              stop(1, p.accent, 0.58f)}};
        ramp.sample(t, out[0], out[1], out[2], out[3]);
    };
}

// Either argument may be empty. Without a renderer nothing is drawn; without a lookup only the
// sheet kinds stay blank.
NucleusFx::NucleusFx(Renderer* renderer, Lookup lookup) : renderer(renderer), sprite(std::move(lookup)) {}

// The key stands for the whole picture: ramp, inner radius and focal point matter only on the
// first call for a key, and later calls get the stored texture whatever they pass. A caller that
// changes one of these must change the key too. The result may be null, and a pointer is valid
// until the device changes.
const GpuTexture* NucleusFx::gradientTexture(const std::string& key, const RampFn& ramp, float inner, float focalX,
                                             float focalY) {
    if (!renderer) return nullptr;
    GradientCache& cache = gradientCache();
    if (cache.device != renderer->deviceSerial()) {
        // A new device: the old textures died with the old one.
        cache.device = renderer->deviceSerial();
        cache.textures.clear();
        cache.palettes.clear();
    }
    if (const auto it = cache.textures.find(key); it != cache.textures.end()) return &it->second;
    GpuTexture texture = renderer->createTexture(kGradientSide, kGradientSide);
    if (texture && ramp) {
        TextureUpload upload;
        upload.texture = texture;
        upload.width = upload.height = kGradientSide;
        // Starts out fully transparent, and the pixels outside the circle are left that way.
        upload.pixels.assign(static_cast<std::size_t>(kGradientSide) * kGradientSide * 4, 0);
        const bool focal = focalX != 0.0f || focalY != 0.0f;
        // Negative as long as the focal point lies inside the unit circle, which the root chosen
        // below depends on. For (-0.18, -0.22) it is -0.9192.
        const float fk = focalX * focalX + focalY * focalY - 1.0f;
        std::uint8_t* px = upload.pixels.data();
        for (int i = 0; i < kGradientSide; ++i) {
            for (int j = 0; j < kGradientSide; ++j, px += 4) {
                // Pixel centres are mapped to the range -1 to 1: column 0 gives -0.984 and column
                // 63 gives 0.984.
                const float dx = (static_cast<float>(j) + 0.5f) / kGradientSide * 2.0f - 1.0f;
                const float dy = (static_cast<float>(i) + 0.5f) / kGradientSide * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The pixel pointer advances in the loop header, so skipping a corner pixel still
                // keeps it in step.
                if (r > 1.0f) continue;
                float t;
                if (focal) {
                    const float ex = dx - focalX, ey = dy - focalY;
                    // Solves for the circle through this pixel in a family that grows from a point
                    // at the focus (t = 0) to the unit circle (t = 1). With o as the linear and fk
                    // as the quadratic coefficient, and fk negative, this root is the one that is
                    // not negative. For a focus of (-0.18, -0.2) the centre of the texture gets t
                    // of about 0.21, so the ramp starts at the focus and not at the centre.
                    const float o = 2.0f * (focalX * ex + focalY * ey);
                    t = (-std::sqrt(std::max(o * o - 4.0f * fk * (ex * ex + ey * ey), 0.0f)) - o) / (2.0f * fk);
                } else {
                    // Runs from 0 at the inner radius to 1 at the rim. Pixels inside the inner
                    // radius come out negative and are clamped to 0 before the ramp is sampled.
                    t = (r - inner) / std::max(1.0f - inner, 0.0001f);
                }
                float c[4] = {0, 0, 0, 0};
                ramp(std::clamp(t, 0.0f, 1.0f), c);
                // Softens the rim over about a pixel. The factor 32 is half of kGradientSide,
                // which turns the distance to the rim into texture pixels: the coverage is 0.5
                // right on the rim and full from half a pixel inwards.
                const float edge = std::clamp((1.0f - r) * 32.0f + 0.5f, 0.0f, 1.0f);
                const float m = c[3] * edge;
                // The colour is stored multiplied by alpha and edge coverage, so the texture holds
                // premultiplied pixels.
                px[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c[0] * m, 0.0f, 1.0f) * 255.0f));
                px[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c[1] * m, 0.0f, 1.0f) * 255.0f));
                px[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c[2] * m, 0.0f, 1.0f) * 255.0f));
                px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(m, 0.0f, 1.0f) * 255.0f));
            }
        }
        renderer->uploadTexture(std::move(upload));
    }
    // A failed texture is kept too: it draws nothing and is not tried again.
    return &cache.textures.emplace(key, texture).first->second;
}

std::size_t NucleusFx::gradientTextureCount(const Renderer& renderer) {
    const GradientCache& cache = gradientCache();
    // Textures left from another device are not counted, even though they stay in the map until
    // the next gradientTexture call.
    return cache.device == renderer.deviceSerial() ? cache.textures.size() : 0;
}

// Centre and radius are in the effect's own units, and scale and origin turn them into screen
// positions. At a scale of 0.5 a radius of 36 covers a quad 36 pixels wide.
void NucleusFx::glowSprite(const GpuTexture* texture, float cx, float cy, float r, float a, bool additive) {
    const float shown = a * alpha;
    // At 0.004 or less the alpha byte would be at most 1 of 255, so the quad is left out.
    if (shown <= 0.004f || !texture || !*texture || !renderer) return;
    renderer->drawQuad(*texture, (cx - r) * scale + originX, (cy - r) * scale + originY, 2.0f * r * scale,
                       2.0f * r * scale, 0.0f, 0.0f, 1.0f, 1.0f, whiteWithAlpha(shown), false, additive);
}

void NucleusFx::line(float x1, float y1, float x2, float y2, float width, std::uint32_t colour, bool additive) {
    float a = static_cast<float>(colour >> 24) / 255.0f * alpha;
    float w = scale * width;
    // A line thinner than a pixel is drawn one pixel wide and fainter instead, which keeps it from
    // breaking up. A width of 0.9 at a scale of 0.5 is 0.45 pixels, so its alpha is multiplied by
    // 0.45.
    if (w < 1.0f) {
        a *= w;
        w = 1.0f;
    }
    if (a <= 0.004f || !renderer) return;
    const float px = originX + scale * x1, py = originY + scale * y1;
    const float qx = originX + scale * x2, qy = originY + scale * y2;
    const float len = std::hypot(qx - px, qy - py);
    // Written as a negated comparison so that a length that is not a number is rejected too. Very
    // short lines would otherwise divide by almost zero below.
    if (!(len >= 0.01f)) return;
    // Half the width along the line. The quad is extended by it at both ends, so the pieces of an
    // arc or flame overlap and leave no gaps at the joints.
    const float dx = (qx - px) / len * w * 0.5f, dy = (qy - py) / len * w * 0.5f;
    const float nx = -dy, ny = dx;
    const std::uint32_t c = (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(static_cast<int>(std::clamp(a, 0.0f, 1.0f) * 255.0f)) << 24);
    // The four x values come first, then the four y values, both going round the quad in the same
    // corner order.
    renderer->drawQuadAt(renderer->whiteTexture, px - dx + nx, qx + dx + nx, qx + dx - nx, px - dx - nx,
                         py - dy + ny, qy + dy + ny, qy + dy - ny, py - dy - ny, 0.0f, 0.0f, 1.0f, 1.0f, c, additive);
}

// Draws part of an ellipse as straight pieces. The squash is applied to ry before the rotation, so
// a turning ring carries its flattened shape round with it.
void NucleusFx::arc(float cx, float cy, float rx, float ry, float rot, float squash, float a0, float a1, float width,
                    std::uint32_t colour, bool additive) {
    // A full turn gives 48 pieces and a half turn 24. The minimum of 8 also covers a zero or
    // negative sweep and keeps the division by n valid.
    int n = static_cast<int>(std::ceil((a1 - a0) / (2.0f * kPi) * 48.0f));
    if (n < 9) n = 8;
    const float cr = std::cos(rot), sr = std::sin(rot);
    const float ryS = ry * squash;
    // The points turn by a fixed step: one rotation per point instead of a
    // cosine and a sine (an arc has up to 48 of them per turn).
    const float step = (a1 - a0) / static_cast<float>(n);
    const float cs = std::cos(step), ss = std::sin(step);
    float c = std::cos(a0), s = std::sin(a0);
    float lastX = c * rx * cr - s * ryS * sr + cx;
    float lastY = c * rx * sr + s * ryS * cr + cy;
    for (int i = 1; i <= n; ++i) {
        // The new cosine is held back because the sine on the next line still needs the old one.
        const float nc = c * cs - s * ss;
        s = s * cs + c * ss;
        c = nc;
        const float x = c * rx * cr - s * ryS * sr + cx;
        const float y = c * rx * sr + s * ryS * cr + cy;
        line(lastX, lastY, x, y, width, colour, additive);
        lastX = x, lastY = y;
    }
}

void NucleusFx::drawKind(const std::string& kind, const std::string& attribute, float x, float y, float size,
                         double timeMs, double startMs, bool compact) {
    // The primitives below read alpha, origin and scale from the object, so these are set before
    // anything is drawn. star() and spark() multiply into alpha and put it back.
    alpha = 1.0f;
    originX = x;
    originY = y;
    if (const SheetKind* kindSheet = sheetKind(kind)) {
        scale = size / kindSheet->side;
        sheet(kind, attribute, timeMs, startMs);
        return;
    }
    // The procedural core is laid out in a box of 224 units. An unknown kind also ends up here.
    // The start time is used only by the sheets, and compact only by the core.
    scale = size / 224.0f;
    solar(nucleusPalette(attribute), timeMs, compact);
}

void NucleusFx::solar(const NucleusPalette& p, double timeMs, bool compact) {
    if (!renderer) return;
    const float t = static_cast<float>(timeMs / 1000.0);
    // The compact form drops the floor rings and ticks and centres the core in the box; the full
    // form sets it 4.48 units lower, above a floor centred at 201.6.
    const float cy = compact ? 112.0f : 116.48f;
    if (!compact) {
        for (int i = 0; i < 3; ++i) {
            const float fi = static_cast<float>(i);
            // Dark palettes use the core colour, since their near-black main colour would hardly
            // show in additive drawing.
            const std::uint8_t* c = (i == 1 || p.dark) ? p.core : p.main;
            arc(112.0f, 201.6f, 42.0f + 9.0f * fi, 42.0f + 9.0f * fi, (0.58f + 0.18f * fi) * t + 0.86f * fi, 0.32f,
                0.0f, 2.0f * kPi, 0.9f + 0.18f * fi, rgba(c, alphaByte(0.56f - 0.08f * fi)), true);
        }
        // Ticks every 15 degrees on the flattened floor ellipse, each third one longer and
        // thicker. They lie along the ellipse, since the direction is the angle plus a quarter
        // turn, flattened by the same 0.32.
        for (int j = 0; j < 24; ++j) {
            const float angle = static_cast<float>(j) * kPi / 12.0f + 0.82f * t;
            const float px = 112.0f + 58.0f * std::cos(angle), py = 201.6f + 58.0f * 0.32f * std::sin(angle);
            const bool major = j % 3 == 0;
            const float h = major ? 5.4f : 3.4f;
            const float dx = std::cos(angle + kPi / 2.0f), dy = 0.32f * std::sin(angle + kPi / 2.0f);
            line(px - h * dx, py - h * dy, px + h * dx, py + h * dy, major ? 1.0f : 0.7f,
                 rgba(j % 2 == 0 ? p.accent : p.core, 128), true);
        }
        for (int f = 0; f < 18; ++f) {
            const float ff = static_cast<float>(f);
            const float angle = kGolden * ff - (0.62f + 0.05f * static_cast<float>(f % 3)) * t;
            const float r = 12.0f + 7.0f * static_cast<float>(f % 6);
            const float q = static_cast<float>(f % 4);
            // The remainder lifts a spark by up to 4.16 units and then drops it back, about every
            // 1.44 seconds. The offset of 9 per spark keeps them from rising together.
            spark(112.0f + r * std::cos(angle),
                  201.6f + 0.26f * r * std::sin(angle) - 0.16f * std::fmod(9.0f * ff + 18.0f * t, 26.0f),
                  0.36f + 0.08f * q, p, 0.18f + 0.05f * q);
        }
    }
    static const float kPhase[5] = {-0.55f, 0.18f, 0.72f, -0.92f, 1.18f};
    // Five tilted rings round the core, each turning a little faster and drawn a little fainter
    // than the one before, from 0.52 down to 0.30.
    for (int d = 0; d < 5; ++d) {
        const float fd = static_cast<float>(d);
        const std::uint8_t* c = d % 2 == 1 ? p.core : (p.dark ? p.accent : p.main);
        arc(112.0f, cy, 40.0f + 8.0f * fd, 12.0f + 5.0f * static_cast<float>(d % 3), (0.34f + 0.05f * fd) * t + kPhase[d],
            1.0f, 0.0f, 2.0f * kPi, 0.75f + 0.34f * static_cast<float>(d % 2), rgba(c, alphaByte(0.52f - 0.055f * fd)),
            true);
    }
    glowSprite(paletteTextures(*this, p).burst, 112.0f, cy, 36.0f, 1.0f, true);
    star(112.0f, cy, 16.0f + 1.2f * std::sin(4.2f * t), p, 1.7f * t, 0.66f);
    for (int i = 0; i < 8; ++i) {
        const int k = i % 3;
        const float fk = static_cast<float>(k);
        const float angle = (0.58f + 0.07f * fk) * t + static_cast<float>(i) * kPi / 4.0f;
        // The opacity follows the height on the orbit, from 0.46 at the top to 0.78 at the bottom,
        // so the stars seem to pass behind and in front of the core.
        star(112.0f + (48.0f + 12.0f * static_cast<float>(i % 2)) * std::cos(angle),
             cy + (25.0f + 5.0f * fk) * std::sin(angle) + 2.0f * std::sin(2.0f * angle + t), 4.6f + 1.1f * fk, p,
             static_cast<float>(i) - 2.0f * t, 0.62f + 0.16f * std::sin(angle));
    }
    for (int f = 0; f < 72; ++f) {
        const float ff = static_cast<float>(f);
        const float k = static_cast<float>(f % 6);
        const float angle = (0.46f + 0.055f * k) * t + kGolden * ff;
        // The integer remainders scatter the orbit radii in place of random numbers, so a spark
        // keeps the same offset in every frame. Products such as 17 * f are taken modulo 7 in
        // whole numbers before the conversion to float.
        spark(112.0f + (15.0f + 9.0f * k + static_cast<float>(17 * f % 7)) * std::cos(angle),
              cy + (6.0f + 5.0f * k + static_cast<float>(11 * f % 5)) * std::sin(angle) + 1.5f * std::cos(1.7f * angle),
              0.42f + 0.17f * static_cast<float>(f % 5), p, 0.32f + 0.26f * std::sin(0.73f * ff + 5.4f * t));
    }
    for (int i = 0; i < 28; ++i) {
        const float q = static_cast<float>(i % 4);
        const float angle = (0.32f + 0.04f * q) * t + 1.719f * static_cast<float>(i);
        spark(112.0f + (25.0f + 4.0f * static_cast<float>(i % 9)) * std::cos(angle),
              cy + 0.6f * (34.0f + 3.0f * static_cast<float>(i % 5)) * std::sin(angle), 0.44f + 0.14f * q, p,
              0.22f + 0.09f * static_cast<float>(i % 3));
    }
}

void NucleusFx::star(float x, float y, float r, const NucleusPalette& p, float rotation, float a) {
    // The opacity is multiplied into the shared alpha and restored at the end, so the caller's
    // later draws keep their own strength.
    const float saved = alpha;
    alpha *= a;
    const PaletteTextures textures = paletteTextures(*this, p);
    if (p.dark) {
        // The shadow and the dark core need normal blending, because additive drawing can only
        // brighten what lies beneath. The order matters as well: the bright rim goes over the
        // shadow, and the core then covers the middle of the rim.
        glowSprite(fixedTexture(*this, 3), x, y, 1.45f * r, 1.0f, false);
        glowSprite(textures.starDarkRim, x, y, 2.15f * r, 1.0f, true);
        glowSprite(fixedTexture(*this, 4), x, y, 0.98f * r, 1.0f, false);
        for (int i = 0; i < 14; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / 14.0f + rotation;
            const float c = std::cos(angle), s = std::sin(angle);
            const float from = (1.05f + 0.1f * static_cast<float>(i % 2)) * r;
            const float to = (1.64f + 0.22f * static_cast<float>(i % 3)) * r;
            // The rays start just outside the core and end at 1.64 to 2.08 radii. The minimum
            // width keeps small stars from losing them.
            line(x + from * c, y + from * s, x + to * c, y + to * s, std::max(0.1f * r, 0.75f),
                 i % 2 == 1 ? rgba(255, 255, 255, 147) : rgba(160, 170, 220, 86), true);
        }
    } else {
        glowSprite(textures.starGlow, x, y, 2.8f * r, 1.0f, true);
        glowSprite(textures.starCore, x, y, r, 1.0f, true);
        for (int i = 0; i < 14; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / 14.0f + rotation;
            const float c = std::cos(angle), s = std::sin(angle);
            const float from = (1.05f + 0.12f * static_cast<float>(i % 2)) * r;
            const float to = (1.72f + 0.2f * static_cast<float>(i % 3)) * r;
            line(x + from * c, y + from * s, x + to * c, y + to * s, std::max(0.11f * r, 0.75f),
                 rgba(i % 2 == 1 ? p.core : p.main, 148), true);
        }
    }
    alpha = saved;
}

void NucleusFx::spark(float x, float y, float s, const NucleusPalette& p, float a) {
    const float saved = alpha;
    alpha *= a;
    std::uint32_t colour;
    float g, width;
    if (p.dark) {
        glowSprite(fixedTexture(*this, 2), x, y, 4.2f * s, 1.0f, true);
        colour = rgba(245, 247, 255, 158);
        g = 2.0f * s;
        // Most small sparks hit this minimum. With s = 0.42 the width would be 0.126; it becomes
        // 0.55, and at a scale of 1 line() draws it one pixel wide at 0.55 of its opacity.
        width = std::max(0.3f * s, 0.55f);
    } else {
        glowSprite(paletteTextures(*this, p).spark, x, y, 4.0f * s, 1.0f, true);
        colour = rgba(p.core, 179);
        g = 2.1f * s;
        width = std::max(0.35f * s, 0.55f);
    }
    line(x - g, y, x + g, y, width, colour, true);
    line(x, y - g, x, y + g, width, colour, true);
    alpha = saved;
}

void NucleusFx::previewGlow(float x, float y, float size, float a) {
    originX = x;
    originY = y;
    // Here the box is one unit wide, so a centre and radius of 0.5 fill exactly the square that
    // was asked for.
    scale = size;
    alpha = 1.0f;
    glowSprite(fixedTexture(*this, 0), 0.5f, 0.5f, 0.5f, a, true);
}

void NucleusFx::radiant(float x, float y, float size, double timeMs) {
    // Sets the drawing state itself, with the same 224-unit box as the procedural core, so nothing
    // from an earlier draw carries over.
    originX = x;
    originY = y;
    scale = size / 224.0f;
    alpha = 1.0f;
    if (!renderer) return;
    const NucleusPalette p = nucleusPalette("AGI");
    const float t = static_cast<float>(timeMs / 1000.0);
    // Swings between 0 and 1 and drives the halo size, the halo opacity and the ray strength
    // together.
    const float pulse = 0.5f * std::sin(2.4f * t) + 0.5f;
    const GpuTexture* halo = fixedTexture(*this, 1);
    glowSprite(halo, 112.0f, 112.0f, 70.0f + 16.0f * pulse, 0.55f + 0.3f * pulse, true);
    glowSprite(halo, 112.0f, 112.0f, 26.0f + 4.0f * pulse, 0.9f, true);
    const float base = 0.6f + 0.4f * pulse;
    // Twelve rays 30 degrees apart, of which every third is long. The length factor runs from 0.64
    // to 1, so the longest ray reaches 104 of the 112 units to the edge of the box.
    for (int i = 0; i < 12; ++i) {
        const float fi = static_cast<float>(i);
        const float angle = fi * kPi / 6.0f + 0.35f * t;
        const bool major = i % 3 == 0;
        const float len = (0.82f + 0.18f * std::sin(1.7f * fi + 3.1f * t)) * (major ? 104.0f : 62.0f);
        const float a = base * (major ? 0.55f : 0.32f);
        const float c = std::cos(angle), s = std::sin(angle);
        line(112.0f, 112.0f, 112.0f + len * c, 112.0f + len * s, major ? 2.6f : 1.4f, rgba(p.core, alphaByte(a)), true);
        // A second, wider and fainter line over the inner 55 percent makes the ray look tapered.
        line(112.0f, 112.0f, 112.0f + 0.55f * len * c, 112.0f + 0.55f * len * s, major ? 5.0f : 3.0f,
             rgba(p.main, alphaByte(0.45f * a)), true);
    }
    auraFlames(p, timeMs, 224.0f, 0.85f);
    for (int j = 0; j < 16; ++j) {
        const float fj = static_cast<float>(j);
        // Life of the spark from 0 to 1, starting over about every 1.67 seconds and offset per
        // spark. The opacity falls to 0 as it nears 1, which hides the jump back to the start.
        const float l = std::fmod(0.173f * fj + 0.6f * t, 1.0f);
        const float angle = kGolden * fj;
        spark(112.0f + (18.0f + 60.0f * l) * std::cos(angle), 112.0f + (14.0f + 40.0f * l) * std::sin(angle) - 28.0f * l,
              0.7f + 0.25f * static_cast<float>(j % 3), p, 0.8f * (1.0f - l));
    }
}

// Works in the units of the current scale. The side must therefore be the box the caller's scale
// was computed for: 224 from radiant, the sheet's own side from sheet().
void NucleusFx::auraFlames(const NucleusPalette& p, double timeMs, float side, float a) {
    const float t = static_cast<float>(timeMs / 1000.0);
    const float cx = 0.5f * side, cy = 0.53f * side, rx = 0.31f * side, ry = 0.42f * side;
    for (int i = 0; i < 14; ++i) {
        const int k = i % 3;
        const float fk = static_cast<float>(k);
        const float angle = (0.9f + 0.07f * fk) * t + 2.0f * kPi * static_cast<float>(i) / 14.0f;
        const float spread = 0.08f + 0.014f * static_cast<float>(i % 4);
        const float reach = 0.86f + 0.035f * static_cast<float>(i % 5);
        // Each flame is a quadratic curve from this point to one slightly further along and
        // further out, pulled outwards by a control point beyond both.
        const float x0 = cx + rx * reach * std::cos(angle - spread), y0 = cy + ry * reach * std::sin(angle - spread);
        const float x2 = cx + rx * (reach + 0.08f) * std::cos(angle + spread);
        const float y2 = cy + ry * (reach + 0.08f) * std::sin(angle + spread);
        const float x1 = cx + rx * (1.07f + 0.03f * fk) * std::cos(angle);
        const float y1 = cy + ry * (1.07f + 0.03f * fk) * std::sin(angle);
        const std::uint8_t* c = (i % 2 == 1 || p.dark) ? p.core : p.main;
        const std::uint32_t colour = rgba(c, alphaByte((0.27f + 0.04f * fk) * a));
        float lastX = x0, lastY = y0;
        // Eight straight pieces approximate the curve, with u going from 0.125 to exactly 1, so
        // the last piece ends at the flame tip.
        for (int s = 1; s <= 8; ++s) {
            const float u = static_cast<float>(s) * 0.125f, v = 1.0f - u;
            const float bx = v * v * x0 + 2.0f * v * u * x1 + u * u * x2;
            const float by = v * v * y0 + 2.0f * v * u * y1 + u * u * y2;
            line(lastX, lastY, bx, by, 0.95f + 0.24f * fk, colour, true);
            lastX = bx, lastY = by;
        }
        // Five of the fourteen flames, numbers 0, 3, 6, 9 and 12, carry a spark at the tip.
        if (k == 0) spark(x2, y2, 0.6f + 0.16f * static_cast<float>(i % 2), p, 0.34f * a);
    }
    for (int i = 0; i < 22; ++i) {
        const float q = static_cast<float>(i % 4);
        // The time term is subtracted, so these sparks circle against the direction of the flames.
        const float angle = kGolden * static_cast<float>(i) - (0.72f + 0.05f * q) * t;
        spark(cx + rx * (0.54f + 0.07f * static_cast<float>(i % 6)) * std::cos(angle),
              cy + ry * (0.58f + 0.06f * static_cast<float>(i % 5)) * std::sin(angle), 0.42f + 0.1f * q, p,
              (0.22f + 0.045f * static_cast<float>(i % 3)) * a);
    }
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * kPi / 4.0f + 1.2f * t;
        const float c = std::cos(angle), s = std::sin(angle);
        line(cx + 0.26f * side * c, cy + 1.18f * 0.26f * side * s, cx + 0.34f * side * c, cy + 1.18f * 0.34f * side * s,
             0.8f, rgba(p.accent, alphaByte(0.2f * a)), true);
    }
}

void NucleusFx::sheet(const std::string& kind, const std::string& attribute, double timeMs, double startMs) {
    const SheetKind* k = sheetKind(kind);
    if (!k || !sprite || !renderer) return;
    const auto [code, name] = sheetName(attribute, k->music);
    // The four cells loop at the kind's rate, each fading into the next;
    // a time before the start holds the first cell.
    double f = (timeMs - startMs) / 1000.0 * k->rate;
    // The negated test also catches a value that is not a number. Together with the finite check
    // this keeps the conversion to a cell index below well defined.
    if (!(f > 0.0) || !std::isfinite(f)) f = 0.0;
    // One second into the aura, f is 8.5: that is cell 0 fading into cell 1 with a phase of 0.5,
    // which gives w = 0.36. Taking the remainder before the cast keeps large times within the int
    // range.
    const int c0 = static_cast<int>(std::fmod(std::floor(f), 4.0));
    const int c1 = (c0 + 1) % 4;
    const double phase = f - std::floor(f);
    // A smoothstep scaled by 0.72, so the following cell reaches at most that share of the
    // strength.
    const float w = static_cast<float>(0.72 * phase * phase * (3.0 - 2.0 * phase));
    const bool black = code == "BLACK";
    const Sprite* cells[4];
    bool loaded = false;
    for (int i = 0; i < 4; ++i) {
        // All four cells are looked up although only two are drawn. Any one of them being loaded
        // lets the draw go on, and the flames then show even while the current cell is missing.
        cells[i] = sprite(std::string(k->folder) + name + k->suffix + kSheetVersion + "#cf=n" + k->letter + "," + code +
                          "," + std::to_string(i));
        loaded = loaded || (cells[i] && cells[i]->page);
    }
    // Nothing at all until a cell has arrived, the flames included.
    if (!loaded) return;
    const float side = k->side;
    // Cells cover 0.94 of the side, so 0.03 remains as a margin on the left and right. The top
    // margin is slightly larger, which sets the picture a little lower.
    const float mx = 0.03f * side, my = mx + (k->music ? 0.02f : 0.01f) * side;
    const float soft = k->letter == 'a' ? (black ? 0.18f : 0.24f) : k->letter == 'r' ? (black ? 0.16f : 0.22f) : 0.22f;
    // Each cell is drawn twice, first as a faint layer that adds light and then as the strong
    // picture. For black both layers use normal blending, since adding dark colours would not show
    // them.
    drawSheetCell(cells[c0], (1.0f - 0.42f * w) * soft, !black, side, mx, my);
    drawSheetCell(cells[c1], 0.42f * w * soft, !black, side, mx, my);
    const float strong = black ? (k->letter == 'r' ? 0.95f : 0.96f) : 0.98f;
    // The strong layer of the aura sheet uses normal blending too; only the light colours of the
    // other two kinds add.
    const bool additive = !black && k->letter != 'a';
    drawSheetCell(cells[c0], (1.0f - w) * strong, additive, side, mx, my);
    drawSheetCell(cells[c1], w * strong, additive, side, mx, my);
    // Uses the code returned by sheetName, so an unknown attribute gets AGI flames to match its
    // AGI sheet.
    if (k->letter == 'a') auraFlames(nucleusPalette(code), timeMs, side, black ? 0.18f : 0.24f);
}

void NucleusFx::drawSheetCell(const Sprite* s, float a, bool additive, float side, float mx, float my) {
    // The source sizes are divisors below, so a sprite without them is skipped along with one that
    // has no page.
    if (!s || !s->page || s->sourceWidth <= 0 || s->sourceHeight <= 0 || a <= 0.004f) return;
    // Drawn size of the whole untrimmed cell. Width and height are both fitted to it, so a source
    // that is not square is stretched to a square.
    const float h = scale * 0.94f * side;
    const float sw = static_cast<float>(s->sourceWidth), sh = static_cast<float>(s->sourceHeight);
    // Trimmed borders are put back as an offset, so cells with different trims stay aligned. At a
    // scale of 1 and a side of 236, a trim of 64 in a source 512 wide moves the picture about 27.7
    // pixels to the right.
    const float left = scale * mx + originX + static_cast<float>(s->trimX) * h / sw;
    const float top = scale * my + originY + static_cast<float>(s->trimY) * h / sh;
    renderer->drawQuad(*s, left, top, static_cast<float>(s->width) * h / sw, static_cast<float>(s->height) * h / sh,
                       s->u0, s->v0, s->u1, s->v1, whiteWithAlpha(a * alpha), false, additive);
}

NucleusFx::Lookup nucleusImageLookup(Game& game) {
    // Holds a reference to the game, so the lookup must not outlive it. The two callers below use
    // it only within a single draw.
    return [&game](const std::string& key) { return game.fetchImage(key, false); };
}

void Game::drawCoreEffect(const std::string& kind, const std::string& attribute, float x, float y, float size,
                          double timeMs, double startMs, bool compact) {
    // A fresh object per draw costs little, because the textures live in the shared cache.
    NucleusFx fx(renderer, nucleusImageLookup(*this));
    fx.drawKind(kind, attribute, x, y, size, timeMs, startMs, compact);
}

void Game::drawCorePreviewGlow(float x, float y, float size, float alpha) {
    // The lookup is passed only to complete the object; previewGlow draws a gradient texture and
    // fetches no image.
    NucleusFx fx(renderer, nucleusImageLookup(*this));
    fx.previewGlow(x, y, size, alpha);
}

}  // namespace qz
