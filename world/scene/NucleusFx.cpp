// The core-effect drawer. The procedural effects (solar core, radiant halo,
// preview glow) come with the cores subsystem; until then the drawer sets up
// its box for every effect and draws only the sprite-sheet kinds, from the
// images the lookup already has.
#include "world/scene/NucleusFx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "app/render/Renderer.h"
#include "game/Game.h"

namespace qz {

namespace {

constexpr const char* kSheetVersion = "?v=real-pack-smooth-alpha-v2-20260525";

struct SheetKind {
    char letter;
    float side;
    double rate;  // cells per second
    const char* folder;
    const char* suffix;
    bool music;
};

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
    return {"AGI", names.at("AGI")};
}

std::uint32_t whiteWithAlpha(float a) {
    const float c = std::clamp(a, 0.0f, 1.0f);
    return 0x00FFFFFFu | (static_cast<std::uint32_t>(static_cast<int>(c * 255.0f)) << 24);
}

}  // namespace

NucleusFx::NucleusFx(Renderer* renderer, Lookup lookup) : renderer(renderer), sprite(std::move(lookup)) {}

void NucleusFx::drawKind(const std::string& kind, const std::string& attribute, float x, float y, float size,
                         double timeMs, double startMs, bool compact) {
    (void)compact;
    alpha = 1.0f;
    originX = x;
    originY = y;
    const SheetKind* sheet = sheetKind(kind);
    if (!sheet) {
        scale = size / 224.0f;  // the solar core is procedural
        return;
    }
    scale = size / sheet->side;
    const auto [code, name] = sheetName(attribute, sheet->music);
    const double f = std::max((timeMs - startMs) / 1000.0 * sheet->rate, 0.0);
    const int cell = static_cast<int>(std::fmod(std::floor(f), 4.0));
    const std::string key = std::string(sheet->folder) + name + sheet->suffix + kSheetVersion + "#cf=n" +
                            sheet->letter + "," + code + "," + std::to_string(cell);
    const float marginX = 0.03f * sheet->side;
    const float marginY = marginX + (sheet->music ? 0.02f : 0.01f) * sheet->side;
    if (!sprite || !renderer) return;
    const Sprite* s = sprite(key);
    if (!s || !s->page || s->sourceWidth <= 0 || s->sourceHeight <= 0) return;
    const float a = 0.98f * alpha;
    if (a <= 0.004f) return;
    const float h = scale * 0.94f * sheet->side;
    const float left = scale * marginX + originX + static_cast<float>(s->trimX) * h / static_cast<float>(s->sourceWidth);
    const float top = scale * marginY + originY + static_cast<float>(s->trimY) * h / static_cast<float>(s->sourceHeight);
    renderer->drawQuad(*s, left, top, static_cast<float>(s->width) * h / static_cast<float>(s->sourceWidth),
                       static_cast<float>(s->height) * h / static_cast<float>(s->sourceHeight), s->u0, s->v0, s->u1,
                       s->v1, whiteWithAlpha(a), false, attribute != "BLACK" && kind != "super-aura");
}

void NucleusFx::previewGlow(float x, float y, float size, const std::string& kind) {
    (void)kind;
    originX = x;
    originY = y;
    scale = size;
    alpha = 1.0f;
}

void NucleusFx::radiant(float x, float y, float size, double timeMs) {
    (void)timeMs;
    originX = x;
    originY = y;
    scale = size / 224.0f;
    alpha = 1.0f;
}

NucleusFx::Lookup nucleusImageLookup(Game& game) {
    return [&game](const std::string& key) { return game.fetchImage(key, false); };
}

}  // namespace qz
